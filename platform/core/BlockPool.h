#pragma once
// Behaviours are allocated from size-class pools so that the behaviours a frame walks lie next to each
// other in memory, not scattered between their objects' allocations. Freed blocks are reused by later
// behaviours of a similar size; the pools never give memory back (a scene's worth of behaviours is small).
// Used on the main thread only, like everything in the world. Builds with AddressSanitizer use the plain
// heap so use-after-free stays visible.

#include <cstddef>

namespace lp::pool {

void* allocate(std::size_t bytes);
void release(void* p, std::size_t bytes) noexcept;

} // namespace lp::pool
