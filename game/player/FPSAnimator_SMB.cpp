/*
 * Raises a bool parameter on entering the state and clears it once more than nine tenths of the
 * state has played.
 */
#include "game/player/FPSAnimator_SMB.h"

#include "platform/animation/AnimationController.h"

namespace game {

LP_REGISTER_STATE_BEHAVIOUR(FPSAnimator_SMB);

void FPSAnimator_SMB::describe(lp::RecordBuilder<FPSAnimator_SMB>& b) {
  b.field("parameterName", &FPSAnimator_SMB::parameterName);
}

void FPSAnimator_SMB::onStateEnter(lp::AnimationController& controller, const lp::StateInfo&) {
  controller.setBool(parameterName, true);
}

void FPSAnimator_SMB::onStateUpdate(lp::AnimationController& controller, const lp::StateInfo& state) {
  if (state.normalizedTime > 0.9f) controller.setBool(parameterName, false);
}

// Needed for a state left early: without it, a change at 0.5 would leave the parameter true.
void FPSAnimator_SMB::onStateExit(lp::AnimationController& controller, const lp::StateInfo&) {
  controller.setBool(parameterName, false);
}

} // namespace game
