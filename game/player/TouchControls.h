#pragma once
// Small controls that turn, aim, drag or follow objects under the player's finger: a character on a
// turntable, a model on a slider, a tool dragged over the screen, billboards, guidance arrows and a
// simple follow camera. Each stands alone. Drags across an object need a collider on it and a
// CameraRaycaster beside the camera, so the object hears the pointer.
//
// Screen positions are pixels with y growing downwards; where a control moves something in world x and
// y by a finger's movement, the y movement is turned round so the object follows the finger.

#include "platform/core/SceneBehaviour.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEvents.h"

namespace lp {
class Camera;
class Slider;
class AudioSource;
} // namespace lp

namespace game {

/// Remembers which pointer pressed the object, until it is released: a drag "across the collider" in
/// the sense of holding the object, moving or not.
class PointerHold : public lp::PointerDownHandler, public lp::PointerUpHandler {
public:
  void onPointerDown(const lp::PointerEvent& e) override;
  void onPointerUp(const lp::PointerEvent& e) override;
  [[nodiscard]] bool held() const { return m_pointer != kNone; }
  void letGo() { m_pointer = kNone; }

private:
  static constexpr int kNone = -1000;
  int m_pointer = kNone;
};

// ---- turning and looking
// -------------------------------------------------------------------------------------

/// A character on a turntable: a finger held on it winds the target yaw with the pointer's x movement,
/// and after every frame the character eases 4 % of the remaining turn towards it.
class chartouchmove : public lp::SceneBehaviour, public PointerHold {
public:
  float mouseSpeedMultiplier = 10;
  float smoothSpeed = 0.04f;
  float mouseX = 180; ///< the target yaw is -mouseX degrees

  static void describe(lp::TypeBuilder<chartouchmove>& t);

  void update() override;
  void lateUpdate() override;
  void onDisable() override { letGo(); }
};

/// Turns the object about its own up axis while a finger holds it, by the touch-input "Mouse X" axis.
class dragrotate : public lp::SceneBehaviour, public PointerHold {
public:
  float rotatespeed = 0.1f;
  bool touch = false;           ///< kept for the scenes; no role
  lp::Vec2 touchposition{0, 0}; ///< kept for the scenes; no role
  float rotationY = 0;          ///< kept for the scenes; no role

  static constexpr float kDegreesPerUnit = -0.017453292f;

  static void describe(lp::TypeBuilder<dragrotate>& t);

  void update() override;
  void onDisable() override { letGo(); }
};

/// A model turned by a slider: each change of the slider's value calls rotator once.
class slidercam : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Slider> myslider;
  bool xrot = false;
  bool yrot = false;
  float xlimit = 45; ///< kept for the scenes; no role
  float rotatespeed = 0.1f;
  float ylimit = 45;
  float rotationY = 0; ///< kept for the scenes; no role

  static void describe(lp::TypeBuilder<slidercam>& t);

  void start() override;
  void rotator();
};

/// A desktop viewer camera: the right mouse button turns the parent "CameraP", the wheel zooms (never
/// below a field of view of 10, without an upper limit), the middle button puts everything back.
class test_mera_ch : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> cameraParent;
  lp::Vec3 defaultPosition{0, 0, 0};
  lp::Quat defaultRotation{1, 0, 0, 0};
  float defaultZoom = 60;

  static constexpr float kMinFieldOfView = 10;

  static void describe(lp::TypeBuilder<test_mera_ch>& t);

  void start() override;
  void update() override;
};

/// Faces a camera (the main one when unset): once before the first frame, or every frame as a billboard.
class LookAtCamera : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Camera> lookAtCamera;
  bool lookOnlyOnAwake = false;

  static void describe(lp::TypeBuilder<LookAtCamera>& t);

  void start() override;
  void update() override;

private:
  void face();
};

/// Points at the current checkpoint (the object tagged "CP"); keeps its direction while there is none.
class ArrowPointer : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<ArrowPointer>& t);
  void update() override;
};

/// Faces `target` every frame; its buttons show and hide the navigation arrow.
class directionarrow : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> target;
  lp::Ref<lp::SceneObject> navarrow;

  static void describe(lp::TypeBuilder<directionarrow>& t);

  void update() override;
  void activenav();
  void deactivenav();
};

// ---- moving
// ------------------------------------------------------------------------------------------------------

/// Moves the object in world x and y with the first finger, but only in frames where that finger
/// moves: a finger that is just down, resting or lifting moves nothing.
class drag : public lp::SceneBehaviour {
public:
  float movespeed = 0.01f;
  lp::Ref<lp::SceneObject> controls;    ///< hidden before the first frame
  lp::Ref<lp::Camera> maincamer;        ///< kept for the scenes; no role
  lp::Ref<lp::Camera> camera2dinstance; ///< kept for the scenes; no role
  lp::Ref<lp::AudioSource> shaver;      ///< kept for the scenes; no role

  lp::Touch touch; ///< the first touch, as last read

  static void describe(lp::TypeBuilder<drag>& t);

  void start() override;
  void update() override;
};

/// Follows the finger at the distance from the camera the object had when it was pressed.
class drag2 : public lp::SceneBehaviour, public lp::PointerDownHandler, public lp::DragHandler {
public:
  lp::Vec3 screenPoint{0, 0, 0}; ///< the object on screen when pressed, z its depth
  lp::Vec3 offset{0, 0, 0};      ///< from the world point under the finger to the object

  static void describe(lp::TypeBuilder<drag2>& t);

  void onPointerDown(const lp::PointerEvent& e) override;
  void onDrag(const lp::PointerEvent& e) override;
  [[nodiscard]] bool usesDragThreshold() const override { return false; }

private:
  [[nodiscard]] lp::Camera* camera() const;
};

/// Every physics step, moves 10 % of the way towards the target's x and z (plus ZOffset), keeping its
/// own height.
class CameraFollow : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> target;
  float ZOffset = 0;

  static constexpr float kFollowFraction = 0.1f;

  static void describe(lp::TypeBuilder<CameraFollow>& t);

  void fixedUpdate() override;
};

} // namespace game
