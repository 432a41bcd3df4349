// Animation events: operations called by name on the controller's object at a point of a state.
#include "AnimationFixture.h"

#include "platform/core/SceneObject.h"

using namespace lp;
using namespace animtest;

namespace {

// A game behaviour a designer binds events to.
class Footsteps : public SceneBehaviour {
public:
  int steps = 0;
  int lastFoot = -1;
  float lastLoudness = 0;
  std::string lastSurface;
  // Events use these names, not the method names. The four operations differ in what they take:
  // nothing, an int, a float or a string.
  static void describe(TypeBuilder<Footsteps>& t) {
    t.op("Step", &Footsteps::step)
        .op("Foot", &Footsteps::foot)
        .op("Loud", &Footsteps::loud)
        .op("Surface", &Footsteps::surface);
  }
  void step() { ++steps; }
  void foot(int which) { lastFoot = which; }
  void loud(float v) { lastLoudness = v; }
  void surface(std::string s) { lastSurface = std::move(s); }
};
LP_REGISTER(Footsteps);

// Fills all three arguments, whatever the operation takes, so that a test can see which one
// arrives. The time is a fraction of the state's length, not seconds: 0.5 in a 0.25 s state falls
// at 0.125 s.
Desc::State withEvent(Desc::State s, float time, std::string op) {
  Desc::Event e;
  e.time = time;
  e.operation = std::move(op);
  e.intArgument = 2;
  e.floatArgument = 0.75f;
  e.stringArgument = "gravel";
  s.events.push_back(std::move(e));
  return s;
}

} // namespace

using Events = AnimationFixture;

TEST_F(Events, eventCallsTheOperationOncePerLoop) {
  auto* feet = rig->addBehaviour<Footsteps>();
  make(oneLayer({withEvent(state("Walk", 1, true), 0.5f, "Step")}));
  frames(3); // 0.375
  EXPECT_EQ(feet->steps, 0);
  frames(1); // 0.5: halfway through the first pass
  EXPECT_EQ(feet->steps, 1);
  frames(16); // 2.5: two more passes reach their middle
  // After 20 frames the clock is at 2.5, and the event has come at 0.5, 1.5 and 2.5; landing
  // exactly on the time counts.
  EXPECT_EQ(feet->steps, 3);
}

TEST_F(Events, aLongFrameStillFiresEveryPassItCovered) {
  auto* feet = rig->addBehaviour<Footsteps>();
  make(oneLayer({withEvent(state("Walk", 0.25f, true), 0.5f, "Step")}));
  world.frame(1.0f); // four passes in one frame
  EXPECT_EQ(feet->steps, 4);
}

TEST_F(Events, eventAtTheStartFiresWhenTheStateBeginsAndNotAgainUnlessItLoops) {
  auto* feet = rig->addBehaviour<Footsteps>();
  make(oneLayer(
      {withEvent(state("Idle", 1, true), 0.0f, "Step"), withEvent(state("Jump", 0.5f), 0.0f, "Step")}));
  frames(1);
  EXPECT_EQ(feet->steps, 1);
  anim->play("Jump");
  // Three times Jump's length, so a state that looped after all would add more steps.
  frames(12); // 1.5 s: Jump does not loop
  EXPECT_EQ(feet->steps, 2);
}

TEST_F(Events, eachReceiverGetsTheArgumentItsOperationTakes) {
  auto* feet = rig->addBehaviour<Footsteps>();
  Desc::State s = state("Walk", 1, true);
  // All three events sit at 0.1, so the single frame of 0.125 s passes them together.
  for (const char* op : {"Foot", "Loud", "Surface"}) s = withEvent(std::move(s), 0.1f, op);
  make(oneLayer({s}));
  frames(1);
  EXPECT_EQ(feet->lastFoot, 2);
  EXPECT_EQ(feet->lastLoudness, 0.75f);
  EXPECT_EQ(feet->lastSurface, "gravel");
}

TEST_F(Events, eventWithNoReceiverLogsOnce) {
  make(oneLayer({withEvent(state("Walk", 0.25f, true), 0.5f, "Stomp")}));
  // One second covers four passes, so the event comes up four times for one log line.
  frames(8);
  auto lines = Log::since(logMark);
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("Stomp") != std::string::npos; }),
      1);
  EXPECT_TRUE(Log::containsSince(logMark, "Rig: animation event Stomp has no receiver"));
}
