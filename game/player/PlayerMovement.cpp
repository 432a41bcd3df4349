/*
 * Walks a character controller by the joystick axes and derives the animation blend and the
 * footsteps from the outcome. Each update moves first and settles playerStates, because the two
 * later steps read that state and would otherwise lag a frame behind. The speed reaches the
 * footstep timer through _footstepDelay.
 */
#include "game/player/PlayerMovement.h"

#include "game/level/DesignerError.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"

namespace game {

LP_REGISTER(PlayerMovement);

void PlayerMovement::describe(lp::TypeBuilder<PlayerMovement>& t) {
  t.field("playerStates", &PlayerMovement::playerStates)
      .field("HorizontalInput", &PlayerMovement::HorizontalInput)
      .field("VerticalInput", &PlayerMovement::VerticalInput)
      .field("RunInput", &PlayerMovement::RunInput)
      .field("JumpInput", &PlayerMovement::JumpInput)
      .field("walkSpeed", &PlayerMovement::walkSpeed)
      .field("runSpeed", &PlayerMovement::runSpeed)
      .field("JumpForce", &PlayerMovement::JumpForce)
      .field("FootLocation", &PlayerMovement::FootLocation)
      .field("CharacterAnimator", &PlayerMovement::CharacterAnimator)
      .field("FootstepSounds", &PlayerMovement::FootstepSounds)
      .field("JumpSounds", &PlayerMovement::JumpSounds)
      .field("LandSounds", &PlayerMovement::LandSounds)
      .op("Walk", &PlayerMovement::setWalk)
      .op("Jump", &PlayerMovement::Jump);
}

// The audio source is created here, so the rig needs none for footsteps; without it
// PlayFootstepSounds stays silent.
void PlayerMovement::start() {
  walk = true;
  characterController = object().get<lp::CharacterController>();
  auto* source = object().addBehaviour<lp::AudioSource>();
  source->playOnAwake = false;
  _audioSource = source;
}

void PlayerMovement::update() {
  HandlePlayerControls();
  SetCharacterAnimations();
  PlayFootstepSounds();
}

void PlayerMovement::HandlePlayerControls() {
  if (!present(*this, characterController, "the CharacterController on the same object")) return;
  lp::CharacterController& cc = *characterController;
  const lp::TouchInput* input = lp::TouchInput::of(world());
  const float h = input ? input->getAxisRaw(HorizontalInput) : 0.0f;
  const float v = input ? input->getAxisRaw(VerticalInput) : 0.0f;

  lp::Vec3 move{0, 0, 0};
  // The stick steers only on the ground. In the air the move stays zero, and simpleMove is still
  // called with it.
  if (cc.isGrounded()) move = object().forward() * v + object().right() * h;
  const float speed = walk ? walkSpeed : runSpeed;
  // Capping only what exceeds length 1 keeps a half-tilted stick at half speed and a diagonal no faster
  // than a straight line.
  if (glm::dot(move, move) > 1.0f) move = glm::normalize(move);
  cc.simpleMove(move * speed);

  if (cc.isGrounded()) Jump();
  // The ground is asked for again because the move above may have changed the answer. In the air
  // the state and the step delay keep their last values.
  if (cc.isGrounded()) {
    if (h == 0 && v == 0) {
      playerStates = PlayerStates::Idle;
    } else {
      playerStates = speed == walkSpeed ? PlayerStates::Walking : PlayerStates::Running;
      // One step for every 2 units at full speed: a speed of 4 gives a step each 0.5 seconds. How
      // far the stick is tilted does not enter.
      _footstepDelay = 2.0f / speed;
    }
  }
}

void PlayerMovement::Jump() {
  const lp::TouchInput* input = lp::TouchInput::of(world());
  [[maybe_unused]] const bool pressed = input && input->getButtonDown(JumpInput);
}

bool PlayerMovement::onGround() const {
  if (!present(*this, FootLocation, "FootLocation")) return false;
  lp::RaycastHit hit;
  return lp::installPhysics(world()).raycast(FootLocation->position(), -lp::kUp, hit, 0.1f);
}

void PlayerMovement::SetCharacterAnimations() {
  if (!CharacterAnimator) return;
  const lp::TouchInput* input = lp::TouchInput::of(world());
  const float h = input ? input->getAxis("Horizontal") : 0.0f;
  const float v = input ? input->getAxis("Vertical") : 0.0f;
  // Each frame closes this share of the gap. At a dt of 0.02 it is a tenth, so a value heading
  // from 0 to 1 goes to 0.1 and then 0.19. The clamp keeps a frame longer than 0.2 seconds from
  // overshooting.
  const float k = lp::clamp01(world().time().deltaTime * 5.0f);
  switch (playerStates) {
  case PlayerStates::Idle:
    HorzAnimation = lp::lerp(HorzAnimation, 0.0f, k);
    VertAnimation = lp::lerp(VertAnimation, 0.0f, k);
    break;
  case PlayerStates::Walking:
    HorzAnimation = lp::lerp(HorzAnimation, h, k);
    VertAnimation = lp::lerp(VertAnimation, v, k);
    break;
  // Running aims at twice the axis, so an axis of 1 leads to 2 where walking leads to 1, which
  // keeps the two gaits apart in the blend.
  case PlayerStates::Running:
    HorzAnimation = lp::lerp(HorzAnimation, 2 * h, k);
    VertAnimation = lp::lerp(VertAnimation, 2 * v, k);
    break;
  case PlayerStates::Jumping:
    if (JumpAnimation) JumpAnimation = false;
    break;
  }
  LandAnimation = characterController && characterController->isGrounded();
  CharacterAnimator->setFloat("Horizontal", HorzAnimation);
  CharacterAnimator->setFloat("Vertical", VertAnimation);
  CharacterAnimator->setBool("isGrounded", LandAnimation);
}

void PlayerMovement::PlayFootstepSounds() {
  // Standing still leaves footstep_et as it is, so time gathered before a stop counts towards the
  // first step after it.
  if (playerStates == PlayerStates::Idle || playerStates == PlayerStates::Jumping) return;
  // The step frame itself adds no time, so each interval is the delay in whole frames plus one.
  if (_footstepDelay > footstep_et) {
    footstep_et += world().time().deltaTime;
    return;
  }
  footstep_et = 0;
  if (FootstepSounds.empty() || !_audioSource) return;
  const int pick = world().random().range(0, static_cast<int>(FootstepSounds.size()));
  _audioSource->playOneShot(FootstepSounds[static_cast<size_t>(pick)]);
}

} // namespace game
