// The frame loop: time, fixed steps, frame calls, routines, scheduled calls, end of frame.
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"

#include <algorithm>

namespace lp {

template <class Fn>
void World::dispatch(std::vector<ListEntry>& list, Fn&& fn) {
  // Nothing joins a list during a walk (newcomers wait for the next merge), and leaving only clears the
  // entry, so the walk needs no guard beyond the null check.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i)
    if (SceneBehaviour* b = list[i].behaviour) fn(*b);
}

void World::frame(float dt) {
  ++m_busy;
  if (!(dt >= 0)) dt = 0;
  Time& t = m_time;
  ++t.frameCount;
  t.unscaledDeltaTime = dt;
  t.timeScale = std::max(0.0f, t.timeScale);
  float scaled = dt * t.timeScale;
  t.deltaTime = scaled;
  t.time += scaled;
  t.unscaledTime += dt;
  m_routines.beginFrame(t.frameCount, t.time, t.unscaledTime);

  eachSystem([this](WorldSystem& s) { s.beginFrame(*this); });

  runStarts();
  mergeRunnable();

  // Fixed steps on scaled time, bounded so that a long frame does not snowball.
  m_fixedAccumulator += std::min(scaled, t.maximumDeltaTime);
  if (t.fixedDeltaTime > 0) {
    t.inFixedStep = true;
    t.deltaTime = t.fixedDeltaTime;
    while (m_fixedAccumulator + 1e-7 >= t.fixedDeltaTime) {
      m_fixedAccumulator -= t.fixedDeltaTime;
      dispatch(m_fixedList, [](SceneBehaviour& b) { b.fixedUpdate(); });
      eachSystem([this](WorldSystem& s) { s.fixedStep(*this); });
    }
    t.inFixedStep = false;
    t.deltaTime = scaled;
  }

  dispatch(m_updateList, [](SceneBehaviour& b) { b.update(); });

  m_routines.step(t.frameCount, t.time, t.unscaledTime);
  runScheduledCalls();

  eachSystem([this](WorldSystem& s) { s.afterUpdate(*this); });

  dispatch(m_lateList, [](SceneBehaviour& b) { b.lateUpdate(); });
  eachSystem([this](WorldSystem& s) { s.afterLateUpdate(*this); });

  // End of frame.
  m_routines.endOfFrame(t.frameCount);
  flushDestroyed();
  advanceAsyncLoads();
  if (!m_pendingScene.empty()) {
    std::string name;
    name.swap(m_pendingScene);
    std::string error;
    if (!loadSceneNow(name, &error)) loadFailed(name, error);
  }
  eachSystem([this](WorldSystem& s) { s.endFrame(*this); });
  m_prefs->flushIfDue();
  --m_busy;
}

void World::runScheduledCalls() {
  if (m_scheduled.empty()) return;
  const double now = m_time.time;
  // Calls scheduled while these run are appended and wait for their own time.
  const size_t n = m_scheduled.size();
  for (size_t i = 0; i < n; ++i) {
    if (m_scheduled[i].cancelled || m_scheduled[i].at > now) continue;
    SceneBehaviour* b = m_scheduled[i].target.get();
    if (!b || b->m_destroyQueued) {
      m_scheduled[i].cancelled = true;
      continue;
    }
    std::string op = m_scheduled[i].op;
    if (m_scheduled[i].interval < 0) {
      m_scheduled[i].cancelled = true;
    } else {
      // Repeats keep their rhythm, and only run while the object is active.
      while (m_scheduled[i].at <= now) m_scheduled[i].at += m_scheduled[i].interval;
      if (!b->object().activeInHierarchy()) continue;
    }
    b->call(op);
  }
  std::erase_if(m_scheduled, [](const ScheduledCall& c) { return c.cancelled; });
}

namespace {
// Calls `call` on each behaviour of `target` that overrides `hook` and is active and enabled, re-checking
// before each call: an earlier receiver may disable or destroy the later ones.
template <class Call>
void deliverContact(const std::vector<std::unique_ptr<SceneBehaviour>>& behaviours, uint32_t hook,
                    Call&& call) {
  std::vector<Ref<SceneBehaviour>> receivers;
  for (auto& b : behaviours)
    if ((b->type().hooks & hook) && b->isActiveAndEnabled()) receivers.emplace_back(b.get());
  for (auto& r : receivers)
    if (SceneBehaviour* b = r.get(); b && b->isActiveAndEnabled()) call(*b);
}
} // namespace

void World::dispatchTrigger(uint32_t hook, SceneObject& target, Collider& other) {
  deliverContact(target.m_behaviours, hook, [&](SceneBehaviour& b) {
    if (hook == kHookTriggerEnter)
      b.onTriggerEnter(other);
    else if (hook == kHookTriggerStay)
      b.onTriggerStay(other);
    else if (hook == kHookTriggerExit)
      b.onTriggerExit(other);
  });
}

void World::dispatchCollision(uint32_t hook, SceneObject& target, const CollisionInfo& info) {
  deliverContact(target.m_behaviours, hook, [&](SceneBehaviour& b) {
    if (hook == kHookCollisionEnter)
      b.onCollisionEnter(info);
    else if (hook == kHookCollisionExit)
      b.onCollisionExit(info);
  });
}

void World::sortSystems() {
  std::stable_sort(m_systems.begin(), m_systems.end(),
                   [](const auto& a, const auto& b) { return a->order < b->order; });
}

} // namespace lp
