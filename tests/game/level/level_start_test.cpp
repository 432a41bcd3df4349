// Level start, the introduction and the objectives.
#include "LevelTestKit.h"

#include "platform/services/ScreenFader.h"

using namespace leveltest;

// Follows a level from its first frame through cutscene, introduction and objectives to a win or a
// failure. The level starts in the first frame, so each test steps the world or calls startPlay
// before it checks or reports anything. A cutscene, when there is one, leads into the introduction
// by ending or by being skipped; OK then starts the clock, and TaskCompleted moves from one
// objective to the next. During play CurrentObjectiveCount starts at 1, while the list's value
// starts at 0.
TEST(LevelStart, recordsTheLevelAndFillsTheObjectiveList) {
  LevelConfig c;
  c.level = 7;
  c.objectives = {{"a", "Walk to school", 30, false}, {"b", "Find the teacher", 40, false}};
  LevelScene level(c);
  level.world.frame(0.05f);

  EXPECT_EQ(game::LevelManager::instance.get(), level.lm);
  EXPECT_EQ(game::LevelManager::Instance.get(), level.lm);
  EXPECT_EQ(level.lm->LevelName, "Level");
  EXPECT_EQ(level.lm->LevelNumber, 7);
  EXPECT_EQ(level.gm->levelManager.get(), level.lm);
  EXPECT_EQ(level.lm->ObjectiveCount, 2);
  EXPECT_EQ(level.lm->CurrentObjectiveCount, 1);
  EXPECT_EQ(level.lm->ObjectiveName, "a");
  EXPECT_EQ(level.hud->ObjectiveList->options,
            (std::vector<std::string>{"Walk to school", "Find the teacher"}));
  EXPECT_EQ(level.hud->ObjectiveList->value(), 0);
  EXPECT_FALSE(LevelScene::drawing(level.hud->HUD)) << "the level starts with the HUD hidden";
}

TEST(LevelStart, introductionTypesTheDescriptionThenOffersOk) {
  LevelConfig c;
  c.description = "Hi!";
  c.LDTime = 3;
  LevelScene level(c); // the level starts in the first frame, at 0.01 s
  level.runTo(1.0);
  EXPECT_FALSE(LevelScene::active(level.hud->LD));
  level.runTo(1.05);
  EXPECT_TRUE(LevelScene::active(level.hud->LD)) << "1 s, then the fader, then the panel";
  EXPECT_TRUE(LevelScene::drawing(level.hud->PopCanvas));

  // Typing starts 1.5 s after the panel, one character per 0.05 s.
  level.runTo(2.5);
  // The panel came up between 1.0 and 1.05 s, so typing starts between 2.5 and 2.55 s: nothing yet
  // here, one letter by 2.6 s.
  EXPECT_EQ(level.lm->currentText, "");
  level.runTo(2.6);
  EXPECT_EQ(level.hud->LevelDescptionT->text, "H");
  level.runTo(2.8); // each step may end a frame late
  EXPECT_EQ(level.hud->LevelDescptionT->text, "Hi!");
  level.runTo(2.9);
  // Four steps for three letters: the empty text, "H", "Hi" and "Hi!".
  EXPECT_EQ(level.played("type"), 4u) << "the typing sound plays for each step, the empty one too";
  EXPECT_TRUE(level.lm->typr->isPaused());

  level.runTo(4.0);
  EXPECT_TRUE(LevelScene::active(level.hud->LD)) << "the panel stays LDTime seconds";
  // LDTime is 3 s and counts from the panel's opening just after 1 s, so the change to OK falls
  // between 4.0 and 4.1 s.
  level.runTo(4.1);
  EXPECT_FALSE(LevelScene::active(level.hud->LD));
  EXPECT_TRUE(LevelScene::active(level.hud->StartOKButton));
  EXPECT_FALSE(level.lm->UseTimer) << "the clock waits for OK";

  level.hud->StartOKButton->press();
  EXPECT_FALSE(LevelScene::active(level.hud->StartOKButton));
  EXPECT_FALSE(LevelScene::drawing(level.hud->PopCanvas));
  EXPECT_TRUE(LevelScene::drawing(level.hud->HUD));
  EXPECT_TRUE(LevelScene::drawing(level.hud->PlayerControls));
  EXPECT_TRUE(level.lm->UseTimer);
  EXPECT_EQ(level.played("click"), 1u);
}

TEST(LevelStart, objectivesCompleteInOrderEachWithItsOwnTime) {
  LevelConfig c;
  // Each time differs, so the timer value alone tells which objective is current.
  c.objectives = {{"a", "One", 20, false}, {"b", "Two", 45, false}, {"c", "Three", 70, false}};
  LevelScene level(c);
  level.startPlay();

  level.lm->TaskCompleted("b");
  EXPECT_EQ(level.lm->ObjectiveCompleted, 0)
      << "a later objective is ignored while an earlier one is current";
  level.lm->TaskCompleted("a ");
  EXPECT_EQ(level.lm->ObjectiveCompleted, 0) << "names compare exactly";

  level.lm->TaskCompleted("a");
  EXPECT_EQ(level.lm->ObjectiveName, "b");
  // The new time replaces what was left of the first 20 s; nothing is carried over.
  EXPECT_FLOAT_EQ(level.lm->ObjectiveTimer, 45);
  EXPECT_EQ(level.hud->ObjectiveList->value(), 1);
  EXPECT_EQ(level.played("task"), 1u);

  level.world.frame(0.02f); // a sound asked for twice in one frame is heard once
  level.lm->TaskCompleted("b");
  EXPECT_FLOAT_EQ(level.lm->ObjectiveTimer, 70);
  EXPECT_EQ(level.hud->ObjectiveList->value(), 2);

  level.run(0.5f);
  level.lm->TaskCompleted("c");
  EXPECT_FALSE(level.lm->UseTimer);
  EXPECT_TRUE(level.eventCamera->activeSelf());
  EXPECT_FALSE(level.playerCamera->activeSelf());
  EXPECT_EQ(level.played("win"), 1u);
  EXPECT_EQ(level.lm->ObjectiveName, "c") << "the last objective stays current";
  // Two for three objectives: the last one plays the win sound in place of the task sound.
  EXPECT_EQ(level.played("task"), 2u);
}

TEST(LevelStart, aReportAfterTheLastObjectiveIsIgnored) {
  LevelScene level; // one objective
  level.startPlay();
  level.lm->TaskCompleted("reach");
  // The last objective's name stays current after the win, so matching names alone would not turn
  // these repeats away; ObjectiveCompleted staying at 1 shows that they were.
  level.lm->TaskCompleted("reach");
  level.lm->TaskCompleted("reach");
  EXPECT_EQ(level.lm->ObjectiveCompleted, 1);
  EXPECT_EQ(level.lm->CurrentObjectiveCount, 1);
  EXPECT_EQ(level.hud->ObjectiveList->value(), 0);
  EXPECT_EQ(level.played("task"), 0u);
  EXPECT_EQ(level.played("win"), 1u);
}

TEST(LevelStart, failedStopsTheClockAndPlaysTheLoseSound) {
  LevelConfig c;
  c.objectives = {{"a", "One", 20, false}, {"b", "Two", 45, false}};
  LevelScene level(c);
  level.startPlay();
  level.lm->TaskCompleted("a");
  level.lm->Failed();
  EXPECT_FALSE(level.lm->UseTimer);
  // After a failure this holds the number of objectives completed, not the current one: "a" is
  // done, so 1.
  EXPECT_EQ(level.lm->CurrentObjectiveCount, 1);
  EXPECT_EQ(level.played("lose"), 1u);
}

TEST(LevelStart, skipButtonStopsTheCutsceneAndTheIntroductionRunsOnce) {
  LevelConfig c;
  c.useCutscene = true;
  c.cutsceneTime = 5;
  c.LDTime = 2;
  LevelScene level(c);
  level.world.frame(0.05f);
  EXPECT_TRUE(level.cutsceneCamera->activeSelf());
  EXPECT_FALSE(level.playerCamera->activeSelf());
  ASSERT_TRUE(LevelScene::active(level.hud->CutSceneSkip));

  level.run(1.0f);
  level.hud->CutSceneSkip->press();
  EXPECT_FALSE(level.cutsceneCamera->activeSelf());
  EXPECT_TRUE(level.playerCamera->activeSelf());
  EXPECT_FALSE(LevelScene::active(level.hud->CutSceneSkip));

  // Skipping leads into the same 1 s wait as a start without a cutscene, so the panel is up after
  // 1.1 s.
  level.run(1.1f);
  EXPECT_TRUE(LevelScene::active(level.hud->LD));
  level.run(2.0f);
  EXPECT_TRUE(LevelScene::active(level.hud->StartOKButton));
  EXPECT_FALSE(LevelScene::active(level.hud->LD));

  // A cutscene left running would end at 5.5 s and start a second introduction.
  level.run(4.0f);
  // By now about 8.15 s have passed. A second introduction would open its panel near 6.5 s and
  // keep it for 2 s, so it would still be up here.
  EXPECT_FALSE(LevelScene::active(level.hud->LD));
  EXPECT_EQ(level.played("click"), 1u);
}

TEST(LevelStart, unskippableCutsceneEndsByItselfIntoTheIntroduction) {
  LevelConfig c;
  c.useCutscene = true;
  c.skippable = false;
  c.cutsceneTime = 2;
  LevelScene level(c);
  level.world.frame(0.05f);
  EXPECT_FALSE(LevelScene::active(level.hud->CutSceneSkip));
  // The 2 s cutscene ends near 2.5 s, just as the 5 s one above would end at 5.5 s.
  level.run(2.6f);
  EXPECT_FALSE(level.cutsceneCamera->activeSelf());
  EXPECT_TRUE(level.playerCamera->activeSelf());
  level.run(1.1f);
  EXPECT_TRUE(LevelScene::active(level.hud->LD));
}

TEST(LevelStart, withoutCutsceneTheCutsceneCameraIsNeverOn) {
  LevelScene level;
  bool everOn = false;
  for (int i = 0; i < 100; ++i) {
    level.world.frame(0.05f);
    // Looked at in every frame for 5 s, because a camera switched on briefly would be off again by
    // the end.
    everOn |= level.cutsceneCamera->activeSelf();
  }
  EXPECT_FALSE(everOn);
}

TEST(LevelStart, onRideSeatsThePlayerInTheCar) {
  LevelConfig c;
  c.startState = game::PlayerState::onRide;
  LevelScene level(c);
  level.world.frame(0.05f);
  EXPECT_EQ(level.player->get<FakeSeat>()->seatedIn.get(), level.car);
  // 1 is the state in the car; 0, checked in the next test, is on foot.
  EXPECT_EQ(level.lm->PlayerCurrentState, 1);
}

TEST(LevelStart, onRideWithoutAGetInBehaviourLogsAndStaysOnFoot) {
  LevelConfig c;
  c.startState = game::PlayerState::onRide;
  c.seatInCar = false;
  LevelScene level(c);
  level.world.frame(0.05f);
  EXPECT_EQ(level.lm->PlayerCurrentState, 0);
  EXPECT_TRUE(lp::Log::containsSince(0, "EnterExitPlayer"));
}

TEST(LevelStart, onFootPointsTheMinimapAtThePlayerCamera) {
  LevelScene level;
  level.world.frame(0.05f);
  auto* map = level.hud->Minimap->get<lp::MinimapOverlay>();
  // The map's target is the camera object itself, but its camera is the Camera behaviour on the
  // child named Eye.
  EXPECT_EQ(map->target.get(), level.playerCamera);
  EXPECT_EQ(map->camera.get(), level.playerCamera->findChild("Eye")->get<lp::Camera>());
}

TEST(LevelStart, levelFadesInWithTheSceneFaderAndMakesNoSecondOne) {
  LevelScene level;
  level.world.frame(0.05f);
  ASSERT_TRUE(level.hud->fader);
  EXPECT_EQ(level.world.findAllBehaviours<lp::ScreenFader>().size(), 1u);
  EXPECT_EQ(lp::ScreenFader::find(level.world), level.hud->fader.get());
}
