// Activities strung into one level: an activity pointed at an ActivityObjective completes that objective
// instead of winning the level, and its failure still fails the level with its reason.
#include "LevelTestKit.h"

#include "game/activities/ActivityRefs.h"
#include "game/level/ActivityObjective.h"
#include "platform/physics/Collider.h"

using namespace leveltest;

namespace {

// Two objectives, so that completing the first leaves the level in play and completing the second
// wins it.
LevelConfig twoSteps() {
  LevelConfig c;
  c.objectives = {{"push", "Push the sack", 40, false}, {"build", "Build the castle", 75, false}};
  return c;
}

// Plain pointers into the level's world, which owns the objects, so a Step must not be used after
// its LevelScene is gone.
struct Step {
  lp::SceneObject* holder = nullptr;
  game::ActivityObjective* step = nullptr;
  lp::SceneObject *next = nullptr, *done = nullptr;
};

// The next object starts hidden and the current one shown, so that both halves of the hand-over
// are visible changes. Call it with the name of an objective in the level's config, since the step
// finds its objective by that name.
Step makeStep(LevelScene& level, const std::string& objective) {
  Step s;
  s.holder = level.world.createObject("Step");
  s.next = level.world.createObject("NextStep");
  s.next->setActive(false);
  s.done = level.world.createObject("ThisStep");
  s.step = s.holder->addBehaviour<game::ActivityObjective>();
  s.step->ObjectiveName = objective;
  s.step->thenShow = {s.next};
  s.step->thenHide = {s.done};
  return s;
}

} // namespace

TEST(ActivityObjective, anActivitySuccessCompletesItsObjectiveOnceAndTheLevelGoesOn) {
  LevelScene level(twoSteps());
  level.startPlay();
  Step s = makeStep(level, "push");
  // The holder carries the ActivityObjective, so each report goes to the step instead of winning
  // the level outright. Three reports must still count as one completion.
  for (int i = 0; i < 3; ++i) game::activity::reportSuccess(*level.gm, s.holder); // repeated reports
  level.run(1.5f);
  EXPECT_EQ(level.lm->ObjectiveCompleted, 1);
  // The level has moved on to the second entry of its list.
  EXPECT_EQ(level.lm->ObjectiveName, "build");
  EXPECT_TRUE(LevelScene::active(s.next));
  EXPECT_FALSE(LevelScene::active(s.done));
  EXPECT_FALSE(LevelScene::active(level.hud->LevelUpPopup));
  EXPECT_FALSE(LevelScene::active(level.hud->LevelFailPopup));

  // The last step's activity wins the level through the objective, with the win sound.
  Step last = makeStep(level, "build");
  game::activity::reportSuccess(*level.gm, last.holder);
  level.run(1.5f);
  EXPECT_TRUE(LevelScene::active(level.hud->LevelUpPopup));
  // The count covers the whole test, so it also shows that the first step made no win sound.
  EXPECT_EQ(level.played("win"), 1u);
  // The config starts "openlevel" at 1, and winning level 1 raises it to 2. The 0 is only the
  // fallback for a missing preference.
  EXPECT_EQ(level.world.prefs().getInt("openlevel", 0), 2);
}

TEST(ActivityObjective, anActivityFailureThroughAStepFailsTheLevelWithItsReason) {
  LevelScene level(twoSteps());
  level.startPlay();
  Step s = makeStep(level, "push");
  game::activity::reportFailure(*level.gm, s.holder, "The castle crumbled");
  level.run(2.5f);
  EXPECT_TRUE(LevelScene::active(level.hud->LevelFailPopup));
  EXPECT_EQ(level.hud->FailReason->text, "The castle crumbled");
  EXPECT_EQ(level.lm->ObjectiveCompleted, 0);
  // thenShow belongs to success alone, so a failure must leave the next object hidden.
  EXPECT_FALSE(LevelScene::active(s.next)) << "a failed step shows nothing of the next one";
}

TEST(ActivityObjective, onlyABodyWithItsTagEnteringTheVolumeCompletesIt) {
  LevelScene level(twoSteps());
  level.startPlay();
  Step s = makeStep(level, "push");
  s.step->triggerTag = "sandsack";
  lp::SceneObject* walker = level.world.createObject("Walker");
  walker->setTag("Player");
  lp::SceneObject* sack = level.world.createObject("Sack");
  sack->setTag("sandsack");
  // The boxes serve only as arguments: the test calls onTriggerEnter itself, so no overlap or
  // rigid body is needed.
  auto* walkerBox = walker->addBehaviour<lp::BoxCollider>();
  auto* sackBox = sack->addBehaviour<lp::BoxCollider>();
  level.run(0.1f);

  // The player's tag differs from triggerTag, so this entry must change nothing.
  s.step->onTriggerEnter(*walkerBox);
  level.run(0.5f);
  EXPECT_EQ(level.lm->ObjectiveCompleted, 0);
  s.step->onTriggerEnter(*sackBox);
  // A second entry of the same body must not complete the following objective as well.
  s.step->onTriggerEnter(*sackBox);
  level.run(0.5f);
  EXPECT_EQ(level.lm->ObjectiveCompleted, 1);
}

TEST(ActivityObjective, aStepPutsTheControlsAwayWhenItStartsAndGivesThemBackWhenDone) {
  LevelScene level(twoSteps());
  level.startPlay();
  ASSERT_TRUE(LevelScene::drawing(level.hud->PlayerControls));
  lp::SceneObject* holder = level.world.createObject("Step");
  // Switched off before the behaviour is added, so that the step cannot start before the test
  // activates it.
  holder->setActive(false);
  holder->addBehaviour<game::ActivityObjective>()->hideControls = true;
  level.run(0.2f);
  EXPECT_TRUE(LevelScene::drawing(level.hud->PlayerControls)) << "an inactive step leaves them";
  holder->setActive(true);
  level.run(0.2f);
  EXPECT_FALSE(LevelScene::drawing(level.hud->PlayerControls));

  // A step that leads to a walk gives them back when it is done.
  auto* walkOn = level.world.createObject("WalkOn")->addBehaviour<game::ActivityObjective>();
  walkOn->ObjectiveName = "push";
  walkOn->showControls = true;
  // Called directly, with no activity behind it. The next check comes without a frame in between,
  // so the controls have to return within the call itself.
  walkOn->completed();
  EXPECT_TRUE(LevelScene::drawing(level.hud->PlayerControls));
}

TEST(ActivityObjective, aStepWhoseActivityPutTheHUDAwayBringsItBackOnlyWhenAskedTo) {
  LevelConfig threeSteps = twoSteps();
  // The test completes two objectives. With only two in the list the second would win the level
  // and bring up its popup; the third keeps the level in play.
  threeSteps.objectives.push_back({"sort", "Sort the cards", 60, false});
  LevelScene level(threeSteps);
  level.startPlay();
  ASSERT_TRUE(LevelScene::drawing(level.hud->HUD));

  // A tap bar takes the screen: the HUD goes away while it runs.
  auto* keepsItAway = level.world.createObject("LastBar")->addBehaviour<game::ActivityObjective>();
  keepsItAway->ObjectiveName = "push";
  keepsItAway->showControls = true;
  // Takes the place of an activity that hides the HUD when it starts.
  level.hud->onHideHUD();
  keepsItAway->completed();
  level.run(0.2f);
  EXPECT_FALSE(LevelScene::drawing(level.hud->HUD)) << "the controls alone do not bring the HUD back";

  auto* bringsItBack = level.world.createObject("FirstBar")->addBehaviour<game::ActivityObjective>();
  // "build" is the current objective by now, because the step above has completed "push". The two
  // steps differ only in showHUD, so that flag alone accounts for the different result.
  bringsItBack->ObjectiveName = "build";
  bringsItBack->showHUD = true;
  bringsItBack->showControls = true;
  bringsItBack->completed();
  level.run(0.2f);
  EXPECT_TRUE(LevelScene::drawing(level.hud->HUD));
  EXPECT_TRUE(LevelScene::drawing(level.hud->PlayerControls));
  EXPECT_FALSE(LevelScene::active(level.hud->LevelUpPopup)) << "the level goes on to its third step";
}
