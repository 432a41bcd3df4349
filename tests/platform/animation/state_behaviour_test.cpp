// State behaviours: the order of enter, update and exit, settings from data, and driving parameters.
#include "AnimationFixture.h"

#include "platform/animation/StateBehaviour.h"

#include <vector>

using namespace lp;
using namespace animtest;

namespace {

std::vector<std::string> g_calls;

// Writes "enter Idle" and so on, so a test reads the whole order at once.
class CallRecorder : public StateBehaviour {
public:
  std::string tag;
  int priority = 0;
  static void describe(RecordBuilder<CallRecorder>& b) {
    b.field("tag", &CallRecorder::tag).field("priority", &CallRecorder::priority);
  }

  void onStateEnter(AnimationController&, const StateInfo& s) override { note("enter", s); }
  void onStateUpdate(AnimationController&, const StateInfo& s) override { note("update", s); }
  void onStateExit(AnimationController&, const StateInfo& s) override { note("exit", s); }

private:
  void note(const char* what, const StateInfo& s) {
    g_calls.push_back(std::string(what) + " " + std::string(s.name) + (tag.empty() ? "" : " " + tag) +
                      (priority ? " " + std::to_string(priority) : ""));
  }
};
LP_REGISTER_STATE_BEHAVIOUR(CallRecorder);

// Holds a bool true while its state plays, until the state is nearly done: what a character rig uses to
// tell game code an action is still running.
class HoldFlag : public StateBehaviour {
public:
  std::string parameterName;
  static void describe(RecordBuilder<HoldFlag>& b) { b.field("parameterName", &HoldFlag::parameterName); }
  void onStateEnter(AnimationController& c, const StateInfo&) override { c.setBool(parameterName, true); }
  void onStateUpdate(AnimationController& c, const StateInfo& s) override {
    if (s.normalizedTime > 0.9f) c.setBool(parameterName, false);
  }
  void onStateExit(AnimationController& c, const StateInfo&) override { c.setBool(parameterName, false); }
};
LP_REGISTER_STATE_BEHAVIOUR(HoldFlag);

// Replays another state from inside a callback, which must not confuse the state being changed.
class Bouncer : public StateBehaviour {
public:
  void onStateEnter(AnimationController& c, const StateInfo&) override { c.play("Idle"); }
};
LP_REGISTER_STATE_BEHAVIOUR(Bouncer);

Desc::State withBehaviour(Desc::State s, std::string type, std::vector<Desc::Setting> settings = {}) {
  s.behaviours.push_back({std::move(type), std::move(settings)});
  return s;
}

} // namespace

class StateBehaviours : public AnimationFixture {
protected:
  StateBehaviours() { g_calls.clear(); }
};

TEST_F(StateBehaviours, enterUpdateExitInOrderForPlayAndBlend) {
  make(oneLayer({withBehaviour(state("Idle", 1, true), "CallRecorder"),
                 withBehaviour(state("Walk", 1, true), "CallRecorder")}));
  EXPECT_TRUE(g_calls.empty()) << "the default state is entered on the first step, not when bound";
  frames(1);
  anim->play("Walk");
  frames(1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"enter Idle", "update Idle", "exit Idle", "enter Walk",
                                               "update Walk"}));

  g_calls.clear();
  anim->crossFade("Idle", 0.25f); // enters at the start of the blend, leaves at its end
  frames(2);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"enter Idle", "update Walk", "update Idle", "exit Walk",
                                               "update Idle"}));
}

TEST_F(StateBehaviours, settingsComeFromTextAndBadOnesAreLogged) {
  make(oneLayer({withBehaviour(state("Idle", 1, true), "CallRecorder",
                               {{"tag", "left"}, {"priority", "7"}, {"colour", "red"}, {"priority", "high"}}),
                 withBehaviour(state("Wave"), "NoSuchBehaviour")}));
  frames(1);
  ASSERT_FALSE(g_calls.empty());
  EXPECT_EQ(g_calls.front(), "enter Idle left 7"); // the unreadable "high" left 7 in place
  EXPECT_TRUE(Log::containsSince(logMark, "CallRecorder has no setting colour"));
  EXPECT_TRUE(Log::containsSince(logMark, "CallRecorder.priority takes int, not \"high\""));
  EXPECT_TRUE(Log::containsSince(logMark, "unknown state behaviour \"NoSuchBehaviour\""));
}

TEST_F(StateBehaviours, flagHeldWhileTheActionPlays) {
  Desc d = oneLayer(
      {state("Idle", 1, true), withBehaviour(state("Punch", 1), "HoldFlag", {{"parameterName", "punching"}})},
      {transition("Punch", "Idle", {}, 1.0f)}, {param("punching", ParameterKind::Bool)});
  make(std::move(d));
  frames(1);
  anim->play("Punch");
  EXPECT_TRUE(anim->getBool("punching"));
  frames(7); // 0.875
  EXPECT_TRUE(anim->getBool("punching"));
  frames(1); // 1.0: past 0.9, and the exit time takes the rig back to Idle
  EXPECT_FALSE(anim->getBool("punching"));
  EXPECT_EQ(anim->currentStateName(), "Idle");

  anim->play("Punch");
  anim->play("Idle"); // cut short: leaving clears it
  EXPECT_FALSE(anim->getBool("punching"));
}

TEST_F(StateBehaviours, aStateChangeFromInsideACallbackWins) {
  make(oneLayer(
      {withBehaviour(state("Idle", 1, true), "CallRecorder"), withBehaviour(state("Trap"), "Bouncer")}));
  frames(1);
  anim->play("Trap");
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"enter Idle", "update Idle", "exit Idle", "enter Idle"}));
}
