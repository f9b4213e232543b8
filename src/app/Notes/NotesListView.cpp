/*
 * Shows the note rows and turns mouse and keys into signals, while the model holds the rows and
 * the delegate draws them. New rows come in through show(), which picks the gentlest update that
 * will do: wait for a drag, fill in dates, or reset. Selection set by code runs under
 * m_applyingSelection and key moves under m_keyMoving, so that currentChanged() reports only what
 * a key did. A left press is offered to the star, then to the reordering of favourites, and only
 * then opens the note. The group line is a plain child of the viewport and has to be placed again
 * whenever rows, size or scroll change.
 */
#include "app/Notes/NotesListView.h"

#include "app/Kit/BackToTop.h"
#include "app/Kit/FillView.h"
#include "app/Kit/ShownMinuteTick.h"
#include "app/Look/Theme.h"
#include "app/Notes/NoteRowDelegate.h"
#include "app/Notes/NotesListModel.h"
#include "core/Look/ThemePalette.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

namespace brindlet {

NotesListView::NotesListView(QWidget* parent)
    : QListView(parent), m_model(new NotesListModel(this)), m_delegate(new NoteRowDelegate(*m_model, this)) {
    setObjectName(QStringLiteral("notes.list"));
    viewport()->setObjectName(QStringLiteral("notes.table"));
    //: Accessibility: the list of notes
    setAccessibleName(QCoreApplication::translate("NotesListView", "Notes"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    // The view measures one row and takes the rest to be as high, so no row may differ in height.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    // Hover marks the row under the pointer, which then shows its star.
    viewport()->setAttribute(Qt::WA_Hover);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // The base colour is what the view paints behind its rows; transparent lets the parent show
    // through.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    auto* line = new FillView(viewport());
    line->fillColor = ThemePalette::divider();
    // The line lies over the last favourite's bottom edge; clicks there have to reach the row.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setObjectName(QStringLiteral("notes.groupLine"));
    line->hide();
    m_line = line;
    m_backToTop = new BackToTop(this);
    m_backToTop->setOn(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    connect(m_delegate, &NoteRowDelegate::starClicked, this, &NotesListView::starClicked);
}

NotesListView::~NotesListView() {
    // The poll is stopped first, before the members it works with are destroyed.
    m_poll.stop();
}

const QList<NoteListEntry>& NotesListView::entries() const {
    return m_model->entries();
}

int NotesListView::previewLines() const {
    return m_delegate->previewLines;
}

int NotesListView::rowHeight() const {
    return NoteRowDelegate::rowHeight(m_delegate->previewLines, Theme::textScale());
}

QWidget* NotesListView::groupLine() const {
    // isHidden() tells whether the line itself was hidden, so the answer holds even while the
    // whole list is not on screen.
    return m_line->isHidden() ? nullptr : m_line;
}

void NotesListView::show(const QList<NoteListEntry>& entries, const std::optional<QString>& selected,
                         int previewLines, bool fromTop) {
    // Rows rebuilt while a favourite is dragged wait for its landing.
    if (m_draggedFavorite) {
        // Only the latest call is kept: a second one during the same drag replaces the first.
        m_pendingShow = PendingShow{entries, selected, previewLines, fromTop};
        return;
    }
    // Entries compare with their dates, so a change of day alone counts as new rows here and is
    // then caught by the refill below. A change in the number of preview lines always needs a
    // reset, since it changes the row height.
    const bool newRows = entries != m_model->entries() || previewLines != m_delegate->previewLines;
    // Only the dates moved on (a new day): filled in where the rows are.
    if (newRows && !fromTop && previewLines == m_delegate->previewLines && m_model->refill(entries)) {
        placeLine();
        select(selected);
        return;
    }
    if (newRows) {
        m_delegate->previewLines = previewLines;
        m_applyingSelection = true;
        m_model->reset(entries);
        m_applyingSelection = false;
        // The reset dropped the view's selection. Forgetting the name too makes select() treat the
        // note as newly selected and scroll to it.
        m_selectedName.reset();
        ++m_reloads;
    }
    placeLine();
    // The best matches come first: new results are read from the top, whichever note is open.
    if (newRows && fromTop) {
        select(selected, false);
        scrollToTop();
        return;
    }
    select(selected);
}

void NotesListView::keepDatesCurrent(Clock& clock, std::function<void()> check) {
    // A second call replaces the earlier tick, and with it the earlier check.
    m_dates = std::make_unique<ShownMinuteTick>(*this, clock, std::move(check));
}

bool NotesListView::keepsDatesCurrent() const {
    return m_dates && m_dates->isActive();
}

void NotesListView::reload() {
    m_applyingSelection = true;
    // reset() takes its list by value, so the rows are copied before the model's own list is
    // replaced.
    m_model->reset(m_model->entries());
    m_applyingSelection = false;
    ++m_reloads;
    // The name is put aside and cleared so that select() finds a change and scrolls back to the
    // row, as the reset loses the selection.
    const std::optional<QString> selected = m_selectedName;
    m_selectedName.reset();
    placeLine();
    select(selected);
}

void NotesListView::select(const std::optional<QString>& name) {
    select(name, true);
}

void NotesListView::select(const std::optional<QString>& name, bool scroll) {
    m_applyingSelection = true;
    // No name and a name without a row end the same way, with the selection cleared.
    const int row = name ? m_model->row(*name) : -1;
    if (row >= 0) {
        const QModelIndex index = m_model->index(row);
        // Nothing is set again when this row is already the only one selected.
        if (!selectionModel()->isRowSelected(row, {}) || selectionModel()->selectedRows().size() != 1)
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        // Scrolling only on a change of name leaves the user's scroll position alone when the same
        // note is selected again after a refresh.
        if (scroll && m_selectedName != name)
            scrollTo(index);
        m_selectedName = name;
    } else {
        m_selectedName.reset();
        selectionModel()->clearSelection();
        // clearSelection() leaves the current index in place, and the next arrow key would start
        // from that old row.
        selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    }
    m_applyingSelection = false;
}

void NotesListView::clearChoice() {
    select(std::nullopt);
}

std::optional<QString> NotesListView::selectedRowName() const {
    // Asks the view's own selection, not m_selectedName: presses and arrow keys move the selection
    // without touching that name.
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    const NoteListEntry* entry = m_model->entry(rows.first().row());
    return entry ? std::optional<QString>(entry->name) : std::nullopt;
}

void NotesListView::placeLine() {
    const QList<NoteListEntry>& rows = m_model->entries();
    int last = -1;
    // Searches from the end, so the lowest marked row decides. Without a mark, as in an empty
    // list, the line is hidden.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (rows[i].groupBottom) {
            last = int(i);
            break;
        }
    }
    if (last < 0) {
        m_line->hide();
        return;
    }
    const QRect rect = visualRect(m_model->index(last));
    // The line starts 16 pixels in and ends 14 before the right edge: in a viewport 300 wide it is
    // 270 long. A viewport narrower than 30 gives width 0, not a negative one. bottom() is the
    // last pixel row inside the favourite, so the line covers no part of the next row.
    m_line->setGeometry(16, rect.bottom(), std::max(0, viewport()->width() - 30), 1);
    m_line->show();
    m_line->raise();
}

void NotesListView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Alt is left out of the mask, so a press with Alt held counts as a plain one.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (event->button() == Qt::LeftButton && mods == Qt::NoModifier && index.isValid()) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(index);
        // The delegate needs the row's rectangle to tell where the press fell. If it takes the
        // press, the note is neither opened nor selected.
        if (m_delegate->editorEvent(event, m_model, option, index))
            return;
        const NoteListEntry* entry = m_model->entry(index.row());
        if (!entry)
            return;
        // When this takes the press, the moves and the release that follow belong to the reorder,
        // and nothing is opened here.
        if (reorderFavorite(index.row(), event->position()))
            return;
        m_plainPress = {entry->name, event->position().toPoint()};
        // Copied because a receiver of openRequested may rebuild the rows, which would leave
        // `entry` pointing at freed memory.
        const QString name = entry->name;
        m_applyingSelection = true;
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_applyingSelection = false;
        setFocus(Qt::MouseFocusReason);
        emit openRequested(name, false);
        return;
    }
    if (event->button() == Qt::RightButton)
        return; // the context menu does not select
    QListView::mousePressEvent(event);
}

void NotesListView::mouseMoveEvent(QMouseEvent* event) {
    if (m_press) {
        // The position is stored before track() runs, since track() is not handed the pointer's
        // place.
        m_press->last = event->position();
        track(true);
        return;
    }
    if (m_plainPress && (event->buttons() & Qt::LeftButton)) {
        // The distance is the sum of both directions: 6 across and 4 down make 10. Shorter moves
        // are swallowed, so the base class does not drag a selection over other rows.
        if ((event->position().toPoint() - m_plainPress->second).manhattanLength() >=
            QApplication::startDragDistance()) {
            const QString name = m_plainPress->first;
            // Cleared before the drag starts, so one press starts at most one drag; the name has
            // to be copied out first.
            m_plainPress.reset();
            dragOut(name);
        }
        return;
    }
    QListView::mouseMoveEvent(event);
}

void NotesListView::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared for a release of any button, so a later move cannot start a drag from an old press.
    m_plainPress.reset();
    if (m_press && event->button() == Qt::LeftButton) {
        m_press->last = event->position();
        release();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void NotesListView::keyPressEvent(QKeyEvent* event) {
    if (m_press) {
        // Only Escape counts while a favourite is pressed.
        if (event->key() == Qt::Key_Escape)
            escape();
        return;
    }
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const std::optional<QString> selected = selectedRowName();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (mods == Qt::NoModifier || mods == Qt::KeypadModifier)) {
        // The key is used up even with nothing selected and does not reach the base class. The
        // same holds for the delete keys.
        if (selected)
            emit openRequested(*selected, true);
        return;
    }
    if ((event->key() == Qt::Key_Delete && mods == Qt::NoModifier) ||
        (event->key() == Qt::Key_Backspace && mods == Qt::ControlModifier)) {
        if (selected)
            emit deleteRequested(*selected);
        return;
    }
    // Windows without the Edit menu's keys still undo from the list.
    if (event->key() == Qt::Key_Z && mods == Qt::ControlModifier) {
        undo();
        return;
    }
    if ((event->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier)) ||
        (event->key() == Qt::Key_Y && mods == Qt::ControlModifier)) {
        redo();
        return;
    }
    // Asked before the base class, which would otherwise use letters to jump to a row by its
    // title.
    if (takeShortcut && takeShortcut(event))
        return;
    // The base class moves the current row inside this call, so currentChanged() runs while the
    // flag is set.
    m_keyMoving = true;
    QListView::keyPressEvent(event);
    m_keyMoving = false;
}

bool NotesListView::validateCommand(const QByteArray& slot) const {
    // A callback that was never set counts as nothing to undo. Slots other than these two are
    // always allowed.
    if (slot == "undo")
        return canUndo && canUndo();
    if (slot == "redo")
        return canRedo && canRedo();
    return true;
}

void NotesListView::undo() {
    emit undoRequested();
}

void NotesListView::redo() {
    emit redoRequested();
}

void NotesListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    // Lets through only a move made by a key: changes by code and by the mouse fail one of the
    // first two tests, a cleared current row the third.
    if (m_applyingSelection || !m_keyMoving || !current.isValid())
        return;
    const NoteListEntry* entry = m_model->entry(current.row());
    if (entry)
        emit keySelected(entry->name);
}

void NotesListView::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(viewport()->mapFrom(this, event->pos()));
    const NoteListEntry* entry = index.isValid() ? m_model->entry(index.row()) : nullptr;
    // A click below the last row has no entry and brings up no menu.
    if (!entry || !menuFor)
        return;
    std::unique_ptr<QMenu> menu = menuFor(entry->name);
    if (!menu)
        return;
    if (headless) {
        // Separators are skipped, so the titles hold only the items with a command.
        lastMenuTitles.clear();
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                lastMenuTitles.append(action->text());
        return;
    }
    // exec() returns once the menu is closed, and only then does the pointer destroy it.
    menu->exec(event->globalPos());
}

void NotesListView::dragEnterEvent(QDragEnterEvent* event) {
    // The base class is left out of the drag events, since it would judge a drop by the row under
    // the pointer.
    drops.moved(event);
}

void NotesListView::dragMoveEvent(QDragMoveEvent* event) {
    drops.moved(event);
}

void NotesListView::dragLeaveEvent(QDragLeaveEvent*) {
    drops.leave();
}

void NotesListView::dropEvent(QDropEvent* event) {
    drops.dropped(event);
}

void NotesListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // The line's width follows the viewport, so it is set after the base class has laid out the
    // rows.
    placeLine();
}

void NotesListView::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    // visualRect() gives positions in the viewport, which shift with each scroll; the line is
    // placed after the base class has scrolled.
    placeLine();
}

} // namespace brindlet
