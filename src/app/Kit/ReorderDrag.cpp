/*
 * Follows one press on a row of views from the first pointer move to a single outcome. The
 * constructor measures the row once, and those measurements stay the reference for the whole drag.
 * start() puts an event filter on the application; the filter turns mouse and key events into
 * pointer, modifier and escape steps, and most of these end in follow(), which lifts, places and
 * reorders. The changing part is kept in m_state, with the current order, the dragged view's slot
 * and the frames the views are heading for. finish() removes the filter first and calls the owner
 * last.
 */
#include "app/Kit/ReorderDrag.h"

#include "app/Look/Motion.h"
#include "app/Look/TimingCurve.h"
#include "core/MainThread.h"
#include "core/Text/Reordering.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace brindlet {
namespace {

// The pointer must get further than this from the press, in a straight line, before the view
// lifts: a move by (3, 3) is about 4.24 and lifts it, a move by (4, 0) does not.
constexpr double liftDistance = 4;
constexpr int slideMilliseconds = 180;
constexpr int settleMilliseconds = 140;

QList<int> identity(int count) {
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// The Ctrl bit of a key event as it stands after the event: the X server reports the state before it.
Qt::KeyboardModifiers modifiersAfter(const QKeyEvent& event) {
    Qt::KeyboardModifiers modifiers = event.modifiers();
    Qt::KeyboardModifier changed = Qt::NoModifier;
    switch (event.key()) {
    case Qt::Key_Control:
        changed = Qt::ControlModifier;
        break;
    case Qt::Key_Shift:
        changed = Qt::ShiftModifier;
        break;
    case Qt::Key_Alt:
        changed = Qt::AltModifier;
        break;
    case Qt::Key_Meta:
        changed = Qt::MetaModifier;
        break;
    default:
        return modifiers;
    }
    // A press of Ctrl arrives without the Ctrl bit and gets it here; its release arrives with the
    // bit still set and loses it.
    modifiers.setFlag(changed, event.type() == QEvent::KeyPress);
    return modifiers;
}

bool isModifierKey(int key) {
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

} // namespace

struct ReorderDrag::State {
    // The lifted view's own drop shadow, put back at the drop; `ours` when it had none.
    struct SavedShadow {
        bool ours = false;
        QColor color;
        qreal blurRadius = 0;
        QPointF offset;
        bool enabled = true;
    };

    std::function<void(const Outcome&)> finished;
    bool running = false;
    bool dragging = false;
    int index = 0;
    // The place the dragged view holds in `order` now. It starts equal to `index`, which stays the
    // view's number for the whole drag.
    int slot = 0;
    // Maps slots to views: order[k] is the number of the view shown in slot k, so {1, 0, 2} means
    // the first two have changed places.
    QList<int> order;
    QPointF press;
    QPointF position;
    QPointF globalPosition;
    Qt::KeyboardModifiers modifiers;
    std::optional<int> combineTarget;
    // Where each view ends up once its slide is over, which may differ from its geometry while it
    // is still moving.
    QList<QRectF> targets;
    std::optional<SavedShadow> savedShadow;
    QPointer<QWidget> window;
    QMetaObject::Connection windowGone;
};

ReorderDrag::ReorderDrag(QList<QWidget*> views, Axis axis, QObject* parent)
    : QObject(parent), m_axis(axis), m_state(std::make_unique<State>()) {
    // A null view still takes an entry with an empty frame, so view numbers stay the same across
    // m_views, m_frames and m_lengths.
    for (QWidget* view : views) {
        m_views.append(view);
        m_frames.append(view ? QRectF(view->geometry()) : QRectF());
    }
    for (const QRectF& frame : std::as_const(m_frames))
        m_lengths.append(length(frame));
    if (!m_frames.isEmpty())
        m_start = minimum(m_frames.first());
    // The gap is an average over the row. Views of 20, 30 and 20 starting at 0, 28 and 66 end at
    // 86, so the gap is (86 - 0 - 70) / 2 = 8. Overlapping views would give a negative gap, which
    // becomes 0.
    if (m_frames.size() >= 2) {
        const double total = std::accumulate(m_lengths.begin(), m_lengths.end(), 0.0);
        const double end = minimum(m_frames.last()) + m_lengths.last();
        m_spacing = std::max(0.0, (end - m_start - total) / double(m_frames.size() - 1));
    }
    m_state->targets = m_frames;
}

ReorderDrag::~ReorderDrag() {
    // Let go by its owner mid-drag: the views keep no lift, and no answer comes.
    if (m_state->running) {
        // Before the lift nothing about the view has changed, so there is only the filter to
        // remove.
        if (m_state->dragging)
            drop(m_state->index);
        stopWatching();
    }
}

bool ReorderDrag::isRunning() const {
    return m_state->running;
}

QRectF ReorderDrag::targetFrame(int index) const {
    return index >= 0 && index < m_state->targets.size() ? m_state->targets.at(index) : QRectF();
}

double ReorderDrag::minimum(const QRectF& frame) const {
    return m_axis == Axis::vertical ? frame.y() : frame.x();
}

double ReorderDrag::length(const QRectF& frame) const {
    return m_axis == Axis::vertical ? frame.height() : frame.width();
}

QRectF ReorderDrag::withMinimum(const QRectF& frame, double minimum) const {
    QRectF moved = frame;
    if (m_axis == Axis::vertical)
        moved.moveTop(minimum);
    else
        moved.moveLeft(minimum);
    return moved;
}

// Lengths are listed in slot order because a slot's start depends on the views before it. Each
// view keeps its own size and its position across the axis; only its start along the axis changes.
QHash<int, QRectF> ReorderDrag::slotFrames(const QList<int>& order) const {
    QList<double> lengths;
    for (int view : order)
        lengths.append(m_lengths.at(view));
    const QList<double> starts = Reordering::slotStarts(lengths, m_start, m_spacing);
    QHash<int, QRectF> frames;
    for (qsizetype k = 0; k < order.size() && k < starts.size(); ++k)
        frames.insert(order.at(k), withMinimum(m_frames.at(order.at(k)), starts.at(k)));
    return frames;
}

bool ReorderDrag::animates() const {
    if (!Motion::runs() || (mayAnimate && !mayAnimate()))
        return false;
    return m_state->window && m_state->window->isVisible();
}

void ReorderDrag::moveView(int index, const QRectF& frame, int milliseconds, const QEasingCurve& curve) {
    // Recorded even when the view is gone, so targetFrame() and the row's arithmetic keep
    // answering for that number.
    m_state->targets[index] = frame;
    if (QWidget* view = m_views.at(index))
        Motion{animates() ? milliseconds : 0, curve}.slide(view, frame.toRect());
}

void ReorderDrag::slide(const QList<int>& order, std::optional<int> except) {
    const QHash<int, QRectF> frames = slotFrames(order);
    for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
        // An empty `except` is unequal to every number, so then all the views slide. During a drag
        // it names the dragged view, which follows the pointer and must not be pulled to its slot.
        if (it.key() != except)
            moveView(it.key(), it.value(), slideMilliseconds, TimingCurve::easeInEaseOut());
    }
}

// Restores the order the drag began with but leaves the dragged view where it is: the caller
// either keeps it under the pointer or settles it afterwards.
void ReorderDrag::slideBack() {
    m_state->order = identity(count());
    slide(m_state->order, m_state->index);
}

void ReorderDrag::lift(int index) {
    QWidget* view = m_views.at(index);
    if (!view)
        return;
    // Siblings are painted in stacking order, so without this the view would pass beneath those
    // that come after it.
    view->raise();
    State::SavedShadow saved;
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(view->graphicsEffect());
    if (shadow) {
        // A widget holds one graphics effect at a time, so an existing drop shadow is borrowed and
        // its values are kept for drop().
        saved = {false, shadow->color(), shadow->blurRadius(), shadow->offset(), shadow->isEnabled()};
    } else if (!view->graphicsEffect()) {
        shadow = new QGraphicsDropShadowEffect;
        saved.ours = true;
        view->setGraphicsEffect(shadow);
    } else {
        // Another effect of the owner's own stays; the view lifts without a shadow.
        return;
    }
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.28f));
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 2);
    shadow->setEnabled(true);
    // Set only once a shadow has really been changed, which is how drop() knows whether there is
    // something to undo.
    m_state->savedShadow = saved;
}

void ReorderDrag::drop(int index) {
    // Taking the saved values out makes a second drop() do nothing.
    const std::optional<State::SavedShadow> saved = std::exchange(m_state->savedShadow, std::nullopt);
    QWidget* view = m_views.at(index);
    if (!saved || !view)
        return;
    if (saved->ours) {
        // Removing the effect from the widget also deletes it, so the shadow made in lift() needs
        // no other owner.
        view->setGraphicsEffect(nullptr);
    } else if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(view->graphicsEffect())) {
        shadow->setColor(saved->color);
        shadow->setBlurRadius(saved->blurRadius);
        shadow->setOffset(saved->offset);
        shadow->setEnabled(saved->enabled);
    }
}

void ReorderDrag::place(int index, double leading) {
    if (index < 0 || index >= count())
        return;
    // No duration here: the view has to stay under the pointer, and a slide would lag behind each
    // move.
    moveView(index, withMinimum(m_frames.at(index), leading), 0, TimingCurve::easeOut());
}

// Puts the dragged view into its final slot. `order` must already be the final order, since the
// slot's start is worked out from the lengths of the views in front of it.
void ReorderDrag::settle(int index, int slot, const QList<int>& order) {
    drop(index);
    QList<double> lengths;
    for (int view : order)
        lengths.append(m_lengths.at(view));
    const QList<double> starts = Reordering::slotStarts(lengths, m_start, m_spacing);
    if (slot >= 0 && slot < starts.size())
        moveView(index, withMinimum(m_frames.at(index), starts.at(slot)), settleMilliseconds,
                 TimingCurve::easeOut());
}

void ReorderDrag::showCombineTarget(std::optional<int> target) {
    // Pointer moves come in quick succession; listeners hear of a target only when it differs from
    // the last one.
    if (m_state->combineTarget == target)
        return;
    m_state->combineTarget = target;
    emit combineTargetChanged(target);
}

void ReorderDrag::start(int index, const QPointF& press, std::function<void(const Outcome&)> finished) {
    Q_ASSERT(isMainThread());
    // A second start leaves the running drag alone and answers the new caller with the default
    // outcome, `untouched`.
    if (m_state->running) {
        if (finished)
            finished(Outcome{});
        return;
    }
    QWidget* view = index >= 0 && index < count() ? m_views.at(index).data() : nullptr;
    // The parent is required because every position is given in its coordinates and mapped to the
    // screen through it.
    if (!view || index < pinned || !view->parentWidget()) {
        if (finished)
            finished(Outcome{});
        return;
    }
    State& state = *m_state;
    state.finished = std::move(finished);
    state.running = true;
    state.dragging = false;
    state.index = index;
    state.slot = index;
    state.order = identity(count());
    state.press = press;
    state.position = press;
    state.globalPosition = view->parentWidget()->mapToGlobal(press);
    state.modifiers = {};
    state.combineTarget.reset();
    state.window = view->window();
    state.windowGone = connect(state.window, &QObject::destroyed, this, [this] { cancel(); });
    // Installed on the application rather than on a view, so moves and the release are seen
    // whichever widget of the program they are delivered to.
    qApp->installEventFilter(this);
}

void ReorderDrag::pointerMoved(const QPointF& position, Qt::KeyboardModifiers modifiers,
                               const QPointF& globalPosition) {
    if (!m_state->running)
        return;
    QPointF global = globalPosition;
    // A null point stands for "not given". A pointer really at the screen's origin also comes
    // here, and the mapping leads back to the same point.
    if (global.isNull()) {
        QWidget* view = m_views.at(m_state->index);
        global = view && view->parentWidget() ? view->parentWidget()->mapToGlobal(position) : position;
    }
    follow(position, modifiers, global, false);
}

void ReorderDrag::pointerReleased(const QPointF& position, Qt::KeyboardModifiers modifiers) {
    if (!m_state->running)
        return;
    QWidget* view = m_views.at(m_state->index);
    const QPointF global =
        view && view->parentWidget() ? view->parentWidget()->mapToGlobal(position) : position;
    follow(position, modifiers, global, true);
}

void ReorderDrag::modifiersChanged(Qt::KeyboardModifiers modifiers) {
    if (!m_state->running)
        return;
    m_state->modifiers = modifiers;
    // Before the lift a key changes nothing; after it, Ctrl takes effect where the pointer is.
    if (m_state->dragging)
        follow(m_state->position, modifiers, m_state->globalPosition, false);
}

// Escape before the lift answers `untouched`. After it, the views return to their first places and
// the answer is `moved` with equal `from` and `to`, so the caller finds no change of order.
void ReorderDrag::escapePressed() {
    if (!m_state->running)
        return;
    State& state = *m_state;
    if (!state.dragging) {
        emit combineTargetChanged(std::nullopt);
        finish(Outcome{});
        return;
    }
    slideBack();
    settle(state.index, state.index, state.order);
    state.combineTarget.reset();
    emit combineTargetChanged(std::nullopt);
    finish(Outcome{Outcome::Kind::moved, state.index, state.index, {}, {}});
}

void ReorderDrag::cancel() {
    if (!m_state->running)
        return;
    State& state = *m_state;
    if (!state.dragging) {
        finish(Outcome{});
        return;
    }
    // The last known modifiers count as well: with Ctrl held over another view, this ends in
    // `combined`.
    follow(state.position, state.modifiers, state.globalPosition, true);
}

// One step of the drag, for moves, modifier changes and the release alike. A release is first
// treated as a move to its position, so the outcome fits where the pointer ended. The callback run
// by finish() may destroy this object, so nothing here may touch the members after it.
void ReorderDrag::follow(const QPointF& position, Qt::KeyboardModifiers modifiers,
                         const QPointF& globalPosition, bool released) {
    State& state = *m_state;
    const int index = state.index;
    const int n = count();
    state.position = position;
    state.globalPosition = globalPosition;
    state.modifiers = modifiers;

    if (!state.dragging) {
        if (released) {
            state.combineTarget.reset();
            emit combineTargetChanged(std::nullopt);
            finish(Outcome{});
            return;
        }
        if (std::hypot(position.x() - state.press.x(), position.y() - state.press.y()) <= liftDistance)
            return;
        state.dragging = true;
        lift(index);
    }

    const bool combining = canCombine && modifiers.testFlag(Qt::ControlModifier);

    // Asked before the view is placed, and on a release too, so leaving the row wins over
    // reordering and combining. The whole row slides back, the dragged view included.
    if (leaves && leaves(position)) {
        state.order = identity(n);
        slide(state.order, std::nullopt);
        drop(index);
        state.combineTarget.reset();
        emit combineTargetChanged(std::nullopt);
        finish(Outcome{Outcome::Kind::left, index, index, globalPosition, modifiers});
        return;
    }

    const double along =
        m_axis == Axis::vertical ? position.y() - state.press.y() : position.x() - state.press.x();
    // The view moves by as much as the pointer has moved from the press, so the spot that was
    // grabbed stays under the pointer.
    const double base = minimum(m_frames.at(index));
    // Half of the view may hang over either end of the row. With lengths 20, 30 and 20, a start of
    // 0 and gaps of 8, a dragged view of length 20 may start anywhere from -10 to 76. With pinned
    // views, the lower limit is the start of the first view after them.
    const double low =
        pinned <= 0 ? m_start - m_lengths.at(index) / 2 : minimum(m_frames.at(std::min(pinned, n - 1)));
    const double total = std::accumulate(m_lengths.begin(), m_lengths.end(), 0.0);
    const double high = m_start + total + (n - 1) * m_spacing - m_lengths.at(index) / 2;
    const double leading = std::min(high, std::max(low, base + along));
    place(index, leading);

    if (combining) {
        // Targets are looked up in the original frames, so a row that has already been reordered
        // must go back to them first, or the view under the pointer would not be the one found.
        if (state.slot != index) {
            slideBack();
            state.slot = index;
        }
        const double centre = leading + m_lengths.at(index) / 2;
        std::optional<int> target;
        for (int k = 0; k < n; ++k) {
            const double start = minimum(m_frames.at(k));
            // The dragged view's centre decides. With views at 0, 28 and 66, the first (length 20)
            // dragged to 25 has its centre at 35, inside 28 to 58, so view 1 is the target. The
            // end is exclusive, and a centre in a gap finds none.
            if (k != index && start <= centre && centre < start + m_lengths.at(k)) {
                target = k;
                break;
            }
        }
        showCombineTarget(target);
    } else {
        showCombineTarget(std::nullopt);
        QList<double> lengths;
        for (int view : std::as_const(state.order))
            lengths.append(m_lengths.at(view));
        const int slot =
            std::max(pinned, int(Reordering::index(state.slot, lengths, leading, m_start, m_spacing)));
        // The row slides only when the slot changes; otherwise every pointer move would start the
        // running slides again.
        if (slot != state.slot) {
            state.order = moving(state.order, state.slot, slot);
            slide(state.order, index);
            state.slot = slot;
        }
    }

    if (!released)
        return;
    // Set only if this very step was a combining one, because the reordering branch clears it. The
    // copy is needed since the state is reset before the outcome is built.
    if (const std::optional<int> target = state.combineTarget) {
        slideBack();
        settle(index, index, state.order);
        state.combineTarget.reset();
        emit combineTargetChanged(std::nullopt);
        finish(Outcome{Outcome::Kind::combined, index, *target, {}, {}});
        return;
    }
    settle(index, state.slot, state.order);
    emit combineTargetChanged(std::nullopt);
    finish(Outcome{Outcome::Kind::moved, index, state.slot, {}, {}});
}

void ReorderDrag::finish(const Outcome& outcome) {
    State& state = *m_state;
    if (!state.running)
        return;
    // The drag is fully over before the callback runs, so the owner may also start it again from
    // there.
    state.running = false;
    state.dragging = false;
    stopWatching();
    // Last: the owner may let this drag go from inside its callback.
    if (auto finished = std::exchange(state.finished, nullptr))
        finished(outcome);
}

void ReorderDrag::stopWatching() {
    qApp->removeEventFilter(this);
    disconnect(m_state->windowGone);
    m_state->window = nullptr;
}

bool ReorderDrag::eventFilter(QObject* watched, QEvent* event) {
    if (!m_state->running)
        return false;
    // Hiding the window ends the drag, but the event itself goes on to the window.
    if (watched == m_state->window && event->type() == QEvent::Hide) {
        cancel();
        return false;
    }
    // Every event passes the filter once for the window and once for the widget it goes to.
    if (!watched->isWidgetType())
        return false;
    QWidget* view = m_views.at(m_state->index);
    QWidget* parent = view ? view->parentWidget() : nullptr;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF global = mouse->globalPosition();
        // The event may belong to any widget, so its local position is of no use; the global one
        // is mapped to the common parent.
        const QPointF position = parent ? QPointF(parent->mapFromGlobal(global)) : global;
        // The button went up where we could not see it.
        if (!mouse->buttons().testFlag(Qt::LeftButton))
            pointerReleased(position, mouse->modifiers());
        else
            pointerMoved(position, mouse->modifiers(), global);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Releasing another button neither ends the drag nor is swallowed.
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPointF global = mouse->globalPosition();
        pointerReleased(parent ? QPointF(parent->mapFromGlobal(global)) : global, mouse->modifiers());
        return true;
    }
    case QEvent::ShortcutOverride: {
        // Escape belongs to the drag, not to a shortcut such as the panel's close.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape)
            return false;
        // An accepted override makes Qt deliver the key as an ordinary press instead of running a
        // shortcut; that press then reaches the Escape case below.
        key->accept();
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isModifierKey(key->key())) {
            modifiersChanged(modifiersAfter(*key));
            // Modifier keys are only observed: the focused widget still receives them.
            return false;
        }
        if (key->key() == Qt::Key_Escape) {
            if (event->type() == QEvent::KeyPress)
                escapePressed();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace brindlet
