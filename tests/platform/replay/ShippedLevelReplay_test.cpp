// A walk-and-tap session on the shipped level 1, recorded while a script plays it and replayed headless
// into a world of its own: the same digests all the way.
#include "ReplayKit.h"

#include "platform/automation/ScriptQueries.h"
#include "platform/automation/ScriptRunner.h"
#include "tests/support/ShippedWorld.h"

namespace {

constexpr const char* kWalkAndTap = R"(set-prefs key 1
set-prefs openlevel 1
until active #hud/startOK 20
tap #hud/startOK
hold-axis Vertical 1 1.2
until active #hud/actionButton 3
tap #hud/actionButton
until active #level01/dialogueBox 3
wait 1
)";

} // namespace

TEST(ShippedLevelReplay, aWalkAndTapOnLevelOneReplaysHeadlessToTheSameDigests) {
  lp::test::ScratchFolder folder("lp_level_replay");
  const std::string path = folder.file("level01.replay");
  const float dt = 1.0f / 60.0f;
  {
    lp::World world;
    std::string error;
    ASSERT_TRUE(lp::test::installShippedWorld(world, &error)) << error;
    lp::ScriptRunner script = lp::ScriptRunner::fromText(kWalkAndTap, "walk.txt", dt);
    script.preload(world);
    lp::SessionRecorder* rec = lp::SessionRecorder::start(world, path, "Gameplay", "never", error);
    ASSERT_TRUE(rec) << error;
    ASSERT_TRUE(world.loadSceneNow("Gameplay", &error)) << error;
    while (script.beforeFrame(world)) world.frame(dt);
    ASSERT_EQ(script.exitCode(), 0) << script.failure();
    ASSERT_TRUE(rec->finish());
  }
  lp::RecordingParseResult parsed = lp::readRecordingFile(path);
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_GT(parsed.recording.digests.size(), 2u);
  EXPECT_EQ(std::get<int>(parsed.recording.prefs.at("key")), 1);

  lp::World world;
  std::string error;
  ASSERT_TRUE(lp::test::installShippedWorld(world, &error)) << error;
  lp::SessionReplayer replay(parsed.recording);
  replay.prepare(world);
  ASSERT_TRUE(world.loadSceneNow("Gameplay", &error)) << error;
  while (replay.beforeFrame(world)) world.frame(replay.frameTime());
  lp::ReplayVerdict v = replay.finish(world);
  EXPECT_TRUE(v.matches) << v.summary();
  // The dialogue the tap opened is open in the replay too.
  lp::SceneObject* box = lp::findTarget(world, "#level01/dialogueBox");
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->activeInHierarchy());
}
