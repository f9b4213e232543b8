#pragma once

#include <QEasingCurve>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace brindlet {

// Drag-to-reorder of a row (or column) of sibling views. One drag serves one press: the owner
// makes it with the current views at the press, starts it and lets it go once `finished` ran.
// The drag is driven by events (an event filter on the views' window, installed by start() and
// removed when it finishes), never by a nested event loop. Positions are in the coordinates of
// the views' common parent. The views' frames are only animated; the caller makes the new order
// real after `moved`, `combined` or `left`.
class ReorderDrag : public QObject {
    Q_OBJECT

public:
    enum class Axis { vertical, horizontal };

    struct Outcome {
        enum class Kind { moved, combined, left, untouched };
        Kind kind = Kind::untouched;
        int from = 0;
        // moved: the slot the view belongs at; combined: the view it was dropped onto.
        int to = 0;
        // left: where the pointer left the row, in global coordinates, and the buttons and keys
        // held then, for the caller to start its own drag with.
        QPointF globalPosition;
        Qt::KeyboardModifiers modifiers;

        bool operator==(const Outcome&) const = default;
    };

    ReorderDrag(QList<QWidget*> views, Axis axis, QObject* parent = nullptr);
    ~ReorderDrag() override;

    // Asked with the pointer's position during a drag; true ends the reorder (`left`).
    std::function<bool(const QPointF&)> leaves;
    // Whether holding Ctrl combines the dragged view with the one under it instead of reordering.
    bool canCombine = false;
    // Leading views that stay in place: never dragged, nothing dropped before them.
    int pinned = 0;
    // Whether the views may slide (false under reduce motion); unset means they may. Never while
    // headless or while the views' window is hidden.
    std::function<bool()> mayAnimate;

    // Starts the drag of the view at `index`, pressed at `press` (parent coordinates). `finished`
    // is called exactly once, possibly before start() returns (a refused start answers
    // `untouched` at once).
    void start(int index, const QPointF& press, std::function<void(const Outcome&)> finished);
    bool isRunning() const;

    // The steps the event filter feeds; public so tests can drive a drag without a window.
    // `position` is in parent coordinates.
    void pointerMoved(const QPointF& position, Qt::KeyboardModifiers modifiers,
                      const QPointF& globalPosition = {});
    void pointerReleased(const QPointF& position, Qt::KeyboardModifiers modifiers);
    void modifiersChanged(Qt::KeyboardModifiers modifiers);
    void escapePressed();
    // The window went away or lost the pointer grab: ends as if released at the last position.
    void cancel();

    Axis axis() const { return m_axis; }
    const QList<QRectF>& frames() const { return m_frames; }
    const QList<double>& lengths() const { return m_lengths; }
    double startPosition() const { return m_start; }
    double spacing() const { return m_spacing; }
    // The frame each view is (or is sliding) to, by view index.
    QRectF targetFrame(int index) const;

signals:
    // The view the dragged one would be combined with; nothing: none.
    void combineTargetChanged(std::optional<int> target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> m_views;
    Axis m_axis;
    QList<QRectF> m_frames;
    QList<double> m_lengths;
    double m_start = 0;
    double m_spacing = 0;
    struct State;
    std::unique_ptr<State> m_state;

    int count() const { return int(m_views.size()); }
    double minimum(const QRectF& frame) const;
    double length(const QRectF& frame) const;
    QRectF withMinimum(const QRectF& frame, double minimum) const;
    QHash<int, QRectF> slotFrames(const QList<int>& order) const;
    bool animates() const;
    void moveView(int index, const QRectF& frame, int milliseconds, const QEasingCurve& curve);
    void slide(const QList<int>& order, std::optional<int> except);
    void slideBack();
    void lift(int index);
    void drop(int index);
    void place(int index, double leading);
    void settle(int index, int slot, const QList<int>& order);
    void showCombineTarget(std::optional<int> target);
    void follow(const QPointF& position, Qt::KeyboardModifiers modifiers, const QPointF& globalPosition,
                bool released);
    void finish(const Outcome& outcome);
    void stopWatching();
};

} // namespace brindlet
