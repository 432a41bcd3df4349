// What the window hears reaching the game: the mouse as finger 0, touch fingers with their own ids,
// keys by name without auto-repeat, the controller on the shared axes and buttons, the on-screen
// keyboard taking the taps that land on it, and window points mapped through the letterbox.
#ifndef LP_NO_WINDOW
#include "RenderTestKit.h"

#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"
#include "platform/render/KeyboardPanel.h"
#include "platform/sdl/PointerLock.h"
#include "platform/sdl/WindowInput.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScreenKeyboard.h"
#include "platform/ui/Ui.h"

#include <cmath>
#include <functional>

using namespace lp;
using namespace lp::testing;

namespace {

class WindowInputTest : public ::testing::Test {
protected:
  WindowInputTest() : in(world) {
    installUi(world);
    input = Input::of(world);
    touch = TouchInput::of(world);
    in.setScreenSize({1280, 720});
  }
  void frame() { world.frame(1.0f / 60.0f); }

  World world;
  WindowInput in;
  Input* input = nullptr;
  TouchInput* touch = nullptr;
};

} // namespace

TEST_F(WindowInputTest, theMouseIsFingerZeroAndStillHovers) {
  in.mouseMoved({100, 50});
  frame();
  EXPECT_EQ(input->touchCount(), 0u);
  EXPECT_EQ(input->realMousePosition(), Vec2(100, 50));

  in.mouseButton(0, true, {110, 60});
  frame();
  ASSERT_EQ(input->touchCount(), 1u);
  EXPECT_EQ(input->touch(0)->id, 0);
  EXPECT_EQ(input->touch(0)->phase, TouchPhase::Began);
  EXPECT_TRUE(input->getMouseButtonDown()); // the finger reads as the mouse too

  in.mouseMoved({150, 60});
  frame();
  EXPECT_EQ(input->touch(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(input->touch(0)->position, Vec2(150, 60));

  in.mouseButton(0, false, {150, 60});
  frame();
  EXPECT_EQ(input->touch(0)->phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(input->touchCount(), 0u);

  in.mouseButton(1, true, {150, 60}); // the right button is the mouse's own, not a finger
  frame();
  EXPECT_EQ(input->touchCount(), 0u);
  EXPECT_TRUE(input->getMouseButton(MouseButton::Right));
}

TEST_F(WindowInputTest, touchFingersTakeTheLowestFreeIdAfterTheMouse) {
  in.fingerDown(9001, {10, 10});
  in.fingerDown(42, {20, 20});
  frame();
  EXPECT_EQ(in.touchIdOf(9001), 1);
  EXPECT_EQ(in.touchIdOf(42), 2);
  ASSERT_EQ(input->touchCount(), 2u);
  in.fingerUp(9001, {10, 10});
  frame();
  EXPECT_EQ(in.touchIdOf(9001), -1);
  in.fingerDown(7, {30, 30});
  frame();
  EXPECT_EQ(in.touchIdOf(7), 1); // the freed id is reused
  in.fingerMoved(7, {35, 30});
  frame();
  ASSERT_NE(input->touchById(1), nullptr);
  EXPECT_EQ(input->touchById(1)->position, Vec2(35, 30));
  in.fingerMoved(12345, {1, 1}); // a finger never seen going down is ignored
  frame();
  EXPECT_EQ(input->touchCount(), 2u);
}

TEST_F(WindowInputTest, keysArriveOnceAndLosingFocusLetsGoOfEverything) {
  in.key("w", true);
  in.key("w", true); // auto-repeat
  frame();
  EXPECT_TRUE(input->getKeyDown("w"));
  frame();
  EXPECT_TRUE(input->getKey("w"));
  EXPECT_FALSE(input->getKeyDown("w"));
  in.key("escape", true);
  frame();
  EXPECT_TRUE(input->getKeyDown("escape"));

  in.fingerDown(5, {100, 100});
  in.mouseButton(0, true, {200, 200});
  frame();
  in.releaseAll();
  frame();
  EXPECT_FALSE(input->getKey("w"));
  EXPECT_FALSE(input->getKey("escape"));
  for (const Touch& t : input->touches())
    EXPECT_TRUE(t.phase == TouchPhase::Cancelled || t.phase == TouchPhase::Ended);
}

TEST_F(WindowInputTest, aControllerDrivesTheSameAxesAndButtons) {
  in.padAxis(PadAxis::LeftX, 0.1f);  // inside the dead zone
  in.padAxis(PadAxis::LeftY, -1.0f); // pushed forward: the stick reports y down
  in.padButton(PadButton::South, true);
  frame();
  EXPECT_FLOAT_EQ(touch->getAxisRaw("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(touch->getAxisRaw("Vertical"), 1.0f);
  EXPECT_TRUE(touch->getButton("Jump"));

  in.padButton(PadButton::South, false);
  in.padButton(PadButton::Start, true); // the back button of the game
  in.padAxis(PadAxis::RightX, 1.0f);
  in.beforeFrame();
  frame();
  EXPECT_FALSE(touch->getButton("Jump"));
  EXPECT_TRUE(input->getKeyDown("escape"));
  EXPECT_GT(touch->getAxisRaw("Mouse X"), 0.5f);

  in.padAxis(PadAxis::LeftY, 0.0f);
  frame();
  EXPECT_FLOAT_EQ(touch->getAxisRaw("Vertical"), 0.0f);
  // A stick left alone does not overwrite an on-screen joystick that writes the same axis.
  touch->setAxis("Vertical", 0.6f);
  in.padAxis(PadAxis::LeftY, 0.05f);
  frame();
  EXPECT_FLOAT_EQ(touch->getAxisRaw("Vertical"), 0.6f);
}

namespace {

// A phone held with its screen facing the player, turned `roll` degrees clockwise in the player's hands
// and leaned back `lean` degrees, as its accelerometer reads it in the device's own axes for each way the
// screen can be turned.
Vec3 reading(float roll, float lean, ScreenTurn turn) {
  const float g = 9.81f, r = glm::radians(roll), l = glm::radians(lean);
  // Gravity reads upwards; along the screen's right and up edges, and out of the screen.
  const float right = -g * std::sin(r) * std::cos(l), up = g * std::cos(r) * std::cos(l),
              out = g * std::sin(l);
  switch (turn) {
  case ScreenTurn::Portrait:
    return {right, up, out};
  case ScreenTurn::PortraitFlipped:
    return {-right, -up, out};
  case ScreenTurn::Landscape: // the device's right side is the screen's top
    return {up, -right, out};
  case ScreenTurn::LandscapeFlipped:
    return {-up, right, out};
  }
  return {};
}

} // namespace

TEST(WindowTilt, turningThePhoneLikeAWheelSteersWhicheverWayTheScreenIsTurnedAndHoweverFarItLeans) {
  struct Case {
    float roll, lean, steer;
  };
  const float full = WindowInput::kFullTiltDegrees, dead = WindowInput::kTiltDeadDegrees;
  const Case cases[] = {
      {0, 0, 0},
      {dead - 0.5f, 30, 0}, // held nearly straight: no drift
      {(full + dead) / 2, 0, 0.5f},
      {(full + dead) / 2, 50, 0.5f}, // leaning back changes nothing
      {-(full + dead) / 2, 20, -0.5f},
      {full, 10, 1},
      {80, 10, 1}, // past full lock stays at full lock
      {-80, 60, -1},
  };
  for (ScreenTurn turn : {ScreenTurn::Landscape, ScreenTurn::LandscapeFlipped, ScreenTurn::Portrait,
                          ScreenTurn::PortraitFlipped})
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << "turn " << static_cast<int>(turn) << " roll " << c.roll << " lean " << c.lean);
      EXPECT_NEAR(WindowInput::tiltOf(reading(c.roll, c.lean, turn), turn), c.steer, 1e-3f);
    }
  // Lying flat on a table, in free fall or with a broken sensor, there is no way up: straight ahead.
  EXPECT_EQ(WindowInput::tiltOf(reading(30, 85, ScreenTurn::Landscape), ScreenTurn::Landscape), 0.0f);
  EXPECT_EQ(WindowInput::tiltOf({0, 0, 0}, ScreenTurn::Landscape), 0.0f);
  EXPECT_EQ(WindowInput::tiltOf({std::nanf(""), 9.8f, 0}, ScreenTurn::Landscape), 0.0f);
}

TEST_F(WindowInputTest, theAccelerometerDrivesTheTiltAxisSmoothlyAndOnlyWhenItChanges) {
  in.accelerometer(reading(WindowInput::kFullTiltDegrees, 20, ScreenTurn::Landscape), ScreenTurn::Landscape);
  EXPECT_NEAR(touch->getAxisRaw("Tilt"), 1, 1e-4f) << "the first reading is taken whole";

  // A jolt to the other side moves the axis part of the way, and steady readings settle it there.
  const Vec3 left = reading(-WindowInput::kFullTiltDegrees, 20, ScreenTurn::Landscape);
  in.accelerometer(left, ScreenTurn::Landscape);
  const float once = touch->getAxisRaw("Tilt");
  EXPECT_GT(once, -1);
  EXPECT_LT(once, 1);
  for (int i = 0; i < 60; ++i) in.accelerometer(left, ScreenTurn::Landscape);
  EXPECT_NEAR(touch->getAxisRaw("Tilt"), -1, 1e-3f);

  // Once settled, the same reading writes nothing: a script or a test may drive the axis in between.
  touch->setAxis("Tilt", 0.25f);
  for (int i = 0; i < 5; ++i) in.accelerometer(left, ScreenTurn::Landscape);
  EXPECT_EQ(touch->getAxisRaw("Tilt"), 0.25f);
}

TEST_F(WindowInputTest, tapsOnTheOpenKeyboardTypeAndNeverReachTheGame) {
  KeyboardPanel panel;
  in.setKeyboardPanel(&panel);
  std::shared_ptr<ScreenKeyboard> kb = ScreenKeyboard::open(world, "", KeyboardLayout::Default);
  Vec2 screen(1280, 720);
  auto keyNamed = [&](const std::string& label) {
    for (const KeyCap& k : panel.keys(*kb, screen))
      if (k.label == label) return k.rect.center();
    ADD_FAILURE() << "no key " << label;
    return Vec2(0);
  };
  auto tap = [&](const std::string& label, bool mouse) {
    Vec2 p = keyNamed(label);
    if (mouse) {
      in.mouseButton(0, true, p);
      in.mouseButton(0, false, p);
    } else {
      in.fingerDown(77, p);
      in.fingerUp(77, p);
    }
    frame();
  };
  tap("\xE2\x87\xA7", true); // shift: one capital
  tap("H", true);
  tap("i", false);
  EXPECT_EQ(kb->text(), "Hi");
  EXPECT_EQ(input->touchCount(), 0u);

  tap("?123", true);
  tap("!", false);
  tap("ABC", false);
  tap("space", false);
  tap("\xE2\x8C\xAB", true);
  EXPECT_EQ(kb->text(), "Hi!");

  // A finger that goes down on one key and lifts off another presses the one it lifted on.
  Vec2 a = keyNamed("a"), s = keyNamed("s");
  in.fingerDown(3, a);
  in.fingerMoved(3, s);
  EXPECT_EQ(panel.keys(*kb, screen)[static_cast<size_t>(panel.pressedKey())].label, "s");
  in.fingerUp(3, s);
  EXPECT_EQ(kb->text(), "Hi!s");

  // Above the panel, taps reach the game as ever.
  in.fingerDown(4, {640, 50});
  frame();
  EXPECT_EQ(input->touchCount(), 1u);
  in.fingerUp(4, {640, 50});

  tap("Done", false);
  EXPECT_EQ(kb->status(), KeyboardStatus::Done);
  in.fingerDown(5, a); // with no keyboard open the bottom of the screen is the game's again
  frame();
  EXPECT_NE(input->touchById(in.touchIdOf(5)), nullptr);
}

TEST(KeyboardPanel, numberPadsOfferTheirLayoutsKeysAndTheStripHidesTheKeyboard) {
  World world;
  installUi(world);
  KeyboardPanel panel;
  Vec2 screen(1280, 720);
  struct Case {
    KeyboardLayout layout;
    const char* extra; // "" when the pad has no extra key
  } cases[] = {{KeyboardLayout::Numeric, "-"}, {KeyboardLayout::Decimal, "."}, {KeyboardLayout::Pin, ""}};
  for (const Case& c : cases) {
    auto kb = ScreenKeyboard::open(world, "", c.layout);
    std::vector<KeyCap> keys = panel.keys(*kb, screen);
    std::string labels;
    for (const KeyCap& k : keys) {
      labels += k.label + " ";
      EXPECT_TRUE(KeyboardPanel::panelRect(screen).contains(k.rect.center())) << k.label;
    }
    EXPECT_NE(labels.find("0 "), std::string::npos) << labels;
    EXPECT_NE(labels.find("9 "), std::string::npos) << labels;
    EXPECT_EQ(labels.find("q "), std::string::npos) << labels;
    if (*c.extra) {
      EXPECT_NE(labels.find(std::string(" ") + c.extra + " "), std::string::npos) << labels;
    }
    for (const KeyCap& a : keys)
      for (const KeyCap& b : keys)
        if (&a != &b) {
          bool overlap = a.rect.x < b.rect.x + b.rect.width && b.rect.x < a.rect.x + a.rect.width &&
                         a.rect.y < b.rect.y + b.rect.height && b.rect.y < a.rect.y + a.rect.height;
          EXPECT_FALSE(overlap) << a.label << " overlaps " << b.label;
        }
    for (const KeyCap& k : keys)
      if (k.action == KeyCap::Action::Hide) panel.press(*kb, k);
    EXPECT_TRUE(kb->wasCancelled());
  }
}

TEST(WindowLetterbox, landscapeWindowsAreFilledAndOnlyShapesBeyondTheRangeGetBars) {
  const float narrowest = 4.0f / 3.0f, widest = 21.0f / 9.0f;
  struct Case {
    glm::ivec2 drawable;
    glm::ivec4 box;
  } cases[] = {
      {{1280, 720}, {0, 0, 1280, 720}},     // 16:9
      {{960, 720}, {0, 0, 960, 720}},       // 4:3, the narrowest filled
      {{2400, 1080}, {0, 0, 2400, 1080}},   // a 20:9 phone
      {{2520, 1080}, {0, 0, 2520, 1080}},   // 21:9, the widest filled
      {{3000, 1000}, {333, 0, 2333, 1000}}, // wider still: bars left and right
      {{1280, 1280}, {0, 160, 1280, 960}},  // square: bars above and below
      {{1080, 2400}, {0, 795, 1080, 810}},  // a phone held upright
      {{0, 0}, {0, 0, 1, 1}},               // minimised
  };
  for (const Case& c : cases)
    EXPECT_EQ(letterboxFor(c.drawable, narrowest, widest), c.box) << c.drawable.x << "x" << c.drawable.y;
}

TEST(WindowLetterbox, windowPointsMapToScreenPixelsInsideTheBars) {
  LP_REQUIRE_DISPLAY(display);
  Window& w = display->window();
  glm::ivec2 before = w.pointSize();
  w.setFullscreen(false);
  EXPECT_EQ(before.x * 9, before.y * 16); // the test window opened at 16:9
  bool inside = false;
  Vec2 p = w.toScreen({static_cast<float>(before.x) / 2, static_cast<float>(before.y) / 2}, &inside);
  EXPECT_TRUE(inside);
  EXPECT_NEAR(p.x, w.screenSize().x / 2.0f, 1);
  EXPECT_NEAR(p.y, w.screenSize().y / 2.0f, 1);
  p = w.toScreen({-20, -20}, &inside);
  EXPECT_FALSE(inside);
  EXPECT_EQ(p, Vec2(0, 0)); // clamped to the picture
}

TEST_F(WindowInputTest, aHeldPointerTurnsTheViewLikeTheLookPadAndOnlyForTheFrameItMoved) {
  // Two movements in one frame add up; the pointer itself does not move.
  in.mouseMoved({640, 360});
  frame();
  in.mouseLook({30, -10});
  in.mouseLook({10, 0});
  in.beforeFrame();
  frame();
  EXPECT_FLOAT_EQ(touch->getAxisRaw("Mouse X"), 40 * Input::kMouseAxisScale);
  EXPECT_FLOAT_EQ(touch->getAxisRaw("Mouse Y"), 10 * Input::kMouseAxisScale) << "up the screen looks up";
  EXPECT_EQ(input->realMousePosition(), Vec2(640, 360));
  in.beforeFrame();
  frame();
  EXPECT_FLOAT_EQ(touch->getAxisRaw("Mouse X"), 0.0f);

  // Movement heard before the focus went is not turned into a look after it.
  in.mouseLook({50, 0});
  in.releaseAll();
  in.beforeFrame();
  frame();
  EXPECT_FLOAT_EQ(touch->getAxisRaw("Mouse X"), 0.0f);
}

TEST(PointerLock, heldOnlyWhileTheGameAsksAndThePlayerIsInTheGame) {
  // Each step changes one thing; `held` is whether the pointer is then locked and hidden.
  struct Step {
    const char* what;
    std::function<void(PointerLock&)> act;
    bool held;
  };
  const Step steps[] = {
      {"nothing asked", [](PointerLock&) {}, false},
      {"the game asks", [](PointerLock& p) { p.request(true, true); }, true},
      {"the window loses the focus", [](PointerLock& p) { p.setFocused(false); }, false},
      {"Escape while away does nothing", [](PointerLock& p) { EXPECT_FALSE(p.escape()); }, false},
      {"the focus comes back", [](PointerLock& p) { p.setFocused(true); }, true},
      {"the window pauses", [](PointerLock& p) { p.setPaused(true); }, false},
      {"it runs again", [](PointerLock& p) { p.setPaused(false); }, true},
      {"Escape lets go", [](PointerLock& p) { EXPECT_TRUE(p.escape()); }, false},
      {"asking on does not take it", [](PointerLock& p) { p.request(true, true); }, false},
      {"Escape again takes it", [](PointerLock& p) { EXPECT_TRUE(p.escape()); }, true},
      {"Escape lets go once more", [](PointerLock& p) { EXPECT_TRUE(p.escape()); }, false},
      {"the game stops asking (a popup)", [](PointerLock& p) { p.request(false, false); }, false},
      {"Escape is then the game's", [](PointerLock& p) { EXPECT_FALSE(p.escape()); }, false},
      {"asked again, it holds at once", [](PointerLock& p) { p.request(true, true); }, true},
  };
  PointerLock lock;
  for (const Step& s : steps) {
    s.act(lock);
    EXPECT_EQ(lock.locked(), s.held) << s.what;
    EXPECT_EQ(lock.hidden(), s.held) << s.what;
  }
  // Hidden without being locked, and shown again when the focus goes.
  PointerLock hideOnly;
  hideOnly.request(false, true);
  EXPECT_TRUE(hideOnly.hidden());
  EXPECT_FALSE(hideOnly.locked());
  hideOnly.setFocused(false);
  EXPECT_FALSE(hideOnly.hidden());
}

#endif // LP_NO_WINDOW
