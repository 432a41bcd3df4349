#pragma once
// The private playback state of an AnimationController, shared by its source files. Not for game code.

#include "platform/animation/AnimationController.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/core/SceneObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lp {

struct AnimationController::Runtime {
  explicit Runtime(AnimationController& o) : owner(&o) {}

  // ---- playback (AnimationController_playback.cpp) ----
  /// Switches `layer` to `state` at once: the old states exit, the new one enters.
  void switchTo(int layer, int state, float normalizedTime);
  /// Starts blending `layer` into `state`; a blend already running finishes at once.
  void startFade(int layer, int state, float seconds, float offset);
  void advance(float dt);
  /// Leaves every entered state (before the description is replaced).
  void exitAll();

  struct Param {
    std::string name;
    ParameterKind kind = ParameterKind::Bool;
    bool b = false; // bools and triggers
    int i = 0;
    float f = 0;
  };

  /// One animated property of one object, with the pose it had when the controller first posed it.
  struct Channel {
    std::string target;
    TrackProperty property = TrackProperty::Position;
    Ref<SceneObject> object;
    Vec3 restValue{0, 0, 0};
    Quat restRotation = kIdentity;
  };

  struct AttachedBehaviour {
    const StateBehaviourType* type = nullptr;
    std::unique_ptr<StateBehaviour> instance;
  };

  struct State {
    const AnimationDescription::State* data = nullptr;
    float length = 1;
    std::vector<int> trackOfChannel; // index into data->tracks per channel, -1 when not animated
    std::vector<AttachedBehaviour> behaviours;
  };

  struct Condition {
    int param = -1;
    ConditionMode mode = ConditionMode::IsTrue;
    float threshold = 0;
  };

  struct Transition {
    int from = -1; // -1: any state
    int to = -1;
    std::vector<Condition> conditions;
    float exitTime = -1;
    float duration = 0;
    float offset = 0;
    bool toSelf = false;
  };

  /// A state instance on a layer. Events and exit times look at the span [stepStart, time] covered by
  /// the last step, open at its start unless the state only just began (`fresh`).
  struct Playing {
    int state = -1;
    float time = 0;
    float stepStart = 0;
    bool fresh = false;
    bool entered = false;
  };

  struct Layer {
    std::string name;
    float weight = 1;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<int> channels; // every channel some state of this layer animates
    Playing current, next;
    float fadeElapsed = 0, fadeDuration = 0;
    bool started = false;
    uint32_t serial = 0; // bumped by every state change, so a callback that changes state is noticed
  };

  struct QueuedEvent {
    const AnimationDescription::Event* event = nullptr;
  };
  struct QueuedUpdate {
    int layer = 0;
    int state = 0;
    float normalizedTime = 0;
  };

  AnimationController* owner;
  AnimationDescription desc; // the controller's own copy: states and tracks point into it
  std::vector<Param> params;
  std::vector<Channel> channels;
  std::vector<Layer> layers;
  bool channelsResolved = false;
  int busy = 0; // inside a step or a state change: callbacks may run, so the description must stay
  std::optional<AnimationDescription> pending; // a description handed over while busy

  // Scratch buffers of a step, kept to avoid allocating every frame.
  std::vector<Vec3> poseValues;
  std::vector<Quat> poseRotations;
  std::vector<char> poseWritten;
  std::vector<QueuedEvent> events;
  std::vector<QueuedUpdate> updates;

  // ---- pieces of a step ----
  void advanceLayer(int layer, float dt);
  bool tryTransitions(int layer);
  [[nodiscard]] bool conditionsHold(const Transition& t) const;
  void queueEvents(int layer, Playing& p);
  void queueUpdates(int layer, const Playing& p);
  void enterState(int layer, Playing& p);
  void exitState(int layer, Playing& p);
  [[nodiscard]] bool exitReached(const Layer& l, float exitTime) const;
  [[nodiscard]] Vec3 sample(const State& s, int track, float normalizedTime) const;
  void callBehaviours(int layer, int state, float normalizedTime, int which);
  void resolveChannels();
  void applyPose();
  void fireEvent(const AnimationDescription::Event& e);

  [[nodiscard]] int findParam(std::string_view name) const {
    for (size_t i = 0; i < params.size(); ++i)
      if (params[i].name == name) return static_cast<int>(i);
    return -1;
  }
  [[nodiscard]] int findState(const Layer& l, std::string_view name) const {
    for (size_t i = 0; i < l.states.size(); ++i)
      if (l.states[i].data->name == name) return static_cast<int>(i);
    return -1;
  }
};

} // namespace lp
