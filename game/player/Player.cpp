/*
 * Turns the keyboard axes into a rigid body velocity and a set of animation parameters on each
 * update. start looks up the two components on the same object that update then drives. Without an
 * input system the axes read as zero and run as false.
 */
#include "game/player/Player.h"

#include "game/level/DesignerError.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"

namespace game {

LP_REGISTER(Player);

void Player::describe(lp::TypeBuilder<Player>&) {}

void Player::start() {
  anim = object().get<lp::AnimationController>();
  rbody = object().get<lp::RigidBody>();
  run = false;
}

void Player::update() {
  const lp::Input* input = lp::Input::of(world());
  if (input && input->getKeyDown("1") && present(*this, anim, "the AnimationController on the same object"))
    anim->play("idle", 0, 0);
  run = input && input->getKey("left shift");
  inputH = input ? input->getAxis("Horizontal") : 0.0f;
  inputV = input ? input->getAxis("Vertical") : 0.0f;
  if (present(*this, anim, "the AnimationController on the same object")) {
    anim->setFloat("inputH", inputH);
    anim->setFloat("inputV", inputV);
    anim->setBool("run", run);
  }

  const float dt = world().time().deltaTime;
  float forward = inputV * kForwardSpeed * dt;
  float sideways = 0;
  // Strafing and the run factor belong to forward movement only. With both axes at 1 and run held,
  // the speeds before dt are 150 forward and 60 sideways; with inputV at -1 they are -50 and 0.
  if (forward > 0) {
    sideways = inputH * kSideSpeed * dt;
    if (run) {
      forward *= kRunFactor;
      sideways *= kRunFactor;
    }
  }
  if (present(*this, rbody, "the RigidBody on the same object")) rbody->setVelocity({sideways, 0, forward});
}

} // namespace game
