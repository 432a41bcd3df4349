/*
 * Moves positions, scales and plain numbers towards a target value over time. The tween functions
 * all go through TweenRunner::start, which stores an entry and returns a handle; afterUpdate then
 * steps the entries, shapes progress with ease and writes the result to the target. A handle keeps
 * the runner and an id and looks the entry up on each use, since entries move within the list and
 * disappear. Ending or killing a tween only marks it done, and afterUpdate removes marked entries
 * after its loop.
 */
#include "platform/services/Tween.h"

#include "platform/core/Log.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace lp {

float ease(Ease e, float t) {
  t = clamp01(t);
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  switch (e) {
  case Ease::Linear:
    return t;
  case Ease::InQuad:
    return t * t;
  case Ease::OutQuad:
    return 1 - (1 - t) * (1 - t);
  case Ease::InOutQuad:
    return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
  case Ease::InCubic:
    return t * t * t;
  case Ease::OutCubic:
    return 1 - std::pow(1 - t, 3.0f);
  case Ease::InOutCubic:
    return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
  case Ease::InSine:
    return 1 - std::cos(t * kPi / 2);
  case Ease::OutSine:
    return std::sin(t * kPi / 2);
  case Ease::InOutSine:
    return -(std::cos(kPi * t) - 1) / 2;
  case Ease::InBack:
    return c3 * t * t * t - c1 * t * t;
  case Ease::OutBack:
    return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
  case Ease::InOutBack:
    return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                    : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
  case Ease::OutBounce: {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    // Four parabolas with the same steepness. The first reaches 1 at t = 1/2.75; each later one
    // dips to its `lift` where u is 0 and meets its neighbours at 1, as at t = 2/2.75, where 0.25
    // + 0.75 = 1.
    if (t < 1 / d1) return n1 * t * t;
    float u = 0, lift = 0;
    if (t < 2 / d1)
      u = t - 1.5f / d1, lift = 0.75f;
    else if (t < 2.5f / d1)
      u = t - 2.25f / d1, lift = 0.9375f;
    else
      u = t - 2.625f / d1, lift = 0.984375f;
    return n1 * u * u + lift;
  }
  }
  return t;
}

// ---- handle ----------------------------------------------------------------------------------------------

TweenHandle& TweenHandle::setEase(Ease e) {
  // An empty handle, or one whose tween has ended, finds nothing, so the call does nothing and
  // chaining still works.
  if (auto* t = m_runner ? m_runner->find(m_id) : nullptr) t->ease = e;
  return *this;
}

TweenHandle& TweenHandle::setUnscaledTime(bool unscaled) {
  if (auto* t = m_runner ? m_runner->find(m_id) : nullptr) t->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::setSnapping(bool snap) {
  if (auto* t = m_runner ? m_runner->find(m_id) : nullptr) t->snap = snap;
  return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
  if (auto* t = m_runner ? m_runner->find(m_id) : nullptr) t->delay = std::max(0.0f, seconds);
  return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
  if (auto* t = m_runner ? m_runner->find(m_id) : nullptr) t->onComplete = std::move(fn);
  return *this;
}

TweenHandle& TweenHandle::onComplete(const ActionList& actions) {
  if (auto* t = m_runner ? m_runner->find(m_id) : nullptr) t->completeActions = actions;
  return *this;
}

bool TweenHandle::running() const { return m_runner && m_runner->find(m_id); }

void TweenHandle::kill() {
  // The target keeps the value it has now, and no completion runs.
  if (auto* t = m_runner ? m_runner->find(m_id) : nullptr) t->done = true;
}

void TweenHandle::complete() {
  if (!m_runner) return;
  // Returns straight after finish, because its callbacks may grow the list being walked. A tween
  // still waiting out its delay jumps to its end too.
  for (size_t i = 0; i < m_runner->m_tweens.size(); ++i)
    if (m_runner->m_tweens[i].id == m_id && !m_runner->m_tweens[i].done) return m_runner->finish(i);
}

// ---- the functions ---------------------------------------------------------------------------------------

TweenHandle tweenAnchoredPosition(RectTransform& rect, Vec2 to, float duration) {
  return TweenRunner::start(rect.world(), TweenRunner::Property::AnchoredPosition, rect, Vec3(to, 0),
                            duration);
}

TweenHandle tweenLocalScale(SceneObject& obj, Vec3 to, float duration) {
  return TweenRunner::start(obj.world(), TweenRunner::Property::LocalScale, obj, to, duration);
}

TweenHandle tweenLocalPosition(SceneObject& obj, Vec3 to, float duration) {
  return TweenRunner::start(obj.world(), TweenRunner::Property::LocalPosition, obj, to, duration);
}

TweenHandle tweenPosition(SceneObject& obj, Vec3 to, float duration) {
  return TweenRunner::start(obj.world(), TweenRunner::Property::Position, obj, to, duration);
}

TweenHandle tweenValue(SceneBehaviour& owner, float from, float to, float duration,
                       std::function<void(float)> apply) {
  // A plain number travels in x. Its start must be passed in, as there is no property to read it
  // from.
  return TweenRunner::start(owner.world(), TweenRunner::Property::Value, owner, Vec3(to, 0, 0), duration,
                            std::move(apply), Vec3(from, 0, 0));
}

// ---- the runner ------------------------------------------------------------------------------------------

TweenRunner::TweenRunner() { order = 100; }

TweenRunner* TweenRunner::of(const World& world) { return world.system<TweenRunner>(); }

size_t TweenRunner::runningCount() const {
  size_t n = 0;
  for (const Tween& t : m_tweens) n += t.done ? 0 : 1;
  return n;
}

void TweenRunner::killAll(const EngineObject& target) {
  // Marked rather than erased, so a callback may call this while afterUpdate walks the list by
  // index.
  for (Tween& t : m_tweens)
    if (t.target.get() == &target) t.done = true;
}

TweenRunner::Tween* TweenRunner::find(uint32_t id) {
  for (Tween& t : m_tweens)
    if (t.id == id && !t.done) return &t;
  return nullptr;
}

TweenHandle TweenRunner::start(World& world, Property property, EngineObject& target, Vec3 to, float duration,
                               std::function<void(float)> apply, Vec3 from) {
  TweenRunner* r = of(world);
  Tween t;
  t.from = from;
  t.property = property;
  t.target = &target;
  t.to = to;
  t.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
  t.apply = std::move(apply);
  t.madeInFrame = world.time().frameCount;
  if (!r) {
    logOnce("tween-no-runner", "Tween: no tween runner in this world (installUi); tweens jump to their end");
    // With no runner the end value is written at once, and the empty handle returned makes later
    // setters do nothing.
    write(t, to);
    return {};
  }
  // The newest tween of a property on a target replaces the older one, or both would write it
  // every frame. Value tweens are exempt, so one owner can run several at once.
  if (property != Property::Value)
    for (Tween& other : r->m_tweens)
      if (other.property == property && other.target.get() == &target) other.done = true;
  t.id = r->m_next++;
  r->m_tweens.push_back(std::move(t));
  return {r, r->m_tweens.back().id};
}

// The target must be alive here; afterUpdate checks that before calling. The casts rely on start
// being given the object type that belongs to the property, as the tween functions do.
Vec3 TweenRunner::read(const Tween& t) {
  EngineObject* target = t.target.get();
  switch (t.property) {
  case Property::AnchoredPosition:
    return Vec3(static_cast<RectTransform*>(target)->anchoredPosition(), 0);
  case Property::LocalScale:
    return static_cast<SceneObject*>(target)->localScale();
  case Property::LocalPosition:
    return static_cast<SceneObject*>(target)->localPosition();
  case Property::Position:
    return static_cast<SceneObject*>(target)->position();
  case Property::Value:
    return t.from;
  }
  return t.from;
}

void TweenRunner::write(Tween& t, Vec3 v) {
  // Only the written value is rounded. Steps are computed from the unrounded start, so rounding
  // does not build up.
  if (t.snap) v = glm::round(v);
  EngineObject* target = t.target.get();
  // When complete is called after the target has gone, nothing is written, but the completions
  // still run.
  if (!target) return;
  switch (t.property) {
  case Property::AnchoredPosition:
    static_cast<RectTransform*>(target)->setAnchoredPosition(Vec2(v));
    break;
  case Property::LocalScale:
    static_cast<SceneObject*>(target)->setLocalScale(v);
    break;
  case Property::LocalPosition:
    static_cast<SceneObject*>(target)->setLocalPosition(v);
    break;
  case Property::Position:
    static_cast<SceneObject*>(target)->setPosition(v);
    break;
  case Property::Value:
    if (t.apply) t.apply(v.x);
    break;
  }
}

void TweenRunner::finish(size_t index) {
  // Marked before any callback runs, so a callback that completes or kills this same tween finds
  // nothing and cannot run it twice.
  m_tweens[index].done = true;
  // A copy: writing a value or running a completion may start tweens, which moves the list.
  Tween t = m_tweens[index];
  write(t, t.to);
  if (t.onComplete) t.onComplete();
  t.completeActions.invoke();
}

void TweenRunner::afterUpdate(World& world) {
  const Time& time = world.time();
  // The count is fixed up front: tweens started by callbacks land beyond it and wait for a later
  // frame.
  const size_t n = m_tweens.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& t = m_tweens[i];
    if (t.done) continue;
    if (!t.target) {
      t.done = true;
      continue;
    }
    if (t.madeInFrame == time.frameCount) continue;
    float dt = t.unscaled ? time.unscaledDeltaTime : time.deltaTime;
    if (t.delay > 0) {
      t.delay -= dt;
      if (t.delay > 1e-4f) continue;
      // The part of the frame beyond the delay counts as tween time: a delay of 0.1 with a step of
      // 0.25 leaves 0.15.
      dt = -t.delay;
      t.delay = 0;
    }
    if (!t.started) {
      // Read after the delay, so the tween sets out from where the target is by then, not from
      // where it was when the tween was made.
      if (t.property != Property::Value) t.from = read(t);
      t.started = true;
    }
    t.elapsed += dt;
    // Within a tenth of a millisecond counts as done, so that a second of frames ends a one-second tween.
    if (t.elapsed >= t.duration - 1e-4f) {
      finish(i);
      continue;
    }
    // The duration cannot be 0 here, as such a tween has just finished above. From 0 to 10 over 2
    // s with linear easing, 0.5 s elapsed gives k = 0.25 and writes 2.5.
    float k = ease(t.ease, t.elapsed / t.duration);
    write(m_tweens[i], t.from + (t.to - t.from) * k);
  }
  std::erase_if(m_tweens, [](const Tween& t) { return t.done; });
}

} // namespace lp
