/*
 * Turns pointer axes, touches, slider values and other objects' positions into the rotation or
 * position of scene objects. The behaviours share no state, only the axis readers, which return 0
 * without an input layer so that nothing moves. chartouchmove and dragrotate read their axis only
 * between the press and release that PointerHold tracks, and drag2 needs its press before its
 * drags, because the press stores the depth and offset they use. The start hooks gather what later
 * calls rely on: slidercam's listener, test_mera_ch's saved view and LookAtCamera's camera.
 */
#include "game/player/TouchControls.h"

#include "game/level/DesignerError.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Slider.h"

namespace game {

namespace {

// Normalised linear interpolation of rotations, taking the shorter way round.
lp::Quat nlerp(lp::Quat a, lp::Quat b, float t) {
  // Clamping makes a fraction above 1 land on b instead of overshooting it.
  t = lp::clamp01(t);
  // q and -q are the same rotation, so flipping b changes only the path. With a = (1,0,0,0) and b
  // = (-1,0,0,0), the unflipped halfway blend would be all zeros, which cannot be normalised.
  if (glm::dot(a, b) < 0) b = -b;
  // A component-wise blend of two unit quaternions is generally shorter than one, so it must be
  // normalised before it serves as a rotation.
  return glm::normalize(
      lp::Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

float touchAxis(const lp::World& world, std::string_view name) {
  const lp::TouchInput* input = lp::TouchInput::of(world);
  return input ? input->getAxis(name) : 0.0f;
}

// With raw set, the reading comes from getAxisRaw instead of getAxis; only the parent turn in
// test_mera_ch asks for it.
float engineAxis(const lp::World& world, std::string_view name, bool raw = false) {
  const lp::Input* input = lp::Input::of(world);
  if (!input) return 0;
  return raw ? input->getAxisRaw(name) : input->getAxis(name);
}

} // namespace

// ---- PointerHold
// -------------------------------------------------------------------------------------------------

void PointerHold::onPointerDown(const lp::PointerEvent& e) { m_pointer = e.pointerId; }

// Only the pointer that pressed last can end the hold. If pointer 0 presses and then pointer 1,
// releasing 0 changes nothing and releasing 1 lets go.
void PointerHold::onPointerUp(const lp::PointerEvent& e) {
  if (e.pointerId == m_pointer) m_pointer = kNone;
}

// ---- chartouchmove
// -----------------------------------------------------------------------------------------------

void chartouchmove::describe(lp::TypeBuilder<chartouchmove>& t) {
  t.field("mouseSpeedMultiplier", &chartouchmove::mouseSpeedMultiplier)
      .field("smoothSpeed", &chartouchmove::smoothSpeed)
      .field("mouseX", &chartouchmove::mouseX);
}

void chartouchmove::update() {
  // Only the target winds here; lateUpdate does the turning. An axis value of 0.5 with the default
  // multiplier adds 5, taking mouseX from 180 to 185 and the target yaw to -185 degrees.
  if (held()) mouseX += engineAxis(world(), "Mouse X") * mouseSpeedMultiplier;
}

// Runs whether or not a finger holds the object, so the character keeps easing towards the last
// target after release. mouseX may grow past a full turn: the quaternion keeps only the direction,
// and nlerp takes the shorter way to it.
void chartouchmove::lateUpdate() {
  const lp::Quat target = lp::angleAxis(-mouseX, lp::kUp);
  object().setRotation(nlerp(object().rotation(), target, smoothSpeed));
}

// ---- dragrotate
// --------------------------------------------------------------------------------------------------

void dragrotate::describe(lp::TypeBuilder<dragrotate>& t) {
  t.field("rotatespeed", &dragrotate::rotatespeed)
      .field("touch", &dragrotate::touch)
      .field("touchposition", &dragrotate::touchposition)
      .field("rotationY", &dragrotate::rotationY);
}

void dragrotate::update() {
  // The constant is negative, so a positive axis value gives a negative angle while rotatespeed is
  // positive.
  if (held()) object().rotate(lp::kUp, touchAxis(world(), "Mouse X") * rotatespeed * kDegreesPerUnit);
}

// ---- slidercam
// ---------------------------------------------------------------------------------------------------

void slidercam::describe(lp::TypeBuilder<slidercam>& t) {
  t.field("myslider", &slidercam::myslider)
      .field("xrot", &slidercam::xrot)
      .field("yrot", &slidercam::yrot)
      .field("xlimit", &slidercam::xlimit)
      .field("rotatespeed", &slidercam::rotatespeed)
      .field("ylimit", &slidercam::ylimit)
      .field("rotationY", &slidercam::rotationY)
      .op("rotator", &slidercam::rotator);
}

void slidercam::start() {
  if (!present(*this, myslider, "myslider")) return;
  // The listener captures a Ref and tests it on every call, so a slider that outlives this
  // component does not reach a dead object.
  lp::Ref<slidercam> self(this);
  myslider->onValueChanged.add([self] {
    if (slidercam* s = self.get()) s->rotator();
  });
}

void slidercam::rotator() {
  // This turn is relative and adds up: each call turns the object further by the current axis
  // value.
  if (xrot)
    object().rotate(lp::kUp, touchAxis(world(), "Mouse X") * rotatespeed * dragrotate::kDegreesPerUnit);
  // This angle is absolute: a slider value of 0.5 with the default ylimit gives a yaw of 22.5
  // degrees, however often it is called. It replaces the local rotation, so with both flags set
  // the slider's angle is what remains.
  if (yrot && present(*this, myslider, "myslider"))
    object().setLocalEulerAngles({0, myslider->value() * ylimit, 0});
}

// ---- test_mera_ch
// ------------------------------------------------------------------------------------------------

void test_mera_ch::describe(lp::TypeBuilder<test_mera_ch>& t) {
  t.field("cameraParent", &test_mera_ch::cameraParent)
      .field("defaultPosition", &test_mera_ch::defaultPosition)
      .field("defaultRotation", &test_mera_ch::defaultRotation)
      .field("defaultZoom", &test_mera_ch::defaultZoom);
}

void test_mera_ch::start() {
  cameraParent = world().find("CameraP");
  if (!cameraParent) designerError(*this, "no object named CameraP");
  // Saves the view that the middle button restores. The position and rotation are world values,
  // matching the setters used in update.
  if (lp::Camera* cam = lp::Camera::main(world())) {
    defaultPosition = cam->object().position();
    defaultZoom = cam->fieldOfView;
  }
  if (cameraParent) defaultRotation = cameraParent->rotation();
}

void test_mera_ch::update() {
  const lp::Input* input = lp::Input::of(world());
  lp::Camera* cam = lp::Camera::main(world());
  if (!input || !cam) return;
  if (cameraParent && input->getMouseButton(lp::MouseButton::Right))
    cameraParent->rotate({0, engineAxis(world(), "Mouse X", true) * 10, 0});
  // The change is added to the field of view, so a positive wheel value widens it: 0.1 adds 2
  // degrees. The lower limit is applied straight after.
  cam->fieldOfView += engineAxis(world(), "Mouse ScrollWheel") * 20;
  if (cam->fieldOfView < kMinFieldOfView) cam->fieldOfView = kMinFieldOfView;
  // Tested last, so the restored view overrides a turn or zoom made in the same frame.
  if (input->getMouseButton(lp::MouseButton::Middle)) {
    // The parent first: turning it back would carry the camera off its restored position.
    if (cameraParent) cameraParent->setRotation(defaultRotation);
    cam->object().setPosition(defaultPosition);
    cam->fieldOfView = defaultZoom;
  }
}

// ---- LookAtCamera
// ------------------------------------------------------------------------------------------------

void LookAtCamera::describe(lp::TypeBuilder<LookAtCamera>& t) {
  t.field("lookAtCamera", &LookAtCamera::lookAtCamera)
      .field("lookOnlyOnAwake", &LookAtCamera::lookOnlyOnAwake);
}

void LookAtCamera::start() {
  // The main camera is looked up once and kept, so a later change of main camera does not redirect
  // an object that started without one set.
  if (!lookAtCamera) lookAtCamera = lp::Camera::main(world());
  if (lookOnlyOnAwake) face();
}

void LookAtCamera::update() {
  if (!lookOnlyOnAwake) face();
}

void LookAtCamera::face() {
  if (present(*this, lookAtCamera, "lookAtCamera")) object().lookAt(lookAtCamera->object().position());
}

// ---- ArrowPointer and directionarrow
// -----------------------------------------------------------------------------

void ArrowPointer::describe(lp::TypeBuilder<ArrowPointer>&) {}

void ArrowPointer::update() {
  // The tag is searched again every frame, so the arrow turns to a new checkpoint as soon as the
  // tag moves to another object.
  if (const lp::SceneObject* cp = world().findWithTag("CP")) object().lookAt(cp->position());
}

void directionarrow::describe(lp::TypeBuilder<directionarrow>& t) {
  t.field("target", &directionarrow::target)
      .field("navarrow", &directionarrow::navarrow)
      .op("activenav", &directionarrow::activenav)
      .op("deactivenav", &directionarrow::deactivenav);
}

void directionarrow::update() {
  if (present(*this, target, "target")) object().lookAt(target->position());
}

void directionarrow::activenav() {
  if (present(*this, navarrow, "navarrow")) navarrow->setActive(true);
}

void directionarrow::deactivenav() {
  if (present(*this, navarrow, "navarrow")) navarrow->setActive(false);
}

// ---- drag
// --------------------------------------------------------------------------------------------------------

void drag::describe(lp::TypeBuilder<drag>& t) {
  t.field("movespeed", &drag::movespeed)
      .field("controls", &drag::controls)
      .field("maincamer", &drag::maincamer)
      .field("camera2dinstance", &drag::camera2dinstance)
      .field("shaver", &drag::shaver);
}

void drag::start() {
  if (present(*this, controls, "controls")) controls->setActive(false);
}

void drag::update() {
  const lp::Input* input = lp::Input::of(world());
  // The count is checked first because the next line dereferences the first touch without a test.
  if (!input || input->touchCount() == 0) return;
  touch = *input->touch(0);
  if (touch.phase != lp::TouchPhase::Moved) return;
  // Screen y grows downwards, hence the minus. With the default movespeed, a delta of (20, 10)
  // pixels moves the object 0.2 along x and -0.1 along y. World space keeps the directions
  // independent of the object's own rotation.
  object().translate({touch.delta.x * movespeed, -touch.delta.y * movespeed, 0}, lp::Space::World);
}

// ---- drag2
// -------------------------------------------------------------------------------------------------------

void drag2::describe(lp::TypeBuilder<drag2>& t) {
  t.field("screenPoint", &drag2::screenPoint).field("offset", &drag2::offset);
}

lp::Camera* drag2::camera() const {
  lp::Camera* cam = lp::Camera::main(world());
  if (!cam) designerError(*this, "no camera draws the view; the object cannot follow the finger");
  return cam;
}

void drag2::onPointerDown(const lp::PointerEvent& e) {
  lp::Camera* cam = camera();
  if (!cam) return;
  const lp::Vec2 screen = lp::Input::screenSizeOf(world());
  // The z of the result is the object's depth from the camera; screenToWorld needs it here and in
  // onDrag to turn a flat screen point into a world point.
  screenPoint = cam->worldToScreen(object().position(), screen);
  // Keeps the grabbed spot under the finger. With the object at x 2 and the finger's point at x
  // 1.5, the offset is 0.5; dragging that point to x 3 puts the object at 3.5. Without it the
  // object's origin would jump to the finger.
  offset = object().position() - cam->screenToWorld(e.position, screenPoint.z, screen);
}

void drag2::onDrag(const lp::PointerEvent& e) {
  lp::Camera* cam = camera();
  if (!cam) return;
  const lp::Vec2 screen = lp::Input::screenSizeOf(world());
  object().setPosition(cam->screenToWorld(e.position, screenPoint.z, screen) + offset);
}

// ---- CameraFollow
// ------------------------------------------------------------------------------------------------

void CameraFollow::describe(lp::TypeBuilder<CameraFollow>& t) {
  t.field("target", &CameraFollow::target).field("ZOffset", &CameraFollow::ZOffset);
}

void CameraFollow::fixedUpdate() {
  if (!present(*this, target, "target")) return;
  const lp::Vec3 here = object().position();
  // The goal takes the object's own y, so the lerp leaves the height alone. For a goal 10 units
  // away along x, the first step covers 1 and the second 0.9, so the gap shrinks without a fixed
  // speed.
  const lp::Vec3 goal{target->position().x, here.y, target->position().z + ZOffset};
  object().setPosition(lp::lerp(here, goal, kFollowFraction));
}

LP_REGISTER(chartouchmove);
LP_REGISTER(dragrotate);
LP_REGISTER(slidercam);
LP_REGISTER(test_mera_ch);
LP_REGISTER(LookAtCamera);
LP_REGISTER(ArrowPointer);
LP_REGISTER(directionarrow);
LP_REGISTER(drag);
LP_REGISTER(drag2);
LP_REGISTER(CameraFollow);

} // namespace game
