#pragma once
// The designer data of an animation controller: parameters, layers of states, transitions between them,
// keyframe tracks that move named child objects, timed events and state behaviours. Scene files fill it
// field by field; code builds one and hands it to AnimationController::setDescription.

#include "platform/core/Math.h"
#include "platform/core/Type.h"

#include <string>
#include <vector>

namespace lp {

enum class ParameterKind { Bool, Int, Float, Trigger };
/// How a condition compares its parameter with `threshold`. Bools and triggers use IsTrue / IsFalse.
enum class ConditionMode { IsTrue, IsFalse, Greater, Less, Equals, NotEquals };
enum class TrackProperty { Position, Rotation, Scale };

template <>
struct EnumNames<ParameterKind> {
  static inline const std::vector<std::string> names{"bool", "int", "float", "trigger"};
};
template <>
struct EnumNames<ConditionMode> {
  static inline const std::vector<std::string> names{"true", "false",  "greater",
                                                     "less", "equals", "notEquals"};
};
template <>
struct EnumNames<TrackProperty> {
  static inline const std::vector<std::string> names{"position", "rotation", "scale"};
};

struct AnimationDescription {
  struct Parameter {
    std::string name;
    ParameterKind kind = ParameterKind::Bool;
    float defaultValue = 0; // bools and triggers: non-zero is set
    static void describe(RecordBuilder<Parameter>& b);
  };

  /// One key of a track: seconds into the state and a value (a position, Euler degrees or a scale).
  struct Key {
    float time = 0;
    Vec3 value{0, 0, 0};
    static void describe(RecordBuilder<Key>& b);
  };

  /// Moves one property of the object at `target` (a path of child names from the controller's object;
  /// empty for the object itself), interpolating linearly between keys.
  struct Track {
    std::string target;
    TrackProperty property = TrackProperty::Position;
    std::vector<Key> keys;
    static void describe(RecordBuilder<Track>& b);
    /// The value at `seconds`; before the first key the first value, after the last the last.
    [[nodiscard]] Vec3 sample(float seconds) const;
  };

  /// Calls `operation` on the controller's object when the state's playback passes `time` (normalised),
  /// once per loop. Each receiver gets the argument matching what its operation takes.
  struct Event {
    float time = 0;
    std::string operation;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
    static void describe(RecordBuilder<Event>& b);
  };

  /// A setting of a state behaviour, as text: "true", "3", "0.5", "isCrouching".
  struct Setting {
    std::string name;
    std::string value;
    static void describe(RecordBuilder<Setting>& b);
  };

  /// A state behaviour attached by its registered type name.
  struct Behaviour {
    std::string type;
    std::vector<Setting> settings;
    static void describe(RecordBuilder<Behaviour>& b);
  };

  struct State {
    std::string name;
    float length = 1; // seconds at speed 1
    float speed = 1;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;
    std::vector<Behaviour> behaviours;
    static void describe(RecordBuilder<State>& b);
  };

  struct Condition {
    std::string parameter;
    ConditionMode mode = ConditionMode::IsTrue;
    float threshold = 0;
    static void describe(RecordBuilder<Condition>& b);
  };

  /// Leaves `from` (a state of the same layer, or "any") for `to` once every condition holds and, when
  /// `exitTime` is not negative, the source's normalised time has reached it. Triggers it reads are
  /// consumed when it fires.
  struct Transition {
    std::string from;
    std::string to;
    std::vector<Condition> conditions;
    float exitTime = -1;
    float duration = 0.25f;           // seconds of blending; 0 switches at once
    float offset = 0;                 // normalised time at which `to` starts
    bool canTransitionToSelf = false; // only for "any": may restart the state it is already in
    static void describe(RecordBuilder<Transition>& b);
  };

  /// Layers are applied in order over layer 0, each by its weight, on the properties its states animate.
  struct Layer {
    std::string name;
    float weight = 1;
    std::string defaultState; // empty: the first state
    std::vector<State> states;
    std::vector<Transition> transitions;
    static void describe(RecordBuilder<Layer>& b);
  };

  std::string name;
  std::vector<Parameter> parameters;
  std::vector<Layer> layers;
  static void describe(RecordBuilder<AnimationDescription>& b);

  /// The "from" that matches every state.
  static constexpr const char* kAnyState = "any";
};

} // namespace lp
