// Keyframe tracks moving child objects: sampling, looping, cross-fades and layers.
#include "AnimationFixture.h"

using namespace lp;
using namespace animtest;

TEST(KeyframeTrack, samplesLinearlyAndHoldsTheEnds) {
  Desc::Track t =
      track("", TrackProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}, {3.0f, {10, 4, 0}}});
  struct Case {
    float time;
    Vec3 expected;
  } cases[] = {
      {-1.0f, {0, 0, 0}},                        // before the first key
      {0.0f, {0, 0, 0}},                         // on a key
      {0.25f, {2.5f, 0, 0}},                     // between keys
      {1.0f, {10, 0, 0}},    {2.0f, {10, 2, 0}}, // second span has its own slope
      {3.0f, {10, 4, 0}},    {9.0f, {10, 4, 0}}, // after the last key
  };
  for (const Case& c : cases) {
    Vec3 v = t.sample(c.time);
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << "at " << c.time;
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << "at " << c.time;
  }
  Desc::Track single = track("", TrackProperty::Scale, {{0.5f, {2, 2, 2}}});
  EXPECT_EQ(single.sample(0).x, 2);
  EXPECT_EQ(single.sample(7).x, 2);
}

using Pose = AnimationFixture;

TEST_F(Pose, doorSwingsOpenAndStaysOpen) {
  // Keys given out of order: the controller sorts them.
  make(oneLayer({state("Open", 1, false,
                       {track("Arm", TrackProperty::Rotation, {{1.0f, {0, 90, 0}}, {0.0f, {0, 0, 0}}})})}));
  frames(4); // 0.5 s
  EXPECT_TRUE(sameRotation(arm->localRotation(), {0, 45, 0}));
  frames(6); // 1.25 s: a state that does not loop holds its last pose
  EXPECT_TRUE(sameRotation(arm->localRotation(), {0, 90, 0}));
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.25f);
}

TEST_F(Pose, loopingWaveWrapsAndGrandchildPathsResolve) {
  make(oneLayer(
      {state("Wave", 0.5f, true,
             {track("Arm/Hand", TrackProperty::Position, {{0.0f, {0, 0, 0}}, {0.5f, {0, 1, 0}}})})}));
  frames(5); // 0.625 s: one full pass and a quarter
  EXPECT_NEAR(hand->localPosition().y, 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.25f);
}

TEST_F(Pose, propertiesNoStateAnimatesAreLeftToGameCode) {
  make(oneLayer({state("Crouch", 1, false,
                       {track("Arm", TrackProperty::Scale, {{0.0f, {1, 1, 1}}, {1.0f, {1, 0.5f, 1}}})})}));
  arm->setLocalPosition({3, 0, 0});
  frames(8);
  EXPECT_NEAR(arm->localScale().y, 0.5f, 1e-5f);
  EXPECT_EQ(arm->localPosition(), Vec3(3, 0, 0));
}

TEST_F(Pose, crossFadeBlendsPosesByWeightAndRunsBothClocks) {
  make(oneLayer(
      {state("Low", 1, true, {track("Arm", TrackProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 0}}})}),
       state("High", 1, true,
             {track("Arm", TrackProperty::Position, {{0.0f, {0, 2, 0}}, {1.0f, {0, 2, 0}}})})}));
  frames(2); // Low at 0.25
  anim->crossFade("High", 0.5f);
  EXPECT_TRUE(anim->isInTransition());
  EXPECT_EQ(anim->currentStateName(), "Low");
  EXPECT_EQ(anim->nextStateName(), "High");
  frames(2); // a quarter second into a half-second blend
  EXPECT_FLOAT_EQ(anim->transitionProgress(), 0.5f);
  EXPECT_NEAR(arm->localPosition().y, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);      // the source kept playing
  EXPECT_FLOAT_EQ(anim->nextNormalizedTime(), 0.25f); // the target started at 0
  frames(2);
  EXPECT_FALSE(anim->isInTransition());
  EXPECT_EQ(anim->currentStateName(), "High");
  EXPECT_EQ(anim->nextStateName(), "");
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
  EXPECT_NEAR(arm->localPosition().y, 2.0f, 1e-5f);
}

TEST_F(Pose, fadeIntoAStateThatLeavesAPropertyAloneBlendsTowardsTheRestPose) {
  arm->setLocalEulerAngles({0, 0, 0});
  make(oneLayer({state("Raised", 1, false, {track("Arm", TrackProperty::Rotation, {{0.0f, {0, 0, 80}}})}),
                 state("Idle", 1, true)}));
  frames(1);
  EXPECT_TRUE(sameRotation(arm->localRotation(), {0, 0, 80}));
  anim->crossFade("Idle", 1.0f);
  frames(2);
  EXPECT_TRUE(sameRotation(arm->localRotation(), {0, 0, 60}));
}

TEST_F(Pose, upperLayersOverrideByWeightOnlyWhatTheyAnimate) {
  Desc d = oneLayer({state("Walk", 1, true,
                           {track("Arm", TrackProperty::Position, {{0.0f, {0, 0, 0}}}),
                            track("Arm/Hand", TrackProperty::Position, {{0.0f, {1, 0, 0}}})})});
  for (int i = 1; i <= 5; ++i)
    d.layers.push_back({"Layer" + std::to_string(i), 1, "Empty", {state("Empty")}, {}});
  d.layers[5].states.push_back(
      state("Pick", 1, false, {track("Arm", TrackProperty::Position, {{0.0f, {0, 4, 0}}})}));
  make(std::move(d));
  frames(1);
  EXPECT_EQ(arm->localPosition().y, 0);

  anim->play("Pick", 5); // the game's action layer
  anim->setLayerWeight(5, 0.25f);
  frames(1);
  EXPECT_NEAR(arm->localPosition().y, 1.0f, 1e-5f);
  EXPECT_NEAR(hand->localPosition().x, 1.0f, 1e-5f); // still the base layer's

  anim->setLayerWeight(0, 0.0f); // the base layer always counts fully
  EXPECT_EQ(anim->layerWeight(0), 1.0f);
  EXPECT_EQ(anim->layerIndex("Layer5"), 5);
}
