// The screen fader: how its alpha runs over time, paused or not, and how requests in one frame combine.
#include "UiFixture.h"

#include "platform/services/ScreenFader.h"
#include "platform/ui/DrawList.h"

using namespace lp;
using namespace lp::test;

// Steps a world in frames of 1/60 s and reads the fader's alpha after counted frames, so that a
// duration in seconds becomes an exact value. cover() runs the alpha up to 1 and uncover() down to
// 0, and the motion itself happens in the frames that follow the request. Time scale, a second
// request and a fader already in the world are varied in turn, and the draw list shows the result
// on screen.
TEST_F(UiTest, FaderAlphaRunsOnRealTimeAtAnyTimeScale) {
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    world.time().timeScale = scale;
    ScreenFader& fader = ScreenFader::findOrCreate(world);
    fader.setAlpha(0);
    fader.cover(1);
    frame(); // asked for before this frame: moves in it
    EXPECT_NEAR(fader.alpha(), 1.0f / 60, 1e-4f);
    frame(29);
    EXPECT_NEAR(fader.alpha(), 0.5f, 1e-4f);
    frame(30);
    EXPECT_FLOAT_EQ(fader.alpha(), 1);
    EXPECT_FALSE(fader.isFading());
  }
}

TEST_F(UiTest, AFaderOnScaledTimeWaitsWhileTheGameIsPaused) {
  ScreenFader& fader = ScreenFader::findOrCreate(world);
  fader.useUnscaledTime = false;
  world.time().timeScale = 0;
  fader.cover(0.5f);
  frame(60);
  EXPECT_EQ(fader.alpha(), 0);
  world.time().timeScale = 1;
  frame(30);
  EXPECT_FLOAT_EQ(fader.alpha(), 1);
}

TEST_F(UiTest, UncoveringAtRestStartsFromTheColour) {
  ScreenFader& fader = ScreenFader::findOrCreate(world);
  fader.uncover(1);
  EXPECT_EQ(fader.alpha(), 1); // the level's first frame is covered
  frame(30);
  EXPECT_NEAR(fader.alpha(), 0.5f, 1e-4f);
  frame(30);
  EXPECT_EQ(fader.alpha(), 0);
}

TEST_F(UiTest, CoverAndUncoverInOneFrameDipToTheColourAndBack) {
  ScreenFader& fader = ScreenFader::findOrCreate(world);
  frame();
  fader.cover(1);
  // Queued behind the cover because no frame lies between them: 60 frames up to 1, then 120 down,
  // so 60 frames into the way back the alpha is 0.5.
  fader.uncover(2);
  frame(60);
  EXPECT_FLOAT_EQ(fader.alpha(), 1);
  frame(60);
  EXPECT_NEAR(fader.alpha(), 0.5f, 1e-4f);
  frame(60);
  EXPECT_EQ(fader.alpha(), 0);
}

TEST_F(UiTest, ALaterRequestTakesOverFromTheCurrentAlpha) {
  ScreenFader& fader = ScreenFader::findOrCreate(world);
  fader.cover(1);
  frame(30);
  ASSERT_NEAR(fader.alpha(), 0.5f, 1e-4f);
  // The new fade takes its full second from wherever the alpha stands: 0.5 falls to 0.25 in 30
  // frames, not to 0.
  fader.uncover(1);
  frame(30);
  EXPECT_NEAR(fader.alpha(), 0.25f, 1e-4f);
  frame(30);
  EXPECT_EQ(fader.alpha(), 0);
}

TEST_F(UiTest, OneFaderPerWorldDrawnOverEveryCanvas) {
  SceneObject* existing = world.createObject("Fader");
  auto* mine = existing->addBehaviour<ScreenFader>();
  mine->color = {1, 1, 1, 1};
  EXPECT_EQ(&ScreenFader::findOrCreate(world), mine);
  EXPECT_EQ(ScreenFader::find(world), mine);

  SceneObject* c = canvas("Popups", 100);
  image(c, "Popup", {0, 0}, {300, 300});
  mine->setAlpha(0.5f);
  frame();
  auto items = drawList(world);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items.back().kind, DrawItem::Kind::ScreenFill);
  EXPECT_EQ(items.back().color, (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(items.back().bounds, (Rect{0, 0, 1920, 1080}));
  mine->setAlpha(0);
  // At alpha 0 the fill is left out altogether and only the popup remains, with no frame needed in
  // between.
  EXPECT_EQ(drawList(world).size(), 1u);
}
