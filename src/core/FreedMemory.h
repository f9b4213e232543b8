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

// Called once, before the first thread starts:
// - The threads share two allocator arenas instead of one each (glibc makes up to eight per
//   core): every arena keeps free pages and leftovers of its own, while the workers allocate
//   little and seldom at once.
// - Blocks of 128 KiB and more always get pages of their own, which go back to the system when
//   freed. glibc otherwise raises that bar to the largest block freed so far (a long history's
//   list of clips, megabytes), and blocks that size then stay with the heap after they are freed.
inline void tuneAllocator() {
#ifdef __GLIBC__
    ::mallopt(M_ARENA_MAX, 2);
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace brindlet
