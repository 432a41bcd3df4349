/*
 * Exposes the tuning values as named fields and, on each update, copies the animation multiplier
 * to the AnimationController on the same object.
 */
#include "platform/animation/ThirdPersonCharacter.h"

#include "platform/animation/AnimationController.h"
#include "platform/core/SceneObject.h"

namespace lp {

void ThirdPersonCharacter::describe(TypeBuilder<ThirdPersonCharacter>& t) {
  t.field("m_MovingTurnSpeed", &ThirdPersonCharacter::m_MovingTurnSpeed)
      .field("m_StationaryTurnSpeed", &ThirdPersonCharacter::m_StationaryTurnSpeed)
      .field("m_AnimSpeedMultiplier", &ThirdPersonCharacter::m_AnimSpeedMultiplier);
}

void ThirdPersonCharacter::update() {
  // Looked up on every update; an object without a controller is simply skipped.
  if (auto* anim = object().get<AnimationController>()) anim->speed = m_AnimSpeedMultiplier;
}

LP_REGISTER(ThirdPersonCharacter);

} // namespace lp
