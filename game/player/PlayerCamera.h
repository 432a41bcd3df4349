#pragma once
// The camera of the on-foot character, first or third person. It sits below the character (a descendant
// of the object with PlayerMovement), so it turns with it: the horizontal look axis turns the whole
// character, the vertical one tilts the camera within the current perspective's limits.
//
// The first-person anchor hangs on the head bone of CharacterAnimator: the descendant of the animator's
// object named "Head". The third-person anchor hangs on the character root.

#include "platform/core/SceneBehaviour.h"

#include <string>

namespace lp {
class AnimationController;
}

namespace game {

enum class CameraPerspective { FirstPerson = 0, ThirdPerson = 1 };

class PlayerCamera : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  std::string MouseXInput;
  std::string MouseYInput;
  std::string SwitchPerspectiveInput;
  float mouseSensitivity = 0; ///< degrees per second per unit of axis value
  CameraPerspective cameraPerspective = CameraPerspective::FirstPerson;
  /// Gives the head bone; without it the camera stays where it was placed.
  lp::Ref<lp::AnimationController> CharacterAnimator;
  lp::Vec3 FPS_CameraOffset{0, 0, 0}; ///< in the head bone's frame
  lp::Vec2 FPS_MinMaxAngles{0, 0};    ///< lowest and highest tilt, degrees
  lp::Vec3 TPS_CameraOffset{0, 0, 0}; ///< in the character root's frame
  lp::Vec2 TPS_MinMaxAngles{0, 0};

  // ---- run-time state ----
  lp::Ref<lp::SceneObject> FPSController; ///< the character root
  float xClamp = 0;                       ///< the tilt both perspectives share; positive looks up
  lp::Vec3 camMoveLoc{0, 0, 0};
  lp::Ref<lp::SceneObject> _fpsCameraHelper;
  lp::Ref<lp::SceneObject> _tpsCameraHelper;

  static constexpr const char* kHeadBone = "Head";

  static void describe(lp::TypeBuilder<PlayerCamera>& t);

  void awake() override;
  void start() override;
  void update() override;

  /// Switches between first and third person (the on-screen perspective button).
  void camchange();

private:
  void SwitchCameraPerspectiveInput();
  void GetSetPerspective();
  void RotateCamera();
};

} // namespace game

template <>
struct lp::EnumNames<game::CameraPerspective> {
  static inline const std::vector<std::string> names{"FirstPerson", "ThirdPerson"};
};
