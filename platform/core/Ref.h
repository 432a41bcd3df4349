#pragma once
// Safe references. Every SceneObject and SceneBehaviour owns a slot in one process-wide handle table; a Ref
// holds the slot index and its generation, so it reads as null as soon as the target is gone, even after
// the scene that held it was unloaded.

#include "platform/core/Assert.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace lp {

class EngineObject;

struct Handle {
  uint32_t index = 0; // 0 is the null handle
  uint32_t generation = 0;
  friend bool operator==(const Handle&, const Handle&) = default;
};

/// The process-wide slot table behind every Ref.
class HandleTable {
public:
  static Handle add(EngineObject* object);
  static void remove(Handle h);
  [[nodiscard]] static EngineObject* get(Handle h) {
    auto& slots = table();
    if (h.index == 0 || h.index >= slots.size()) return nullptr;
    const Slot& s = slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
  }

private:
  struct Slot {
    EngineObject* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& table();
  static std::vector<uint32_t>& freeList();
};

/// Base of everything a Ref can point at. Registers itself in the handle table for its lifetime.
class EngineObject {
public:
  EngineObject() : m_handle(HandleTable::add(this)) {}
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject() { HandleTable::remove(m_handle); }

  [[nodiscard]] Handle handle() const { return m_handle; }

private:
  Handle m_handle;
};

/// A handle to an object or behaviour that reads as null once its target is destroyed.
template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : m_handle(target ? static_cast<const EngineObject*>(target)->handle() : Handle{}) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  /// The target, or nullptr if it was never set or is destroyed.
  [[nodiscard]] T* get() const { return static_cast<T*>(HandleTable::get(m_handle)); }
  [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    LP_ASSERT(p, "dereferenced a null Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  [[nodiscard]] Handle handle() const { return m_handle; }
  void reset() { m_handle = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
  Handle m_handle;
};

} // namespace lp
