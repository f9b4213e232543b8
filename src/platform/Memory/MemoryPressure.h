#pragma once

#include <functional>
#include <memory>

namespace brindlet {

// Tells when the system runs short of memory.
class MemoryPressure {
public:
    virtual ~MemoryPressure() = default;
    // Calls `onPressure` on the main thread at each report; false when the system offers none.
    virtual bool start(std::function<void()> onPressure) = 0;

    // The kernel's pressure stall information where it offers it, else a source that never reports.
    static std::unique_ptr<MemoryPressure> make();
};

} // namespace brindlet
