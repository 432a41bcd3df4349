// The objective countdown: what the timer panel reads, and what running out of time does.
#include "LevelTestKit.h"

using namespace leveltest;

// Runs timed levels frame by frame and checks the timer panel, the clock and the failure popup
// against worked-out times. While UseTimer is true the clock counts ObjectiveTimer down; at zero
// it clears UseTimer and starts a failure, whose popup follows about 2 s later. Tests that need a
// running clock call startPlay first, and closing a popup by hand lets a second failure be seen.
TEST(Countdown, timerPanelReadsMinutesAndSecondsWithTheirOddZeros) {
  struct Case {
    float left;
    const char* shown;
  };
  // Fractions are cut, not rounded, so 9.5 s reads 09. A zero goes before the minutes even when
  // they have two digits: 600 s is 10 minutes and reads 010.
  const Case cases[] = {
      {9.5f, " 00 : 09"}, {10, " 00 : 10"}, {61, " 01 : 01"}, {125, " 02 : 05"}, {600, " 010 : 00"},
  };
  for (const Case& c : cases) {
    LevelScene level;
    level.run(0.1f);
    level.lm->UseTimer = true;
    // The extra 0.05 s is what the single frame below takes off, so the panel is read at c.left.
    level.lm->ObjectiveTimer = c.left + 0.05f;
    level.world.frame(0.05f);
    EXPECT_EQ(level.hud->TimeText->text, c.shown) << c.left << " s left";
  }
}

TEST(Countdown, levelStartShowsTheFirstObjectiveTimeWithoutLeadingZeros) {
  LevelScene level; // the first objective has 90 s
  level.world.frame(0.05f);
  EXPECT_EQ(level.hud->TimeText->text, "1 : 30");
  level.run(2.0f);
  EXPECT_EQ(level.hud->TimeText->text, "1 : 30") << "the start display stands until the countdown runs";
  EXPECT_FLOAT_EQ(level.lm->ObjectiveTimer, 90);
}

TEST(Countdown, runningOutFailsOnceAndStopsTheClock) {
  LevelConfig c;
  c.objectives = {{"a", "First", 3, false}, {"b", "Second", 50, false}};
  LevelScene level(c);
  level.startPlay();
  EXPECT_TRUE(level.lm->UseTimer);
  level.run(3.5f);
  EXPECT_FALSE(level.lm->UseTimer);
  EXPECT_EQ(level.lm->CurrentObjectiveCount, 0) << "records the objectives completed";
  EXPECT_EQ(level.played("lose"), 1u) << "running out of time is heard";
  level.run(2.5f);
  EXPECT_TRUE(LevelScene::active(level.hud->LevelFailPopup));
  EXPECT_EQ(level.hud->FailReason->text, "Time is up");

  // Closed by hand so that a second failure would show; 5 s is well past the 2 s popup delay.
  level.hud->LevelFailPopup->setActive(false);
  level.run(5.0f);
  EXPECT_FALSE(LevelScene::active(level.hud->LevelFailPopup)) << "a stopped clock fails only once";
}

TEST(Countdown, frozenWhilePausedAndResumedAfter) {
  LevelScene level;
  level.startPlay();
  level.run(1.0f);
  const float before = level.lm->ObjectiveTimer;
  level.gm->OnPause();
  level.run(3.0f);
  EXPECT_FLOAT_EQ(level.lm->ObjectiveTimer, before);
  level.gm->OnResume();
  level.run(1.0f);
  EXPECT_NEAR(level.lm->ObjectiveTimer, before - 1.0f, 1e-3);
}

TEST(Countdown, untimedLevelHidesTheTimerPanelAndNeverCounts) {
  LevelConfig c;
  c.isTimeTrial = false;
  LevelScene level(c);
  level.startPlay();
  EXPECT_FALSE(LevelScene::active(level.timerPanel));
  level.run(2.0f);
  EXPECT_FALSE(level.lm->UseTimer);
  EXPECT_FLOAT_EQ(level.lm->ObjectiveTimer, 90);
}

TEST(Countdown, taskFailedLeavesTheClockRunningSoItFailsAgainAtZero) {
  LevelConfig c;
  // With 5 s on the clock, 1 s of play and the 2.1 s wait leave about 1.9 s, so the later 2 s run
  // crosses zero.
  c.objectives = {{"a", "Only", 5, false}};
  LevelScene level(c);
  level.startPlay();
  level.run(1.0f);
  level.lm->TaskFailed(0);
  EXPECT_TRUE(level.lm->UseTimer);
  EXPECT_EQ(level.lm->CurrentObjectiveCount, 0);
  EXPECT_EQ(level.played("lose"), 1u);
  level.run(2.1f);
  ASSERT_TRUE(LevelScene::active(level.hud->LevelFailPopup)) << "the first failure shows its popup after 2 s";
  level.hud->LevelFailPopup->setActive(false);

  level.run(2.0f); // the clock reaches 0
  EXPECT_FALSE(level.lm->UseTimer);
  level.run(2.1f);
  EXPECT_TRUE(LevelScene::active(level.hud->LevelFailPopup)) << "the clock's own failure shows it again";
  EXPECT_EQ(level.played("lose"), 2u) << "and is heard again";
}
