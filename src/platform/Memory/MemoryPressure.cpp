#include "Memory/MemoryPressure.h"

#include "Memory/PsiMemoryPressure.h"

namespace brindlet {

std::unique_ptr<MemoryPressure> MemoryPressure::make() {
    return std::make_unique<PsiMemoryPressure>();
}

} // namespace brindlet
