#pragma once
// The on-foot character: a capsule character controller walked by the touch-input joystick, a four-state
// locomotion machine, blend values for the character's animation controller and footsteps timed to the
// speed. The first/third-person camera sits below it and finds it among its parents.

#include "platform/audio/SoundClip.h"
#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {
class AnimationController;
class AudioSource;
class CharacterController;
} // namespace lp

namespace game {

enum class PlayerStates { Idle = 0, Walking = 1, Running = 2, Jumping = 3 };

class PlayerMovement : public lp::SceneBehaviour {
public:
  PlayerStates playerStates = PlayerStates::Idle;

  // ---- designer data ----
  std::string HorizontalInput = "Horizontal";
  std::string VerticalInput = "Vertical";
  std::string RunInput = "Run"; ///< kept for the rig; running is chosen through Walk
  std::string JumpInput = "Jump";
  float walkSpeed = 0;
  float runSpeed = 0;
  float JumpForce = 0; ///< kept for the rig; the character never jumps by itself
  lp::Ref<lp::SceneObject> FootLocation;
  lp::Ref<lp::AnimationController> CharacterAnimator; ///< optional: no parameters are written without it

  // ---- animation blend values ----
  float HorzAnimation = 0;
  float VertAnimation = 0;
  bool JumpAnimation = false;
  bool LandAnimation = false;

  // ---- sounds ----
  std::vector<lp::SoundClip> FootstepSounds;
  std::vector<lp::SoundClip> JumpSounds; ///< kept for the rig; never played
  std::vector<lp::SoundClip> LandSounds; ///< kept for the rig; never played

  // ---- run-time state ----
  lp::Ref<lp::CharacterController> characterController;
  float _footstepDelay = 0;
  lp::Ref<lp::AudioSource> _audioSource;
  float footstep_et = 0;
  bool walk = false;

  static void describe(lp::TypeBuilder<PlayerMovement>& t);

  void start() override;
  void update() override;

  // ---- controls ----
  /// True walks at walkSpeed, false runs at runSpeed; the on-screen walk/run control sets it.
  [[nodiscard]] bool Walk() const { return walk; }
  void setWalk(bool value) { walk = value; }
  /// Reads the jump button and does nothing with it: the character stays on the ground.
  void Jump();
  /// Whether there is ground within 0.1 units straight below FootLocation.
  [[nodiscard]] bool onGround() const;

private:
  void HandlePlayerControls();
  void SetCharacterAnimations();
  void PlayFootstepSounds();
};

} // namespace game

template <>
struct lp::EnumNames<game::PlayerStates> {
  static inline const std::vector<std::string> names{"Idle", "Walking", "Running", "Jumping"};
};
