// Recording a session and playing it back: the same input between the same frames, at the recorded frame
// times, from the recorded seed and saved game, ends in the same world; a build that behaves differently
// is caught at the first digest after the change.
#include "ReplayKit.h"

using namespace replaytest;

namespace {

// Uneven frame times, as a window has them.
float windowDt(int frame) { return 1.0f / 60.0f + static_cast<float>(frame % 7) * 0.0013f; }

} // namespace

TEST(SessionReplay, aSessionOfKeysAxesButtonsAndQuickTapsOverUnevenFramesReplaysToTheSameWorld) {
  RecordedFixture rec;
  int pad = 0; // a game pad holding "Jump", as the window's pad does
  for (int f = 0; f < 420; ++f) {
    if (f == 10) rec.input().pressKey("d");
    if (f == 90) rec.input().releaseKey("d");
    if (f == 100) rec.touch().setAxis("Vertical", 0.5f);
    if (f == 200) rec.touch().setAxis("Vertical", 0);
    if (f == 150) rec.touch().holdButton("Jump", &pad, true);
    if (f == 170) rec.touch().holdButton("Jump", &pad, false);
    // A tap whose down and up fall between the same two frames: the up waits a frame, in both runs.
    if (f == 250 || f == 300) {
      rec.input().touchDown(0, {640.5f, 333.25f});
      rec.input().touchUp(0, {640.5f, 333.25f});
    }
    if (f == 350) rec.input().setScreenSize({1280, 720});
    if (f == 360) {
      rec.input().touchDown(1, {101, 77});
      rec.input().touchUp(1, {101, 77});
    }
    rec.world.frame(windowDt(f));
  }
  const lp::Vec3 walked = rec.world.find("Walker")->position();
  ASSERT_GT(walked.x, 1.0f);
  ASSERT_GT(walked.z, 0.5f);
  lp::Recording recording = rec.finish();
  EXPECT_EQ(recording.frameCount(), 420u);
  EXPECT_EQ(rec.text().find("axis-frame"), std::string::npos) << "the walker's own writes were recorded";

  lp::ReplayVerdict v = replayFixture(recording);
  EXPECT_TRUE(v.matches) << v.summary();
  EXPECT_EQ(v.frames, 420u);
  EXPECT_EQ(v.digest, recording.digests.back().digest);
}

TEST(SessionReplay, aChangedConstantIsReportedAtTheFirstDigestAfterItFirstMatters) {
  RecordedFixture rec;
  // Digests fall every two seconds: after frames 120, 240, 360 and 480 at 60 frames a second. The walker
  // first moves in frame 300.
  for (int f = 0; f < 500; ++f) {
    if (f == 299) rec.input().pressKey("d");
    rec.world.frame(1.0f / 60.0f);
  }
  lp::Recording recording = rec.finish();
  std::vector<uint64_t> frames;
  for (const auto& d : recording.digests) frames.push_back(d.frame);
  EXPECT_EQ(frames, (std::vector<uint64_t>{120, 240, 360, 480, 500}));

  ASSERT_TRUE(replayFixture(recording).matches);
  Walker::speed = 2.5f;
  lp::ReplayVerdict v = replayFixture(recording);
  Walker::speed = 2.0f;
  EXPECT_FALSE(v.matches);
  ASSERT_TRUE(v.firstDifference);
  EXPECT_EQ(*v.firstDifference, 360u);
  EXPECT_EQ(v.lastAgreement, 240u);
  EXPECT_NE(v.summary().find("differs from the recording after frame 360 (it still agreed after frame 240)"),
            std::string::npos)
      << v.summary();
}

TEST(SessionReplay, theReplayStartsFromTheRecordedSeedAndSavedGameNotFromTheWorldItIsGiven) {
  RecordedFixture rec(/*seed*/ 41);
  for (int f = 0; f < 30; ++f) {
    if (f == 5) {
      rec.input().touchDown(0, {300, 300});
      rec.input().touchUp(0, {300, 300});
    }
    rec.world.frame(1.0f / 30.0f);
  }
  lp::Recording recording = rec.finish();
  EXPECT_EQ(recording.seed, 41u);

  lp::World world;
  lp::installUi(world);
  world.random().setSeed(99);
  world.prefs().setInt("key", 12);
  world.prefs().setString("stale", "from another profile");
  lp::SessionReplayer replay(recording);
  replay.prepare(world);
  EXPECT_EQ(world.prefs().getInt("key"), 3);
  EXPECT_FALSE(world.prefs().hasKey("stale"));
  buildFixture(world);
  while (replay.beforeFrame(world)) world.frame(replay.frameTime());
  EXPECT_TRUE(replay.finish(world).matches);
}

TEST(SessionReplay, aReplayThatStopsEarlyDoesNotClaimToMatch) {
  RecordedFixture rec;
  for (int f = 0; f < 200; ++f) rec.world.frame(1.0f / 60.0f);
  lp::Recording recording = rec.finish();

  lp::World world;
  lp::installUi(world);
  lp::SessionReplayer replay(recording);
  replay.prepare(world);
  buildFixture(world);
  for (int f = 0; f < 150 && replay.beforeFrame(world); ++f) world.frame(replay.frameTime());
  lp::ReplayVerdict v = replay.finish(world);
  EXPECT_EQ(v.frames, 150u);
  EXPECT_FALSE(v.matches);
}
