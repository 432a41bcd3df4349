/*
 * Keeps a list of actions and runs them with one event value. Each way of adding ends as a stored
 * function taking a Value, so invoke treats them alike. The owner form also stores the owner's
 * handle and operation name, which removal by owner matches on.
 */
#include "platform/core/ActionList.h"

#include "platform/core/Log.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace lp {

ActionList::ListenerId ActionList::add(std::function<void()> fn) {
  return addWithValue([fn = std::move(fn)](const Value&) { fn(); });
}

ActionList::ListenerId ActionList::addWithValue(std::function<void(const Value&)> fn) {
  ListenerId id = m_next++;
  m_listeners.push_back({id, std::move(fn), {}, {}});
  return id;
}

ActionList::ListenerId ActionList::add(SceneBehaviour& owner, std::string op) {
  ListenerId id = m_next++;
  // The closure holds a Ref, not the owner itself: once the Ref yields null, the listener stays in
  // the list but does nothing.
  Ref<SceneBehaviour> ref(owner);
  m_listeners.push_back({id,
                         [ref, op](const Value& v) {
                           if (SceneBehaviour* b = ref.get()) b->call(op, v);
                         },
                         owner.handle(), op});
  return id;
}

void ActionList::remove(ListenerId id) {
  std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

void ActionList::remove(const SceneBehaviour& owner, std::string_view op) {
  Handle h = owner.handle();
  std::erase_if(m_listeners, [&](const Listener& l) { return l.owner == h && l.op == op; });
}

void ActionList::removeAll() { m_listeners.clear(); }

void ActionList::invoke(const Value& eventValue) const {
  // Copies: a listener may change this list (or destroy its owner) while the list runs.
  std::vector<Binding> bindingsNow = bindings;
  for (const Binding& b : bindingsNow) {
    EngineObject* target = b.target.get();
    if (!target) continue;
    // For an event value of 0.5, a binding without an argument passes 0.5, and one with argument 2
    // passes 2.
    const Value& arg = std::holds_alternative<std::monostate>(b.argument) ? eventValue : b.argument;
    if (auto* obj = dynamic_cast<SceneObject*>(target)) {
      if (b.operation == "SetActive") {
        Value on;
        // A value that does not convert to Bool leaves the object's active state alone.
        if (convertValue(arg, ArgKind::Bool, on)) obj->setActive(std::get<bool>(on));
      } else {
        obj->sendMessage(b.operation, arg);
      }
    } else if (auto* beh = dynamic_cast<SceneBehaviour*>(target)) {
      beh->call(b.operation, arg);
    }
  }
  std::vector<std::function<void(const Value&)>> fns;
  fns.reserve(m_listeners.size());
  for (const Listener& l : m_listeners) fns.push_back(l.fn);
  // If the first listener removes the second, the second still runs this time, from its copy.
  for (auto& fn : fns) fn(eventValue);
}

} // namespace lp
