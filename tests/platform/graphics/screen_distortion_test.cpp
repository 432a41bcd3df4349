// The drunken sway of the screen: how strong it is over time, where it takes the picture from, and which
// camera it belongs to.
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/ScreenDistortion.h"

#include <gtest/gtest.h>

using namespace lp;

namespace {

// Two cameras: the player's, and a close-up whose greater depth puts it on top once it is active.
// It starts inactive, so the player's camera draws the main view until a test changes that.
struct Eyes {
  World world;
  Camera* player = nullptr;
  Camera* closeUp = nullptr;
  Eyes() {
    player = world.createObject("PlayerCamera")->addBehaviour<Camera>();
    closeUp = world.createObject("CloseUp")->addBehaviour<Camera>();
    closeUp->depth = 5;
    closeUp->object().setActive(false);
    world.frame(0.02f);
  }
  // Rounds to a whole number of 0.02 s frames, 0.7 s giving 35, so that float drift cannot add or
  // drop one.
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) world.frame(0.02f);
  }
};

} // namespace

TEST(ScreenDistortion, swaysAtFullStrengthThenFadesAndSwitchesItselfOff) {
  Eyes eyes;
  ScreenDistortion* d = ScreenDistortion::switchOn(eyes.world);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(&d->object(), &eyes.player->object()) << "beside the camera that draws the main view";
  d->strength = 0.02f;
  d->wearsOffAfter = 10;
  d->fadeTime = 4;
  struct Sample {
    float at;     // seconds since switched on
    float amount; // expected strength
  };
  float clock = 0;
  // The fade fills the last 4 of the 10 seconds: full until 6, (10 - 8) / 4 = half at 8, a quarter
  // at 9. One frame of fading changes the strength by 1e-4, so the tolerance allows two.
  for (Sample s :
       {Sample{1, 0.02f}, Sample{6, 0.02f}, Sample{8, 0.01f}, Sample{9, 0.005f}, Sample{10.5f, 0}}) {
    eyes.seconds(s.at - clock);
    clock = s.at;
    EXPECT_NEAR(d->amount(), s.amount, 2e-4f) << "at " << s.at << " s";
  }
  EXPECT_FALSE(d->enabled()) << "worn off";
  EXPECT_EQ(ScreenDistortion::active(eyes.world), nullptr);

  // Switching on again starts from full strength.
  EXPECT_EQ(ScreenDistortion::switchOn(eyes.world), d);
  // The same behaviour is reused with 10.5 s behind it, so full strength here shows that its clock
  // went back to zero.
  eyes.seconds(1);
  EXPECT_FLOAT_EQ(d->amount(), 0.02f);
}

TEST(ScreenDistortion, keepsSwayingWhileTheGameIsPausedAndWithoutAnEnd) {
  Eyes eyes;
  ScreenDistortion* d = ScreenDistortion::switchOn(eyes.world);
  eyes.world.time().timeScale = 0;
  const Vec2 before = d->sourceOf({0.5f, 0.5f});
  eyes.seconds(0.5f);
  EXPECT_NE(d->sourceOf({0.5f, 0.5f}), before) << "the sway runs on real time";
  // Neither wearsOffAfter nor fadeTime is set in this test, so the defaults must hold full
  // strength for two minutes.
  eyes.seconds(120);
  EXPECT_FLOAT_EQ(d->amount(), d->strength) << "wearsOffAfter 0 keeps it on";
}

TEST(ScreenDistortion, takesThePictureFromInsideTheScreenAndOnlyForTheMainCamera) {
  Eyes eyes;
  ScreenDistortion* d = ScreenDistortion::switchOn(eyes.world);
  d->strength = 0.05f;
  // These are waits that add up, not clock times: the grid is checked at 0, 0.7, 2.6 and 5.9 s.
  for (float t : {0.0f, 0.7f, 1.9f, 3.3f}) {
    eyes.seconds(t);
    // Steps of 0.125 are exact in binary, so the loop does reach 1.0 and the screen's edges are
    // covered.
    for (float u = 0; u <= 1.0f; u += 0.125f)
      for (float v = 0; v <= 1.0f; v += 0.125f) {
        Vec2 from = d->sourceOf({u, v});
        EXPECT_GE(from.x, 0.0f);
        EXPECT_LE(from.x, 1.0f);
        EXPECT_GE(from.y, 0.0f);
        EXPECT_LE(from.y, 1.0f);
        EXPECT_LT(glm::length(from - Vec2(u, v)), 3 * d->strength) << "a sway, not a scramble";
      }
  }
  EXPECT_EQ(ScreenDistortion::active(eyes.world), d);

  // A close-up camera on top draws straight; the sway comes back with the player's view.
  eyes.closeUp->object().setActive(true);
  // The distortion itself is still enabled; only the camera on top has changed, and no frame is
  // needed for that to count.
  EXPECT_EQ(ScreenDistortion::active(eyes.world), nullptr);
  eyes.closeUp->object().setActive(false);
  EXPECT_EQ(ScreenDistortion::active(eyes.world), d);

  d->setEnabled(false);
  EXPECT_EQ(d->sourceOf({0.3f, 0.6f}), Vec2(0.3f, 0.6f)) << "switched off, every point stays where it is";
}

TEST(ScreenDistortion, withoutACameraThereIsNothingToSwitchOn) {
  World world;
  EXPECT_EQ(ScreenDistortion::switchOn(world), nullptr);
  EXPECT_EQ(ScreenDistortion::active(world), nullptr);
}
