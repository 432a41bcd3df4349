#pragma once
// A state machine that animates a character or a prop: named parameters drive transitions between
// states on weighted layers, and the playing states move the transforms of named child objects through
// keyframe tracks. The controller's designer data is an AnimationDescription; a game that swaps rigs
// hands it a new one at run time.
//
// Every frame, after update and the routines, the animation system advances each enabled controller:
// times move on, finished blends end, transitions fire, the objects are posed, then animation events
// and state behaviour updates run. Doing it there, rather than in the controller's own update, means
// parameters set anywhere in this frame's update or routines take effect in the same frame, and
// lateUpdate (cameras following an animated object) sees the final pose.

#include "platform/animation/AnimationDescription.h"
#include "platform/core/SceneBehaviour.h"

#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace lp {

class AnimationController : public SceneBehaviour {
public:
  // ---- designer fields ----
  /// Read when the controller is first used; later changes go through setDescription.
  AnimationDescription description;
  float speed = 1;           ///< scales every state's playback
  bool unscaledTime = false; ///< plays on real time, so it moves while the game is frozen at time scale 0

  static void describe(TypeBuilder<AnimationController>& t);

  AnimationController();
  ~AnimationController() override;

  // ---- description ----
  /// Replaces the description: every layer restarts in its default state; parameters present in both
  /// keep their values. Called from an animation callback, it takes effect when the step ends.
  void setDescription(AnimationDescription d);

  // ---- parameters (an unknown name or a kind mismatch logs once and is ignored) ----
  void setBool(std::string_view name, bool value);
  void setInteger(std::string_view name, int value);
  void setFloat(std::string_view name, float value);
  /// Sets a trigger; it stays set until a transition that reads it fires, or resetTrigger.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  [[nodiscard]] bool getBool(std::string_view name) const;
  [[nodiscard]] int getInteger(std::string_view name) const;
  [[nodiscard]] float getFloat(std::string_view name) const;
  [[nodiscard]] bool hasParameter(std::string_view name) const;

  // ---- playback (layer -1: the first layer that has the state) ----
  /// Passing this as the time keeps a state that is already playing where it is.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  /// Switches to `state` at once, starting at `normalizedTime` (0 for a state not already playing).
  void play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
  /// Blends from the playing state into `state` over `seconds`; the new state starts at `normalizedOffset`.
  void crossFade(std::string_view state, float seconds, int layer = -1, float normalizedOffset = 0);

  /// The playing state (the source while a blend runs); "" when the layer has none.
  [[nodiscard]] const std::string& currentStateName(int layer = 0) const;
  /// The state being blended into; "" when no blend runs.
  [[nodiscard]] const std::string& nextStateName(int layer = 0) const;
  /// Normalised time of the playing state: 0 at its start, 1 at its end; loops add to the integer part.
  [[nodiscard]] float normalizedTime(int layer = 0) const;
  [[nodiscard]] float nextNormalizedTime(int layer = 0) const;
  /// Length in seconds of the playing state.
  [[nodiscard]] float currentStateLength(int layer = 0) const;
  [[nodiscard]] bool isInTransition(int layer = 0) const;
  /// How far the running blend is, 0 to 1: the weight of the next state's pose.
  [[nodiscard]] float transitionProgress(int layer = 0) const;
  [[nodiscard]] bool hasState(std::string_view state, int layer = -1) const;

  // ---- layers ----
  [[nodiscard]] int layerCount() const;
  /// The index of the layer named `name`, or -1.
  [[nodiscard]] int layerIndex(std::string_view name) const;
  [[nodiscard]] float layerWeight(int layer) const;
  /// Layer 0 always weighs 1.
  void setLayerWeight(int layer, float weight);

  // ---- stepping ----
  /// Advances by `dt` seconds (scaled by `speed`) and poses the objects. The animation system calls it
  /// once per frame for every enabled controller; tools may call it directly.
  void advance(float dt);

  void onEnable() override;
  void onDisable() override;

private:
  struct Runtime;
  Runtime& rt() const;
  void bind() const;
  int findLayer(std::string_view state, int layer, const char* what) const;
  void logUnknown(std::string_view kind, std::string_view name) const;
  void applyPending();

  mutable std::unique_ptr<Runtime> m_rt;
};

} // namespace lp
