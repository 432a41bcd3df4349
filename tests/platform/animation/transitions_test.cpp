// Parameters driving transitions: bools, triggers, numbers, exit times and blends from designer data.
#include "AnimationFixture.h"

using namespace lp;
using namespace animtest;

using Transitions = AnimationFixture;

// Each test describes states, transitions and parameters as data, sets parameters between frames
// and reads back the state the controller is in. The fixture's make supplies the controller as
// anim, while numberConditions builds a separate world for each row. A parameter set between
// frames is seen by the next frame, so the frame counts are exact. With frames of 0.125 s and
// one-second states, normalized time grows by 0.125 a frame, a step that floats hold exactly.
TEST_F(Transitions, boolSwitchesStatesBothWays) {
  make(oneLayer({state("Idle", 1, true), state("Walk", 1, true)},
                {transition("Idle", "Walk", {when("walking")}),
                 transition("Walk", "Idle", {when("walking", ConditionMode::IsFalse)})},
                {param("walking", ParameterKind::Bool)}));
  frames(3);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  anim->setBool("walking", true);
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Walk");
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f); // it starts at the transition's offset
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Walk"); // a bool stays set: no bouncing back
  anim->setBool("walking", false);
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(Transitions, triggerIsConsumedByTheTransitionThatFires) {
  make(oneLayer(
      {state("Stand", 1, true), state("Crouch", 1, true)},
      {transition("Stand", "Crouch", {when("crouch")}), transition("Crouch", "Stand", {when("nocrouch")}),
       // a second reader of the same trigger from the target state: it must not fire off the same set
       transition("Crouch", "Stand", {when("crouch")})},
      {param("crouch", ParameterKind::Trigger), param("nocrouch", ParameterKind::Trigger)}));
  frames(1);
  // The trigger reads back as true through getBool until a transition uses it; the frame that
  // enters Crouch also clears it.
  anim->setTrigger("crouch");
  EXPECT_TRUE(anim->getBool("crouch"));
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Crouch");
  EXPECT_FALSE(anim->getBool("crouch"));
  // Had the trigger stayed set after firing, the third transition would have led back to Stand
  // within these frames.
  frames(3);
  EXPECT_EQ(anim->currentStateName(), "Crouch");

  // Both calls come before the next frame, so no step sees this trigger set.
  anim->setTrigger("nocrouch");
  anim->resetTrigger("nocrouch");
  frames(2);
  EXPECT_EQ(anim->currentStateName(), "Crouch") << "a reset trigger fires nothing";
}

TEST_F(Transitions, triggerWaitsUntilAStateReadsIt) {
  // Enter's transition has no conditions and an exit time of 1.0, so time alone ends it: 0.25 s is
  // two frames of 0.125 s.
  make(oneLayer({state("Enter", 0.25f), state("Idle", 1, true), state("Scare", 1)},
                {transition("Enter", "Idle", {}, 1.0f), transition("Idle", "Scare", {when("scare")})},
                {param("scare", ParameterKind::Trigger)}));
  anim->setTrigger("scare"); // set while no transition of the playing state reads it
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Enter");
  EXPECT_TRUE(anim->getBool("scare"));
  frames(1); // Enter ends; one transition per step, so the trigger waits one more frame
  EXPECT_EQ(anim->currentStateName(), "Idle");
  // Idle is the first state with a transition that reads the trigger, so the value set three
  // frames earlier is used up here.
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Scare");
  EXPECT_FALSE(anim->getBool("scare"));
}

TEST_F(Transitions, exitTimeLeavesAFinishedStateAndBlends) {
  Desc d =
      oneLayer({state("Open", 1), state("Opened", 1, true)}, {transition("Open", "Opened", {}, 1.0f, 0.25f)});
  make(std::move(d));
  frames(7); // 0.875
  EXPECT_EQ(anim->currentStateName(), "Open");
  EXPECT_FALSE(anim->isInTransition());
  frames(1); // 1.0: the exit time is reached and the blend starts
  EXPECT_TRUE(anim->isInTransition());
  EXPECT_EQ(anim->nextStateName(), "Opened");
  // The blend lasts 0.25, which is two frames; after it the target has become the current state
  // and no transition is running.
  frames(2);
  EXPECT_FALSE(anim->isInTransition());
  EXPECT_EQ(anim->currentStateName(), "Opened");
}

// With exit time 0.75 on a one-second loop the exit points lie at 0.75, 1.75 and so on, and a
// condition that turns true between two of them waits for the later one.
TEST_F(Transitions, exitTimeOfALoopComesRoundOncePerPass) {
  // The flag is raised mid-loop; the change waits for the loop's exit point at 0.75.
  make(oneLayer({state("Idle", 1, true), state("Wave", 1)},
                {transition("Idle", "Wave", {when("wave")}, 0.75f)}, {param("wave", ParameterKind::Bool)}));
  frames(7); // 0.875: past this pass's exit point
  anim->setBool("wave", true);
  // A bool acting at once would have left Idle at 1.0, the first frame after it was set; the
  // loop's wrap at 1.0 is no exit point either.
  frames(6); // 1.625
  EXPECT_EQ(anim->currentStateName(), "Idle");
  frames(1); // 1.75
  EXPECT_EQ(anim->currentStateName(), "Wave");
}

TEST_F(Transitions, numberConditions) {
  // Rows where value and threshold are equal pin down that Greater and Less are strict: 0.5
  // against 0.5 does not fire.
  struct Case {
    ParameterKind kind;
    ConditionMode mode;
    float threshold;
    float value;
    // Whether a single frame is enough to go from A to B.
    bool fires;
  } cases[] = {
      {ParameterKind::Float, ConditionMode::Greater, 0.1f, 0.5f, true},
      {ParameterKind::Float, ConditionMode::Greater, 0.5f, 0.5f, false},
      {ParameterKind::Float, ConditionMode::Less, 0.1f, -0.2f, true},
      {ParameterKind::Float, ConditionMode::Less, 0.1f, 0.1f, false},
      {ParameterKind::Float, ConditionMode::Equals, 0.25f, 0.25f, true},
      {ParameterKind::Int, ConditionMode::Greater, 2, 3, true},
      {ParameterKind::Int, ConditionMode::Greater, 3, 3, false},
      {ParameterKind::Int, ConditionMode::Less, 0, -1, true},
      {ParameterKind::Int, ConditionMode::Equals, 4, 4, true},
      {ParameterKind::Int, ConditionMode::Equals, 4, 5, false},
      {ParameterKind::Int, ConditionMode::NotEquals, 4, 5, true},
  };
  // A new world for each row keeps parameters and states of earlier rows out of the result.
  for (const Case& c : cases) {
    World w;
    installAnimation(w);
    auto* ctl = w.createObject("Npc")->addBehaviour<AnimationController>();
    ctl->setDescription(oneLayer({state("A", 1, true), state("B", 1, true)},
                                 {transition("A", "B", {when("x", c.mode, c.threshold)})},
                                 {param("x", c.kind)}));
    // The setter has to match the declared kind. The Int rows hold small whole numbers, so the
    // cast from float loses nothing.
    if (c.kind == ParameterKind::Int)
      ctl->setInteger("x", int(c.value));
    else
      ctl->setFloat("x", c.value);
    w.frame(0.125f);
    // Comparing two bools checks the rows that must not fire as well: there the state has to be
    // something other than B.
    EXPECT_EQ(ctl->currentStateName() == "B", c.fires)
        << (c.kind == ParameterKind::Int ? "int " : "float ") << c.value << " against " << c.threshold
        << " mode " << int(c.mode);
  }
}

TEST_F(Transitions, anyStateReachesTheTargetFromEverywhereButItself) {
  make(oneLayer({state("Idle", 1, true), state("Run", 1, true), state("Hit", 1, true)},
                {transition("any", "Hit", {when("hurt")}), transition("Idle", "Run", {when("fast")})},
                {param("hurt", ParameterKind::Bool), param("fast", ParameterKind::Bool)}));
  anim->setBool("fast", true);
  frames(1);
  EXPECT_EQ(anim->currentStateName(), "Run");
  // Run has no outgoing transition of its own, so only the one from "any" can lead to Hit.
  anim->setBool("hurt", true);
  // The first frame enters Hit at time 0 and the second advances it to 0.125; a restart would
  // leave the time at 0.
  frames(2);
  EXPECT_EQ(anim->currentStateName(), "Hit");
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.125f) << "a held bool must not restart the state every frame";
}
