#pragma once
// The ready-made third-person character's tuning: how fast it turns while moving and standing, and how
// fast its animations play. Level scripts change these to make a character feel heavier or lighter.

#include "platform/core/SceneBehaviour.h"

namespace lp {

class ThirdPersonCharacter final : public SceneBehaviour {
public:
  float m_MovingTurnSpeed = 360;     ///< degrees per second while walking
  float m_StationaryTurnSpeed = 180; ///< degrees per second while standing
  float m_AnimSpeedMultiplier = 1;   ///< playback speed of the AnimationController on this object

  static void describe(TypeBuilder<ThirdPersonCharacter>& t);
  /// Keeps the controller's playback speed at the multiplier, however a script changed it.
  void update() override;
};

} // namespace lp
