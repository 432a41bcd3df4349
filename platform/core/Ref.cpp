/*
 * Gives live objects slots in one shared table and recycles the slots through a free list. Removal
 * raises the slot's generation, so an old handle stops matching even after another object moves
 * in.
 */
#include "platform/core/Ref.h"

namespace lp {

std::vector<HandleTable::Slot>& HandleTable::table() {
  static std::vector<Slot> slots(1); // slot 0 stays empty: the null handle
  return slots;
}

std::vector<uint32_t>& HandleTable::freeList() {
  static std::vector<uint32_t> list;
  return list;
}

Handle HandleTable::add(EngineObject* object) {
  auto& slots = table();
  auto& free = freeList();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].object = object;
  return {index, slots[index].generation};
}

void HandleTable::remove(Handle h) {
  auto& slots = table();
  // Ignoring a stale handle matters: a second removal would list the index as free twice, and two
  // objects would then share one slot.
  if (h.index == 0 || h.index >= slots.size() || slots[h.index].generation != h.generation) return;
  slots[h.index].object = nullptr;
  ++slots[h.index].generation;
  freeList().push_back(h.index);
}

} // namespace lp
