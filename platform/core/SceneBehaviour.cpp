/*
 * Gives a behaviour its actions: enabling, routines, calls by name and timed calls. Little is kept
 * here: routines run in the world's RoutineScheduler, timed calls are entries in the world's
 * m_scheduled, and enable changes and destruction are passed on to the World. Names are looked up
 * in the behaviour's TypeInfo before anything is called or scheduled. m_object and m_type are read
 * without a check, so both must be set before these methods are used.
 */
#include "platform/core/SceneBehaviour.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace lp {

World& SceneBehaviour::world() const { return m_object->world(); }

const std::string& SceneBehaviour::name() const { return m_object->name(); }

void SceneBehaviour::setEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  world().touchUi();
  // Before awake, once queued for destruction or in an inactive hierarchy, only the flag changes;
  // the world gets no enable or disable call.
  if (!m_awoken || m_destroyQueued || !m_object->activeInHierarchy()) return;
  if (enabled)
    world().enableNow(*this);
  else
    world().disableNow(*this);
}

RoutineHandle SceneBehaviour::startRoutine(TimedRoutine routine) {
  return startNamedRoutine({}, std::move(routine));
}

RoutineHandle SceneBehaviour::startNamedRoutine(std::string_view name, TimedRoutine routine) {
  if (!m_object->activeInHierarchy() || m_destroyQueued) {
    logOnce("routine-inactive:" + m_object->path() + ":" + std::string(name),
            "Routine " + std::string(name) + " could not start: " + m_object->path() + " is inactive");
    return {};
  }
  // Set before start, since the routine runs at once to its first wait and may itself call
  // stopAllRoutines, which does nothing while this is false.
  m_hasRoutines = true;
  return world().routines().start(std::move(routine), this, name);
}

RoutineHandle SceneBehaviour::startRoutine(std::string_view op) {
  const Operation* o = m_type->findOperation(op);
  if (!o) {
    logOnce("routine-missing:" + m_type->name + ":" + std::string(op),
            m_object->path() + ": " + m_type->name + " has no routine " + std::string(op));
    return {};
  }
  call(op); // checks the argument like any call by name
  return {};
}

void SceneBehaviour::stopRoutine(RoutineHandle h) { world().routines().stop(h); }

void SceneBehaviour::stopRoutine(std::string_view name) {
  // An empty name is ignored, because stopOwnedBy would take it to mean every routine of this
  // owner.
  if (m_hasRoutines && !name.empty()) world().routines().stopOwnedBy(this, name);
}

void SceneBehaviour::stopAllRoutines() {
  if (m_hasRoutines) world().routines().stopOwnedBy(this);
}

bool SceneBehaviour::routineRunning(RoutineHandle h) const { return world().routines().running(h); }

bool SceneBehaviour::call(std::string_view op, const Value& arg) {
  const Operation* o = m_type->findOperation(op, arg);
  if (!o) {
    logOnce("call-missing:" + m_type->name + ":" + std::string(op),
            m_object->path() + ": " + m_type->name + " has no operation " + std::string(op));
    return false;
  }
  // The operation gets a copy in the kind it declares; an argument that cannot be converted ends
  // the call before it runs.
  Value converted;
  if (!convertValue(arg, o->arg, converted)) {
    logOnce("call-arg:" + m_type->name + ":" + std::string(op),
            m_object->path() + ": " + m_type->name + "." + std::string(op) + " takes " + argKindName(o->arg));
    return false;
  }
  o->call(*this, converted);
  return true;
}

void SceneBehaviour::scheduleCall(std::string_view op, float delay) { scheduleRepeating(op, delay, -1.0f); }

void SceneBehaviour::scheduleRepeating(std::string_view op, float delay, float interval) {
  if (!m_type->findOperation(op)) {
    logOnce("schedule-missing:" + m_type->name + ":" + std::string(op),
            m_object->path() + ": " + m_type->name + " has no operation " + std::string(op) + " to schedule");
    return;
  }
  World& w = world();
  // At time 10 a delay of 2 is due at 12. A negative interval is stored as -1, as scheduleCall
  // passes for a single call; 0 becomes 0.0001, so a repeat has a step above zero.
  w.m_scheduled.push_back({Ref<SceneBehaviour>(this), std::string(op), w.m_time.time + delay,
                           interval < 0 ? -1.0f : std::max(interval, 0.0001f), false});
}

// Entries are marked, not erased, so cancelling does not invalidate a walk over the list;
// isScheduled skips the marked ones.
void SceneBehaviour::cancelScheduled(std::string_view op) {
  for (auto& c : world().m_scheduled)
    if (c.target.get() == this && (op.empty() || c.op == op)) c.cancelled = true;
}

bool SceneBehaviour::isScheduled(std::string_view op) const {
  for (auto& c : world().m_scheduled)
    if (!c.cancelled && c.target.get() == this && (op.empty() || c.op == op)) return true;
  return false;
}

void SceneBehaviour::destroy() { world().queueDestroy(*this); }

} // namespace lp
