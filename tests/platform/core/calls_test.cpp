// Calls by name: scheduled and repeating calls, messages, operations with arguments, and action lists.
#include "CoreTestKit.h"

#include "platform/core/ActionList.h"

#include <string>
#include <vector>

using namespace lp;
using coretest::journal;
using coretest::note;

namespace {

using Lines = std::vector<std::string>;

// Exercises the ways to run an operation that is known only by its name: at once with an argument,
// after a delay, at an interval, as a message to a whole object, or from an action list.
// Behaviours publish their operations in describe(), and the tests read the effects from counters,
// from the panel's heard list and from the shared journal. Time moves only when frames() runs the
// world, in steps of 0.25 s, so a call due at 1 s arrives on the fourth frame.
class Calls : public coretest::CoreTest {};

// A level's objective panel: the operations a designer binds or a script schedules.
class ObjectivePanel : public SceneBehaviour {
public:
  Lines heard;
  int taskOk = 0;
  // Leaves three traces: a count, a journal line with the object's name so that two panels can be
  // told apart, and the world time of the call, printed with six decimals.
  void TaskOK() {
    ++taskOk;
    note(object().name() + ".TaskOK");
    heard.push_back("TaskOK at " + std::to_string(world().time().time));
  }
  void HideMessage() { heard.push_back("HideMessage"); }
  void SetLevel(int level) { heard.push_back("level " + std::to_string(level)); }
  void SetFill(float fill) { heard.push_back("fill " + std::to_string(fill)); }
  void SetTitle(std::string title) { heard.push_back("title " + title); }
  void ShowStars(bool on) { heard.push_back(on ? "stars on" : "stars off"); }
  void ShowAd() { heard.push_back("ad"); }
  void ShowAd(std::string placement) { heard.push_back("ad at " + placement); }
  // Writes its line before it waits, so the first blink falls in the frame that starts the
  // routine. The loop has no end of its own and has to be stopped from outside.
  TimedRoutine Blink() {
    for (;;) {
      heard.push_back("blink");
      co_await wait::seconds(0.5f);
    }
  }
  // The names given here are what schedules, messages and bindings look up. ShowAd is registered
  // twice under one name, and the casts are needed because the address of an overloaded method is
  // ambiguous without them.
  static void describe(TypeBuilder<ObjectivePanel>& t) {
    t.op("TaskOK", &ObjectivePanel::TaskOK)
        .op("HideMessage", &ObjectivePanel::HideMessage)
        .op("SetLevel", &ObjectivePanel::SetLevel)
        .op("SetFill", &ObjectivePanel::SetFill)
        .op("SetTitle", &ObjectivePanel::SetTitle)
        .op("ShowStars", &ObjectivePanel::ShowStars)
        .op("ShowAd", static_cast<void (ObjectivePanel::*)()>(&ObjectivePanel::ShowAd))
        .op("ShowAd", static_cast<void (ObjectivePanel::*)(std::string)>(&ObjectivePanel::ShowAd))
        .op("Blink", &ObjectivePanel::Blink);
  }
};

// A second behaviour on the same object, hearing only some of the messages.
class Slot : public SceneBehaviour {
public:
  int slotted = 0;
  void Slotted() { ++slotted; }
  static void describe(TypeBuilder<Slot>& t) { t.op("Slotted", &Slot::Slotted); }
};

TEST_F(Calls, scheduledCallRunsOnceWhenItsDelayHasPassed) {
  auto* panel = world.createObject("Objectives")->addBehaviour<ObjectivePanel>();
  panel->scheduleCall("TaskOK", 1.0f);
  EXPECT_TRUE(panel->isScheduled("TaskOK"));
  // Three frames make 0.75 s, still short of the delay; the fourth reaches 1.0 s exactly.
  frames(3);
  EXPECT_EQ(panel->taskOk, 0);
  frames(1);
  EXPECT_EQ(panel->heard, Lines{"TaskOK at 1.000000"});
  frames(4);
  EXPECT_EQ(panel->taskOk, 1);
  EXPECT_FALSE(panel->isScheduled());
}

TEST_F(Calls, repeatingCallKeepsItsRhythmAndSkipsWhileHidden) {
  auto* panel = world.createObject("Objectives")->addBehaviour<ObjectivePanel>();
  // The first number is the delay before the first call and the second the interval after it, so
  // calls fall due at 0.5, 1.5, 2.5, 3.5 and 4.5 s.
  panel->scheduleRepeating("TaskOK", 0.5f, 1.0f);
  frames(7); // 1.75 s
  EXPECT_EQ(panel->heard, (Lines{"TaskOK at 0.500000", "TaskOK at 1.500000"}));

  panel->object().setActive(false);
  frames(8); // 3.75 s: 2.5 and 3.5 pass while hidden
  EXPECT_EQ(panel->taskOk, 2);
  // Hiding the object skips the calls that fall due but keeps the schedule, which is why the
  // rhythm can resume afterwards.
  EXPECT_TRUE(panel->isScheduled("TaskOK"));

  panel->object().setActive(true);
  frames(3); // 4.5 s
  EXPECT_EQ(panel->heard.back(), "TaskOK at 4.500000") << "no burst of missed calls, same rhythm";
  EXPECT_EQ(panel->taskOk, 3);
}

TEST_F(Calls, cancellingStopsOnlyTheNamedCall) {
  auto* panel = world.createObject("Objectives")->addBehaviour<ObjectivePanel>();
  panel->scheduleCall("TaskOK", 0.5f);
  panel->scheduleCall("HideMessage", 0.5f);
  // The name is now scheduled twice, once as a single call and once repeating. One cancel has to
  // remove both and leave HideMessage alone.
  panel->scheduleRepeating("TaskOK", 0.25f, 0.25f);
  panel->cancelScheduled("TaskOK");
  EXPECT_FALSE(panel->isScheduled("TaskOK"));
  EXPECT_TRUE(panel->isScheduled("HideMessage"));
  frames(4);
  EXPECT_EQ(panel->heard, Lines{"HideMessage"});

  panel->scheduleRepeating("TaskOK", 0.25f, 0.25f);
  panel->scheduleCall("HideMessage", 0.25f);
  // Without a name, the cancel clears everything scheduled on the panel, so heard keeps just the
  // line from the first half.
  panel->cancelScheduled();
  frames(4);
  EXPECT_EQ(panel->heard, Lines{"HideMessage"});
}

TEST_F(Calls, destroyedTargetNeverHearsItsScheduledCall) {
  auto* panel = world.createObject("Objectives")->addBehaviour<ObjectivePanel>();
  auto* other = world.createObject("Other")->addBehaviour<ObjectivePanel>();
  panel->scheduleRepeating("TaskOK", 0.25f, 0.25f);
  other->scheduleRepeating("TaskOK", 0.25f, 0.25f);
  frames(1);
  // Destruction takes hold at the end of a frame. The panel is called at 0.25 s and once more at
  // 0.5 s, in its last frame, which gives the two lines counted below.
  panel->object().destroy();
  frames(4);
  EXPECT_EQ(coretest::journalOf("Objectives.TaskOK").size(), 2u) << "it still counts in its last frame only";
  EXPECT_EQ(other->taskOk, 5) << "the survivor's calls run on";
  EXPECT_EQ(world.findIncludingInactive("Objectives"), nullptr);
}

TEST_F(Calls, scheduleOfAnUnknownOperationIsLoggedAndDropped) {
  auto* panel = world.createObject("Objectives")->addBehaviour<ObjectivePanel>();
  // Names are matched with their case, so TaskOk does not find TaskOK. The mistake shows up when
  // the call is scheduled, not when it would fall due.
  panel->scheduleCall("TaskOk", 0.1f); // designer typo
  EXPECT_TRUE(logged("ObjectivePanel has no operation TaskOk to schedule"));
  EXPECT_FALSE(panel->isScheduled());
}

TEST_F(Calls, scheduledRoutineStartsByNameAndStopsByName) {
  auto* panel = world.createObject("Objectives")->addBehaviour<ObjectivePanel>();
  panel->scheduleCall("Blink", 0.5f);
  frames(4); // started at 0.5 s, blinks at 0.5 and 1.0
  // The routine was started by the schedule and not by the test, but it is still known by its
  // operation name and can be stopped by it.
  panel->stopRoutine("Blink");
  frames(4);
  EXPECT_EQ(panel->heard, (Lines{"blink", "blink"}));
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(Calls, callByNamePassesItsArgumentOrRefusesIt) {
  struct Case {
    const char* op;
    Value arg;
    bool ok;
    const char* heard; // or the log line when refused
  };
  // Numbers and bools convert where the parameter allows it: true becomes 1, 2 becomes 2.0 and 1
  // becomes true. Text is not parsed into a number, a number is not turned into text, and a float
  // is refused for a bool. A missing argument is refused where one is required.
  const std::vector<Case> cases{
      {"SetLevel", 7, true, "level 7"},
      {"SetLevel", true, true, "level 1"},
      {"SetFill", 0.5f, true, "fill 0.500000"},
      {"SetFill", 2, true, "fill 2.000000"},
      {"SetTitle", std::string("Gym"), true, "title Gym"},
      {"ShowStars", false, true, "stars off"},
      {"ShowStars", 1, true, "stars on"},
      {"HideMessage", 5, true, "HideMessage"}, // an operation without an argument ignores one
      {"ShowAd", Value{}, true, "ad"},         // overloads: the one taking the argument given...
      {"ShowAd", std::string("top"), true, "ad at top"},
      {"ShowAd", 3, true, "ad"}, // ... else the first that can take it
      {"SetLevel", std::string("seven"), false, "ObjectivePanel.SetLevel takes int"},
      {"SetLevel", Value{}, false, "ObjectivePanel.SetLevel takes int"},
      {"SetFill", std::string("half"), false, "ObjectivePanel.SetFill takes float"},
      {"SetTitle", 3, false, "ObjectivePanel.SetTitle takes string"},
      {"ShowStars", 0.5f, false, "ObjectivePanel.ShowStars takes bool"},
      {"Explode", Value{}, false, "ObjectivePanel has no operation Explode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " / " + c.heard);
    // The mark is taken again for each row, so a refusal logged by an earlier row cannot satisfy a
    // later one.
    Log::reset();
    size_t mark = Log::mark();
    World w;
    auto* panel = w.createObject("HUD")->addBehaviour<ObjectivePanel>();
    EXPECT_EQ(panel->call(c.op, c.arg), c.ok);
    if (c.ok) {
      EXPECT_EQ(panel->heard, Lines{c.heard});
    } else {
      EXPECT_TRUE(panel->heard.empty());
      EXPECT_TRUE(Log::containsSince(mark, std::string("HUD: ") + c.heard));
    }
  }
}

TEST_F(Calls, startingARoutineByNameThatNeedsAnArgumentIsLoggedNotThrown) {
  class Fader : public SceneBehaviour {
  public:
    // The body is empty because it must not be reached: the start is refused for want of the
    // float. A name that is not registered at all gives a different log line, checked after it.
    TimedRoutine FadeTo(float) { co_return; }
    static void describe(TypeBuilder<Fader>& t) { t.op("FadeTo", &Fader::FadeTo); }
  };
  auto* fader = world.createObject("ScreenFader")->addBehaviour<Fader>();
  fader->startRoutine(std::string_view("FadeTo"));
  EXPECT_TRUE(logged("Fader.FadeTo takes float"));
  fader->startRoutine(std::string_view("FadeOut"));
  EXPECT_TRUE(logged("Fader has no routine FadeOut"));
}

TEST_F(Calls, messageReachesEveryBehaviourThatHasItAndNeedsNoReceiver) {
  SceneObject* slot = world.createObject("FruitSlot");
  auto* panel = slot->addBehaviour<ObjectivePanel>();
  auto* first = slot->addBehaviour<Slot>();
  auto* second = slot->addBehaviour<Slot>();
  // The panel has no Slotted and the slots have no SetLevel, so each message passes by some
  // behaviours on the object. Unlike call(), a message that finds no operation leaves nothing in
  // the log.
  slot->sendMessage("Slotted");
  slot->sendMessage("SetLevel", 3);
  slot->sendMessage("NotSlotted"); // nobody listens: fine, and silent
  EXPECT_EQ(first->slotted, 1);
  EXPECT_EQ(second->slotted, 1);
  EXPECT_EQ(panel->heard, Lines{"level 3"});
  EXPECT_TRUE(Log::since(logMark).empty());
}

TEST_F(Calls, messageReceiverThatDestroysItselfDoesNotStopTheOthers) {
  class Fragile : public SceneBehaviour {
  public:
    void Act() {
      note("fragile acts");
      // Fragile was added first, so the object is already marked for destruction when Sturdy's
      // turn comes, and the message must still go on to it.
      object().destroy();
    }
    static void describe(TypeBuilder<Fragile>& t) { t.op("Act", &Fragile::Act); }
  };
  class Sturdy : public SceneBehaviour {
  public:
    void Act() { note("sturdy acts"); }
    static void describe(TypeBuilder<Sturdy>& t) { t.op("Act", &Sturdy::Act); }
  };
  SceneObject* vase = world.createObject("Vase");
  vase->addBehaviour<Fragile>();
  vase->addBehaviour<Sturdy>();
  vase->sendMessage("Act");
  // No frame has run in between, so the object still exists and both behaviours answer a second
  // time.
  vase->sendMessage("Act");
  EXPECT_EQ(journal(), (Lines{"fragile acts", "sturdy acts", "fragile acts", "sturdy acts"}));
}

// ---- action lists -----------------------------------------------------------------------------------------

TEST_F(Calls, buttonListenerAddedTwiceRunsTwiceAndIsRemovedByOwnerAndOperation) {
  auto* panel = world.createObject("Objectives")->addBehaviour<ObjectivePanel>();
  ActionList onClick;
  onClick.add(*panel, "TaskOK");
  onClick.add(*panel, "TaskOK");
  onClick.add(*panel, "HideMessage");
  onClick.invoke();
  EXPECT_EQ(panel->taskOk, 2);

  // One remove takes out both entries for this owner and operation, leaving HideMessage as the
  // single listener.
  onClick.remove(*panel, "TaskOK");
  EXPECT_EQ(onClick.listenerCount(), 1u);
  onClick.invoke();
  EXPECT_EQ(panel->taskOk, 2);
  EXPECT_EQ(panel->heard.back(), "HideMessage");
}

TEST_F(Calls, listenerAddedWhileTheListRunsWaitsForTheNextClick) {
  ActionList onClick;
  int clicks = 0;
  onClick.add([&] {
    ++clicks;
    // Every run of the outer listener appends another inner one. The first click gives 1; the
    // second adds 1 and then 100 from the listener added before, which makes 102, while the one
    // appended during that click still waits.
    onClick.add([&] { clicks += 100; });
  });
  onClick.invoke();
  EXPECT_EQ(clicks, 1);
  onClick.invoke();
  EXPECT_EQ(clicks, 102);
}

TEST_F(Calls, bindingsSetActiveAndCallOperationsOfLiveTargetsOnly) {
  SceneObject* popup = world.createObject("Popup");
  // The popup starts hidden and the shop starts visible, so each SetActive binding has to change
  // something to pass.
  popup->setActive(false);
  SceneObject* shop = world.createObject("Shop");
  auto* panel = world.createObject("Objectives")->addBehaviour<ObjectivePanel>();
  ActionList onClick;
  onClick.bindings.push_back({Ref<EngineObject>(popup), "SetActive", true});
  onClick.bindings.push_back({Ref<EngineObject>(shop), "SetActive", false});
  onClick.bindings.push_back({Ref<EngineObject>(panel), "SetLevel", 4});
  // This target is the object and not the behaviour, so SetTitle has to be found among the
  // behaviours on it.
  onClick.bindings.push_back({Ref<EngineObject>(&panel->object()), "SetTitle", std::string("Shop")});
  onClick.invoke();
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_FALSE(shop->activeSelf());
  EXPECT_EQ(panel->heard, (Lines{"level 4", "title Shop"}));

  // A toggle's binding without an argument takes the toggle's state.
  ActionList onToggle;
  // An empty value means that the binding has no argument of its own, so the one passed to
  // invoke() is used. The bindings above carry fixed arguments and are invoked without one.
  onToggle.bindings.push_back({Ref<EngineObject>(popup), "SetActive", Value{}});
  onToggle.invoke(false);
  EXPECT_FALSE(popup->activeSelf());
  onToggle.invoke(true);
  EXPECT_TRUE(popup->activeSelf());

  panel->object().destroy();
  shop->destroy();
  frames(1);
  // The popup was left visible by the toggle. Hiding it first makes the last check prove that the
  // click really ran its binding.
  popup->setActive(false);
  onClick.invoke(); // the destroyed targets are skipped, the live one still works
  EXPECT_TRUE(popup->activeSelf());
}

} // namespace
