// The touch look and drag controls: what moves, turns or follows, and only when it should.
#include "game/player/TouchControls.h"
#include "game/player/TouchProps.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ScreenDistortion.h"
#include "platform/input/Joystick.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/CameraRaycaster.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

/// A world with input, UI events and physics, and a camera at the origin looking along +z that passes
/// pointer hits to 3D objects.
struct TouchWorld {
  // The world creates the objects and behaviours a test uses, and `input` and `camera` are
  // borrowed pointers into it, set by the constructor.
  lp::World world;
  lp::Input* input = nullptr;
  lp::Camera* camera = nullptr;

  // UI and physics are installed before the camera gets its raycaster, and one frame runs before
  // the test body, so objects a test creates see their first frame later, on the test's own first
  // `frame()`. The log is reached through static calls, so a second `TouchWorld` in the same test
  // resets it again.
  TouchWorld() {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    lp::installUi(world);
    lp::installPhysics(world);
    input = lp::Input::of(world);
    lp::SceneObject* eye = world.createObject("Eye");
    camera = eye->addBehaviour<lp::Camera>();
    eye->addBehaviour<lp::CameraRaycaster>();
    world.frame(0.02f);
  }
  // Many tests count time in frames of this default step: 50 calls make one second.
  void frame(float dt = 0.02f) { world.frame(dt); }
  [[nodiscard]] lp::Vec2 screen() const { return input->screenSize(); }
  // The result's x and y are pixels and its z is the depth from the camera, which the `Drag2` test
  // relies on. It projects through the camera's current pose, so a value taken earlier goes stale
  // once the camera moves.
  [[nodiscard]] lp::Vec3 onScreen(lp::Vec3 p) const { return camera->worldToScreen(p, input->screenSize()); }
  // The collider is what lets the camera's raycaster find the object under a finger. No rigid body
  // is added, so tests that need motion add their own.
  lp::SceneObject* box(const std::string& name, lp::Vec3 at) {
    lp::SceneObject* o = world.createObject(name);
    o->setPosition(at);
    o->addBehaviour<lp::BoxCollider>();
    return o;
  }
};

// The angle comes from the forward vector: +z gives 0, +x gives 90 and -x gives -90. Straight back
// can read as 180 or -180, and a roll about z does not show at all, so such turns need another
// check.
float yawOf(const lp::SceneObject& o) {
  const lp::Vec3 f = o.forward();
  return std::atan2(f.x, f.z) * lp::kRad2Deg;
}

void expectNear(lp::Vec3 a, lp::Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

// With `movespeed` 0.01 a drag of 100 pixels moves the tool one unit. Screen y grows downwards, so
// a finger going up lowers y and raises the tool.
TEST(Drag, theToolMovesOnlyInFramesWhereTheFirstFingerMoves) {
  TouchWorld t;
  lp::SceneObject* controls = t.world.createObject("PlayerControls");
  lp::SceneObject* tool = t.world.createObject("Shaver");
  auto* drag = tool->addBehaviour<game::drag>();
  drag->movespeed = 0.01f;
  drag->controls = controls;
  t.frame();
  EXPECT_FALSE(controls->activeSelf()) << "the player's controls are put away";

  struct Step {
    const char* what;
    std::function<void(lp::Input&)> feed;
    lp::Vec3 expected;
  };
  // The steps share one world and one tool, so their order matters: `expected` is the position
  // reached so far, not the movement of that step.
  const Step steps[] = {
      {"finger goes down",
       [](lp::Input& in) {
         in.touchDown(0, {500, 500});
       },
       {0, 0, 0}},
      {"finger moves right and up",
       [](lp::Input& in) {
         // 100 pixels right give 100 * 0.01 = 1, and 50 pixels up give 0.5.
         in.touchMove(0, {600, 450});
       },
       {1, 0.5f, 0}},
      {"finger rests", [](lp::Input&) {}, {1, 0.5f, 0}},
      {"finger moves left",
       [](lp::Input& in) {
         in.touchMove(0, {550, 450});
       },
       {0.5f, 0.5f, 0}},
      {"a second finger goes down and moves",
       [](lp::Input& in) {
         in.touchDown(1, {100, 100});
       },
       {0.5f, 0.5f, 0}},
      {"only the second finger moves",
       [](lp::Input& in) {
         // Counted as a drag, these 200 pixels would push the tool two units to the right.
         in.touchMove(1, {300, 100});
       },
       {0.5f, 0.5f, 0}},
      {"the first finger lifts after moving",
       [](lp::Input& in) {
         // The lift comes 250 pixels right of the last move. If a release counted as movement, x
         // would jump from 0.5 to 3, so this holds the rule that the lifting frame moves nothing.
         in.touchUp(0, {800, 100});
       },
       {0.5f, 0.5f, 0}},
  };
  // One frame follows each step, so a touch event is seen in the frame it belongs to and the
  // resting step really is a frame without movement.
  for (const Step& s : steps) {
    s.feed(*t.input);
    t.frame();
    SCOPED_TRACE(s.what);
    expectNear(tool->position(), s.expected);
  }
}

// The card must keep the offset at which it was gripped. Its centre moves by as many pixels as the
// finger does, instead of jumping to the finger.
TEST(Drag2, theObjectFollowsTheFingerAtTheDepthItWasPressedAt) {
  TouchWorld t;
  lp::SceneObject* card = t.box("Card", {1, 0.5f, 8});
  card->addBehaviour<game::drag2>();
  const lp::Vec3 start = t.onScreen(card->position());
  const lp::Vec2 grip{start.x + 20, start.y - 10}; // off the centre, still on the box

  // The press gets a frame of its own, so that the grip point and depth are taken before the
  // finger moves.
  t.input->touchDown(0, grip);
  t.frame();
  // Both destinations are measured from the original grip, not from each other, so an error that
  // builds up from move to move would show in the second one.
  for (lp::Vec2 to : {lp::Vec2{grip.x + 300, grip.y + 120}, lp::Vec2{grip.x - 500, grip.y - 200}}) {
    t.input->touchMove(0, to);
    t.frame();
    const lp::Vec3 now = t.onScreen(card->position());
    EXPECT_NEAR(now.x - start.x, to.x - grip.x, 0.05f);
    EXPECT_NEAR(now.y - start.y, to.y - grip.y, 0.05f);
    EXPECT_NEAR(now.z, start.z, 1e-3f) << "the distance from the camera stays";
  }
  t.input->touchUp(0, {grip.x - 500, grip.y - 200});
  t.frame();
  const lp::Vec3 dropped = card->position();
  // The card was dropped far to the left of this point, so the press misses it and the following
  // move must leave it alone.
  t.input->touchDown(0, {1800, 1000}); // away from the card
  t.frame();
  t.input->touchMove(0, {1500, 900});
  t.frame();
  expectNear(card->position(), dropped);
}

// The goal is the target's x, its z plus `ZOffset`, and the camera's own height: (10, 3, 15) here,
// although the target stands at y = 5.
TEST(CameraFollow, closesATenthOfTheGapEachPhysicsStepAndKeepsItsHeight) {
  TouchWorld t;
  lp::SceneObject* target = t.world.createObject("Car");
  target->setPosition({10, 5, 20});
  lp::SceneObject* cam = t.world.createObject("FollowCam");
  cam->setPosition({0, 3, 0});
  auto* follow = cam->addBehaviour<game::CameraFollow>();
  follow->target = target;
  follow->ZOffset = -5;
  t.frame(0.02f); // starts
  // The starting frame may already have moved the camera, so it is put back to make the next frame
  // exactly one step from a known place.
  cam->setPosition({0, 3, 0});
  t.frame(0.02f); // one step
  expectNear(cam->position(), {1, 3, 1.5f});
  t.frame(0.04f); // two steps
  // Each step covers a tenth of what is left: x goes 1, 1.9, 2.71 and z goes 1.5, 2.85, 4.065.
  expectNear(cam->position(), {2.71f, 3, 4.065f}, 1e-3f);
  for (int i = 0; i < 200; ++i) t.frame(0.02f);
  expectNear(cam->position(), {10, 3, 15}, 1e-3f);
}

// Five frames of 0.05 s make a quarter of a second. The sign at 90 degrees per second reaches
// 22.5, while the 90 and 50 expected of the other two come from default rates of 360 and 200
// degrees per second.
TEST(Spinners, turnByTheirRateInDegreesPerSecondOfFrameTime) {
  TouchWorld t;
  lp::SceneObject* sign = t.world.createObject("Sign");
  sign->addBehaviour<game::rotate>()->speed = 90;
  lp::SceneObject* coin = t.world.createObject("Coin");
  coin->addBehaviour<game::rotation>();
  lp::SceneObject* spinner = t.world.createObject("Spinner");
  spinner->addBehaviour<game::revolveingg>();
  t.frame(0.05f); // starts and turns once
  for (int i = 0; i < 4; ++i) t.frame(0.05f);
  EXPECT_NEAR(yawOf(*sign), 22.5f, 1e-3f);
  EXPECT_NEAR(yawOf(*coin), 90, 1e-3f);
  // This one turns about z, which leaves the forward vector unchanged, so the local angles are
  // read instead of `yawOf`.
  EXPECT_NEAR(spinner->localEulerAngles().z, 50, 1e-3f);
  EXPECT_NEAR(spinner->localEulerAngles().y, 0, 1e-3f);
}

// `mouseX` holds the wound-up turn and the target yaw is its negative. From 0 towards -10 the
// first frame covers 0.4 degrees, and the second covers 4 % of the remaining 9.6, ending at
// -0.784.
TEST(CharTouchMove, aFingerHeldOnTheCharacterWindsTheTurnAndItEasesFourPercentAFrame) {
  TouchWorld t;
  lp::SceneObject* character = t.box("Character", {0, 0, 6});
  auto* turn = character->addBehaviour<game::chartouchmove>();
  turn->mouseX = 10; // a target yaw of -10 degrees
  t.frame();
  EXPECT_NEAR(yawOf(*character), -0.4f, 0.01f) << "4 % of the remaining turn";
  t.frame();
  EXPECT_NEAR(yawOf(*character), -0.4f - 0.04f * 9.6f, 0.01f);

  const lp::Vec3 at = t.onScreen(character->position());
  t.input->touchDown(0, {at.x, at.y});
  t.frame();
  t.input->touchMove(0, {at.x + 30, at.y});
  t.frame();
  // 30 pixels are 3 axis units at 0.1 per pixel, and each unit winds 10 degrees. The 30 degrees
  // are added to the 10 already there, giving 40.
  EXPECT_NEAR(turn->mouseX, 10 + 30 * 0.1f * 10, 1e-3f);
  t.input->touchUp(0, {at.x + 30, at.y});
  t.frame();
  // The corner of the screen is away from the character, so the 290 pixels dragged from here must
  // not wind anything.
  t.input->touchDown(0, {10, 10});
  t.frame();
  t.input->touchMove(0, {300, 10});
  t.frame();
  EXPECT_NEAR(turn->mouseX, 40, 1e-3f) << "a finger elsewhere turns nothing";
}

// The first case meets both conditions, and the other two each drop one of them, so a failure
// points to the condition that stopped mattering. A new world per case keeps turns from carrying
// over.
TEST(DragRotate, aFingerDraggedAcrossTheModelRollsItOnlyWhenTheCameraPassesTheLookAxesOn) {
  struct Case {
    const char* what;
    bool lookAxes;
    bool onModel; // the finger starts on the model, or on empty space beside it
    bool turns;
  };
  for (const Case c : {Case{"held and dragged", true, true, true}, Case{"no look axes", false, true, false},
                       Case{"finger beside it", true, false, false}}) {
    SCOPED_TRACE(c.what);
    TouchWorld t;
    t.camera->object().get<lp::CameraRaycaster>()->lookAxes = c.lookAxes;
    lp::SceneObject* arm = t.box("Arm", {0, 0, 6});
    arm->addBehaviour<game::dragrotate>()->rotatespeed = 300;
    const lp::Vec3 at = c.onModel ? t.onScreen(arm->position()) : lp::Vec3(20, 20, 0);
    t.input->touchDown(0, {at.x, at.y});
    t.frame();
    // The 300 pixels are spread over 20 frames, so the model gets a steady drag rather than a
    // single jump.
    for (int i = 1; i <= 20; ++i) {
      t.input->touchMove(0, {at.x + 15.0f * float(i), at.y});
      t.frame();
    }
    // The angle is read before the finger lifts, so the last check also catches a turn caused by
    // the release itself or by leftover spin in the 30 frames after it.
    const float turned = yawOf(*arm);
    t.input->touchUp(0, {at.x + 300, at.y});
    t.frame();
    if (c.turns)
      EXPECT_GT(std::abs(turned), 10) << "a finger moving right turns it";
    else
      EXPECT_EQ(turned, 0);
    for (int i = 0; i < 30; ++i) t.frame();
    EXPECT_NEAR(yawOf(*arm), turned, 1e-3f) << "let go, it stays where it was left";
  }
}

// The label and poster start in front of the camera and must look back at it, which is a yaw of
// 180. Moving the camera to (10, 0, 10) puts it on the label's +x side, so a label that keeps
// following reads 90.
TEST(Billboards, faceTheCameraEveryFrameOrOnlyOnceAndArrowsFaceTheCheckpoint) {
  TouchWorld t;
  lp::SceneObject* label = t.world.createObject("Label");
  label->setPosition({0, 0, 10});
  label->addBehaviour<game::LookAtCamera>();
  lp::SceneObject* poster = t.world.createObject("Poster");
  poster->setPosition({0, 0, 10});
  poster->addBehaviour<game::LookAtCamera>()->lookOnlyOnAwake = true;
  lp::SceneObject* arrow = t.world.createObject("Arrow");
  arrow->addBehaviour<game::ArrowPointer>();
  lp::SceneObject* cp = t.world.createObject("Checkpoint");
  // The arrow is given no reference to the checkpoint, so the tag is its link to it.
  cp->setTag("CP");
  cp->setPosition({10, 0, 0});
  t.frame();
  EXPECT_NEAR(yawOf(*label), 180, 1e-3f);
  EXPECT_NEAR(yawOf(*poster), 180, 1e-3f);
  EXPECT_NEAR(yawOf(*arrow), 90, 1e-3f);

  t.camera->object().setPosition({10, 0, 10});
  cp->setPosition({0, 0, -10});
  t.frame();
  EXPECT_NEAR(yawOf(*label), 90, 1e-3f);
  EXPECT_NEAR(yawOf(*poster), 180, 1e-3f) << "faced the camera once only";
  EXPECT_NEAR(std::abs(yawOf(*arrow)), 180, 1e-3f);
  cp->setActive(false);
  t.frame();
  EXPECT_NEAR(std::abs(yawOf(*arrow)), 180, 1e-3f) << "keeps its direction without a checkpoint";
}

// Both models listen to the same slider, one with `xrot` and one with `yrot`. The checks follow
// `setValue` without a frame between, so the turn has to happen inside the change call.
TEST(SliderCam, eachChangeOfTheSliderTurnsTheModelOnce) {
  TouchWorld t;
  lp::SceneObject* canvas = t.world.createObject("Canvas");
  canvas->addBehaviour<lp::Canvas>();
  lp::SceneObject* track = t.world.createObject("Track", canvas);
  track->addBehaviour<lp::RectTransform>();
  track->addBehaviour<lp::Image>();
  auto* slider = track->addBehaviour<lp::Slider>();
  lp::SceneObject* spin = t.world.createObject("Spin");
  auto* xcam = spin->addBehaviour<game::slidercam>();
  xcam->myslider = slider;
  xcam->xrot = true;
  xcam->rotatespeed = 1000;
  lp::SceneObject* tilt = t.world.createObject("Tilt");
  auto* ycam = tilt->addBehaviour<game::slidercam>();
  ycam->myslider = slider;
  ycam->yrot = true;
  for (int i = 0; i < 50; ++i) t.frame();

  lp::TouchInput::of(t.world)->setAxis("Mouse X", 1);
  for (int i = 0; i < 20; ++i) t.frame(); // the axis eases in
  // These are three changes, so the first model gets three turns: 3 * 1000 * -0.01745 is about
  // -52.4 degrees. The size of a change plays no part in that sum.
  for (float v : {0.25f, 0.5f, 1.0f}) slider->setValue(v);
  EXPECT_NEAR(yawOf(*spin), 3 * 1000 * -0.017453292f, 1e-2f);
  EXPECT_NEAR(yawOf(*tilt), 45, 1e-3f);
  slider->setValue(1.0f); // no change, no call
  EXPECT_NEAR(yawOf(*spin), 3 * 1000 * -0.017453292f, 1e-2f);
}

// Time counts from the first frame. The shot is checked at 0.46 s and 0.52 s, on either side of
// its 0.5 s life, and the spark at 0.98 s and 1.04 s, around its one second.
TEST(ShortLived, projectilesAndTimedPropsRemoveThemselvesOnTime) {
  TouchWorld t;
  lp::SceneObject* shot = t.box("Shot", {0, 0, 0});
  shot->addBehaviour<game::Bullet>()->lifeTime = 0.5f;
  auto* body = shot->addBehaviour<lp::RigidBody>();
  body->useGravity = false;
  lp::SceneObject* spark = t.world.createObject("Spark");
  spark->addBehaviour<game::Lookat>()->destroytime = 1;
  // These handles turn false once their object is gone, whereas the raw pointers must not be used
  // after that.
  lp::Ref<lp::SceneObject> shotRef(shot), sparkRef(spark);
  t.frame();
  spark->setActive(false); // hidden meanwhile: still goes on time
  for (int i = 0; i < 23; ++i) t.frame();
  EXPECT_TRUE(shotRef);
  for (int i = 0; i < 3; ++i) t.frame();
  EXPECT_FALSE(shotRef);
  for (int i = 0; i < 23; ++i) t.frame();
  EXPECT_TRUE(sparkRef);
  for (int i = 0; i < 3; ++i) t.frame();
  EXPECT_FALSE(sparkRef);

  lp::SceneObject* second = t.box("Shot2", {0, 5, 0});
  second->addBehaviour<game::Bullet>();
  second->addBehaviour<lp::RigidBody>()->useGravity = false;
  lp::Ref<lp::SceneObject> secondRef(second);
  t.box("Wall", {0, 5, 3});
  t.frame();
  // At 20 units per second the shot covers 0.4 a frame, so it reaches the wall three units away
  // well within the 20 frames. Without gravity it stays at the wall's height.
  second->get<lp::RigidBody>()->setVelocity({0, 0, 20});
  for (int i = 0; i < 20 && secondRef; ++i) t.frame();
  EXPECT_FALSE(secondRef) << "gone when it hits the wall, long before its three seconds";
}

TEST(WakeUpEffect, switchesItsCameraOffAndTheSwayOnForTheCameraThatThenDraws) {
  TouchWorld t;
  // A camera the level retires (drawing on top of the player's until then) and the player's own, which
  // carries a prepared sway that wears off.
  lp::SceneObject* retired = t.world.createObject("IntroCamera");
  // The higher depth makes this the drawing camera at first. The effect has to retire it before
  // choosing where the sway goes, or the sway would land on a camera that is switched off.
  retired->addBehaviour<lp::Camera>()->depth = 3;
  auto* prepared = t.camera->object().addBehaviour<lp::ScreenDistortion>();
  prepared->setEnabled(false);
  prepared->wearsOffAfter = 20;
  auto* effect = t.world.createObject("WakeUp")->addBehaviour<game::cameraefectlvl1>();
  effect->cam = retired;
  t.frame();
  EXPECT_FALSE(retired->activeSelf());
  EXPECT_TRUE(prepared->enabled()) << "the camera's own sway, with its designer settings";
  // The prepared sway being the active one shows that no second one was put in its place.
  EXPECT_EQ(lp::ScreenDistortion::active(t.world), prepared);

  // Without a camera to retire, only the sway comes on: here a fresh one beside the drawing camera.
  TouchWorld u;
  u.world.createObject("WakeUp")->addBehaviour<game::cameraefectlvl1>();
  u.frame();
  const lp::ScreenDistortion* added = lp::ScreenDistortion::active(u.world);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(&added->object(), &u.camera->object());
}

// The label names what the next press will do, so it reads Disable while the joystick is on. The
// panel is given the button but not the label, which is a child of the button.
TEST(EnablerExample, theButtonTogglesTheMovementJoystickAndItsLabel) {
  TouchWorld t;
  lp::SceneObject* canvas = t.world.createObject("Canvas");
  canvas->addBehaviour<lp::Canvas>();
  lp::SceneObject* buttonObj = t.world.createObject("Enable", canvas);
  buttonObj->addBehaviour<lp::RectTransform>();
  buttonObj->addBehaviour<lp::Image>();
  auto* button = buttonObj->addBehaviour<lp::Button>();
  lp::SceneObject* labelObj = t.world.createObject("Text", buttonObj);
  labelObj->addBehaviour<lp::RectTransform>();
  auto* label = labelObj->addBehaviour<lp::Text>();
  lp::SceneObject* knob = t.world.createObject("Knob", canvas);
  knob->addBehaviour<lp::RectTransform>();
  auto* move = knob->addBehaviour<lp::Joystick>();
  lp::SceneObject* panel = t.world.createObject("Panel");
  auto* enabler = panel->addBehaviour<game::EnablerExample>();
  enabler->Enable = button;
  enabler->Move = move;
  t.frame();
  EXPECT_EQ(label->text, "<color=red>Disable</color>");
  EXPECT_TRUE(move->enabled());
  button->press();
  t.frame();
  EXPECT_EQ(label->text, "<color=lime>Enable</color>");
  EXPECT_FALSE(move->enabled());
  button->press();
  t.frame();
  EXPECT_TRUE(move->enabled());
}

// The behaviour sits on the parent while the camera is its child: dragging turns the parent,
// zooming changes the child's field of view.
TEST(ViewerCamera, theWheelZoomsOutWithoutLimitButNeverInPastTenAndTheMiddleButtonResets) {
  TouchWorld t;
  lp::SceneObject* parent = t.world.createObject("CameraP");
  lp::SceneObject* lens = t.world.createObject("Lens", parent);
  lens->setPosition({0, 2, -6});
  auto* cam = lens->addBehaviour<lp::Camera>();
  cam->depth = 1;
  parent->addBehaviour<game::test_mera_ch>();
  t.frame();

  // The wheel changes the view by 2 degrees per unit, so -100 would go far below zero and is held
  // at 10. From there two scrolls of 50 give 110 and 210.
  t.input->scroll({0, -100});
  t.frame();
  EXPECT_FLOAT_EQ(cam->fieldOfView, 10);
  for (float expected : {110.0f, 210.0f}) {
    t.input->scroll({0, 50});
    t.frame();
    EXPECT_FLOAT_EQ(cam->fieldOfView, expected);
  }

  // A frame with the pointer at rest here makes the next movement exactly 30 pixels.
  t.input->mouseMove({500, 500});
  t.frame();
  t.input->mouseDown(lp::MouseButton::Right);
  t.input->mouseMove({530, 500});
  t.frame();
  EXPECT_NEAR(yawOf(*parent), 30, 1e-3f) << "3 axis units turn the parent 30 degrees";
  t.input->mouseUp(lp::MouseButton::Right);
  // The lens is moved away by hand so that the reset has a position to restore, besides the turn
  // and the zoom.
  lens->setPosition({4, 4, 4});
  t.input->mouseDown(lp::MouseButton::Middle);
  t.frame();
  EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
  EXPECT_NEAR(yawOf(*parent), 0, 1e-3f);
  expectNear(lens->position(), {0, 2, -6});
}
