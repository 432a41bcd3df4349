// The one clock: scaled and unscaled time, the time scale, and the fixed physics steps.
#include "CoreTestKit.h"

#include <cmath>
#include <vector>

using namespace lp;

namespace {

class Clock : public coretest::CoreTest {};

// Counts fixed steps and remembers what deltaTime read inside them.
class StepCounter : public SceneBehaviour {
public:
  // Holds entries just for frames that had at least one step. A frame without steps leaves no 0
  // here, which is why stepsOver compares totals instead.
  std::vector<int> stepsPerFrame;
  float fixedDelta = 0;
  bool sawFixedFlag = false;
  void fixedUpdate() override {
    // The empty check comes first because frameSeen starts at 0 and could match the current frame
    // count, and back() needs an element to exist.
    if (stepsPerFrame.empty() || world().time().frameCount != frameSeen) {
      stepsPerFrame.push_back(0);
      frameSeen = world().time().frameCount;
    }
    ++stepsPerFrame.back();
    // Copied during the step, because deltaTime reads the frame's own length again once the frame
    // is over.
    fixedDelta = world().time().deltaTime;
    sawFixedFlag = world().time().inFixedStep;
  }
  int total() const {
    int n = 0;
    for (int s : stepsPerFrame) n += s;
    return n;
  }

private:
  uint64_t frameSeen = 0;
};

// Records each frame's fixed step count, 0 included.
std::vector<int> stepsOver(World& w, StepCounter& c, float dt, int frameCount) {
  std::vector<int> out;
  for (int i = 0; i < frameCount; ++i) {
    // The growth of the total across one frame is that frame's step count, and it is 0 when
    // fixedUpdate was not called.
    int before = c.total();
    w.frame(dt);
    out.push_back(c.total() - before);
  }
  return out;
}

TEST_F(Clock, fixedStepsPerFrameFollowTheFrameTime) {
  struct Case {
    float dt;
    std::vector<int> steps; // per frame, fixed step 0.02 s
  };
  // Time left over from one frame counts towards the next. At 1/60 s the first frame stores 0.0167
  // s, too little for a step; the second reaches 0.0333 s, takes one step and keeps 0.0133 s.
  // After six frames the sum is 0.1 s, exactly five steps, so a loss by rounding would show in the
  // last column.
  const std::vector<Case> cases{
      {0.02f, {1, 1, 1, 1, 1, 1}},        // 50 fps
      {1.0f / 60.0f, {0, 1, 1, 1, 1, 1}}, // 60 fps: five steps every six frames
      {1.0f / 30.0f, {1, 2, 2, 1, 2, 2}}, // 30 fps
      {0.05f, {2, 3, 2, 3, 2, 3}},        // 20 fps
      {0.01f, {0, 1, 0, 1, 0, 1}},        // 100 fps
      {0.0f, {0, 0, 0, 0, 0, 0}},         // no time passes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    // A new world for each case, so no leftover time from the previous one shifts the pattern.
    World w;
    auto* counter = w.createObject("Car")->addBehaviour<StepCounter>();
    // A frame of zero length lets the behaviour start without adding any time to the step count.
    w.frame(0); // start
    EXPECT_EQ(stepsOver(w, *counter, c.dt, 6), c.steps);
  }
}

TEST_F(Clock, sixtyFramesAtSixtyFpsGiveFiftySteps) {
  auto* counter = world.createObject("Car")->addBehaviour<StepCounter>();
  world.frame(0);
  for (int i = 0; i < 60; ++i) world.frame(1.0f / 60.0f);
  EXPECT_EQ(counter->total(), 50);
  EXPECT_FLOAT_EQ(counter->fixedDelta, 0.02f) << "deltaTime reads the fixed step inside fixedUpdate";
  EXPECT_TRUE(counter->sawFixedFlag);
  // After the frame both readings must be back to normal: the flag is off and deltaTime is the
  // frame's length, not the step's.
  EXPECT_FALSE(world.time().inFixedStep);
  EXPECT_FLOAT_EQ(world.time().deltaTime, 1.0f / 60.0f);
}

TEST_F(Clock, longFrameCatchesUpAtMostAThirdOfASecond) {
  auto* counter = world.createObject("Car")->addBehaviour<StepCounter>();
  world.frame(0);
  world.frame(5.0f); // the phone woke from sleep
  // A third of a second holds 16 whole steps of 0.02 s, which is 0.32 s, and leaves about 0.0133
  // s. The next 0.02 s frame brings that to 0.0333 s, enough for one more step, hence 17 below.
  EXPECT_EQ(counter->total(), 16) << "1/3 s of fixed steps, not 250";
  EXPECT_DOUBLE_EQ(world.time().time, 5.0) << "game time itself is not held back";
  world.frame(0.02f);
  EXPECT_EQ(counter->total(), 17) << "only the step's remainder is carried over, not the dropped time";
}

TEST_F(Clock, timeScaleMultipliesScaledTimeAndSteps) {
  auto* counter = world.createObject("Car")->addBehaviour<StepCounter>();
  world.frame(0);
  world.time().timeScale = 2.0f;
  // 0.02 s of real time at double speed is 0.04 s of game time, which makes two steps.
  world.frame(0.02f);
  EXPECT_EQ(counter->total(), 2);
  EXPECT_FLOAT_EQ(world.time().deltaTime, 0.04f);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.02f);
}

// A sneaking level: the pause freezes the patrol's timers, but the pause menu's blink uses real time.
class Patrol : public SceneBehaviour {
public:
  // Turns, whistles and fixed steps run on scaled time; blinks alone run on real time.
  int turns = 0, blinks = 0, whistles = 0, fixedSteps = 0;
  void start() override {
    startRoutine(turnEvery());
    startRoutine(blinkEvery());
    scheduleRepeating("Whistle", 0.5f, 0.5f);
  }
  void fixedUpdate() override { ++fixedSteps; }
  void whistle() { ++whistles; }
  // The registered name is capitalised while the method is not; start schedules by the registered
  // one.
  static void describe(TypeBuilder<Patrol>& t) { t.op("Whistle", &Patrol::whistle); }

private:
  TimedRoutine turnEvery() {
    for (;;) {
      co_await wait::seconds(0.5f);
      ++turns;
    }
  }
  TimedRoutine blinkEvery() {
    for (;;) {
      co_await wait::unscaledSeconds(0.5f);
      ++blinks;
    }
  }
};

TEST_F(Clock, timeScaleZeroFreezesScaledWaitsStepsAndCallsButNotUnscaledWaits) {
  auto* p = spawn<Patrol>("Teacher");
  // Half-second waits begun at 0.25 s end at 0.75 s and 1.25 s, so each of the three timers has
  // fired twice and is at the start of a new wait.
  frames(5); // started at 0.25 s; now 1.25 s
  EXPECT_EQ(p->turns, 2);
  EXPECT_EQ(p->blinks, 2);
  EXPECT_EQ(p->whistles, 2);
  const int steps = p->fixedSteps;
  const double frozenAt = world.time().time;

  world.time().timeScale = 0;
  frames(8); // 2 s of real time
  EXPECT_EQ(p->turns, 2);
  EXPECT_EQ(p->whistles, 2);
  EXPECT_EQ(p->fixedSteps, steps);
  // Compared exactly: a frozen clock must not drift even by a rounding error.
  EXPECT_EQ(world.time().time, frozenAt);
  EXPECT_EQ(world.time().deltaTime, 0.0f);
  // Two seconds of real time hold four more half-second blinks, so 2 becomes 6.
  EXPECT_EQ(p->blinks, 6);

  world.time().timeScale = 1;
  // Two frames make the 0.5 s that the frozen waits still needed. The 2 s of pause must not count
  // towards them, or there would be more than one new turn.
  frames(2);
  EXPECT_EQ(p->turns, 3) << "the frozen wait picks up where it stopped";
  EXPECT_EQ(p->whistles, 3);
}

TEST_F(Clock, brokenFrameTimeDoesNotMoveTheClock) {
  world.frame(0.1f);
  // A NaN added to the clock would spoil every later sum, and a negative value would run it
  // backwards. Each bad frame must therefore pass as one of zero length.
  for (float bad : {-1.0f, std::nanf(""), -0.0f}) {
    world.frame(bad);
    EXPECT_DOUBLE_EQ(world.time().time, world.time().unscaledTime);
    EXPECT_NEAR(world.time().time, 0.1, 1e-6);
    EXPECT_EQ(world.time().deltaTime, 0.0f);
  }
  // One good frame and three bad ones: a bad frame still counts as a frame although no time
  // passes.
  EXPECT_EQ(world.time().frameCount, 4u);
}

} // namespace
