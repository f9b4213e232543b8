#pragma once

#include "platform/Memory/MemoryPressure.h"

namespace brindlet {

// Memory pressure that reports only when told to (tests and the test mode).
class ManualMemoryPressure final : public MemoryPressure {
public:
    bool start(std::function<void()> onPressure) override {
        m_onPressure = std::move(onPressure);
        return true;
    }
    void report() {
        if (m_onPressure)
            m_onPressure();
    }

private:
    std::function<void()> m_onPressure;
};

} // namespace brindlet
