#pragma once
// The orbit camera of the preview stages (the shop and the character screen): it keeps the camera at a
// height, a distance and a sideways pan from a target, glides there with damping, turns to look at a
// point above the target, and lets the player zoom and pan through a list of input bindings. Distance,
// height and the two pans are bounded values changed only by saturating addition, so no pinch, drag or
// key can push the camera past the designer's limits. A bumper can pull the camera in front of an
// obstacle behind the target.
//
// The camera becomes a child of its target: turning the target turns the whole orbit with it, which is
// how the previews orbit (PreviewOrbit turns the stand the camera follows).

#include "game/player/LimitedValues.h"
#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/physics/PhysicsSystem.h"

#include <string>
#include <vector>

namespace lp {
class Collider;
}

namespace game {

enum class MovementType { Instant = 0, LinearInterpolation = 1, SphericalLinearInterpolation = 2 };
/// What a control changes; Pivot changes nothing.
enum class TargetEnum { Height = 0, Distance = 1, PanX = 2, PanY = 3, Pivot = 4 };
/// Which pointer axis drives a control.
enum class MouseCodeEnum { None = 0, ScrollWheel = 1, X = 2, Y = 3 };
enum class CollisionType { None = 0, Raycast = 1, Collider = 2 };

/// One input binding: a pointer axis or a held key that moves one of the camera's values.
struct CameraControl {
  TargetEnum target = TargetEnum::Distance;
  float stepSize = 1;
  MouseCodeEnum mouseCode = MouseCodeEnum::None;
  std::string keyCode; ///< a key name as the touch-input layer knows it ("right"); "" for none

  CameraControl() = default;
  CameraControl(TargetEnum t, std::string key, float step);
  CameraControl(TargetEnum t, MouseCodeEnum mouse, float step);
  CameraControl(TargetEnum t, std::string key, MouseCodeEnum mouse, float step);

  static void describe(lp::RecordBuilder<CameraControl>& r);

  [[nodiscard]] bool IsPressed(const lp::World& world) const;
  /// This frame's change: the pointer axis if it moved (it wins over the key), else the held key.
  [[nodiscard]] float Value(const lp::World& world) const;
};

/// Keeps the whole probe inside: what has entered the probe's trigger and not left it.
class BumperTrigger : public lp::SceneBehaviour {
public:
  std::vector<lp::Ref<lp::SceneObject>> ignores;
  std::vector<std::string> ignoreTypes; ///< behaviour type names whose objects are not obstacles

  static void describe(lp::TypeBuilder<BumperTrigger>& t);

  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;

  /// At least one collider inside that is neither ignored nor of an ignored type.
  [[nodiscard]] bool blocked() const;

private:
  std::vector<lp::Ref<lp::Collider>> m_inside;
};

/// Obstacle handling behind the target.
struct CameraBumper {
  lp::RaycastHit hit;
  bool isColliderHit = false; ///< kept for the scenes; no role
  lp::Ref<lp::SceneObject> ourBumper;
  lp::Ref<BumperTrigger> ourDetectionTrigger;
  CollisionType collisionType = CollisionType::Raycast;
  float distanceCheck = 2.5f;
  float newCameraHeight = 1;
  lp::Vec3 offset{0, 0, 0};
  std::vector<lp::Ref<lp::SceneObject>> ourIgnores;
  std::vector<std::string> ourIgnoreTypes;

  static void describe(lp::RecordBuilder<CameraBumper>& r);

  [[nodiscard]] bool IsBumperHit(lp::SceneObject& target);
  [[nodiscard]] lp::Vec3 UpdatePosition(lp::SceneObject& target, lp::Vec3 desired, float t);

  void ignore(lp::SceneObject* o);
  void unignore(const lp::SceneObject* o);
};

class SmoothCameraAdvanced : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::SceneObject> ourCameraTransform;
  lp::Ref<lp::SceneObject> target;
  CameraBumper bumper;
  std::vector<CameraControl> controls;
  lp::Vec3 lookAtOffset{0, 0, 0};  ///< in the target's frame
  lp::Vec3 runtimeOffset{0, 0, 0}; ///< kept for the scenes; RuntimeOffset works on the pans
  MovementType rotationType = MovementType::SphericalLinearInterpolation;
  MovementType translationType = MovementType::SphericalLinearInterpolation;
  LimitedFloat distance{3, 1, 10};
  LimitedFloat height{1, 1, 5};
  LimitedFloat panX{0, -1, 1};
  LimitedFloat panY{0, 0, 2};
  float damping = 5;
  float rotationDamping = 10;
  static inline lp::Ref<SmoothCameraAdvanced> instance;

  /// A new camera starts with the default bindings; a scene that lists its own replaces them.
  SmoothCameraAdvanced() { Reset(); }

  static void describe(lp::TypeBuilder<SmoothCameraAdvanced>& t);

  void awake() override;
  void start() override;
  void update() override;

  // ---- shared access ----
  /// The scene's orbit camera; without one, one is added to the main camera (nullptr with no camera).
  static SmoothCameraAdvanced* Instance(lp::World& world);

  lp::SceneObject& CameraTransform();
  [[nodiscard]] lp::SceneObject* Target() const { return target.get(); }
  void Target(lp::SceneObject* newTarget);
  [[nodiscard]] lp::Vec3 RuntimeOffset() const { return {panX.Current(), panY.Current(), 0}; }
  void RuntimeOffset(lp::Vec3 value) { panX.Current(value.x); }

  void FocusOn(lp::SceneObject* newTarget);
  void ResetPosition();
  /// The five default bindings: wheel on distance, height and vertical pan, arrows on the sideways pan.
  void Reset();

private:
  void UpdateControls();
  void UpdatePosition();
};

/// Turns its object about its own up axis by a touch-input axis ("Mouse X"): the stand an orbit camera
/// follows, so a sideways drag orbits the camera around the character on the stand.
class PreviewOrbit : public lp::SceneBehaviour {
public:
  std::string axis = "Mouse X";
  float degreesPerUnit = 6;

  static void describe(lp::TypeBuilder<PreviewOrbit>& t);

  void update() override;
};

/// The full height of what `object` and its children draw, or 0 when they draw nothing.
[[nodiscard]] float renderedHeight(const lp::SceneObject& object);

} // namespace game

template <>
struct lp::EnumNames<game::MovementType> {
  static inline const std::vector<std::string> names{"Instant", "LinearInterpolation",
                                                     "SphericalLinearInterpolation"};
};
template <>
struct lp::EnumNames<game::TargetEnum> {
  static inline const std::vector<std::string> names{"Height", "Distance", "PanX", "PanY", "Pivot"};
};
template <>
struct lp::EnumNames<game::MouseCodeEnum> {
  static inline const std::vector<std::string> names{"None", "ScrollWheel", "X", "Y"};
};
template <>
struct lp::EnumNames<game::CollisionType> {
  static inline const std::vector<std::string> names{"None", "Raycast", "Collider"};
};
