#pragma once
// A behaviour: the game's logic attached to a SceneObject. The engine calls its hooks in a fixed order:
//   awake        once, when its object is first active (after the whole scene file is built)
//   onEnable     each time it becomes active and enabled
//   start        once, before its first frame call
//   fixedUpdate  every physics step; update every frame; lateUpdate after every update and routine
//   onTrigger*/onCollision*  physics contacts (the physics module calls them)
//   onDisable    each time it stops being active and enabled
//   onDestroy    once, when it is destroyed (only if it was awoken)
// A hook a class does not override is never visited. Overrides never call the base hook.

#include "platform/core/BlockPool.h"
#include "platform/core/Ref.h"
#include "platform/core/TimedRoutine.h"
#include "platform/core/Type.h"
#include "platform/core/Value.h"

#include <string>
#include <string_view>

namespace lp {

class SceneObject;
class World;
class Collider;       // defined by the physics module
struct CollisionInfo; // defined by the physics module

class SceneBehaviour : public EngineObject {
public:
  SceneBehaviour() = default;
  ~SceneBehaviour() override = default;

  // Behaviours come from pools (BlockPool.h), so the ones a frame walks are packed together.
  static void* operator new(std::size_t bytes) { return pool::allocate(bytes); }
  static void operator delete(void* p, std::size_t bytes) noexcept { pool::release(p, bytes); }

  // ---- life cycle hooks (public so the registry can tell which ones a class overrides) ----
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onTriggerEnter(Collider& other) { (void)other; }
  virtual void onTriggerStay(Collider& other) { (void)other; }
  virtual void onTriggerExit(Collider& other) { (void)other; }
  virtual void onCollisionEnter(const CollisionInfo& c) { (void)c; }
  virtual void onCollisionExit(const CollisionInfo& c) { (void)c; }
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // ---- where it lives ----
  [[nodiscard]] SceneObject& object() const { return *m_object; }
  [[nodiscard]] World& world() const;
  [[nodiscard]] const std::string& name() const;
  [[nodiscard]] const TypeInfo& type() const { return *m_type; }
  /// Destroyed at the end of this frame; SceneObject::get already passes over it.
  [[nodiscard]] bool destroyQueued() const { return m_destroyQueued; }

  // ---- enabled state ----
  [[nodiscard]] bool enabled() const { return m_enabled; }
  void setEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy (and awoken).
  [[nodiscard]] bool isActiveAndEnabled() const { return m_live; }

  // ---- routines ----
  /// Starts a routine owned by this behaviour; it runs at once to its first wait. Refused (logged) when
  /// the object is inactive.
  RoutineHandle startRoutine(TimedRoutine routine);
  /// Starts the routine operation registered under `op` (by name, as scene files do).
  RoutineHandle startRoutine(std::string_view op);
  RoutineHandle startNamedRoutine(std::string_view name, TimedRoutine routine);
  void stopRoutine(RoutineHandle h);
  /// Stops the routines started under `name`.
  void stopRoutine(std::string_view name);
  void stopAllRoutines();
  [[nodiscard]] bool routineRunning(RoutineHandle h) const;

  // ---- calls by name ----
  /// Calls operation `op` of this behaviour; false (and a log line) if it has none by that name.
  bool call(std::string_view op, const Value& arg = {});
  /// Calls `op` once after `delay` seconds of scaled time.
  void scheduleCall(std::string_view op, float delay);
  /// Calls `op` after `delay`, then every `interval` seconds while the object is active.
  void scheduleRepeating(std::string_view op, float delay, float interval);
  /// Cancels scheduled calls of `op`, or all of them when `op` is empty.
  void cancelScheduled(std::string_view op = {});
  [[nodiscard]] bool isScheduled(std::string_view op = {}) const;

  /// Destroys this behaviour at the end of the frame.
  void destroy();

private:
  friend class World;
  friend class SceneObject;

  SceneObject* m_object = nullptr;
  const TypeInfo* m_type = nullptr;
  uint64_t m_order = 0; // creation order: the order of every dispatch
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_startQueued = false;
  bool m_live = false;
  bool m_destroyQueued = false;
  bool m_dead = false;
  bool m_hasRoutines = false;
  bool m_runnable = false;       // started, active and enabled: belongs on the frame lists
  bool m_inLists = false;        // is on the frame lists now
  bool m_pendingRunnable = false; // waits to join them at the next merge
};

// Which hooks T overrides: `&T::update` names SceneBehaviour::update unless T or a base in between
// declares its own.
template <class T>
constexpr uint32_t hookMaskOf() {
  uint32_t m = 0;
  using B = SceneBehaviour;
  if constexpr (!std::is_same_v<decltype(&T::update), void (B::*)()>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (B::*)()>) m |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (B::*)()>) m |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), void (B::*)(Collider&)>) m |= kHookTriggerEnter;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), void (B::*)(Collider&)>) m |= kHookTriggerStay;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerExit), void (B::*)(Collider&)>) m |= kHookTriggerExit;
  if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), void (B::*)(const CollisionInfo&)>)
    m |= kHookCollisionEnter;
  if constexpr (!std::is_same_v<decltype(&T::onCollisionExit), void (B::*)(const CollisionInfo&)>)
    m |= kHookCollisionExit;
  return m;
}

} // namespace lp
