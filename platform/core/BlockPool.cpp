/*
 * Serves small blocks from per-size free lists cut out of larger chunks, and hands zero-sized and
 * oversized requests to operator new and delete. A block carries no header, so release finds its
 * list from the byte count alone: the caller must pass the size it gave allocate. The lists are
 * shared statics used without locking.
 */
#include "platform/core/BlockPool.h"

#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define LP_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LP_PLAIN_HEAP 1
#endif
#endif

namespace lp::pool {

#ifdef LP_PLAIN_HEAP

void* allocate(std::size_t bytes) { return ::operator new(bytes); }
void release(void* p, std::size_t) noexcept { ::operator delete(p); }

#else

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024; // bigger blocks come from the plain heap
constexpr std::size_t kChunkBytes = 64 * 1024;

// Overlays a block while it is free, so the link costs no extra memory.
struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  std::vector<std::unique_ptr<std::byte[]>> chunks;
};

SizeClass& sizeClass(std::size_t bytes) {
  static SizeClass classes[kLargest / kGranule];
  // Rounds up to 16-byte steps, counted from zero: 1 to 16 bytes give class 0, 17 gives 1, 1024
  // gives 63. Zero bytes would wrap the index, so both callers turn it away first.
  return classes[(bytes + kGranule - 1) / kGranule - 1];
}

} // namespace

void* allocate(std::size_t bytes) {
  if (bytes == 0 || bytes > kLargest) return ::operator new(bytes);
  SizeClass& c = sizeClass(bytes);
  if (!c.free) {
    const std::size_t block = (bytes + kGranule - 1) / kGranule * kGranule;
    auto chunk = std::make_unique<std::byte[]>(kChunkBytes);
    // Thread the new chunk's blocks onto the free list in address order, so that behaviours made one
    // after another sit one after another.
    const std::size_t count = kChunkBytes / block;
    // Each push becomes the head, so going from the last block to the first leaves the lowest
    // address at the front.
    for (std::size_t i = count; i-- > 0;) {
      auto* b = reinterpret_cast<FreeBlock*>(chunk.get() + i * block);
      b->next = c.free;
      c.free = b;
    }
    c.chunks.push_back(std::move(chunk));
  }
  FreeBlock* b = c.free;
  c.free = b->next;
  return b;
}

void release(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  if (bytes == 0 || bytes > kLargest) return ::operator delete(p);
  auto* b = static_cast<FreeBlock*>(p);
  SizeClass& c = sizeClass(bytes);
  b->next = c.free;
  c.free = b;
}

#endif

} // namespace lp::pool
