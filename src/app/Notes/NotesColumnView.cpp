/*
 * Places the column's children by hand, without a Qt layout. Each pass asks the callbacks in
 * `inputs` which mode fits the current width, then sets geometry and visibility to match and
 * signals when the mode has changed. Requests for a pass are merged into one queued call, while a
 * resize lays out at once. A web view, when set, takes the whole column and hides the notes under
 * it. Drag events go on to `drops`, which the owner fills in.
 */
#include "app/Notes/NotesColumnView.h"

#include "app/Kit/FilesSearchBar.h"
#include "app/Kit/FilesStateView.h"
#include "app/Look/Theme.h"
#include "app/Notes/Editor/NoteEditorView.h"
#include "app/Notes/NewNoteBar.h"
#include "app/Notes/NotesListView.h"
#include "app/Notes/SplitDividerView.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QTimer>
#include <cmath>

namespace brindlet {

NotesColumnView::NotesColumnView(NoteEditorView* editorView, QWidget* parent)
    : QWidget(parent), m_list(new NotesListView(this)), m_editor(editorView),
      m_divider(new SplitDividerView(this)), m_state(new FilesStateView(this)),
      m_search(new FilesSearchBar(this)), m_newNoteBar(new NewNoteBar(this)) {
    setObjectName(QStringLiteral("notes"));
    m_editor->setParent(this);
    // Later children lie on top.
    m_list->raise();
    // The order counts: the state view must cover the list, and the divider must lie over the
    // edges of both neighbours to be grabbed there.
    m_editor->raise();
    m_divider->raise();
    m_state->raise();
    m_search->raise();
    m_newNoteBar->raise();
    m_state->hide();
    m_state->setObjectName(QStringLiteral("notes.state"));
    const QString placeholder = QCoreApplication::translate("NotesColumnView", "Search notes");
    m_search->field()->setPlaceholderText(placeholder);
    m_search->field()->setObjectName(QStringLiteral("notes.search"));
    m_search->field()->setAccessibleName(placeholder);
    m_search->hide();
    setAcceptDrops(true);
    // The width follows the drag in memory; listWidthChanged waits for the end, so a listener that
    // stores it writes once per drag.
    connect(m_divider, &SplitDividerView::dragged, this, [this](double x) {
        m_listWidth = clampedListWidth(x, width());
        setNeedsLayout();
    });
    connect(m_divider, &SplitDividerView::dragEnded, this, [this] { emit listWidthChanged(m_listWidth); });
}

// The order of the tests decides. No open note gives the list at any width, and a wide column
// splits even when the list alone was asked for. At 519 the split is out and showsListAlone
// chooses. An unset callback counts as false.
NotesColumnView::Mode NotesColumnView::mode(int width) const {
    if (!inputs.hasOpenNote || !inputs.hasOpenNote())
        return Mode::list;
    if (inputs.listBesideNote && inputs.listBesideNote() && width >= splitWidth)
        return Mode::split;
    return inputs.showsListAlone && inputs.showsListAlone() ? Mode::list : Mode::editor;
}

// Keeps 280 for the note where it can: in a column of 520, a wish for 300 becomes 240. In a column
// of 400 only 120 would be left, so the outer max lifts the limit to 170 and the note gets less.
double NotesColumnView::clampedListWidth(double listWidth, double columnWidth) {
    const double upper = std::max(double(narrowestList), std::min(columnWidth - 280, double(widestList)));
    return std::min(std::max(listWidth, double(narrowestList)), upper);
}

void NotesColumnView::setNeedsLayout() {
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct layoutNow() in the meantime clears the flag, and this queued call then has
            // nothing to do.
            if (m_layoutPending)
                layoutNow();
        },
        Qt::QueuedConnection);
}

void NotesColumnView::dragEnterEvent(QDragEnterEvent* event) {
    drops.moved(event);
}

void NotesColumnView::dragMoveEvent(QDragMoveEvent* event) {
    drops.moved(event);
}

void NotesColumnView::dragLeaveEvent(QDragLeaveEvent*) {
    drops.leave();
}

void NotesColumnView::dropEvent(QDropEvent* event) {
    drops.dropped(event);
}

void NotesColumnView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutNow();
}

void NotesColumnView::setWebView(QWidget* view) {
    if (view == m_webView)
        return;
    if (m_webView) {
        m_webView->hide();
        m_webView->setParent(nullptr);
    } else {
        // Noted only when the notes give way to a web view. Swapping one web view for another must
        // not overwrite it, since the state view is hidden by then.
        m_stateUnderWeb = m_state->isVisibleTo(this);
    }
    m_webView = view;
    if (!view && m_stateUnderWeb)
        m_state->show();
    if (view) {
        m_state->hide();
        view->setParent(this);
        view->raise();
        view->show();
    }
    setNeedsLayout();
}

void NotesColumnView::layoutNow() {
    m_layoutPending = false;
    // m_mode stays as it was under a web view, so no modeChanged is sent for it.
    if (m_webView) {
        for (QWidget* child :
             std::initializer_list<QWidget*>{m_list, m_editor, m_divider, m_search, m_newNoteBar})
            child->hide();
        m_webView->setGeometry(rect());
        return;
    }
    const Mode old = m_mode;
    m_mode = mode(width());
    const double scale = Theme::textScale();
    QRect list;
    switch (m_mode) {
    case Mode::split:
        list = QRect(0, 0, int(clampedListWidth(m_listWidth, width())), height());
        break;
    case Mode::editor:
        list = QRect();
        break;
    case Mode::list:
        list = rect();
        if (width() >= splitWidth && !(inputs.hasOpenNote && inputs.hasOpenNote()) && !m_firstOpenAsked) {
            m_firstOpenAsked = true;
            // Queued because a listener may open a note, which lays the column out again; that
            // must not happen inside this pass. The flag keeps repeated passes from queuing more.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_firstOpenAsked = false;
                    emit wideEnoughForNote();
                },
                Qt::QueuedConnection);
        }
        break;
    }
    QRect content = list;
    const bool search = m_showsSearch && m_mode != Mode::editor;
    m_search->setVisible(search);
    if (search) {
        const int bar = int(std::lround(32 * scale));
        m_search->setGeometry(list.left(), 0, list.width(), bar);
        content = QRect(list.left(), bar, list.width(), std::max(0, list.height() - bar));
    }
    const int bar = NewNoteBar::preferredHeight();
    // A short list goes without the bar: with a bar of 30 it needs a height of 90.
    const bool newBar = m_mode != Mode::editor && !m_showsSearch && list.height() >= 3 * bar;
    m_newNoteBar->setVisible(newBar);
    if (newBar) {
        m_newNoteBar->setGeometry(list.left(), 0, list.width(), bar);
        content = QRect(list.left(), bar, list.width(), std::max(0, list.height() - bar));
    }
    m_list->setVisible(m_mode != Mode::editor);
    m_list->setGeometry(content);
    m_state->setGeometry(content);
    m_divider->setVisible(m_mode == Mode::split);
    // QRect::right() is the last pixel inside. A list 240 wide ends at 239, so the divider covers
    // 237 to 243 and the editor starts at 241, leaving one pixel for the line.
    if (m_mode == Mode::split)
        m_divider->setGeometry(list.right() + 1 - 3, 0, 7, height());
    m_editor->setVisible(m_mode != Mode::list);
    if (m_mode == Mode::split) {
        const int left = list.right() + 1 + 1;
        m_editor->setGeometry(left, 0, std::max(0, width() - left), height());
    } else {
        m_editor->setGeometry(rect());
    }
    // Sent last, so listeners find the new geometry in place.
    if (m_mode != old)
        emit modeChanged();
}

void NotesColumnView::showMissing(const QString& path, bool isTab) {
    m_state->showMissing(path, isTab ? QCoreApplication::translate("NotesColumnView", "Remove Tab")
                                     : QCoreApplication::translate("NotesColumnView", "Use Standard"));
    m_state->show();
}

} // namespace brindlet
