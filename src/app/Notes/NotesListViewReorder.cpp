// Favourites put in order by dragging their rows, and notes pulled out of the list as files.
// The press is a small state machine fed by the view's mouse and key events; a poll on the clock
// keeps the list scrolling while the pointer rests near an edge and notices a lost release.
#include "app/Look/Theme.h"
#include "app/Look/TimingCurve.h"
#include "app/Notes/NoteRowDelegate.h"
#include "app/Notes/NotesListModel.h"
#include "app/Notes/NotesListView.h"
#include "core/Text/Reordering.h"
#include "core/Timers/Clock.h"

#include <QDrag>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QLineF>
#include <QMimeData>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVariantAnimation>
#include <algorithm>

namespace brindlet {

// While a press is active the picture belongs to it. land() then hands the same label to
// m_landingPicture, so callers can follow it through the glide as well. The result is null when
// nothing was lifted or the landing is over.
QWidget* NotesListView::liftedPicture() const {
    if (m_press && m_press->picture)
        return m_press->picture;
    return m_landingPicture;
}

// Slides delete themselves when they stop, but their entries stay in m_slides. The guarded pointer
// is then null and has to be checked before its state is read.
bool NotesListView::isSliding() const {
    return std::any_of(m_slides.begin(), m_slides.end(), [](const QPointer<QVariantAnimation>& slide) {
        return slide && slide->state() == QAbstractAnimation::Running;
    });
}

double NotesListView::scrolled() const {
    return verticalScrollBar()->value();
}

bool NotesListView::animates() const {
    return !headless && !Theme::reduceMotion() && isVisible();
}

// Starts a press on a favourite and returns true, or returns false and leaves everything as it
// was. Favourites are taken from the leading run of entries, so the loop ends at the first entry
// that is not one. A press needs at least two of them and an entry marked as the group's bottom.
bool NotesListView::reorderFavorite(int row, const QPointF& position) {
    const QList<NoteListEntry>& entries = m_model->entries();
    const bool grouped = std::any_of(entries.begin(), entries.end(),
                                     [](const NoteListEntry& entry) { return entry.groupBottom; });
    QStringList favorites;
    for (const NoteListEntry& entry : entries) {
        if (!entry.isFavorite)
            break;
        favorites.append(entry.name);
    }
    if (!grouped || row >= favorites.size() || favorites.size() < 2 || !window())
        return false;
    setFocus(Qt::MouseFocusReason);
    const QRect rect = visualRect(m_model->index(row));
    Press press;
    press.row = row;
    press.current = row;
    press.favorites = favorites;
    // Positions are kept in content coordinates, the viewport's y plus the scroll value, so they
    // stay comparable while the list scrolls. A press at y 50 with the list scrolled by 200 is
    // stored as 250. If the list then scrolls to 230 under a still pointer, the point becomes 280
    // and the row has travelled 30.
    press.start = position + QPointF(0, scrolled());
    press.rowTop = rect.top() + scrolled();
    press.top = visualRect(m_model->index(0)).top() + scrolled();
    press.height = rect.height();
    press.last = position;
    m_press = press;
    if (clock) {
        // The clock holds this callback, so it goes through a guarded pointer and does nothing
        // once the view is gone.
        QPointer<NotesListView> self(this);
        m_poll = clock->schedule(pollInterval, true, 0, [self] {
            if (self)
                self->poll();
        });
    }
    return true;
}

void NotesListView::endPress() {
    m_press.reset();
    m_poll.stop();
}

void NotesListView::poll() {
    if (!m_press)
        return;
    // The release never reached the list (another window took it): end as if it had.
    if (!headless && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        release();
        return;
    }
    // A lifted row must be followed even when the pointer rests, because autoscroll moves the
    // content under it. A press that has not lifted yet waits for a real mouse move.
    if (m_press->lifted)
        track(false);
}

// Follows the pointer from its last position; m_press must be set. Afterwards m_press may be
// empty, because leaving the list turns the press into a drag out. Callers that go on using the
// press have to check it again.
void NotesListView::track(bool fromEvent) {
    Press& press = *m_press;
    QPointF point = press.last + QPointF(0, scrolled());
    if (!press.lifted) {
        // Until the pointer has moved farther than pressSlop the press still counts as a click,
        // and release() opens the note.
        if (QLineF(press.start, point).length() <= pressSlop)
            return;
        press.picture = lift(press.row);
        press.lifted = true;
    }
    const QRectF visible(0, scrolled(), viewport()->width(), viewport()->height());
    // Only a mouse event can start the drag out. Calls from poll() and release() pass false, so a
    // tick of the clock or the final update at release keeps the row in the list.
    if (fromEvent && (point.x() < visible.left() - sideLeave || point.x() > visible.right() + sideLeave ||
                      point.y() < visible.top() - endLeave || point.y() > visible.bottom() + endLeave)) {
        // These are copied first because endPress() destroys the press that the reference points
        // into.
        const int row = press.row;
        const QString name = press.favorites.value(row);
        const int current = press.current;
        QLabel* picture = press.picture;
        endPress();
        // The favourites go back to the order they had at the press, and land() is told not to
        // save: pulling a note out as a file does not reorder the list.
        if (current != row)
            moveFavoriteRow(current, row);
        land(picture, row, false, false);
        dragOut(name);
        return;
    }
    // Scrolling changed the content position under the pointer, so the point is worked out again
    // before the row is placed.
    if (autoscroll(point.y()))
        point = press.last + QPointF(0, scrolled());
    // The lifted row may go half a row past the first and last slots. With a top of 0, rows of 40
    // and three favourites, y is held between -20 and 100, while the last slot starts at 80.
    const double low = press.top - press.height / 2;
    const double high = press.favorites.size() * press.height + press.top - press.height / 2;
    const double y = std::min(std::max(point.y() - press.start.y() + press.rowTop, low), high);
    // The label is a child of the viewport, so the scroll value is taken off again. Its x stays
    // fixed and the row moves up and down only.
    if (press.picture)
        press.picture->move(press.picture->x(), int(std::lround(y - scrolled())));
    // Each favourite is taken to be as tall as the pressed row.
    const QList<double> lengths(press.favorites.size(), press.height);
    const int slot = int(Reordering::index(press.current, lengths, y, press.top, 0));
    // The model is reordered during the drag, one change of slot at a time. press.row keeps the
    // original slot, so escape() and the drag out can restore it.
    if (slot != press.current) {
        moveFavoriteRow(press.current, slot);
        press.current = slot;
    }
}

// Ends a press in one of two ways. If the row was never lifted, its note is selected and opened;
// otherwise the row lands in its current slot, and the order is saved only when that slot differs
// from the first.
void NotesListView::release() {
    if (!m_press)
        return;
    if (!m_press->lifted) {
        const QString name = m_press->favorites.value(m_press->row);
        endPress();
        m_applyingSelection = true;
        selectionModel()->setCurrentIndex(m_model->index(m_model->row(name)),
                                          QItemSelectionModel::ClearAndSelect);
        m_applyingSelection = false;
        emit openRequested(name, false);
        return;
    }
    // Brings the row to the slot for the last known pointer position before the press is closed.
    track(false);
    if (!m_press)
        return;
    const Press press = *m_press;
    endPress();
    land(press.picture, press.current, press.current != press.row, true);
}

// Needs an active press. A lifted row returns to its first slot and glides there, and no new order
// is announced.
void NotesListView::escape() {
    const Press press = *m_press;
    endPress();
    if (!press.lifted)
        return;
    if (press.current != press.row)
        moveFavoriteRow(press.current, press.row);
    land(press.picture, press.row, false, true);
}

// Paints one row into a pixmap through the list's own delegate. The delegate's hidden name and
// slide offsets are emptied while it paints, so they do not affect the picture, and are put back
// afterwards.
QPixmap NotesListView::rowPicture(int row, bool card) {
    const QModelIndex index = m_model->index(row);
    const QRect rect = visualRect(index);
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels. A row of 200 by 40 at a ratio of 2 gets 400 by 80
    // pixels and is still painted in 200 by 40 logical units.
    QPixmap picture(rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(QPoint(0, 0), rect.size());
    if (selectionModel()->isRowSelected(row, {}))
        option.state |= QStyle::State_Selected;
    const QString hidden = std::exchange(m_delegate->hidden, QString());
    const NoteListEntry* entry = m_model->entry(row);
    m_delegate->lifted = card && entry ? entry->name : QString();
    const auto offsets = std::exchange(m_delegate->offsets, {});
    {
        // The inner block ends the painter before the pixmap is returned.
        QPainter painter(&picture);
        m_delegate->paint(&painter, option, index);
    }
    m_delegate->offsets = offsets;
    m_delegate->lifted.clear();
    m_delegate->hidden = hidden;
    return picture;
}

// Finishes an earlier landing first, since both would use the same hidden name and dragged
// favourite. Returns null when the row has no entry.
QLabel* NotesListView::lift(int row) {
    finishLanding();
    const NoteListEntry* entry = m_model->entry(row);
    if (!entry)
        return nullptr;
    m_draggedFavorite = entry->name;
    auto* picture = new QLabel(viewport());
    picture->setObjectName(QStringLiteral("notes.liftedRow"));
    picture->setPixmap(rowPicture(row, true));
    picture->setGeometry(visualRect(m_model->index(row)));
    // The label lies under the pointer during the drag, so mouse events have to pass through it to
    // the list.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* shadow = new QGraphicsDropShadowEffect(picture);
    shadow->setColor(QColor(0, 0, 0, int(0.28 * 255)));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    picture->setGraphicsEffect(shadow);
    m_delegate->hidden = entry->name;
    m_delegate->offsets.remove(entry->name);
    picture->show();
    picture->raise();
    viewport()->update();
    return picture;
}

void NotesListView::moveFavoriteRow(int from, int to) {
    if (from == to)
        return;
    const int scroll = verticalScrollBar()->value();
    const double height = visualRect(m_model->index(from)).height();
    m_model->move(from, to);
    // Moving rows never scrolls the list.
    verticalScrollBar()->setValue(scroll);
    // Each row that was passed starts where it stood before and slides home. Moving 0 to 2 with
    // rows of 40 starts the entries now at 0 and 1 at +40; moving 2 to 0 starts those at 2 and 1
    // at -40. The loop stops short of `to`, the moved row itself.
    const int step = from < to ? 1 : -1;
    for (int row = from; row != to; row += step) {
        // The row now at `row` stood one slot further along.
        if (const NoteListEntry* entry = m_model->entry(row); entry && animates())
            slide(entry->name, step * height);
    }
    viewport()->update();
}

// A row that is still sliding goes on from where it is. With 20 left and a new step of 40 it
// starts at 60, so it does not jump.
void NotesListView::slide(const QString& name, double from) {
    const double start = m_delegate->offsets.value(name) + from;
    if (QVariantAnimation* running = m_slides.value(name))
        running->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(slideMSecs);
    animation->setStartValue(start);
    animation->setEndValue(0.0);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, name](const QVariant& value) {
        m_delegate->offsets.insert(name, value.toDouble());
        viewport()->update();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, name] {
        m_delegate->offsets.remove(name);
        viewport()->update();
    });
    m_slides.insert(name, animation);
    // Stored before the animation starts, so that a repaint before its first value already shows
    // the row at its old place.
    m_delegate->offsets.insert(name, start);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Scrolls one step when y, in content coordinates, is near an edge, and returns whether the list
// moved. The step grows with depth: 12 pixels into the zone give 12 / 3 + 4 = 8, and it never
// exceeds the zone's own size.
bool NotesListView::autoscroll(double y) {
    const double top = scrolled();
    const double bottom = top + viewport()->height();
    double delta = 0;
    if (y < top + autoscrollZone)
        delta = -std::min((top + autoscrollZone - y) / 3 + 4, autoscrollZone);
    if (y > bottom - autoscrollZone)
        delta = std::min((y - bottom + autoscrollZone) / 3 + 4, autoscrollZone);
    if (delta == 0)
        return false;
    const int target = std::clamp(int(std::lround(top + delta)), 0, verticalScrollBar()->maximum());
    // At either end of the list nothing moves, and track() can keep its point.
    if (target == verticalScrollBar()->value())
        return false;
    verticalScrollBar()->setValue(target);
    return true;
}

void NotesListView::land(QLabel* picture, int index, bool saving, bool animated) {
    m_model->markGroupBottom();
    m_landingPicture = picture;
    m_landing = true;
    // Each landing takes a new number. A glide that finishes after a later landing has begun finds
    // a different one and leaves that landing alone.
    const int generation = ++m_landingGeneration;
    if (picture && animated && animates()) {
        // The glide is a child of the picture, so deleting the picture early takes the animation
        // with it.
        auto* glide = new QPropertyAnimation(picture, "pos", picture);
        glide->setDuration(landingMSecs);
        glide->setEasingCurve(TimingCurve::easeOut());
        glide->setEndValue(QPoint(picture->x(), visualRect(m_model->index(index)).top()));
        QPointer<NotesListView> self(this);
        connect(glide, &QPropertyAnimation::finished, this, [self, generation] {
            if (self && self->m_landingGeneration == generation)
                self->finishLanding();
        });
        glide->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        finishLanding();
    }
    if (saving) {
        QStringList order;
        for (const NoteListEntry& entry : m_model->entries()) {
            if (!entry.isFavorite)
                break;
            order.append(entry.name);
        }
        emit favoritesReordered(order);
    }
}

// Can be called at any time and does nothing unless a landing is under way. It removes the
// picture, lets the delegate draw the row again and then shows the content that was held back.
void NotesListView::finishLanding() {
    if (!m_landing)
        return;
    m_landing = false;
    delete m_landingPicture.data();
    m_draggedFavorite.reset();
    m_delegate->hidden.clear();
    viewport()->update();
    placeLine();
    if (m_pendingShow) {
        // The pending content is taken out before show() runs, so it cannot be shown a second
        // time.
        const PendingShow pending = *std::exchange(m_pendingShow, std::nullopt);
        show(pending.entries, pending.selected, pending.previewLines, pending.fromTop);
    }
}

void NotesListView::dragOut(const QString& name) {
    // A landing may have shown rebuilt rows: the note is found by its name.
    const int row = m_model->row(name);
    if (row < 0)
        return;
    emit draggedOut(name);
    if (headless || !mimeFor)
        return;
    std::unique_ptr<QMimeData> data = mimeFor(name);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data, hence the release().
    drag->setMimeData(data.release());
    drag->setPixmap(rowPicture(row, false));
    // The hot spot is the pointer's place within the row, so the picture stays under the pointer
    // as the row did.
    drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - visualRect(m_model->index(row)).topLeft());
    emit dragOutBegan();
    // Moves within the application, copies elsewhere (the target picks among both). exec()
    // returns however the drag ends: dropped, refused, cancelled or Escape.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    emit dragOutEnded();
}

} // namespace brindlet
