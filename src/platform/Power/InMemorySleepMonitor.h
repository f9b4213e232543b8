#pragma once

#include "platform/Power/SleepMonitor.h"

namespace brindlet {

// The sleep monitor of tests and the test mode: wakes when told.
class InMemorySleepMonitor final : public SleepMonitor {
    Q_OBJECT

public:
    using SleepMonitor::SleepMonitor;
    void wake() { emit woke(); }
};

} // namespace brindlet
