#pragma once

#include "platform/Desktop/DesktopEvents.h"

namespace brindlet {

// Desktop events of tests and the test mode: the test moves the pointer, holds buttons and
// sends presses and activations with the inherited signals.
class InMemoryDesktopEvents : public DesktopEvents {
    Q_OBJECT

public:
    using DesktopEvents::DesktopEvents;

    QPointF pointer;
    bool buttonsDown = false;
    bool watchingClicks = false;
    bool watchingActivations = false;

    QPointF pointerPosition() const override { return pointer; }
    bool mouseButtonsDown() const override { return buttonsDown; }
    void setWatchingClicks(bool on) override { watchingClicks = on; }
    void setWatchingActivations(bool on) override { watchingActivations = on; }
};

} // namespace brindlet
