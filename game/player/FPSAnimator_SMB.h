#pragma once
// Attached to a state of a character's animation controller: holds a bool parameter true while the state
// plays, and lets it go just before the state ends, so game code can tell that an action is running.

#include "platform/animation/StateBehaviour.h"

#include <string>

namespace game {

class FPSAnimator_SMB : public lp::StateBehaviour {
public:
  std::string parameterName;

  static void describe(lp::RecordBuilder<FPSAnimator_SMB>& b);

  void onStateEnter(lp::AnimationController& controller, const lp::StateInfo& state) override;
  void onStateUpdate(lp::AnimationController& controller, const lp::StateInfo& state) override;
  void onStateExit(lp::AnimationController& controller, const lp::StateInfo& state) override;
};

} // namespace game
