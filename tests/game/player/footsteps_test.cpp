// Footsteps: their rhythm at walking and running speed, and the steps they skip.
#include "PlayerTestKit.h"

using namespace playertest;

namespace {

/// The frames at which footsteps were heard during `frames` frames.
std::vector<int> stepFrames(Yard& yard, int frames) {
  std::vector<int> at;
  for (int i = 0; i < frames; ++i) {
    const size_t before = yard.mixer().played().size();
    yard.frames(1);
    for (size_t k = before; k < yard.mixer().played().size(); ++k) {
      const std::string& clip = yard.mixer().played()[k].clip;
      if (clip.starts_with("footstep")) at.push_back(i);
    }
  }
  return at;
}

std::vector<int> gaps(const std::vector<int>& at) {
  std::vector<int> out;
  for (size_t i = 1; i < at.size(); ++i) out.push_back(at[i] - at[i - 1]);
  return out;
}

} // namespace

TEST(Footsteps, fallEveryTwoOverTheSpeedSecondsRoundedUpToFramesPlusTheStepFrame) {
  struct Case {
    bool walk;
    bool animator;
    int gap; // frames of 0.02 s between steps
  };
  // Walking at 3: a delay of 0.667 s takes 34 frames to reach, and the step frame adds one. Running at 6:
  // 17 frames plus one. No animator changes nothing.
  for (Case c : {Case{true, true, 35}, Case{false, true, 18}, Case{true, false, 35}}) {
    Yard yard;
    yard.floor();
    Character ch(yard, {.animator = c.animator, .camera = false});
    yard.frames(5);
    ch.movement->setWalk(c.walk);
    yard.stick(0, 1);
    const std::vector<int> at = stepFrames(yard, 200);
    ASSERT_GE(at.size(), 4u) << c.walk;
    for (int g : gaps(at)) EXPECT_EQ(g, c.gap) << (c.walk ? "walking" : "running");
  }
}

TEST(Footsteps, standingStillKeepsTheTimeWalkedTowardsTheNextStep) {
  Yard yard;
  yard.floor();
  Character ch(yard, {.camera = false});
  yard.frames(5);
  yard.stick(0, 1);
  yard.frames(20); // 0.4 s of the 0.667 s delay
  yard.stick(0, 0);
  EXPECT_TRUE(stepFrames(yard, 100).empty()) << "no steps while idle";
  EXPECT_NEAR(ch.movement->footstep_et, 0.4f, 1e-4f);
  yard.stick(0, 1);
  const std::vector<int> at = stepFrames(yard, 60);
  ASSERT_FALSE(at.empty());
  EXPECT_EQ(at.front(), 14) << "the remaining 0.267 s, in whole frames, then the step frame";
}

TEST(Footsteps, bothClipsAreHeardAndAnEmptyListIsSilent) {
  {
    Yard yard;
    yard.floor();
    Character ch(yard, {.camera = false});
    yard.frames(5);
    ch.movement->setWalk(false);
    yard.stick(0, 1);
    yard.seconds(10);
    EXPECT_GT(yard.mixer().timesPlayed("footstep_1"), 3u);
    EXPECT_GT(yard.mixer().timesPlayed("footstep_2"), 3u);
  }
  {
    Yard yard;
    yard.floor();
    Character ch(yard, {.camera = false, .footsteps = {}});
    yard.frames(5);
    yard.stick(0, 1);
    yard.seconds(5);
    EXPECT_TRUE(yard.mixer().played().empty());
    EXPECT_GT(ch.root->position().z, 10) << "walked all the same";
  }
}
