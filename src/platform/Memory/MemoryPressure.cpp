/*
 * Builds the PSI source unconditionally; whether the kernel supports it shows only in start()'s
 * answer.
 */
#include "platform/Memory/MemoryPressure.h"

#include "platform/Memory/PsiMemoryPressure.h"

namespace brindlet {

std::unique_ptr<MemoryPressure> MemoryPressure::make() {
    return std::make_unique<PsiMemoryPressure>();
}

} // namespace brindlet
