#pragma once
// A simpler walker for a character on a physics rigid body, steered by the keyboard axes with a run key.
// Its speeds are per frame, as the character was tuned; backing up neither strafes nor runs.

#include "platform/core/SceneBehaviour.h"

namespace lp {
class AnimationController;
class RigidBody;
} // namespace lp

namespace game {

class Player : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AnimationController> anim;
  lp::Ref<lp::RigidBody> rbody;
  float inputH = 0;
  float inputV = 0;
  bool run = false;

  static constexpr float kForwardSpeed = 50;
  static constexpr float kSideSpeed = 20;
  static constexpr float kRunFactor = 3;

  static void describe(lp::TypeBuilder<Player>& t);

  void start() override;
  void update() override;
};

} // namespace game
