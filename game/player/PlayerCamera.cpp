/*
 * Places the camera on one of two anchors and turns it by the touch-input look axes. awake must
 * find the character root first, because start hangs the third-person anchor on it. Each update
 * handles the perspective button, then the position, then the rotation, so a switch shows in the
 * same frame.
 */
#include "game/player/PlayerCamera.h"

#include "game/level/DesignerError.h"
#include "game/player/PlayerMovement.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/World.h"
#include "platform/input/TouchInput.h"

namespace game {

LP_REGISTER(PlayerCamera);

namespace {

// Depth-first search by exact name: a match deep below one child is found before a direct match on
// a later sibling. The starting object itself is not tested, and null means that no descendant has
// the name.
lp::SceneObject* findDescendant(const lp::SceneObject& o, std::string_view name) {
  for (lp::SceneObject* c : o.children()) {
    if (c->name() == name) return c;
    if (lp::SceneObject* deeper = findDescendant(*c, name)) return deeper;
  }
  return nullptr;
}

} // namespace

void PlayerCamera::describe(lp::TypeBuilder<PlayerCamera>& t) {
  t.field("MouseXInput", &PlayerCamera::MouseXInput)
      .field("MouseYInput", &PlayerCamera::MouseYInput)
      .field("SwitchPerspectiveInput", &PlayerCamera::SwitchPerspectiveInput)
      .field("mouseSensitivity", &PlayerCamera::mouseSensitivity)
      .field("cameraPerspective", &PlayerCamera::cameraPerspective)
      .field("CharacterAnimator", &PlayerCamera::CharacterAnimator)
      .field("FPS_CameraOffset", &PlayerCamera::FPS_CameraOffset)
      .field("FPS_MinMaxAngles", &PlayerCamera::FPS_MinMaxAngles)
      .field("TPS_CameraOffset", &PlayerCamera::TPS_CameraOffset)
      .field("TPS_MinMaxAngles", &PlayerCamera::TPS_MinMaxAngles)
      .op("camchange", &PlayerCamera::camchange);
}

void PlayerCamera::awake() {
  xClamp = 0;
  // The character root is the object that walks, not the top of the scene above it: turning the scene's
  // root would turn the whole level when the character sits inside a level object.
  if (auto* movement = object().getInParent<PlayerMovement>())
    FPSController = &movement->object();
  else
    designerError(*this, "no PlayerMovement among the camera's parents");
}

// Without an animator neither anchor is made, while a missing head bone costs only the
// first-person one and third person still works.
void PlayerCamera::start() {
  if (!CharacterAnimator) return;
  if (lp::SceneObject* head = findDescendant(CharacterAnimator->object(), kHeadBone)) {
    _fpsCameraHelper = world().createObject("_fpsCameraHelper", head);
    _fpsCameraHelper->setLocalPosition({0, 0, 0});
  } else {
    designerError(*this, "CharacterAnimator " + CharacterAnimator->object().path() + " has no head bone \"" +
                             kHeadBone + "\"");
  }
  if (FPSController) {
    _tpsCameraHelper = world().createObject("_tpsCameraHelper", FPSController.get());
    _tpsCameraHelper->setLocalPosition({0, 0, 0});
  }
}

void PlayerCamera::update() {
  SwitchCameraPerspectiveInput();
  GetSetPerspective();
  RotateCamera();
}

void PlayerCamera::camchange() {
  cameraPerspective = cameraPerspective == CameraPerspective::FirstPerson ? CameraPerspective::ThirdPerson
                                                                          : CameraPerspective::FirstPerson;
}

void PlayerCamera::SwitchCameraPerspectiveInput() {
  const lp::TouchInput* input = lp::TouchInput::of(world());
  if (input && input->getButtonDown(SwitchPerspectiveInput)) camchange();
}

void PlayerCamera::GetSetPerspective() {
  if (!CharacterAnimator) return;
  const bool third = cameraPerspective == CameraPerspective::ThirdPerson;
  const lp::Ref<lp::SceneObject>& anchor = third ? _tpsCameraHelper : _fpsCameraHelper;
  if (!anchor) return; // the missing anchor was reported when it could not be made
  // The offset is rewritten on each update, so a changed value takes effect at once. It is set in
  // the frame of the anchor's parent and read back as a world position for the camera.
  anchor->setLocalPosition(third ? TPS_CameraOffset : FPS_CameraOffset);
  object().setPosition(anchor->position());
}

void PlayerCamera::RotateCamera() {
  const lp::TouchInput* input = lp::TouchInput::of(world());
  const float dt = world().time().deltaTime;
  const float turn = (input ? input->getAxis(MouseXInput) : 0.0f) * mouseSensitivity * dt;
  const float tilt = (input ? input->getAxis(MouseYInput) : 0.0f) * mouseSensitivity * dt;

  const lp::Vec2 limits =
      cameraPerspective == CameraPerspective::ThirdPerson ? TPS_MinMaxAngles : FPS_MinMaxAngles;
  // With limits of -60 and 70, a tilt of 68 plus 5 stops at 70. The clamp runs even without input,
  // so a switch to narrower limits pulls the shared tilt in.
  float next = xClamp + tilt;
  if (next < limits.x)
    next = limits.x;
  else if (next > limits.y)
    next = limits.y;
  xClamp = next;

  const lp::Vec3 e = object().eulerAngles();
  // The pitch is written outright from xClamp instead of being added to the current angle, so the
  // clamped value alone decides it.
  object().setEulerAngles({-xClamp, e.y, e.z});
  if (FPSController) FPSController->rotate(lp::kUp, turn, lp::Space::Self);
}

} // namespace game
