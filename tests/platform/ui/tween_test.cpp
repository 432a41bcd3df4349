// Tweens: panels and objects reach their targets on time, completions run once, and tweens of destroyed
// objects end quietly.
#include "UiFixture.h"

#include "platform/services/Tween.h"

using namespace lp;
using namespace lp::test;

// Frames last 1/60 second, so the half-second slide takes 30 of them. After 15 the panel is half
// way, -2300 to -1150, which also fixes the default easing as linear. Frame 29 must not complete
// it and frame 30 must.
TEST_F(UiTest, APanelSlidesToItsTargetAndCompletesOnce) {
  SceneObject* c = canvas();
  auto* rate = panel(c, "RateUs", {-2300, 0}, {800, 600})->get<RectTransform>();
  int done = 0;
  tweenAnchoredPosition(*rate, {0, 0}, 0.5f).onComplete([&] { ++done; });
  frame(15); // a quarter second
  EXPECT_NEAR(rate->anchoredPosition().x, -1150, 1e-2f);
  frame(14);
  EXPECT_EQ(done, 0);
  frame();
  EXPECT_EQ(rate->anchoredPosition(), Vec2(0, 0));
  EXPECT_EQ(done, 1);
  frame(10);
  EXPECT_EQ(done, 1);
  // A finished tween has to leave the runner, or finished ones would pile up.
  EXPECT_EQ(TweenRunner::of(world)->runningCount(), 0u);
}

TEST_F(UiTest, ATweenMadeDuringAFrameMovesFromTheNextOne) {
  struct Starter : SceneBehaviour {
    // The tween lasts exactly one frame, so if it already moved in the frame that made it, the box
    // would be at its target by the first check.
    void start() override { tweenLocalPosition(object(), {1, 0, 0}, 1.0f / 60); }
  };
  SceneObject* o = world.createObject("Box");
  o->addBehaviour<Starter>();
  frame();
  EXPECT_EQ(o->localPosition(), Vec3(0, 0, 0));
  frame();
  EXPECT_EQ(o->localPosition(), Vec3(1, 0, 0));
}

TEST_F(UiTest, EasingShapesTheWayButNotTheEnds) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                 Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InBack, Ease::OutBack,
                 Ease::InOutBack, Ease::OutBounce}) {
    // Only the ends are checked for every shape, because the back eases leave the range 0 to 1 on
    // the way.
    EXPECT_NEAR(ease(e, 0), 0, 1e-5f);
    EXPECT_NEAR(ease(e, 1), 1, 1e-5f);
  }
  EXPECT_FLOAT_EQ(ease(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(ease(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_GT(ease(Ease::OutBack, 0.7f), 1.0f); // overshoots before settling

  SceneObject* c = canvas();
  auto* shop = panel(c, "Shop", {0, 0}, {100, 100})->get<RectTransform>();
  tweenAnchoredPosition(*shop, {0, 2200}, 1).setEase(Ease::InQuad).setSnapping(true);
  frame(30); // half way in time, a quarter of the way in distance
  // Half the time squared is 0.25, and 0.25 of 2200 is 550. Snapping is on, which lets the
  // position be compared exactly.
  EXPECT_EQ(shop->anchoredPosition(), Vec2(0, 550));
}

TEST_F(UiTest, ScaleTweensAndTheirTimeBase) {
  SceneObject* panelObject = world.createObject("CharacterSelection");
  panelObject->setLocalScale({0, 0, 0});
  world.time().timeScale = 0;
  ActionList shown;
  int shownCount = 0;
  shown.add([&] { ++shownCount; });
  tweenLocalScale(*panelObject, {1, 1, 1}, 1).onComplete(shown); // real time by default
  SceneObject* prop = world.createObject("Prop");
  tweenLocalPosition(*prop, {0, 10, 0}, 1).setUnscaledTime(false);
  // One frame more than the second needs, so rounding in the summed frame times cannot leave the
  // tween just short of its end.
  frame(61);
  EXPECT_EQ(panelObject->localScale(), Vec3(1, 1, 1));
  EXPECT_EQ(shownCount, 1);
  EXPECT_EQ(prop->localPosition(), Vec3(0, 0, 0)); // frozen at time scale 0
  world.time().timeScale = 1;
  // No scaled time passed during the freeze, so the prop still needs its whole second.
  frame(61);
  EXPECT_EQ(prop->localPosition(), Vec3(0, 10, 0));
}

TEST_F(UiTest, ANewTweenOfTheSamePropertyReplacesTheOld) {
  SceneObject* c = canvas();
  auto* shop = panel(c, "Shop", {0, 2200}, {100, 100})->get<RectTransform>();
  int shownDone = 0, hiddenDone = 0;
  tweenAnchoredPosition(*shop, {0, 0}, 0.5f).onComplete([&] { ++shownDone; });
  frame(10);
  tweenAnchoredPosition(*shop, {0, 2200}, 0.5f).onComplete([&] { ++hiddenDone; });
  // Long enough for both: the first tween had 20 frames left and the second needs 30. Had the
  // first survived, its completion would have run by now.
  frame(40);
  EXPECT_EQ(shop->anchoredPosition(), Vec2(0, 2200));
  EXPECT_EQ(shownDone, 0);
  EXPECT_EQ(hiddenDone, 1);
}

TEST_F(UiTest, TweensOfDestroyedObjectsStopQuietly) {
  SceneObject* o = world.createObject("Doomed");
  int done = 0;
  TweenHandle h = tweenPosition(*o, {5, 0, 0}, 1).onComplete([&] { ++done; });
  frame(5);
  EXPECT_TRUE(h.running());
  o->destroy();
  // 85 frames in all, past the 60 the tween would have needed, so a completion that still ran
  // would be counted.
  frame(80);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(done, 0);
}

TEST_F(UiTest, TweenHandlesKillCompleteAndDelay) {
  SceneObject* o = world.createObject("Box");
  int done = 0;
  TweenHandle a = tweenLocalPosition(*o, {10, 0, 0}, 1).setDelay(0.5f).onComplete([&] { ++done; });
  frame(20);
  EXPECT_EQ(o->localPosition(), Vec3(0, 0, 0)); // still waiting
  // Skips the rest of the delay and the whole movement, and runs the completion inside the call,
  // with no frame needed.
  a.complete();
  EXPECT_EQ(o->localPosition(), Vec3(10, 0, 0));
  EXPECT_EQ(done, 1);

  TweenHandle b = tweenLocalScale(*o, {3, 3, 3}, 1).onComplete([&] { ++done; });
  frame(10);
  // Unlike complete(), this leaves the value where it is and does not run the completion, so the
  // count stays at 1.
  b.kill();
  Vec3 stopped = o->localScale();
  frame(60);
  EXPECT_EQ(o->localScale(), stopped);
  EXPECT_EQ(done, 1);

  float seen = -1;
  tweenValue(*o->addBehaviour<SceneBehaviour>(), 2, 4, 0.5f, [&](float v) { seen = v; });
  // 16 of 30 frames give 2 + 2 * 0.53, about 3.07, hence the wide tolerance.
  frame(16);
  EXPECT_NEAR(seen, 3, 0.1f);
  frame(30);
  EXPECT_EQ(seen, 4);
}

TEST(TweenWithoutRunner, JumpsToTheEndAndSaysSo) {
  Log::setQuiet(true);
  Log::reset();
  // No installUi here, so there is no runner to move anything over time. The tween sets its end
  // value at once, returns an empty handle and logs the missing call.
  World w;
  SceneObject* o = w.createObject("Box");
  size_t mark = Log::mark();
  TweenHandle h = tweenLocalPosition(*o, {1, 2, 3}, 1);
  EXPECT_FALSE(h);
  EXPECT_EQ(o->localPosition(), Vec3(1, 2, 3));
  EXPECT_TRUE(Log::containsSince(mark, "installUi"));
}
