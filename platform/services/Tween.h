#pragma once
// Tweens: move a UI panel's anchored position, or an object's scale or position, to a target over a
// duration with an easing curve, then run a completion.
//
//   lp::tweenAnchoredPosition(panel, {0, 0}, 0.5f).setSnapping(true).onComplete([this] { shown = true; });
//
// A tween starts from the value its target has when it begins moving (after its delay) and moves from
// the frame after the one it was made in; once its duration has passed it sits exactly on the target and
// its completion runs once. Starting a tween of the same property of the same target stops the earlier
// one without its completion. A tween whose target is destroyed stops silently.
//
// Tweens run on unscaled time unless told otherwise: most of them move UI, which has to keep moving
// while the game is paused at time scale 0 (a shop opened from a paused level slides its pages).

#include "platform/core/ActionList.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace lp {

class RectTransform;
class SceneBehaviour;
class SceneObject;
class TweenRunner;

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  OutBounce
};

/// The eased fraction for a linear fraction t in [0, 1]; 0 maps to 0 and 1 to 1.
[[nodiscard]] float ease(Ease e, float t);

/// A started tween; settings apply from the next step. An empty handle ignores every call.
class TweenHandle {
public:
  TweenHandle() = default;

  TweenHandle& setEase(Ease e);
  /// True (the default): real time. False: scaled game time, frozen at time scale 0.
  TweenHandle& setUnscaledTime(bool unscaled);
  /// Rounds every written value to whole units.
  TweenHandle& setSnapping(bool snap);
  /// Waits `seconds` before moving.
  TweenHandle& setDelay(float seconds);
  TweenHandle& onComplete(std::function<void()> fn);
  /// Runs a copy of `actions` on completion (after the function, if both are set).
  TweenHandle& onComplete(const ActionList& actions);

  [[nodiscard]] bool running() const;
  /// Stops where it is, without the completion.
  void kill();
  /// Jumps to the target and runs the completion now.
  void complete();
  [[nodiscard]] explicit operator bool() const { return m_id != 0; }

private:
  friend class TweenRunner;
  TweenHandle(TweenRunner* runner, uint32_t id) : m_runner(runner), m_id(id) {}
  TweenRunner* m_runner = nullptr;
  uint32_t m_id = 0;
};

/// Moves the anchored position of `rect`.
TweenHandle tweenAnchoredPosition(RectTransform& rect, Vec2 to, float duration);
/// Scales `obj` (its local scale).
TweenHandle tweenLocalScale(SceneObject& obj, Vec3 to, float duration);
TweenHandle tweenLocalPosition(SceneObject& obj, Vec3 to, float duration);
/// Moves `obj` to a world position.
TweenHandle tweenPosition(SceneObject& obj, Vec3 to, float duration);
/// Drives any float from `from` to `to`, calling `apply` each step; stops when `owner` is destroyed.
TweenHandle tweenValue(SceneBehaviour& owner, float from, float to, float duration,
                       std::function<void(float)> apply);

/// Steps the tweens of a world after the frame's updates and routines. installUi adds it.
class TweenRunner : public WorldSystem {
public:
  TweenRunner();

  [[nodiscard]] static TweenRunner* of(const World& world);
  [[nodiscard]] size_t runningCount() const;
  /// Stops every tween of `target` without completions.
  void killAll(const EngineObject& target);

  void afterUpdate(World& world) override;

  enum class Property { AnchoredPosition, LocalScale, LocalPosition, Position, Value };
  /// Starts a tween of `target`'s property (the functions above call it). Without a runner (no
  /// installUi) it logs once and jumps to the end at once.
  /// `apply` and `from` serve Value tweens only.
  static TweenHandle start(World& world, Property property, EngineObject& target, Vec3 to, float duration,
                           std::function<void(float)> apply = {}, Vec3 from = Vec3(0));

private:
  friend class TweenHandle;

  struct Tween {
    uint32_t id = 0;
    Property property = Property::Value;
    Ref<EngineObject> target;
    Vec3 from{0}, to{0};
    float duration = 0, delay = 0, elapsed = 0;
    Ease ease = Ease::Linear;
    bool unscaled = true, snap = false, started = false, done = false;
    uint64_t madeInFrame = 0;
    std::function<void(float)> apply; // Value tweens
    std::function<void()> onComplete;
    ActionList completeActions;
  };

  Tween* find(uint32_t id);
  static Vec3 read(const Tween& t);
  static void write(Tween& t, Vec3 v);
  void finish(size_t index);

  std::vector<Tween> m_tweens;
  uint32_t m_next = 1;
};

} // namespace lp
