#pragma once
// The car kit's chase camera: follows a car from behind, from further behind, or from its bonnet. It
// turns with the car's heading (eased, so a twitch of the wheel does not swing the view) and rides on
// the car's drawn body, which moves smoothly between physics steps. A wall, a house or a tree between
// the car and the camera pulls the camera in front of it, so the view never looks through a building.
//
// ChangeCamera moves on to the next view and counts the switches in `cameraSwitchCount`; the view is
// the count modulo three, and a count past the last view starts again at the first (so setting the
// count to a large number and changing the view always lands on the view from behind). The HUD's
// camera button holds the touch-input button `switchButton`.

#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {

enum class ChaseView { Behind = 0, FarBehind = 1, Bonnet = 2 };

template <>
struct EnumNames<ChaseView> {
  static inline const std::vector<std::string> names{"Behind", "FarBehind", "Bonnet"};
};

class ChaseCamera : public SceneBehaviour {
public:
  // ---- designer fields ----
  Ref<SceneObject> playerCar; ///< the car followed
  int cameraSwitchCount = 0;
  ChaseView view = ChaseView::Behind;
  float distance = 6.5f;
  float height = 2.4f;
  float farDistance = 10.5f;
  float farHeight = 3.8f;
  Vec3 bonnetOffset{0, 1.25f, 0.9f};       ///< in the car's frame
  float lookHeight = 1.0f;                 ///< the point looked at, above the car's origin
  float turnSharpness = 5.0f;              ///< how fast the view turns after the car, per second
  float clearance = 0.35f;                 ///< kept between the camera and a wall
  std::string switchButton = "CameraView"; ///< the touch-input button that calls ChangeCamera

  static void describe(TypeBuilder<ChaseCamera>& t);

  /// The next view.
  void ChangeCamera();
  /// Follows `car` from now on, placed behind it at once.
  void setTarget(SceneObject* car);

  void onEnable() override;
  void update() override;
  void lateUpdate() override;

private:
  void place(bool snap);
  [[nodiscard]] SceneObject* drawnCar() const;

  float m_yaw = 0; // degrees
  bool m_placed = false;
};

} // namespace lp
