#pragma once
// A list of actions run together: a button's clicks, a slider's value changes, an animation event.
// Scene files bind operations of other objects by name; code adds listeners and removes them again.

#include "platform/core/Ref.h"
#include "platform/core/Value.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

class SceneBehaviour;

class ActionList {
public:
  /// A binding from a scene file: call `operation` on `target` (a behaviour, or an object, whose built-in
  /// operation is "SetActive"). An empty argument passes the value the event carries, if any.
  struct Binding {
    Ref<EngineObject> target;
    std::string operation;
    Value argument;
  };
  using ListenerId = uint32_t;

  /// Adds a listener; adding the same thing twice runs it twice.
  ListenerId add(std::function<void()> fn);
  /// Adds a listener taking the event's value (a slider's new value, a toggle's state).
  ListenerId addWithValue(std::function<void(const Value&)> fn);
  /// Adds a call of `owner`'s operation `op`; `remove(owner, op)` takes it off again.
  ListenerId add(SceneBehaviour& owner, std::string op);
  void remove(ListenerId id);
  /// Removes every listener added as (owner, op).
  void remove(const SceneBehaviour& owner, std::string_view op);
  /// Removes the listeners added in code; scene-file bindings stay.
  void removeAll();

  /// Runs the bindings, then the listeners, in the order they were added. Listeners added or removed
  /// while it runs take effect next time. Destroyed targets are skipped.
  void invoke(const Value& eventValue = {}) const;

  [[nodiscard]] size_t listenerCount() const { return m_listeners.size(); }
  [[nodiscard]] bool empty() const { return m_listeners.empty() && bindings.empty(); }

  std::vector<Binding> bindings;

private:
  struct Listener {
    ListenerId id;
    std::function<void(const Value&)> fn;
    Handle owner;
    std::string op;
  };
  std::vector<Listener> m_listeners;
  ListenerId m_next = 1;
};

} // namespace lp
