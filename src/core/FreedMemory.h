#pragma once

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace brindlet {

// Hands the pages the allocator keeps after many pieces were made and freed (a long history
// loaded or saved, a picture painted off screen) back to the system; they would otherwise stay
// with the process for the rest of the run.
inline void giveBackFreedMemory() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

} // namespace brindlet
