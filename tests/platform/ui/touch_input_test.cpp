// The touch-input layer: named axes and buttons, the on-screen joystick, buttons and touch pad that write
// them, and the keyboard standing in for them on a desktop.
#include "UiFixture.h"

#include "platform/input/Joystick.h"
#include "platform/input/SteeringWheel.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchPad.h"

using namespace lp;
using namespace lp::test;

TEST_F(UiTest, SmoothedAxesChaseTheRawValueAndSnapToZeroWhenItReverses) {
  touch->setAxis("Vertical", 1);
  EXPECT_EQ(touch->getAxisRaw("Vertical"), 1.0f);
  EXPECT_EQ(touch->getAxis("Vertical"), 0.0f);
  frame(6); // 0.1 s at 3 units per second
  EXPECT_NEAR(touch->getAxis("Vertical"), 0.3f, 1e-4f);
  frame(30);
  EXPECT_EQ(touch->getAxis("Vertical"), 1.0f);

  touch->setAxis("Vertical", -0.5f);
  frame();
  EXPECT_NEAR(touch->getAxis("Vertical"), -0.05f, 1e-4f); // from 0, not from 1
  touch->setAxis("Vertical", 0);
  frame(2);
  EXPECT_NEAR(touch->getAxis("Vertical"), 0.0f, 1e-6f);
  EXPECT_EQ(touch->getAxisRaw("Horizantal"), 0.0f); // a name nobody wrote
}

TEST_F(UiTest, ButtonsAreDownHeldAndUpInTheRightFrames) {
  touch->setButtonDown("Jump"); // between frames: counts for the next one
  EXPECT_FALSE(touch->getButtonDown("Jump"));
  frame();
  EXPECT_TRUE(touch->getButtonDown("Jump"));
  EXPECT_TRUE(touch->getButton("Jump"));
  frame();
  EXPECT_FALSE(touch->getButtonDown("Jump"));
  EXPECT_TRUE(touch->getButton("Jump"));
  touch->setButtonUp("Jump");
  frame();
  EXPECT_TRUE(touch->getButtonUp("Jump"));
  EXPECT_FALSE(touch->getButton("Jump"));
  frame();
  EXPECT_FALSE(touch->getButtonUp("Jump"));
}

TEST_F(UiTest, TheKeyboardDrivesTheSameAxesAndButtonsOnADesktop) {
  input->pressKey("up");
  input->pressKey("left shift");
  input->pressKey("space");
  frame();
  EXPECT_EQ(touch->getAxisRaw("Vertical"), 1.0f);
  EXPECT_TRUE(touch->getButtonDown("Jump"));
  EXPECT_TRUE(touch->getButton("Sprint"));
  EXPECT_TRUE(touch->getKey("space"));

  // A joystick pushed half left beats no key; the key beats a smaller deflection.
  touch->setAxis("Horizontal", -0.5f);
  frame();
  EXPECT_EQ(touch->getAxisRaw("Horizontal"), -0.5f);
  input->pressKey("d");
  frame();
  EXPECT_EQ(touch->getAxisRaw("Horizontal"), 1.0f);

  input->releaseKey("space");
  frame();
  EXPECT_TRUE(touch->getButtonUp("Jump"));
  touch->setDesktopMapping(false);
  EXPECT_FALSE(touch->getButton("Sprint"));
  EXPECT_EQ(touch->getAxisRaw("Vertical"), 0.0f);
  EXPECT_EQ(touch->getAxisRaw("Horizontal"), -0.5f);

  touch->setDesktopMapping(true);
  touch->mapKeyToButton("e", "Act");
  input->pressKey("e");
  frame();
  EXPECT_TRUE(touch->getButtonDown("Act"));
  EXPECT_FALSE(touch->getButton("Action"));
}

class JoystickTest : public UiTest {
protected:
  JoystickTest() {
    SceneObject* c = canvas();
    SceneObject* base = image(c, "Base", {0, 0}, {300, 300});
    knobObject = image(base, "Knob", {0, 0}, {100, 100});
    stick = knobObject->addBehaviour<Joystick>();
    frame();
  }
  Vec2 knob() const { return knobObject->get<RectTransform>()->anchoredPosition(); }
  void hold(Vec2 at) {
    input->touchDown(0, kCentre);
    frame();
    input->touchMove(0, at);
    frame();
  }
  void release() {
    input->touchUp(0, kCentre);
    frame();
  }
  SceneObject* knobObject = nullptr;
  Joystick* stick = nullptr;
};

TEST_F(JoystickTest, KnobStaysWithinItsRangeAndWritesTheDeflection) {
  struct Case {
    Vec2 finger;     // screen pixels
    Vec2 knob, axes; // layout units (y up), axis values
  };
  const Case cases[] = {
      {{1010, 540}, {50, 0}, {0.5f, 0}},
      {{960, 440}, {0, 100}, {0, 1}},    // straight up the screen
      {{1200, 300}, {100, 100}, {1, 1}}, // a full diagonal is (1, 1)
      {{900, 600}, {-60, -60}, {-0.6f, -0.6f}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.finger.x);
    hold(k.finger);
    EXPECT_NEAR(knob().x, k.knob.x, 1e-3f);
    EXPECT_NEAR(knob().y, k.knob.y, 1e-3f);
    EXPECT_NEAR(touch->getAxisRaw("Horizontal"), k.axes.x, 1e-5f);
    EXPECT_NEAR(touch->getAxisRaw("Vertical"), k.axes.y, 1e-5f);
    release();
    EXPECT_EQ(knob(), Vec2(0, 0));
    EXPECT_EQ(touch->getAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(touch->getAxisRaw("Vertical"), 0.0f);
  }
}

TEST_F(JoystickTest, RangeIsInCanvasUnitsSoItScalesWithTheScreen) {
  input->setScreenSize({960, 540});
  frame();
  input->touchDown(0, {480, 270});
  frame();
  input->touchMove(0, {505, 270}); // 25 pixels are 50 canvas units at half scale
  frame();
  EXPECT_NEAR(touch->getAxisRaw("Horizontal"), 0.5f, 1e-5f);
}

TEST_F(JoystickTest, DomoveIgnoresDragsAndAbcRecentres) {
  stick->domove = true;
  hold({1060, 540});
  EXPECT_EQ(knob(), Vec2(0, 0));
  EXPECT_EQ(touch->getAxisRaw("Horizontal"), 0.0f);
  release();

  stick->domove = false;
  hold({1060, 540});
  EXPECT_EQ(touch->getAxisRaw("Horizontal"), 1.0f);
  EXPECT_TRUE(world.findIncludingInactive("Canvas/Base/Knob")->get<Joystick>()->call("abc"));
  EXPECT_EQ(knob(), Vec2(0, 0));
  EXPECT_EQ(touch->getAxisRaw("Horizontal"), 0.0f);
  input->touchMove(0, {1100, 540}); // the finger that was let go no longer steers
  frame();
  EXPECT_EQ(touch->getAxisRaw("Horizontal"), 0.0f);
  release();
}

TEST_F(JoystickTest, HidingAHeldJoystickStopsThePlayer) {
  hold({1060, 540});
  ASSERT_EQ(touch->getAxisRaw("Horizontal"), 1.0f);
  knobObject->parent()->setActive(false);
  EXPECT_EQ(touch->getAxisRaw("Horizontal"), 0.0f);
  EXPECT_EQ(knob(), Vec2(0, 0));
  release();
}

TEST_F(UiTest, AJoystickWithoutLayoutLogsOnceAndWritesNothing) {
  SceneObject* c = canvas();
  SceneObject* knob = image(c, "Knob", {0, 0}, {100, 100});
  world.createObject("Bare", knob)->addBehaviour<Joystick>();
  size_t mark = Log::mark();
  frame();
  dragFinger(kCentre, kCentre + Vec2(80, 0));
  EXPECT_EQ(touch->getAxisRaw("Horizontal"), 0.0f);
  EXPECT_TRUE(Log::containsSince(mark, "Canvas/Knob/Bare"));
  EXPECT_EQ(Log::since(mark).size(), 1u);
}

TEST_F(UiTest, TouchButtonsHoldTheirButtonWhileAFingerIsOnThem) {
  SceneObject* c = canvas();
  SceneObject* jump = image(c, "Jump", {0, 0}, {150, 150});
  jump->addBehaviour<TouchButton>()->buttonName = "Jump";
  frame();
  input->touchDown(0, kCentre);
  frame();
  EXPECT_TRUE(touch->getButtonDown("Jump"));
  input->touchDown(1, kCentre + Vec2(20, 0)); // a second finger on it changes nothing
  frame(2);
  EXPECT_TRUE(touch->getButton("Jump"));
  EXPECT_FALSE(touch->getButtonDown("Jump"));
  input->touchUp(0, kCentre);
  frame();
  EXPECT_TRUE(touch->getButton("Jump"));
  input->touchUp(1, kCentre);
  frame();
  EXPECT_TRUE(touch->getButtonUp("Jump"));
  EXPECT_FALSE(touch->getButton("Jump"));
}

TEST_F(UiTest, TouchPadWritesThisFramesMovementOnly) {
  SceneObject* c = canvas();
  SceneObject* pad = image(c, "Look", {0, 0}, {800, 800});
  pad->get<Image>()->color.a = 0; // invisible, still takes the finger
  pad->addBehaviour<TouchPad>();
  frame();
  input->touchDown(0, kCentre);
  frame();
  input->touchMove(0, kCentre + Vec2(30, -20));
  frame();
  EXPECT_FLOAT_EQ(touch->getAxisRaw("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(touch->getAxisRaw("Mouse Y"), 2.0f);
  frame();
  EXPECT_EQ(touch->getAxisRaw("Mouse X"), 0.0f);
  input->touchUp(0, kCentre);
  frame();
}

TEST_F(UiTest, TwoFingersOnATouchPadPinchInsteadOfDragging) {
  SceneObject* c = canvas();
  SceneObject* pad = image(c, "Preview", {0, 0}, {800, 800});
  pad->get<Image>()->color.a = 0;
  auto* tp = pad->addBehaviour<TouchPad>();
  tp->pinchAxisName = "Mouse ScrollWheel";
  frame();
  input->touchDown(0, kCentre - Vec2(50, 0));
  input->touchDown(1, kCentre + Vec2(50, 0));
  frame();
  // Both fingers spread by 20 pixels each in one frame: 40 pixels of pinch, 0.01 per pixel.
  input->touchMove(0, kCentre - Vec2(70, 0));
  input->touchMove(1, kCentre + Vec2(70, 0));
  frame();
  EXPECT_NEAR(touch->getAxisRaw("Mouse ScrollWheel"), 0.4f, 1e-5f);
  EXPECT_EQ(touch->getAxisRaw("Mouse X"), 0.0f) << "a pinch does not turn";
  frame();
  EXPECT_EQ(touch->getAxisRaw("Mouse ScrollWheel"), 0.0f);
  input->touchMove(1, kCentre + Vec2(40, 0));
  frame();
  EXPECT_NEAR(touch->getAxisRaw("Mouse ScrollWheel"), -0.3f, 1e-5f) << "closing the fingers is negative";

  // Lifting the first finger leaves the second dragging.
  input->touchUp(0, kCentre - Vec2(70, 0));
  frame();
  input->touchMove(1, kCentre + Vec2(60, 0));
  frame();
  EXPECT_FLOAT_EQ(touch->getAxisRaw("Mouse X"), 2.0f);
  EXPECT_EQ(touch->getAxisRaw("Mouse ScrollWheel"), 0.0f);
  input->touchUp(1, kCentre);
  frame();
}

TEST_F(UiTest, PointerLockAndHideAreRequestsForTheWindow) {
  EXPECT_FALSE(touch->pointerLocked());
  touch->setPointerLocked(true);
  touch->setPointerHidden(true);
  EXPECT_TRUE(touch->pointerLocked());
  EXPECT_TRUE(touch->pointerHidden());
}

class SteeringWheelTest : public UiTest {
protected:
  SteeringWheelTest() {
    wheelObject = image(canvas(), "Wheel", {0, 0}, {300, 300});
    wheel = wheelObject->addBehaviour<SteeringWheel>();
    frame();
  }
  /// The finger at `degrees` clockwise round the wheel's centre (0 is straight right), 100 pixels out.
  static Vec2 at(float degrees) {
    const float r = glm::radians(degrees);
    return kCentre + Vec2(std::cos(r), std::sin(r)) * 100.0f;
  }
  float axis() const { return touch->getAxisRaw("SteeringWheel"); }
  SceneObject* wheelObject = nullptr;
  SteeringWheel* wheel = nullptr;
};

TEST_F(SteeringWheelTest, TheFingerTurnsTheWheelRoundItsCentreUpToFullLock) {
  struct Step {
    float finger; // bearing of the finger, clockwise degrees
    float angle;  // the wheel's turn afterwards
  };
  // Grabbed on the right, turned clockwise a quarter, on past the lock (120 degrees), back a quarter, and
  // round over the left of the wheel, where the bearing jumps from 180 to -180 degrees.
  const Step steps[] = {{0, 0}, {90, 90}, {200, 120}, {110, 30}, {180, 100}, {-170, 110}, {-100, 120}};
  input->touchDown(0, at(steps[0].finger));
  frame();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.finger);
    input->touchMove(0, at(s.finger));
    frame();
    EXPECT_NEAR(wheel->angle(), s.angle, 1e-2f);
    EXPECT_NEAR(axis(), s.angle / wheel->maxAngle, 1e-4f);
  }
  // Drawn turned clockwise on screen: its own right edge now points down the screen.
  const Vec3 right = wheelObject->localRotation() * Vec3(1, 0, 0);
  EXPECT_NEAR(right.y, -std::sin(glm::radians(120.0f)), 1e-4f);

  // Turned the other way past the straight-ahead, the axis goes negative.
  for (float b = -100; b >= -500; b -= 20) {
    input->touchMove(0, at(b));
    frame();
  }
  EXPECT_NEAR(axis(), -1, 1e-4f);
}

TEST_F(SteeringWheelTest, LetGoItSpringsBackAndHiddenItStraightensAtOnce) {
  input->touchDown(0, at(0));
  frame();
  input->touchMove(0, at(90));
  frame();
  input->touchUp(0, at(90));
  frame(); // released: this frame already springs back by 6 degrees
  EXPECT_NEAR(wheel->angle(), 84, 0.1f);
  frame(13);
  EXPECT_NEAR(wheel->angle(), 6, 0.1f);
  frame(2);
  EXPECT_EQ(wheel->angle(), 0.0f);
  EXPECT_EQ(axis(), 0.0f);

  // Held turned, then the dashboard hides it: the car must not keep turning.
  input->touchDown(0, at(0));
  frame();
  input->touchMove(0, at(-60));
  frame();
  EXPECT_NEAR(axis(), -0.5f, 1e-4f);
  wheelObject->setActive(false);
  EXPECT_EQ(axis(), 0.0f);
  EXPECT_EQ(wheelObject->localRotation(), Quat(1, 0, 0, 0));
  // Shown again with the finger still down elsewhere, it waits for a new grab.
  wheelObject->setActive(true);
  input->touchMove(0, at(-30));
  frame();
  EXPECT_EQ(axis(), 0.0f);
}
