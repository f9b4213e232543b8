#pragma once

#include "platform/EdgeInput/DropBand.h"

namespace brindlet {

// The band of tests: it remembers where it lies; drags and clicks come when the test says.
class InMemoryDropBand final : public DropBand {
    Q_OBJECT

public:
    using DropBand::DropBand;

    void show(const QRect& frame) override {
        m_frame = frame;
        m_shown = true;
    }
    void hide() override { m_shown = false; }
    bool isShown() const override { return m_shown; }
    QRect frame() const override { return m_frame; }

    void enter() { emit dragEntered(); }
    void click() { emit clicked(); }

private:
    QRect m_frame;
    bool m_shown = false;
};

} // namespace brindlet
