#pragma once
// Logic attached to one state of an animation controller: it hears the state being entered, updated
// every step while it plays (or blends) and left. Game code derives from StateBehaviour, lists its
// settings in a static describe(RecordBuilder<T>&) and registers with one line in its .cpp:
//
//   LP_REGISTER_STATE_BEHAVIOUR(FPSAnimator_SMB);
//
// A controller description attaches it to a state by that class name, with settings given as text.

#include "platform/core/Type.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

class AnimationController;

/// What a state behaviour sees of the state it belongs to, at the moment of the call.
struct StateInfo {
  std::string_view name;
  int layer = 0;
  float normalizedTime = 0; // loops count in the integer part
  float length = 0;         // seconds
  bool loop = false;
};

class StateBehaviour {
public:
  virtual ~StateBehaviour() = default;
  /// The state starts playing (at the start of a blend into it).
  virtual void onStateEnter(AnimationController& controller, const StateInfo& state) {
    (void)controller, (void)state;
  }
  /// Every controller step while the state plays or blends.
  virtual void onStateUpdate(AnimationController& controller, const StateInfo& state) {
    (void)controller, (void)state;
  }
  /// The state stops playing (at the end of a blend out of it).
  virtual void onStateExit(AnimationController& controller, const StateInfo& state) {
    (void)controller, (void)state;
  }
};

/// A state behaviour class known by name.
struct StateBehaviourType {
  std::string name;
  std::function<std::unique_ptr<StateBehaviour>()> create;
  std::vector<FieldInfo> fields; // bool, int, float, string and enum settings
};

class StateBehaviourRegistry {
public:
  static bool add(const StateBehaviourType& type);
  [[nodiscard]] static const StateBehaviourType* find(std::string_view name);
  /// Writes the text `value` into field `name` of `instance`; false with `error` when it does not fit.
  static bool applySetting(const StateBehaviourType& type, StateBehaviour& instance, std::string_view name,
                           const std::string& value, std::string& error);
};

/// The type record of state behaviour class T, built once from T::describe.
template <class T>
const StateBehaviourType& stateBehaviourTypeOf() {
  static_assert(std::is_base_of_v<StateBehaviour, T>, "state behaviours derive from lp::StateBehaviour");
  static const StateBehaviourType type = [] {
    StateBehaviourType t;
    t.name = detail::demangle(typeid(T));
    if (auto pos = t.name.rfind("::"); pos != std::string::npos) t.name = t.name.substr(pos + 2);
    t.create = [] { return std::unique_ptr<StateBehaviour>(new T()); };
    if constexpr (DescribedRecord<T>) {
      // Field accessors take the instance as the derived class, so the cast happens here, once.
      RecordBuilder<T> b;
      T::describe(b);
      for (FieldInfo& f : b.take()) {
        auto access = f.access;
        f.access = [access](void* base) {
          return access(static_cast<T*>(static_cast<StateBehaviour*>(base)));
        };
        t.fields.push_back(std::move(f));
      }
    }
    return t;
  }();
  return type;
}

} // namespace lp

/// Makes state behaviour class T attachable to controller states under its own class name.
#define LP_REGISTER_STATE_BEHAVIOUR(T)                                                                       \
  [[maybe_unused]] static const bool LP_REGISTER_CAT(lpStateRegistered_, __COUNTER__) =                      \
      ::lp::StateBehaviourRegistry::add(::lp::stateBehaviourTypeOf<T>())
