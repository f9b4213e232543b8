#pragma once

#include "platform/EdgeInput/EdgeInput.h"

#include <memory>

class QSocketNotifier;

namespace brindlet {

class X11WheelBand;

// The desktop's scroll and button events through XInput2 raw events on the root window, on a
// display connection of its own: raw button presses and releases only (scroll steps arrive as
// buttons 4 to 7; smooth-scrolling devices send them too), never keys, never positions. It asks
// for XInput 2.2, under which raw events keep coming while another client grabs the pointer (as
// a press over any window does). Drags of other applications are seen through XFixes as a new
// owner of the XdndSelection while the primary button is held; the owner going away ends one.
// Wheel steps at the edge are kept from other windows by an X11WheelBand.
class X11EdgeInput final : public EdgeInput {
    Q_OBJECT

public:
    explicit X11EdgeInput(QObject* parent = nullptr);
    ~X11EdgeInput() override;

    bool start() override;
    QPointF pointer() const override;
    Qt::KeyboardModifiers modifiers() const override;
    std::unique_ptr<DropBand> makeDropBand() override;
    void takeWheelStepsAt(const QList<QRect>& strips, const WheelSteps& steps) override;

private:
    struct Connection;

    void readEvents();
    void handleEvent(const void* event);

    std::unique_ptr<Connection> m_x;
    std::unique_ptr<X11WheelBand> m_wheelBand;
    QSocketNotifier* m_notifier = nullptr;
    bool m_primaryDown = false;
    bool m_dragSeen = false;
};

} // namespace brindlet
