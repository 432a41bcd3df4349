// The moments a level saves at once, not at the store's next due save: a won level's unlock, a lost level,
// a pause.
#include "LevelTestKit.h"
#include "tests/support/RecordingPrefs.h"

namespace {

using leveltest::LevelScene;

// A level whose store records its saves, with a change made just after a save, so only a save asked for
// at once can carry it before the next half second is up.
struct RecordedLevel {
  LevelScene level;
  std::shared_ptr<lp::test::SaveRecord> record =
      lp::test::recordSaves(level.world, {{"key", 1}, {"openlevel", 1}});

  RecordedLevel() {
    level.startPlay();
    level.world.prefs().setInt("marker", 1);
    level.world.frame(0.05f); // due: saved at the end of this frame
    level.world.prefs().setInt("marker", 2);
    level.world.frame(0.05f); // not due yet
    EXPECT_EQ(record->lastInt("marker"), 1);
  }
};

TEST(Saving, aWonLevelsUnlockIsSavedAtOnce) {
  RecordedLevel r;
  r.level.gm->onSuccess();
  EXPECT_EQ(r.record->lastInt("openlevel"), 2);
  EXPECT_EQ(r.record->lastInt("marker"), 2);
}

TEST(Saving, aLostLevelAndAPauseSaveAtOnce) {
  for (bool pause : {true, false}) {
    SCOPED_TRACE(pause ? "pause" : "failure");
    RecordedLevel r;
    if (pause)
      r.level.gm->OnPause();
    else
      r.level.gm->onFail();
    EXPECT_EQ(r.record->lastInt("marker"), 2);
  }
}

} // namespace
