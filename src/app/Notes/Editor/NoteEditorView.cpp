/*
 * Stacks a formatting bar, an editor page and a status line in one widget, and makes the page as
 * late as it can. A show or a prewarm leads to makePage(), which puts the page into the clip
 * widget, or a label with the reason in its place. Changes of size, bar or status end in layOut(),
 * which works out all geometry afresh from the current state. Two clock timers delay work: one
 * hides a status message, the other holds back the bar's refresh during typing.
 */
#include "app/Notes/Editor/NoteEditorView.h"

#include "app/Kit/FilesStatusLine.h"
#include "app/Look/Theme.h"
#include "app/Notes/Editor/FormattingBar.h"
#include "app/Web/WebEngine.h"
#include "app/Web/WebEngineLoader.h"
#include "core/Timers/Clock.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace brindlet {

NoteEditorView::NoteEditorView(Clock& clock, NoteEditor::PageMaker makePage, QWidget* parent)
    : QWidget(parent), m_clock(clock) {
    setObjectName(QStringLiteral("notes.editorView"));
    m_editor = new NoteEditor(clock, std::move(makePage), this);
    // A page without a background of its own is drawn over every sibling widget, so a card
    // laid over it cannot hide it: the page is clipped to end where the status line begins.
    m_pageClip = new QWidget(this);
    m_bar = new FormattingBar(this);
    m_status = new FilesStatusLine(this);
    m_status->hide();
    m_status->label()->setObjectName(QStringLiteral("notes.status"));
    // Goes through showStatus() with an empty text, so that the pending hide timer is stopped too.
    connect(m_status, &FilesStatusLine::dismissRequested, this, [this] { showStatus(QString(), false); });
    connect(m_bar, &FormattingBar::commandChosen, this, [this](NoteCommand command) {
        m_editor->focus();
        m_editor->perform(command);
    });
    connect(m_editor, &NoteEditor::selectionChanged, this, &NoteEditorView::selectionChanged);
    // Escape the page did not use goes on to whatever holds the view (the panel closes, say).
    connect(m_editor, &NoteEditor::cancelled, this, [this] {
        if (!parentWidget())
            return;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(parentWidget(), &escape);
    });
}

NoteEditorView::~NoteEditorView() = default;

NoteEditor::PageMaker NoteEditorView::enginePage() {
    return [](NoteEditor& editor) -> EditorPage* {
        // The engine is asked for when the page is made, not when enginePage() is called, so
        // building a view loads nothing. A null engine gives a null page, which makePage() answers
        // with the label.
        WebEngine* engine = WebEngineLoader::engine();
        return engine ? engine->makeEditorPage(editor) : nullptr;
    };
}

void NoteEditorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // No web engine exists before the notes are first on screen or prewarmed.
    makePage();
}

void NoteEditorView::prewarm() {
    makePage();
}

void NoteEditorView::makePage() {
    // One page per view; while there is none, each show or prewarm tries again.
    if (m_editor->page())
        return;
    m_editor->makePage();
    if (QWidget* page = m_editor->page() ? m_editor->page()->widget() : nullptr) {
        page->setParent(m_pageClip);
        // setParent() hides a widget, so the page must be shown again explicitly.
        page->show();
        layOut();
        return;
    }
    QString reason = WebEngineLoader::unavailableReason();
    if (reason.isEmpty())
        reason = tr("The note editor cannot be shown: its web module is missing or damaged.");
    if (!m_unavailable) {
        m_unavailable = new QLabel(this);
        m_unavailable->setObjectName(QStringLiteral("notes.editorUnavailable"));
        m_unavailable->setWordWrap(true);
        m_unavailable->setAlignment(Qt::AlignCenter);
        m_unavailable->setForegroundRole(QPalette::PlaceholderText);
        m_unavailable->setMargin(20);
    }
    m_unavailable->setText(reason);
    m_unavailable->show();
    layOut();
}

void NoteEditorView::setShowsFormattingBar(bool shows) {
    m_showsBar = shows;
    layOut();
}

void NoteEditorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void NoteEditorView::layOut() {
    const int barHeight = m_showsBar ? int(std::lround(32 * Theme::textScale())) : 0;
    m_bar->setVisible(m_showsBar);
    if (m_showsBar)
        m_bar->setGeometry(0, 0, width(), barHeight);
    const int pageHeight = std::max(0, height() - barHeight);
    int shownHeight = pageHeight;
    if (m_unavailable)
        m_unavailable->setGeometry(0, barHeight, width(), pageHeight);
    // isHidden() asks about the line's own flag, not whether it is on screen, so a status set
    // before the view shows is laid out as well.
    if (!m_status->isHidden()) {
        const int h = m_status->fittingHeight(width() - 16);
        m_status->setGeometry(8, height() - h - 8, width() - 16, h);
        m_status->raise();
        // In a view 300 high with a bar of 32 and a status of 24, the status starts at 268 and the
        // clip is 236 high. The page keeps its 268, so its text does not reflow when a status
        // comes or goes.
        shownHeight = std::clamp(height() - h - 8 - barHeight, 0, pageHeight);
    }
    m_pageClip->setGeometry(0, barHeight, width(), shownHeight);
    if (QWidget* page = m_editor->page() ? m_editor->page()->widget() : nullptr)
        page->setGeometry(0, 0, width(), pageHeight);
    // Layouts at an unchanged size, such as those for a status, skip the script call.
    if (size() != m_lastSize) {
        m_lastSize = size();
        m_editor->call(QStringLiteral("brin.measure()"));
    }
}

void NoteEditorView::showStatus(const QString& text, bool isError) {
    // Stopped first, or the timer of an earlier message would hide this one early.
    m_statusTimer.stop();
    if (text.isEmpty()) {
        hideStatus();
        return;
    }
    m_status->configure(text, isError, false);
    m_status->show();
    layOut();
    // Errors get no timer: they stay until dismissed or replaced.
    if (isError)
        return;
    QPointer<NoteEditorView> self(this);
    m_statusTimer = m_clock.schedule(6.0, false, 0, [self] {
        if (self)
            self->hideStatus();
    });
}

void NoteEditorView::hideStatus() {
    m_status->hide();
    layOut();
}

void NoteEditorView::selectionChanged() {
    // Each change drops the refresh still waiting, so during steady typing the bar is updated
    // once, after a pause. Other moves refresh at once. The formatting is read when the refresh
    // runs, so a delayed one shows the current state.
    m_formattingTimer.stop();
    QPointer<NoteEditorView> self(this);
    const auto refresh = [self] {
        if (self)
            self->m_bar->update(self->m_editor->formatting());
    };
    if (m_editor->selectionMovedByTyping())
        m_formattingTimer = m_clock.schedule(0.15, false, 0, refresh);
    else
        refresh();
}

} // namespace brindlet
