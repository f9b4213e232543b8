/*
 * Shows a folder's items as icons or as a list, with the path and search bars above them, an empty
 * or missing state over them, and a status line and conflict prompt at the bottom. Calls through
 * the surface interface change these children, and relayout() places them by hand according to
 * which are hidden. User input goes the other way: signals of the children are passed on, while
 * keys, drops and context menus go to the delegate. Drags over folders share one spring timer,
 * whose progress the item models and the path bar display.
 */
#include "app/Files/FilesColumnView.h"

#include "app/Columns/Header/HeaderTabStrip.h"
#include "app/Files/ConflictPromptView.h"
#include "app/Files/FilesIconView.h"
#include "app/Files/FilesItemModel.h"
#include "app/Files/FilesListView.h"
#include "app/Files/PathBarView.h"
#include "app/Files/RenameEditor.h"
#include "app/Kit/FilesSearchBar.h"
#include "app/Kit/FilesStateView.h"
#include "app/Kit/FilesStatusLine.h"
#include "app/Look/Theme.h"
#include "core/Timers/Clock.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <cmath>

namespace brindlet {

namespace {

int R(double value) {
    return int(std::round(value));
}

} // namespace

FilesColumnView::FilesColumnView(ThumbnailCache& thumbnails, Clock& clock, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_iconView(new FilesIconView(thumbnails, this)),
      m_listView(new FilesListView(thumbnails, this)), m_stateView(new FilesStateView(this)),
      m_pathBar(new PathBarView(this)), m_searchBar(new FilesSearchBar(this)),
      m_statusLine(new FilesStatusLine(this)) {
    setObjectName(QStringLiteral("files"));
    m_listView->hide();
    m_pathBar->hide();
    m_searchBar->hide();
    m_statusLine->hide();
    m_stateView->hide();
    setFocusProxy(m_iconView);

    connect(m_pathBar, &PathBarView::navigateRequested, this, &FilesColumnView::navigateRequested);
    connect(m_searchBar, &FilesSearchBar::textChanged, this, &FilesColumnView::searchChanged);
    // The signal goes first, so the focus is moved only after handlers connected directly have
    // run.
    connect(m_searchBar, &FilesSearchBar::ended, this, [this] {
        emit searchEnded();
        focusItemView();
    });
    connect(m_stateView, &FilesStateView::locateRequested, this, &FilesColumnView::locateRequested);
    connect(m_stateView, &FilesStateView::removeRequested, this, &FilesColumnView::removeRequested);
    connect(m_statusLine, &FilesStatusLine::dismissRequested, this, &FilesColumnView::hideStatus);
    connect(m_iconView, &FilesIconView::selectionChangedByUser, this,
            &FilesColumnView::selectionChangedByUser);
    connect(m_listView, &FilesListView::selectionChangedByUser, this,
            &FilesColumnView::selectionChangedByUser);
    connect(m_iconView, &FilesIconView::openRequested, this, &FilesColumnView::openRequested);
    connect(m_listView, &FilesListView::openRequested, this, &FilesColumnView::openRequested);
    connect(m_iconView, &FilesIconView::renameCommitted, this, &FilesColumnView::renameCommitted);
    connect(m_listView, &FilesListView::renameCommitted, this, &FilesColumnView::renameCommitted);
    connect(m_listView, &FilesListView::sortRequested, this, &FilesColumnView::sortRequested);
    connect(m_listView, &FilesListView::outlineToggled, this, &FilesColumnView::outlineToggled);
    connect(m_iconView, &FilesIconView::dragBegan, this, &FilesColumnView::dragOutBegan);
    connect(m_listView, &FilesListView::dragBegan, this, &FilesColumnView::dragOutBegan);
    connect(m_iconView, &FilesIconView::dragEnded, this, &FilesColumnView::dragOutEnded);
    connect(m_listView, &FilesListView::dragEnded, this, &FilesColumnView::dragOutEnded);
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_iconView), static_cast<QAbstractItemView*>(m_listView)}) {
        // Keys arrive at the view itself, drags and right clicks at its viewport, so the filter
        // sits on both. The viewport has to accept drops, or Qt would look for a parent that does,
        // and the event would no longer tell which item view it was over.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        view->setContextMenuPolicy(Qt::DefaultContextMenu);
        view->viewport()->setAcceptDrops(true);
    }
    setAcceptDrops(true);
}

FilesColumnView::~FilesColumnView() {
    // An editor still open goes without committing: this view, which passes its name on, is going.
    // A quit commits it before.
    qDeleteAll(findChildren<RenameEditor*>());
}

QWidget* FilesColumnView::itemViewInUse() const {
    return m_mode == FilesViewMode::list ? static_cast<QWidget*>(m_listView) : m_iconView;
}

void FilesColumnView::setMode(FilesViewMode mode) {
    m_mode = mode;
    m_iconView->setVisible(mode == FilesViewMode::icons);
    m_listView->setVisible(mode == FilesViewMode::list);
    // Focus given to the column lands in its proxy, which therefore has to follow the mode;
    // otherwise it would go to the hidden view.
    setFocusProxy(itemViewInUse());
    relayout();
}

std::optional<QRect> FilesColumnView::iconOnScreen(const QString& path) const {
    if (!isVisible())
        return std::nullopt;
    const QAbstractItemView* view = m_mode == FilesViewMode::list
                                        ? static_cast<QAbstractItemView*>(m_listView)
                                        : static_cast<QAbstractItemView*>(m_iconView);
    const std::optional<QRect> box =
        m_mode == FilesViewMode::list ? m_listView->iconRect(path) : m_iconView->iconRect(path);
    if (!box)
        return std::nullopt;
    // The box is in viewport coordinates. Only its corner is mapped, since the size is the same on
    // screen.
    return QRect(view->viewport()->mapToGlobal(box->topLeft()), box->size());
}

void FilesColumnView::showIcons(const QList<FileItem>& items, const QSet<QString>& selection,
                                double iconSize) {
    if (m_mode != FilesViewMode::icons)
        setMode(FilesViewMode::icons);
    m_iconView->showItems(items, selection, iconSize);
}

void FilesColumnView::showList(const QList<FileItem>& items, const QSet<QString>& selection,
                               const FileSortOrder& order, const QSet<QString>& open,
                               const QHash<QString, int>& depths) {
    if (m_mode != FilesViewMode::list)
        setMode(FilesViewMode::list);
    m_listView->showItems(items, selection, order, open, depths);
}

void FilesColumnView::insertItem(qsizetype row, const FileItem& item) {
    // A row number only has meaning in the list last shown, so the change goes to the model of the
    // view in use alone. The other view gets its items from showIcons() or showList().
    if (m_mode == FilesViewMode::list)
        m_listView->itemModel().insertItem(row, item);
    else
        m_iconView->itemModel().insertItem(row, item);
}

void FilesColumnView::removeItem(qsizetype row) {
    if (m_mode == FilesViewMode::list)
        m_listView->itemModel().removeItem(row);
    else
        m_iconView->itemModel().removeItem(row);
}

void FilesColumnView::replaceItem(qsizetype row, const FileItem& item) {
    if (m_mode == FilesViewMode::list)
        m_listView->itemModel().replaceItem(row, item);
    else
        m_iconView->itemModel().replaceItem(row, item);
}

void FilesColumnView::setSelection(const QSet<QString>& selection) {
    m_iconView->setSelection(selection);
    m_listView->setSelection(selection);
}

bool FilesColumnView::itemViewHasFocus() const {
    return itemViewInUse()->hasFocus();
}

void FilesColumnView::focusItemView() {
    if (window())
        itemViewInUse()->setFocus(Qt::OtherFocusReason);
}

void FilesColumnView::showEmpty(const QString& message, bool noMatches) {
    m_stateView->showEmpty(message, noMatches);
    m_stateView->show();
    relayout();
}

void FilesColumnView::hideState() {
    m_stateView->hide();
}

void FilesColumnView::showMissing(const QString& path) {
    m_stateView->showMissing(path, m_delegate ? m_delegate->removeTitle() : tr("Remove Tab"));
    m_stateView->show();
    relayout();
}

void FilesColumnView::setPath(const QList<FilesPathSegment>& segments) {
    // The first comparison holds when the bar is already shown or hidden as the segments require.
    // With two segments and the bar shown, both sides are false, so only a difference in the
    // segments leads to a new layout.
    if (m_pathBar->isHidden() == segments.isEmpty() && m_pathBar->segments() == segments)
        return;
    m_pathBar->setSegments(segments);
    m_pathBar->setVisible(!segments.isEmpty());
    relayout();
}

void FilesColumnView::showStatus(const QString& text, bool isError, bool busy) {
    // A timer left from an earlier error would hide the new message too soon, so it is stopped
    // before anything else.
    m_statusTimer.stop();
    if (text.isEmpty()) {
        m_statusLine->hide();
        return;
    }
    m_statusLine->configure(text, isError, busy);
    // The stacking is fixed at creation (state view, bars, status line) with a conflict prompt
    // in front: its buttons stay reachable while the status shows.
    m_statusLine->show();
    relayout();
    // Only errors get a timer. Other messages, such as the progress of a running operation, stay
    // until the next showStatus() or hideStatus().
    if (isError) {
        QPointer<FilesColumnView> self(this);
        m_statusTimer = m_clock.schedule(errorSeconds, false, 0, [self] {
            if (self)
                self->m_statusLine->hide();
        });
    }
}

void FilesColumnView::hideStatus() {
    m_statusTimer.stop();
    m_statusLine->hide();
}

void FilesColumnView::setSearch(bool visible, const QString& text, bool focus) {
    m_showsSearch = visible;
    m_searchBar->setVisible(visible);
    // Setting a line edit's text moves its cursor to the end, which would disturb somebody typing
    // in the middle. Text that already matches is therefore left alone.
    if (m_searchBar->field()->text() != text)
        m_searchBar->field()->setText(text);
    relayout();
    if (focus && visible && window())
        m_searchBar->field()->setFocus(Qt::OtherFocusReason);
}

void FilesColumnView::beginRename(const QString& path, const std::optional<QString>& name) {
    if (m_mode == FilesViewMode::list)
        m_listView->beginRename(path, name);
    else
        m_iconView->beginRename(path, name);
}

void FilesColumnView::endRename() {
    for (RenameEditor* editor : findChildren<RenameEditor*>())
        editor->commit();
}

void FilesColumnView::textSizeChanged() {
    m_listView->textSizeChanged();
    m_iconView->doItemsLayout();
    relayout();
}

void FilesColumnView::showConflict(const NameConflict& conflict,
                                   std::function<void(ConflictChoice, bool applyToAll)> completion) {
    // Only one prompt exists at a time. Deleting a null pointer does nothing, so the first prompt
    // takes the same path as a replacement.
    delete m_conflictView;
    m_conflictView = new ConflictPromptView(conflict, std::move(completion), this);
    m_conflictView->show();
    m_conflictView->raise();
    relayout();
    if (window()->isVisible())
        m_conflictView->defaultButton()->setFocus(Qt::OtherFocusReason);
}

void FilesColumnView::hideConflict() {
    if (!m_conflictView)
        return;
    // Asked before hiding, because a hidden widget loses the focus and the answer would then be
    // false.
    const bool hadFocus = m_conflictView->isAncestorOf(QApplication::focusWidget());
    m_conflictView->hide();
    // The prompt's own completion leads here through answerConflict(), so the prompt may still be
    // running code. It is deleted once control is back in the event loop, while the cleared
    // pointer already makes room for the next question.
    m_conflictView->deleteLater();
    m_conflictView = nullptr;
    if (hadFocus || window()->isVisible())
        focusItemView();
}

// A widget also counts as not visible when a parent is hidden. The change history relies on this
// to skip questions instead of showing them where nobody could answer.
bool FilesColumnView::isOnScreen() const {
    return isVisible();
}

bool FilesColumnView::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        // Without a parent, window() is this widget itself, so being taken out of a window counts
        // as a change too. When no window was known yet, the new one is only remembered and no
        // signal is sent.
        QWidget* now = window();
        if (m_window && m_window != now)
            emit windowChanged();
        m_window = now;
    }
    return QWidget::event(event);
}

bool FilesColumnView::eventFilter(QObject* watched, QEvent* event) {
    const bool isView = watched == m_iconView || watched == m_listView;
    const auto type = event->type();
    // The focus has to be on the item view itself. A key that reaches the view while something
    // else has the focus, such as an open rename editor, is not offered to the delegate.
    if (isView && (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
        QApplication::focusWidget() == watched) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key the column uses is claimed before the application's shortcuts see it, and acted
        // on when it is pressed: what the action focuses must not receive that same press.
        if (type == QEvent::ShortcutOverride) {
            if (m_delegate && m_delegate->claimsKey(*key)) {
                event->accept();
                return true;
            }
        } else if (m_delegate && m_delegate->takeKey(*key)) {
            event->accept();
            return true;
        }
    }
    const bool isViewport = watched == m_iconView->viewport() || watched == m_listView->viewport();
    if (isViewport && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::DragLeave ||
                       type == QEvent::Drop)) {
        // Over an item view a folder item takes the drop and springs open.
        return dragEvent(event, watched == m_iconView->viewport()
                                    ? static_cast<QAbstractItemView*>(m_iconView)
                                    : static_cast<QAbstractItemView*>(m_listView));
    }
    if (type == QEvent::ContextMenu &&
        (watched == m_iconView->viewport() || watched == m_listView->viewport())) {
        auto* view = watched == m_iconView->viewport() ? static_cast<QAbstractItemView*>(m_iconView)
                                                       : static_cast<QAbstractItemView*>(m_listView);
        showContextMenu(view, static_cast<QContextMenuEvent*>(event)->pos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The four handlers below pass no view, which tells dragEvent() that the position is in the
// column's own coordinates.
void FilesColumnView::dragEnterEvent(QDragEnterEvent* event) {
    dragEvent(event, nullptr);
}

void FilesColumnView::dragMoveEvent(QDragMoveEvent* event) {
    dragEvent(event, nullptr);
}

void FilesColumnView::dragLeaveEvent(QDragLeaveEvent* event) {
    dragEvent(event, nullptr);
}

void FilesColumnView::dropEvent(QDropEvent* event) {
    dragEvent(event, nullptr);
}

// Handles enter, move, leave and drop for the column and for both viewports. With a view, the
// position is in its viewport and a folder item can be the target; without one, a path segment
// can. When neither is hit, the delegate is asked with no folder set.
bool FilesColumnView::dragEvent(QEvent* event, QAbstractItemView* view) {
    // A leave event is not a QDropEvent and has no position, so it must be dealt with before the
    // cast below.
    if (event->type() == QEvent::DragLeave) {
        m_pathBar->setDropTarget(-1, false);
        springHover(std::nullopt, false);
        emit dropLeft();
        return true;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    std::optional<QString> into;
    bool springs = false;
    const QPoint at = drop->position().toPoint();
    int segment = -1;
    if (!view && !m_pathBar->isHidden() && m_pathBar->geometry().contains(at)) {
        // A segment of the path bar takes the drop into its folder; its margins and chevrons belong
        // to the segment on their right.
        const int index = m_pathBar->segmentAt(m_pathBar->mapFrom(this, at).x());
        // With three segments, 0 and 1 can take a drop and spring open, while 2 can only take a
        // drop.
        if (index >= 0 && index < m_pathBar->segments().size()) {
            segment = index;
            into = m_pathBar->segments().at(index).path;
            // The last segment is the folder shown: it never springs.
            springs = index + 1 < m_pathBar->segments().size();
        }
    }
    if (view) {
        const QModelIndex index = view->indexAt(drop->position().toPoint());
        const auto* model = qobject_cast<const FilesItemModel*>(view->model());
        const FileItem* item = model && index.isValid() ? model->item(index.row()) : nullptr;
        if (item && item->isFolder()) {
            into = item->path;
            springs = true;
        }
    }
    // A drop ends the hover before the delegate acts on it, so the timer cannot open the folder
    // afterwards.
    springHover(springs && event->type() != QEvent::Drop ? into : std::nullopt, !view);
    const DraggingInfo info = DraggingInfo::from(*drop);
    if (event->type() == QEvent::Drop) {
        m_pathBar->setDropTarget(-1, false);
        if (m_delegate && m_delegate->takeDrop(info, into)) {
            drop->acceptProposedAction();
            return true;
        }
        drop->ignore();
        return true;
    }
    const Qt::DropAction action = m_delegate ? m_delegate->dropOperation(info, into) : Qt::IgnoreAction;
    // A segment is marked only when the delegate would take the drop there; -1 removes the mark.
    m_pathBar->setDropTarget(action == Qt::IgnoreAction ? -1 : segment, segmentFlashes());
    if (action == Qt::IgnoreAction) {
        // An entered drag is taken, so that the moves keep coming: another item may answer.
        drop->setDropAction(Qt::IgnoreAction);
        drop->setAccepted(event->type() == QEvent::DragEnter);
        return true;
    }
    drop->setDropAction(action);
    drop->accept();
    return true;
}

// Timed like the header's tabs: a few quiet steps, then flashes, then the folder opens.
void FilesColumnView::springHover(const std::optional<QString>& folder, bool pathSegment) {
    // Drag moves repeat the same hover many times, and returning here lets the timer run on
    // instead of starting over. The same folder under the other kind of target counts as a new
    // hover, but with no folder the kind makes no difference.
    if (folder == m_springFolder && (!folder || pathSegment == m_springSegment))
        return;
    m_springFolder = folder;
    m_springSegment = pathSegment;
    m_springTimer = {};
    m_springTicks = 0;
    m_blink = {};
    if (folder) {
        m_blink.highlightChanged(SpringBlink::Highlight::standard);
        m_springTimer =
            m_clock.schedule(HeaderTabStrip::springStepSeconds, true, 0, [this] { springStep(); });
    }
    showSpringLook();
}

void FilesColumnView::springStep() {
    ++m_springTicks;
    if (m_springTicks < HeaderTabStrip::springSteps) {
        // Below springSteps, ticks 1 to 3 change nothing. Tick 4 gives 1 and is emphasized, tick 5
        // gives 2 and is standard, and so on in turn.
        const int flashes = m_springTicks - 3;
        if (flashes > 0) {
            m_blink.highlightChanged(flashes % 2 == 1 ? SpringBlink::Highlight::emphasized
                                                      : SpringBlink::Highlight::standard);
            showSpringLook();
        }
        return;
    }
    // Copied because the springHover() call below clears both members, and the signal still needs
    // them.
    const std::optional<QString> folder = m_springFolder;
    const bool segment = m_springSegment;
    // Cleared before the column moves, so that the next hover starts afresh.
    springHover(std::nullopt, false);
    if (folder)
        emit springLoaded(*folder, segment);
}

bool FilesColumnView::segmentFlashes() const {
    return m_springFolder && m_springSegment && m_blink.isOn;
}

void FilesColumnView::showSpringLook() {
    const QString target = m_springFolder && !m_springSegment ? *m_springFolder : QString();
    m_iconView->itemModel().setDropTarget(target, m_blink.isOn);
    m_listView->itemModel().setDropTarget(target, m_blink.isOn);
    // Passes the bar its own index back, so that only the flash changes here. Which segment is
    // marked is decided in dragEvent().
    m_pathBar->setDropTarget(m_pathBar->dropIndex(), segmentFlashes());
}

// A right click on an item outside the selection selects that item alone first.
void FilesColumnView::showContextMenu(QAbstractItemView* view, const QPoint& at) {
    if (!m_delegate)
        return;
    const QModelIndex index = view->indexAt(at);
    if (index.isValid() && !view->selectionModel()->isSelected(index)) {
        view->selectionModel()->select(index,
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The current item moves as well, so that the keyboard goes on from the clicked item.
        // NoUpdate keeps this from altering the selection just made.
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    std::unique_ptr<QMenu> menu = m_delegate->contextMenu(!index.isValid());
    if (menu && !menu->isEmpty())
        menu->exec(view->viewport()->mapToGlobal(at));
}

void FilesColumnView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Stacks the bars from the top, gives the rest to the items, and lays the status line and prompt
// over the bottom. It asks isHidden() because isVisible() stays false until the window is shown,
// which would leave the bars out of an early layout.
void FilesColumnView::relayout() {
    const double s = Theme::textScale();
    const int W = width();
    const int H = height();
    int y = 0;
    if (!m_pathBar->isHidden()) {
        m_pathBar->setGeometry(0, 0, W, R(26 * s));
        // Each bar's height is rounded by itself, and the next starts exactly where it ends,
        // leaving no gap. At a text scale of 1.25 the path bar takes 33 pixels and the search bar
        // 40, so the items begin at 73.
        y = R(26 * s);
    }
    if (!m_searchBar->isHidden()) {
        m_searchBar->setGeometry(0, y, W, R(32 * s));
        y += R(32 * s);
    }
    const int h = std::max(H - y, 0);
    m_iconView->setGeometry(0, y, W, h);
    m_listView->setGeometry(0, y, W, h);
    // In list mode the state view starts below the column header, so the header stays uncovered.
    const int hd =
        !m_listView->isHidden() && m_listView->header() ? m_listView->header()->sizeHint().height() : 0;
    m_stateView->setGeometry(QRect(0, y + hd, W, std::max(h - hd, 0)).adjusted(8, 8, -8, -8));
    const int f = m_statusLine->fittingHeight(W - 16);
    m_statusLine->setGeometry(8, H - f - 6, std::max(W - 16, 0), f);
    if (m_conflictView) {
        const int c = m_conflictView->fittingHeight(W - 16);
        // The prompt sits 8 pixels above the bottom but never reaches above the items' top. With y
        // at 58 and a prompt 120 high, a column of 600 puts it at 472 in full height; a column of
        // 150 puts it at 58 and cuts it to 92.
        m_conflictView->setGeometry(8, std::max(y, H - c - 8), std::max(W - 16, 0), std::min(H - y, c));
    }
}

} // namespace brindlet
