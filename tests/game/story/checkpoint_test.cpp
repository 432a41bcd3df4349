// Checkpoint chains walked by the player: the offer of the action button, each kind of action, the
// hand-over to the next checkpoint, the wrong body, and the last checkpoint of a chain.
#include "StoryKit.h"

#include "game/level/HUD_PopupManager.h"

using namespace storytest;
using CP = game::CheckPointSystem;

namespace {

// With 2 m boxes the first volume spans x 4 to 6 and the second x 9 to 11. The player starts at x
// = 0, outside both, and can leave one without touching the other.
constexpr lp::Vec3 kFirst{5, 0, 0};
constexpr lp::Vec3 kSecond{10, 0, 0};

// A Ref turns null once its object is destroyed, so it can still be asked after a hand-over, when
// a raw pointer would dangle.
bool destroyed(const lp::Ref<lp::SceneObject>& o) { return !o; }

/// One kind of action, run as the first of a chain of two.
struct ActionCase {
  const char* name;
  CP::CheckPoint type;
  float handOverAfter; ///< seconds from the press to the hand-over
  // Runs after both checkpoints exist and before the first frame that follows, so the fields are
  // in place before the player can touch the volume.
  std::function<void(StoryLevel&, CP&)> setup;
  std::function<void(StoryLevel&, CP&)> whileRunning; ///< checked half-way (skipped for instant ones)
  // Gets no checkpoint, because the first one has been destroyed by then. Cases look up what they
  // need by name in the world.
  std::function<void(StoryLevel&)> afterwards;
  float midway = -1; ///< seconds after the press when whileRunning is checked; -1: half-way
};

std::vector<ActionCase> actionCases() {
  return {
      {"Simple places and turns the player on the checkpoint",
       CP::CheckPoint::Simple,
       0.2f,
       [](StoryLevel&, CP& cp) {
         cp.PostionToCheckpoint = true;
         cp.RotationToCheckpoint = true;
         cp.object().setEulerAngles({0, 90, 0});
       },
       {},
       [](StoryLevel& s) {
         // The player was walked to x = 4.4, so reading 5 here shows that the action moved it. Its
         // y stays 1 although the checkpoint lies at 0.
         EXPECT_NEAR(s.player->position().x, kFirst.x, 1e-3);
         EXPECT_NEAR(s.player->position().y, 1, 1e-3) << "the player keeps its own height";
         EXPECT_NEAR(s.player->eulerAngles().y, 90, 1e-2);
       }},
      {"ObjectiveTask None reports its objective at once and loses its marker",
       CP::CheckPoint::ObjectiveTask,
       0,
       [](StoryLevel& s, CP& cp) {
         cp.ObjectiveName = "reach";
         s.world.createObject("Marker", &cp.object());
       },
       {},
       [](StoryLevel& s) { EXPECT_EQ(s.lm->ObjectiveCompleted, 1); }},
      {"Cutscene shows its rig instead of the player camera for its time", CP::CheckPoint::Cutscene, 1,
       [](StoryLevel& s, CP& cp) {
         // Must equal the case's `handOverAfter`, which the test loop uses to time its checks.
         cp.waittime = 1;
         cp.ingamecutscene = s.world.createObject("Rig");
         cp.ingamecutscene->setActive(false);
         cp.map = s.world.createObject("Map");
       },
       [](StoryLevel& s, CP& cp) {
         EXPECT_TRUE(StoryLevel::active(cp.ingamecutscene));
         EXPECT_FALSE(StoryLevel::active(s.playerCamera));
         EXPECT_FALSE(StoryLevel::active(cp.map));
         EXPECT_FALSE(s.controlsShown());
       },
       [](StoryLevel& s) {
         EXPECT_TRUE(StoryLevel::active(s.playerCamera));
         EXPECT_FALSE(StoryLevel::active(s.world.findIncludingInactive("Rig")));
         EXPECT_TRUE(StoryLevel::active(s.world.find("Map")));
         EXPECT_TRUE(s.controlsShown());
       }},
      {"Dialogue shows each line with its speaker, then starts the countdown", CP::CheckPoint::Dialogue, 1,
       [](StoryLevel& s, CP& cp) {
         lp::SceneObject* box = leveltest::uiObject(s.world, "DialogueBox", nullptr, false);
         cp.dialougeposimage = box;
         cp.diolugeopos = leveltest::widget<lp::Text>(s.world, "Line", nullptr, false);
         // Both speakers start hidden, so one that is seen active was switched on by the dialogue.
         lp::SceneObject* mum = s.world.createObject("Mum");
         mum->setActive(false);
         lp::SceneObject* dad = s.world.createObject("Dad");
         dad->setActive(false);
         // The two lines last 0.5 s each, which adds up to the hand-over at 1 s. The half-way
         // check at 0.52 s falls just inside the second line, so changing a duration means
         // changing those numbers too.
         cp.dilogues = {{"Breakfast is ready", 0.5f, mum}, {"Hurry up", 0.5f, dad}};
         cp.usetimer = false;
       },
       [](StoryLevel& s, CP& cp) {
         // Half-way is the start of the second line.
         EXPECT_EQ(cp.diolugeopos->text, "Hurry up");
         EXPECT_TRUE(StoryLevel::active(s.world.find("Dad")));
         EXPECT_FALSE(StoryLevel::active(s.world.findIncludingInactive("Mum")));
         EXPECT_TRUE(StoryLevel::active(cp.dialougeposimage));
       },
       [](StoryLevel& s) {
         EXPECT_EQ(s.world.findIncludingInactive("Line")->get<lp::Text>()->text, "");
         EXPECT_FALSE(StoryLevel::active(s.world.findIncludingInactive("Dad")));
         EXPECT_TRUE(s.lm->UseTimer) << "a dialogue with usetimer false switches the countdown on";
       }},
      {"SetActive applies its switches in order, the later one winning",
       CP::CheckPoint::SetActive,
       0,
       [](StoryLevel& s, CP& cp) {
         lp::SceneObject* door = s.world.createObject("Door");
         lp::SceneObject* lamp = s.world.createObject("Lamp");
         lamp->setActive(false);
         // The door is switched off and then on again, so it ends active only if the entries run
         // in list order. The last entry has no object and must do no harm.
         cp.Objects = {{door, false}, {lamp, true}, {door, true}, {nullptr, true}};
       },
       {},
       [](StoryLevel& s) {
         EXPECT_TRUE(StoryLevel::active(s.world.find("Door")));
         EXPECT_TRUE(StoryLevel::active(s.world.find("Lamp")));
       }},
      {"animation cross-fades the player's animator between its waits", CP::CheckPoint::animation, 2,
       [](StoryLevel& s, CP& cp) {
         s.giveAnimator({"wave"}, 2);
         cp.animationname = "wave";
         // Must match the layer given to `giveAnimator` above, since only that layer has the
         // "wave" state.
         cp.layerno = 2;
         cp.paraname = "busy";
         cp.val = true;
         // 1 s before and 1 s after make the hand-over at 2 s. Half-way would be exactly when the
         // animation starts, so this case sets its check to 0.5 s, clearly inside the first wait.
         cp.timebeforeanim = 1;
         cp.timeafteranim = 1;
       },
       [](StoryLevel& s, CP&) {
         EXPECT_FALSE(s.animator->getBool("busy")) << "nothing happens before timebeforeanim";
         EXPECT_FALSE(s.controlsShown());
       },
       [](StoryLevel& s) {
         EXPECT_TRUE(s.animator->getBool("busy"));
         // Either answer is right: during the cross-fade "wave" is still the next state, and after
         // it the current one.
         EXPECT_TRUE(s.animator->currentStateName(2) == "wave" || s.animator->nextStateName(2) == "wave");
         EXPECT_TRUE(s.controlsShown());
       },
       0.5f},
      {"fader covers the screen and hands over as it uncovers", CP::CheckPoint::fader, 1,
       [](StoryLevel&, CP&) {}, [](StoryLevel& s, CP&) { EXPECT_GT(s.hud->fader->alpha(), 0.4f); },
       [](StoryLevel& s) { EXPECT_GT(s.hud->fader->alpha(), 0.9f) << "the uncover runs on after it"; }},
      {"waiting waits its time",
       CP::CheckPoint::waiting,
       0.5f,
       [](StoryLevel&, CP& cp) { cp.waittimeval = 0.5f; },
       {},
       {}},
  };
}

} // namespace

TEST(CheckpointChain, eachActionRunsFromTheActionButtonAndHandsOverToTheNextCheckpoint) {
  // Each case gets a new level, so no listener, objective or moved player carries over to the next
  // one.
  for (const ActionCase& c : actionCases()) {
    SCOPED_TRACE(c.name);
    StoryLevel s;
    s.startPlay();
    lp::SceneObject* chain = s.chain();
    CP* first = s.checkpoint(chain, {"First", kFirst, c.type}, true);
    CP* second = s.checkpoint(chain, {"Second", kSecond, CP::CheckPoint::waiting}, false);
    c.setup(s, *first);
    // `first` dangles after the hand-over. From there on only this reference may be used to ask
    // about the object.
    const lp::Ref<lp::SceneObject> firstObject = &first->object();
    s.run(0.1f);
    EXPECT_EQ(s.currentCheckpoint(), firstObject.get());

    // Off centre on purpose, so that a placement on the checkpoint can be measured, but still
    // within the 1 m half-width of the box on both axes.
    s.walkTo(kFirst + lp::Vec3{-0.6f, 0, 0.4f});
    ASSERT_TRUE(s.actionOffered()) << "entering on foot offers the action button";
    EXPECT_FALSE(s.controlsShown()) << "the offer hides the player's controls";
    EXPECT_EQ(s.hud->ActionButton->onClick.listenerCount(), 1u);

    s.hud->ActionButton->press();
    const double pressed = s.now();
    EXPECT_FALSE(s.actionOffered());
    EXPECT_EQ(s.hud->ActionButton->onClick.listenerCount(), 0u) << "the action takes itself off the button";
    if (c.whileRunning) {
      s.runTo(pressed + (c.midway >= 0 ? c.midway : c.handOverAfter / 2) + 0.02);
      // Must come before `whileRunning`, which uses `first` directly. The ASSERT leaves the whole
      // test, so a destroyed checkpoint is not touched.
      ASSERT_FALSE(destroyed(firstObject)) << "still running half-way";
      c.whileRunning(s, *first);
    }
    // The hand-over is bracketed by 0.03 s on each side, a little more than one 0.02 s frame. For
    // a 0.2 s action the checkpoint must exist at 0.17 s and be gone at 0.23 s.
    s.runTo(pressed + c.handOverAfter - 0.03);
    EXPECT_FALSE(destroyed(firstObject)) << "not handed over before its time";
    // An action with no duration can hand over within the press itself, so the next checkpoint may
    // already be on here.
    if (c.handOverAfter > 0) {
      EXPECT_FALSE(second->object().activeSelf());
    }
    s.runTo(pressed + c.handOverAfter + 0.03);
    EXPECT_TRUE(destroyed(firstObject)) << "removed at the end of the frame of the hand-over";
    EXPECT_TRUE(second->object().activeInHierarchy());
    s.run(0.02f, 0.02f);
    EXPECT_EQ(s.currentCheckpoint(), &second->object()) << "the next checkpoint is the one the arrow shows";
    if (c.afterwards) c.afterwards(s);
  }
}

TEST(CheckpointChain, autoActionWaitingChainStepsOnAsEachIsEntered) {
  StoryLevel s;
  s.startPlay();
  lp::SceneObject* chain = s.chain();
  CP* a = s.checkpoint(chain, {"A", {5, 0, 0}, CP::CheckPoint::waiting, true}, true);
  CP* b = s.checkpoint(chain, {"B", {10, 0, 0}, CP::CheckPoint::waiting, true}, false);
  CP* c = s.checkpoint(chain, {"C", {15, 0, 0}, CP::CheckPoint::waiting, true}, false);
  for (CP* cp : {a, b, c}) cp->waittimeval = 1;
  // Only B needs a reference, because it is asked about after it has been removed. A is not used
  // again once the chain starts.
  const lp::Ref<lp::SceneObject> bObject = &b->object();

  s.stepInto({5, 0, 0});
  EXPECT_FALSE(s.actionOffered()) << "an automatic checkpoint offers nothing";
  const double entered = s.now(); // the contact came in the last 0.15 s
  // Contact came up to 0.15 s before `entered`, so the 1 s wait ends between 0.85 s and 1 s on
  // this clock. The checks at 0.8 s and 1.05 s lie just outside that span.
  s.runTo(entered + 0.8);
  EXPECT_FALSE(b->object().activeSelf());
  s.runTo(entered + 1.05);
  EXPECT_TRUE(b->object().activeSelf());
  // Twice B's wait, so B would be gone by now if becoming active were enough to start it.
  s.run(2);
  EXPECT_TRUE(bObject) << "the second runs only once it is entered";
  EXPECT_FALSE(c->object().activeSelf());
  s.walkTo({10, 0, 0});
  s.run(1.1f);
  EXPECT_FALSE(bObject);
  EXPECT_TRUE(c->object().activeSelf());
}

TEST(CheckpointChain, theWrongBodyIsToldWhatToDoAndNothingElseHappens) {
  struct Case {
    CP::Trigger trigger;
    bool byCar;
    const char* message;
  };
  // Each case sends the body that the trigger does not accept: the car to a Player checkpoint, the
  // walker to a Vehicle one.
  for (const Case& c : {Case{CP::Trigger::Player, true, "you need to be out of your vehicle"},
                        Case{CP::Trigger::Vehicle, false, "you need to be in the vehicle"}}) {
    SCOPED_TRACE(c.message);
    StoryLevel s;
    s.startPlay();
    lp::SceneObject* chain = s.chain();
    CP* cp = s.checkpoint(chain, {"Gate", kFirst, CP::CheckPoint::waiting}, true);
    CP* next = s.checkpoint(chain, {"Next", kSecond, CP::CheckPoint::waiting}, false);
    cp->trigger = c.trigger;
    // Kept short so that the 0.5 s run below would be long enough to reveal an action that had
    // started by mistake.
    cp->waittimeval = 0.1f;
    // The car's box is 1.4 m high, so y = 0.7 stands it on the ground. At z = -6 it is well clear
    // of the volume, which reaches only to z = -1.
    s.carAt({0, 0.7f, -6});
    if (c.byCar)
      s.driveTo({kFirst.x, 0.7f, 0});
    else
      s.walkTo(kFirst);
    EXPECT_EQ(s.message(), c.message);
    EXPECT_FALSE(s.actionOffered());
    s.run(0.5f);
    EXPECT_TRUE(cp->object().activeSelf());
    EXPECT_FALSE(next->object().activeSelf()) << "the action did not run";
    // Together with the 0.5 s above this makes 2.1 s, just past the message's time.
    s.run(1.6f);
    EXPECT_EQ(s.message(), "") << "the message goes after 2 s";
  }
}

TEST(CheckpointChain, aStayCheckpointOnlyRepeatsTheWrongBodyMessage) {
  StoryLevel s;
  s.startPlay();
  CP* cp = s.checkpoint(s.chain(), {"Stay", kFirst, CP::CheckPoint::waiting, true}, true);
  cp->triggerType = CP::TriggerType::Stay;
  cp->trigger = CP::Trigger::Vehicle;
  s.walkTo(kFirst);
  EXPECT_EQ(s.message(), "you need to be in the vehicle");
  s.run(3);
  // Emptying the text by hand tells a repeated message from one left over: if it is back after a
  // single frame, the checkpoint wrote it again.
  s.hud->SpecialMessage->text.clear();
  s.world.frame(0.02f);
  EXPECT_EQ(s.hud->SpecialMessage->text, "you need to be in the vehicle")
      << "repeated while the player stays";
  EXPECT_TRUE(cp->object().activeSelf());
  EXPECT_FALSE(s.actionOffered());
}

TEST(CheckpointChain, anExitCheckpointActsWhenThePlayerLeaves) {
  StoryLevel s;
  s.startPlay();
  lp::SceneObject* chain = s.chain();
  // `Objects` is left empty, so the action has no switches to apply and the hand-over is the only
  // effect to look for.
  CP* cp = s.checkpoint(chain, {"Doorway", kFirst, CP::CheckPoint::SetActive, true}, true);
  CP* next = s.checkpoint(chain, {"Next", kSecond, CP::CheckPoint::waiting}, false);
  cp->triggerType = CP::TriggerType::Exit;
  s.walkTo(kFirst);
  EXPECT_FALSE(next->object().activeSelf()) << "entering does nothing";
  // x = 9 is 3 m past the volume's edge at x = 6, so the contact has ended on the way.
  s.walkTo({kFirst.x + 4, 0, 0});
  EXPECT_TRUE(next->object().activeSelf());
}

TEST(CheckpointChain, walkingAwayWithdrawsTheOfferAndLaterPressesRunNothing) {
  StoryLevel s;
  s.startPlay();
  lp::SceneObject* chain = s.chain();
  CP* cp = s.checkpoint(chain, {"Shelf", kFirst, CP::CheckPoint::SetActive}, true);
  CP* next = s.checkpoint(chain, {"Till", kSecond, CP::CheckPoint::waiting}, false);
  lp::SceneObject* item = s.world.createObject("Item");
  cp->Objects = {{item, false}};

  // In and out twice: each offer adds one action and each withdrawal takes it away again.
  for (int visit = 0; visit < 2; ++visit) {
    // The walk ends with one more frame, so the contact has been handled before the offer is
    // checked.
    s.walkTo(kFirst);
    ASSERT_TRUE(s.actionOffered());
    EXPECT_EQ(s.hud->ActionButton->onClick.listenerCount(), 1u);
    s.walkTo({0, 0, 0});
    EXPECT_FALSE(s.actionOffered()) << "leaving hides the action button";
    EXPECT_TRUE(s.controlsShown()) << "and gives the controls back";
    // Checked on both visits because a listener left behind by the first would make the count 2 on
    // the second.
    EXPECT_EQ(s.hud->ActionButton->onClick.listenerCount(), 0u);
  }
  // The button is hidden now, but `press` is called on it directly, so a listener still attached
  // would run.
  s.hud->ActionButton->press();
  s.run(0.1f);
  EXPECT_TRUE(item->activeSelf()) << "a press after the offer was withdrawn runs nothing";
  EXPECT_FALSE(next->object().activeSelf());

  s.walkTo(kFirst);
  s.hud->ActionButton->press();
  s.run(0.1f);
  EXPECT_FALSE(item->activeSelf());
  EXPECT_TRUE(next->object().activeSelf());
}

TEST(CheckpointChain, aLaterCheckpointOnTheSharedButtonRunsOnlyItsOwnAction) {
  StoryLevel s;
  s.startPlay();
  lp::SceneObject* chain = s.chain();
  CP* first = s.checkpoint(chain, {"First", kFirst, CP::CheckPoint::SetActive}, true);
  CP* second = s.checkpoint(chain, {"Second", kSecond, CP::CheckPoint::SetActive}, false);
  CP* third = s.checkpoint(chain, {"Third", {15, 0, 0}, CP::CheckPoint::waiting}, false);
  lp::SceneObject* a = s.world.createObject("A");
  lp::SceneObject* b = s.world.createObject("B");
  first->Objects = {{a, false}};
  second->Objects = {{b, false}};
  s.walkTo(kFirst);
  // Gives the first checkpoint two offers but one press. A listener kept from the first offer
  // would run its action twice.
  s.walkTo({0, 0, 0}); // an offer withdrawn before the press
  s.walkTo(kFirst);
  s.hud->ActionButton->press();
  s.run(0.1f);
  s.walkTo(kSecond);
  ASSERT_TRUE(s.actionOffered());
  EXPECT_EQ(s.hud->ActionButton->onClick.listenerCount(), 1u);
  s.hud->ActionButton->press();
  s.run(0.1f);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(third->object().activeSelf());
  // The third starts at index 2. Two hand-overs remove the two checkpoints before it, which brings
  // it to index 0.
  EXPECT_EQ(third->object().siblingIndex(), 0u) << "each checkpoint handed over exactly once";
}

TEST(CheckpointChain, theLastCheckpointStaysAndRunsAgainWhenReentered) {
  StoryLevel s;
  s.startPlay();
  lp::SceneObject* chain = s.chain();
  // It has no sibling after it, so its action finds no checkpoint to hand over to.
  CP* last = s.checkpoint(chain, {"Last", kFirst, CP::CheckPoint::SetActive, true}, true);
  lp::SceneObject* light = s.world.createObject("Light");
  last->Objects = {{light, false}};
  s.walkTo(kFirst);
  s.run(0.1f);
  EXPECT_FALSE(light->activeSelf());
  EXPECT_TRUE(last->object().activeSelf()) << "the last of a chain is neither removed nor followed";
  EXPECT_EQ(s.currentCheckpoint(), &last->object());

  // Switched back on so that a second run of the action can be seen.
  light->setActive(true);
  // The player has to leave the volume first, because the action starts on entering and not on
  // standing inside.
  s.walkTo({0, 0, 0});
  s.walkTo(kFirst);
  s.run(0.1f);
  EXPECT_FALSE(light->activeSelf()) << "it ran its action again";
}

TEST(CheckpointChain, pickOrPlaceSwapsTheItemOnlyWhenTheCompletionDelayOutlastsTheRoutine) {
  // The routine turns for 0.35 s, moves for 0.35 s and waits ActionDelay (0.5 s) before the swap at 1.2 s.
  for (float delay : {0.8f, 1.6f}) {
    SCOPED_TRACE("ObjectiveCompletionDelay " + std::to_string(delay));
    StoryLevel s;
    s.startPlay();
    lp::SceneObject* chain = s.chain();
    CP* cp = s.checkpoint(chain, {"Basket", kFirst, CP::CheckPoint::ObjectiveTask, true}, true);
    // Not used again, but it must exist: without a next checkpoint this one would count as the
    // last and stay.
    s.checkpoint(chain, {"Next", kSecond, CP::CheckPoint::waiting}, false);
    s.giveAnimator({"pick"}, 5);
    cp->objectiveTaskType = CP::ObjectiveTaskType::PickORPlace;
    cp->ObjectiveName = "reach";
    cp->ObjectiveCompletionDelay = delay;
    cp->PostionToCheckpoint = true;
    cp->RotationToCheckpoint = true;
    cp->ActionAnimationName = "pick";
    cp->ActionDelay = 0.5f;
    cp->BeforeActionObject = s.world.createObject("AppleOnShelf");
    cp->AfterActionObject = s.world.createObject("AppleInHand");
    cp->AfterActionObject->setActive(false);
    lp::SceneObject* marker = s.world.createObject("Marker", &cp->object());
    const lp::Ref<lp::SceneObject> markerRef = marker;

    s.stepInto(kFirst);
    const double entered = s.now();
    s.run(0.1f);
    EXPECT_FALSE(markerRef) << "the marker goes as the task starts";
    EXPECT_NEAR(s.player->position().x, kFirst.x, 1e-3) << "moved onto the checkpoint";
    s.runTo(entered + 0.9);
    EXPECT_EQ(s.animator->currentStateName(5), "pick");
    // Late enough for both delays: the longer one ends at 1.6 s.
    s.runTo(entered + 2);
    EXPECT_EQ(s.lm->ObjectiveCompleted, 1) << "TaskOK reported the objective";
    // `find` passes over inactive objects, so a result means that the item in the hand was
    // switched on. The line for the shelf item below relies on the same rule.
    const bool swapped = s.world.find("AppleInHand") != nullptr;
    EXPECT_EQ(swapped, delay > 1.2f);
    EXPECT_EQ(s.world.find("AppleOnShelf") == nullptr, delay > 1.2f);
  }
}

TEST(CheckpointChain, objectiveTasksWorkWithoutAMarkerChildAndOnlyForThePlayer) {
  StoryLevel s;
  s.startPlay();
  lp::SceneObject* chain = s.chain();
  // Unlike the other objective tests this one adds no "Marker" child, so the removal has nothing
  // to find.
  CP* cp = s.checkpoint(chain, {"Drop", kFirst, CP::CheckPoint::ObjectiveTask, true}, true);
  cp->objectiveTaskType = CP::ObjectiveTaskType::OnlyAnimation;
  cp->trigger = CP::Trigger::Vehicle;
  cp->ObjectiveName = "reach";
  CP* next = s.checkpoint(chain, {"Next", kSecond, CP::CheckPoint::waiting}, false);
  s.carAt({0, 0.7f, -6});
  s.driveTo({kFirst.x, 0.7f, 0});
  s.run(1);
  EXPECT_TRUE(cp->object().activeSelf()) << "a vehicle only gets the marker removed: the chain stops here";
  EXPECT_FALSE(next->object().activeSelf());
  EXPECT_EQ(s.lm->ObjectiveCompleted, 0);
}

TEST(CheckpointChain, theFirstCheckpointFindsThePlayersAnimatorThoughTheLevelHasNotFetchedItYet) {
  // The player stands in the checkpoint from the start: its action runs in the first physics step,
  // before LevelManager's first frame takes the animator.
  StoryLevel s;
  s.giveAnimator({"sit"}, 0);
  // The box lies at the origin, where the player already stands, so contact comes without any
  // walking.
  CP* cp = s.checkpoint(s.chain(), {"Sofa", {0, 0, 0}, CP::CheckPoint::animation, true}, true);
  cp->animationname = "sit";
  s.run(0.1f, 0.02f);
  EXPECT_TRUE(s.animator->currentStateName(0) == "sit" || s.animator->nextStateName(0) == "sit");
}

TEST(CheckpointChain, callAFunctionHidesTheControlsAndHandsOverWithoutAnObjective) {
  StoryLevel s;
  s.startPlay();
  lp::SceneObject* chain = s.chain();
  CP* cp = s.checkpoint(chain, {"Desk", kFirst, CP::CheckPoint::ObjectiveTask, true}, true);
  cp->objectiveTaskType = CP::ObjectiveTaskType::CallAFunction;
  cp->ObjectiveName = "reach";
  CP* next = s.checkpoint(chain, {"Next", kSecond, CP::CheckPoint::waiting}, false);
  // Taken before the walk because the checkpoint is automatic and its action runs during it.
  const size_t mark = lp::Log::mark();
  s.walkTo(kFirst);
  EXPECT_TRUE(lp::Log::containsSince(mark, "it's my function"));
  // The controls stay hidden even though the chain has already moved on to the next checkpoint.
  EXPECT_FALSE(s.controlsShown());
  EXPECT_TRUE(next->object().activeSelf());
  EXPECT_EQ(s.lm->ObjectiveCompleted, 0);
}

TEST(CheckpointChain, skippingAnInGameCutsceneEndsItOnceEvenOnTheLastCheckpoint) {
  StoryLevel s;
  s.startPlay();
  // As the only one in its chain it is not removed after the skip, so a wait still pending on it
  // could run to its end.
  CP* cp = s.checkpoint(s.chain(), {"Show", kFirst, CP::CheckPoint::Cutscene, true}, true);
  cp->waittime = 5;
  cp->ingamecutscene = s.world.createObject("Rig");
  cp->ingamecutscene->setActive(false);
  s.walkTo(kFirst);
  EXPECT_TRUE(cp->ingamecutscene->activeSelf());
  cp->sceneskip();
  EXPECT_FALSE(cp->ingamecutscene->activeSelf());
  EXPECT_TRUE(s.playerCamera->activeSelf());
  // Ending a cutscene switches this camera on. With it off, a second ending would show.
  s.playerCamera->setActive(false); // a level script takes the camera away again
  // Runs past the 5 s at which the cutscene would have ended without the skip.
  s.run(6);
  EXPECT_FALSE(s.playerCamera->activeSelf()) << "the skipped cutscene does not end a second time";
}
