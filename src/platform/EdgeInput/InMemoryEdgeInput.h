#pragma once

#include "platform/EdgeInput/EdgeInput.h"
#include "platform/EdgeInput/InMemoryDropBand.h"

namespace brindlet {

// The desktop's input as a test sends it: the pointer and the modifier keys are where the test
// puts them; scrolls, drags and releases come when it says.
class InMemoryEdgeInput final : public EdgeInput {
    Q_OBJECT

public:
    using EdgeInput::EdgeInput;

    QPointF position;
    Qt::KeyboardModifiers keys;
    QList<QRect> wheelStrips;
    WheelSteps wheelSteps;

    bool start() override { return true; }
    QPointF pointer() const override { return position; }
    Qt::KeyboardModifiers modifiers() const override { return keys; }
    std::unique_ptr<DropBand> makeDropBand() override { return std::make_unique<InMemoryDropBand>(); }
    void takeWheelStepsAt(const QList<QRect>& strips, const WheelSteps& steps) override {
        wheelStrips = strips;
        wheelSteps = steps;
    }

    void scroll(const ScrollSample& sample, Qt::KeyboardModifiers held = {}) { emit scrolled(sample, held); }
    // Another program took, or gave back, steps the band needs.
    void refuseWheelSteps(bool refused) { setWheelStepsRefused(refused); }
};

} // namespace brindlet
