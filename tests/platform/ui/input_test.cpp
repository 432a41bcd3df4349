// Input: keys, mouse and touches as the game reads them frame by frame, and the engine axes.
#include "UiFixture.h"

using namespace lp;
using namespace lp::test;

namespace {

// Feeds key, mouse and touch events into the input queue and checks what the game can read after
// each frame(). Queued events become visible only when a frame runs, and changes such as a key
// going down, a movement or a wheel turn last for that one frame. Axes are derived from the same
// state, with key axes ramping over time. The mouse can also be played by the first touch.
struct KeyFrame {
  bool held, down, up;
};

} // namespace

TEST_F(UiTest, KeysAreDownInTheirFirstFrameHeldUntilReleasedAndUpInTheFrameAfter) {
  std::vector<KeyFrame> seen;
  auto look = [&] { seen.push_back({input->getKey("e"), input->getKeyDown("e"), input->getKeyUp("e")}); };
  frame();
  look();
  input->pressKey("E"); // names are not case-sensitive
  frame();
  look();
  frame();
  look();
  input->releaseKey("e");
  frame();
  look();
  frame();
  look();
  const KeyFrame expected[] = {{false, false, false},
                               {true, true, false},
                               {true, false, false},
                               {false, false, true},
                               {false, false, false}};
  ASSERT_EQ(seen.size(), std::size(expected));
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].held, expected[i].held);
    EXPECT_EQ(seen[i].down, expected[i].down);
    EXPECT_EQ(seen[i].up, expected[i].up);
  }
}

TEST_F(UiTest, APressAndReleaseBetweenTwoFramesIsHeldForOneFrame) {
  input->touchDown(0, {100, 100});
  input->touchUp(0, {100, 100});
  input->pressKey("space"); // after the lift: waits with it, keeping the order
  frame();
  ASSERT_EQ(input->touchCount(), 1u);
  EXPECT_EQ(input->touch(0)->phase, TouchPhase::Began);
  EXPECT_FALSE(input->getKey("space"));
  // The second event of a touch waits a frame, and everything queued behind it waits too. The
  // space press therefore lands in the second frame, and this release, queued before that frame,
  // is held back to the third.
  input->releaseKey("space");
  frame();
  EXPECT_EQ(input->touch(0)->phase, TouchPhase::Ended);
  EXPECT_TRUE(input->getKeyDown("space"));
  EXPECT_TRUE(input->getKey("space"));
  frame();
  EXPECT_EQ(input->touchCount(), 0u);
  EXPECT_TRUE(input->getKeyUp("space"));
  EXPECT_FALSE(input->getKey("space"));
}

TEST_F(UiTest, TouchesCarryTheirPhaseAndMovementOfTheFrame) {
  input->touchDown(7, {100, 100});
  frame();
  const Touch* t = input->touchById(7);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Began);
  input->touchMove(7, {110, 95});
  input->touchMove(7, {130, 90});
  frame();
  t = input->touchById(7);
  EXPECT_EQ(t->phase, TouchPhase::Moved);
  // The two moves of one frame add up: from (100, 100) to (130, 90), with the halfway point lost.
  EXPECT_EQ(t->delta, Vec2(30, -10));
  frame();
  EXPECT_EQ(input->touchById(7)->phase, TouchPhase::Stationary);
  EXPECT_EQ(input->touchById(7)->delta, Vec2(0, 0));
  input->touchUp(7, {130, 90});
  frame();
  EXPECT_EQ(input->touchById(7)->phase, TouchPhase::Ended);
  EXPECT_EQ(input->touchById(7)->startPosition, Vec2(100, 100));
}

TEST_F(UiTest, TheFirstTouchStandsInForTheMouseWhileEmulationIsOn) {
  input->touchDown(0, {200, 300});
  frame();
  EXPECT_TRUE(input->getMouseButtonDown());
  EXPECT_EQ(input->mousePosition(), Vec2(200, 300));
  EXPECT_FALSE(input->hasMouse());
  input->touchMove(0, {220, 280});
  frame();
  EXPECT_TRUE(input->getMouseButton());
  EXPECT_FLOAT_EQ(input->getAxis("Mouse X"), 2.0f);
  // A tenth of a unit per pixel, with the sign turned because screen y grows downwards: 300 to 280
  // gives +2.
  EXPECT_FLOAT_EQ(input->getAxis("Mouse Y"), 2.0f); // the finger moved up the screen

  // Works on the current state at once, without waiting for a frame.
  touch->setMouseFromTouch(false);
  EXPECT_FALSE(input->getMouseButton());
  EXPECT_FLOAT_EQ(input->getAxis("Mouse X"), 0.0f);
  touch->setMouseFromTouch(true);
  EXPECT_TRUE(touch->mouseFromTouch());
}

TEST_F(UiTest, TheMouseReportsButtonsMovementAndTheWheel) {
  input->mouseMove({500, 500});
  frame();
  input->mouseMove({540, 470});
  input->mouseDown(MouseButton::Right);
  input->scroll({0, 2});
  frame();
  EXPECT_TRUE(input->getMouseButtonDown(MouseButton::Right));
  EXPECT_FALSE(input->getMouseButton(MouseButton::Left));
  EXPECT_EQ(input->mouseDelta(), Vec2(40, -30));
  EXPECT_FLOAT_EQ(input->getAxisRaw("Mouse X"), 4.0f);
  EXPECT_FLOAT_EQ(input->getAxisRaw("Mouse Y"), 3.0f);
  EXPECT_FLOAT_EQ(input->getAxis("Mouse ScrollWheel"), 0.2f);
  frame();
  // Movement and wheel belong to one frame and fall back to zero, while the button stays held
  // until it is released.
  EXPECT_EQ(input->mouseDelta(), Vec2(0, 0));
  EXPECT_FLOAT_EQ(input->getAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_TRUE(input->getMouseButton(MouseButton::Right));
}

TEST_F(UiTest, KeyAxesRampAtThreeUnitsPerSecondAndSnapToZeroOnReversal) {
  input->pressKey("d");
  frame(10); // 1/6 s
  EXPECT_EQ(input->getAxisRaw("Horizontal"), 1.0f);
  // 3 units per second for 10 frames of 1/60 s make 0.5. Another 20 frames would reach 1.5, so the
  // value is held at 1.
  EXPECT_NEAR(input->getAxis("Horizontal"), 0.5f, 1e-4f);
  frame(20);
  EXPECT_EQ(input->getAxis("Horizontal"), 1.0f);

  input->releaseKey("d");
  input->pressKey("left");
  frame();
  EXPECT_EQ(input->getAxisRaw("Horizontal"), -1.0f);
  // The old value of 1 is dropped to 0 first, then one frame of ramp gives -3/60 = -0.05. Without
  // the snap it would read 0.95.
  EXPECT_NEAR(input->getAxis("Horizontal"), -0.05f, 1e-4f);

  // Real time drives the ramp, so a paused game still answers.
  world.time().timeScale = 0;
  input->releaseKey("left");
  frame(4);
  // One frame's step already covers the 0.05 left, and the frames after it must not overshoot to
  // the other side.
  EXPECT_NEAR(input->getAxis("Horizontal"), 0.0f, 1e-6f);
  input->pressKey("w");
  input->pressKey("s");
  frame();
  // Opposite keys cancel each other out.
  EXPECT_EQ(input->getAxisRaw("Vertical"), 0.0f);
}

TEST_F(UiTest, UnknownEngineAxesReadZeroAndAreLoggedOnce) {
  size_t mark = Log::mark();
  // A misspelt name on purpose: reading it twice must leave a single log line.
  EXPECT_EQ(input->getAxis("Horizantal"), 0.0f);
  EXPECT_EQ(input->getAxis("Horizantal"), 0.0f);
  EXPECT_EQ(Log::since(mark).size(), 1u);
}

TEST_F(UiTest, InstallUiTwiceChangesNothingAndTheScreenDefaultsToFullHd) {
  installUi(world);
  EXPECT_EQ(Input::of(world), input);
  EXPECT_EQ(EventSystem::of(world), events);
  EXPECT_EQ(input->screenSize(), Vec2(1920, 1080));
  // This world never had installUi, so the size has to come from the default and not from an
  // Input.
  World bare;
  EXPECT_EQ(Input::screenSizeOf(bare), Vec2(1920, 1080));
}
