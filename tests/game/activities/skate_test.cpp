// Skateboarding: the swap to the skater, the steering pad and turn buttons while held, the forward roll,
// the ramps, the failure zone and the ten pick-ups that win.
#include "ActivityKit.h"

#include "game/activities/Skateboarding.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Text.h"

#include <cmath>

using namespace activitytest;
using leveltest::LevelScene;

namespace {

// The tag doubles as the object's name, and the collider is returned because the tests hand it
// straight to onTriggerEnter. No physics overlap has to happen.
lp::Collider* bodyTagged(lp::World& w, const char* tag) {
  lp::SceneObject* o = w.createObject(tag);
  o->setTag(tag);
  return o->addBehaviour<lp::BoxCollider>();
}

/// The heading in degrees, in (-180, 180].
float yawOf(const lp::SceneObject& o) { return std::remainder(lp::toEuler(o.rotation()).y, 360.0f); }

} // namespace

// The entering body carries the tag "Untagged", so the test pins down that the zone does not look
// at who comes in.
TEST(SkateSwap, anyBodyEnteringTheZoneSwapsTheWalkerForTheSkaterAndItsControls) {
  ActivityLevel level;
  level.startPlay();
  lp::World& w = level.world;
  lp::SceneObject* walker = w.createObject("Walker");
  lp::SceneObject* skater = w.createObject("Skater");
  // Starts switched off, so that finding it active afterwards proves the swap.
  skater->setActive(false);
  BarPanel p = barPanel(w, false);
  lp::SceneObject* sprint = leveltest::uiObject(w, "Sprint", level.hud->controlss.get());
  auto* pause = leveltest::widget<lp::Image>(w, "Pause", walker);
  auto* zone = w.createObject("Zone")->addBehaviour<game::skatecontrollsactivator>();
  zone->player = walker;
  zone->gm = &level.gm->object();
  zone->plskate = skater;
  zone->skatecontrols = p.panel;
  zone->sprint = sprint;
  zone->pausbtn = &pause->object();
  zone->onTriggerEnter(*bodyTagged(w, "Untagged"));
  EXPECT_FALSE(LevelScene::active(walker));
  EXPECT_TRUE(LevelScene::active(skater));
  EXPECT_TRUE(LevelScene::active(p.panel));
  // Looks at the button's own flag, because a switched-off parent would also make it inactive in
  // the hierarchy and hide a missed switch.
  EXPECT_FALSE(sprint->activeSelf());
  // The pause image hangs under the walker, which is now inactive, so the component's own enabled
  // flag is what has to be checked.
  EXPECT_FALSE(pause->enabled());
  EXPECT_FALSE(LevelScene::drawing(level.hud->PlayerControls));
}

TEST(SkateSteering, thePadMovesAndTurnsOnlyWhileHeldAndAZeroPadKeepsTheHeading) {
  ActivityLevel level;
  lp::World& w = level.world;
  lp::TouchInput* touch = lp::TouchInput::of(w);
  ASSERT_TRUE(touch);
  lp::SceneObject* board = w.createObject("Board");
  auto* pad = board->addBehaviour<game::skatemove>();
  pad->speed = 2;
  pad->rotationspeed = 90;
  const float dt = 0.02f;

  // The spelling is the key under which the pad reads this axis. Changing it here alone would
  // leave the pad without sideways input.
  touch->setAxis("Horizantal", 1);
  touch->setAxis("Vertical", 0);
  // The axis is already pushed over during these 20 frames, so a board still at 0 shows that the
  // press is what lets it move.
  for (int i = 0; i < 20; ++i) w.frame(dt);
  EXPECT_FLOAT_EQ(board->position().x, 0) << "released, the pad does nothing";

  pad->press();
  // 50 frames of 0.02 s make 1 s. At speed 2 that is at most about 2 m, and a quarter turn at 90
  // degrees a second just fits in.
  for (int i = 0; i < 50; ++i) {
    const float before = yawOf(*board);
    w.frame(dt);
    // The limit is 90 * 0.02 = 1.8 degrees a frame. Plain subtraction is enough because the
    // heading goes from 0 to 90 and never crosses the jump at 180.
    EXPECT_LE(std::abs(yawOf(*board) - before), 90 * dt + 0.01f) << "turns at most rotationspeed";
  }
  EXPECT_GT(board->position().x, 1.5f);
  // The board turns while it moves, so staying at z = 0 shows that it travels along the pad's
  // direction and not along its own changing heading.
  EXPECT_NEAR(board->position().z, 0, 1e-4f);
  EXPECT_NEAR(yawOf(*board), 90, 1) << "faces along the pad";

  pad->release();
  // Taken after the release and before the next frame, so even one frame of coasting would show.
  const lp::Vec3 stoppedAt = board->position();
  w.frame(dt);
  EXPECT_FLOAT_EQ(board->position().x, stoppedAt.x) << "releasing stops it at once";

  touch->setAxis("Horizantal", 0);
  for (int i = 0; i < 30; ++i) w.frame(dt); // let the smoothed axis settle to zero
  pad->press();
  const lp::Vec3 at = board->position();
  for (int i = 0; i < 10; ++i) w.frame(dt);
  EXPECT_FLOAT_EQ(board->position().x, at.x);
  EXPECT_NEAR(yawOf(*board), 90, 1);
}

// Held for 25 frames of 0.02 s, or 0.5 s, a button with speed 1 turns the board 0.5 * 90 = 45
// degrees: negative yaw for left, positive for right.
TEST(SkateSteering, theTurnButtonsTurnNinetyDegreesASecondTimesTheirSpeed) {
  for (bool left : {true, false}) {
    ActivityLevel level;
    lp::World& w = level.world;
    lp::SceneObject* board = w.createObject("Board");
    lp::SceneObject* button = w.createObject("TurnButton");
    // The casts give both branches the common type SkateTurn*. Pointers to two different derived
    // classes would not compile in one conditional expression.
    game::SkateTurn* turn = left ? static_cast<game::SkateTurn*>(button->addBehaviour<game::skateleft>())
                                 : static_cast<game::SkateTurn*>(button->addBehaviour<game::skateright>());
    turn->player = board;
    turn->speed = 1;
    turn->onPointerDown({});
    for (int i = 0; i < 25; ++i) w.frame(0.02f);
    turn->onPointerUp({});
    // As many frames again after the release. If the turn went on, the heading would end near 90
    // instead of 45.
    for (int i = 0; i < 25; ++i) w.frame(0.02f);
    EXPECT_NEAR(yawOf(*board), left ? -45 : 45, 0.5f) << (left ? "left" : "right");
  }
}

// 50 frames of 0.02 s at moveSpeed 2 would cover 2 m at full speed, and half of that is the 1 m
// expected along world -z.
TEST(SkateRoll, theSkaterRollsAlongItsOwnXAtHalfItsSpeed) {
  ActivityLevel level;
  lp::SceneObject* skater = level.world.createObject("Skater");
  skater->setEulerAngles({0, 90, 0}); // its own x now points along world -z
  skater->addBehaviour<game::skatecontrols>()->moveSpeed = 2;
  for (int i = 0; i < 50; ++i) level.world.frame(0.02f);
  EXPECT_NEAR(skater->position().z, -1, 1e-3f);
  EXPECT_NEAR(skater->position().x, 0, 1e-3f);
}

TEST(SkateRamps, aSkaterOnTheRampJumpsAndAnythingElseDoesNot) {
  ActivityLevel level;
  lp::SceneObject* figure = level.world.createObject("Figure");
  lp::AnimationController* anim = animatedDummy(*figure, {"jmp"});
  auto* ramp = level.world.createObject("Ramp")->addBehaviour<game::skatejump>();
  ramp->dummy = figure;
  // The wrong tag has to come first: once "jmp" is set, a later false check could no longer tell
  // who set it.
  ramp->onTriggerEnter(*bodyTagged(level.world, "Player"));
  EXPECT_FALSE(anim->getBool("jmp"));
  ramp->onTriggerEnter(*bodyTagged(level.world, "skater"));
  EXPECT_TRUE(anim->getBool("jmp"));
}

// One zone serves two skaters with their own figures and control panels, and a single entry has to
// stop both sets.
TEST(SkateFail, aSkaterInTheZoneStopsBothSkatersAndFailsEachTime) {
  ActivityLevel level;
  level.startPlay();
  lp::World& w = level.world;
  auto makeSkater = [&](const char* name) {
    lp::SceneObject* s = w.createObject(name);
    s->addBehaviour<game::skatecontrols>();
    return s;
  };
  lp::SceneObject* s1 = makeSkater("Skater1");
  lp::SceneObject* s2 = makeSkater("Skater2");
  lp::SceneObject* f1 = w.createObject("Figure1");
  lp::SceneObject* f2 = w.createObject("Figure2");
  lp::AnimationController* a1 = animatedDummy(*f1, {"done"});
  lp::AnimationController* a2 = animatedDummy(*f2, {"done"});
  BarPanel c1 = barPanel(w), c2 = barPanel(w);
  auto* zone = w.createObject("FailZone")->addBehaviour<game::skatefail>();
  zone->gm = &level.gm->object();
  zone->dummy = f1;
  zone->dummy2 = f2;
  zone->skatplayer = s1;
  zone->skatplayer2 = s2;
  zone->skatecontrols = c1.panel;
  zone->skatecontrols2 = c2.panel;
  // A body tagged "Player" must leave everything running, which is checked before the real entry
  // disables the skaters for good.
  zone->onTriggerEnter(*bodyTagged(w, "Player"));
  EXPECT_TRUE(s1->get<game::skatecontrols>()->enabled());

  // Set after the ignored entry, so the count at the end covers just the two entries by the
  // skater.
  const size_t mark = lp::Log::mark();
  lp::Collider* skater = bodyTagged(w, "skater");
  zone->onTriggerEnter(*skater);
  EXPECT_FALSE(s1->get<game::skatecontrols>()->enabled());
  EXPECT_FALSE(s2->get<game::skatecontrols>()->enabled());
  EXPECT_FALSE(LevelScene::active(c1.panel));
  EXPECT_FALSE(LevelScene::active(c2.panel));
  EXPECT_TRUE(a1->getBool("done"));
  EXPECT_TRUE(a2->getBool("done"));
  // The popup comes with a delay after the failure, so the test gives it 3 s.
  level.run(3);
  EXPECT_TRUE(level.failPopup());
  EXPECT_EQ(level.hud->FailReason->text, "You fell off the board");
  zone->onTriggerEnter(*skater);
  EXPECT_EQ(linesSince(mark, "okruk"), 2u) << "a second entry fails the level again";
}

// The tenth pick-up is the turning point: nine leave the skater running, the tenth stops it, and
// an eleventh still raises the count.
TEST(SkatePickups, tenPickUpsWinOnceAndStopTheSkater) {
  ActivityLevel level;
  level.startPlay();
  lp::World& w = level.world;
  lp::SceneObject* skater = w.createObject("Skater");
  skater->addBehaviour<game::skatecontrols>();
  BarPanel p = barPanel(w);
  auto* text = leveltest::widget<lp::Text>(w, "Score", p.panel);
  auto* picks = skater->addBehaviour<game::collectibles>();
  picks->score = text;
  picks->skatecontrols = p.panel;
  picks->skatplayer = skater;
  picks->gm = &level.gm->object();
  // One frame lets the score text show the starting count before anything is picked up.
  w.frame(0.02f);
  EXPECT_EQ(text->text, "0");
  picks->onTriggerEnter(*bodyTagged(w, "Untagged"));
  EXPECT_EQ(picks->count, 0);
  for (int i = 0; i < 9; ++i) {
    // A fresh body each time, since every pick-up is switched off when it is taken.
    lp::Collider* coin = bodyTagged(w, "collect");
    picks->onTriggerEnter(*coin);
    EXPECT_FALSE(coin->object().activeSelf()) << "a pick-up goes once taken";
  }
  // No frame has run since the ninth pick-up, so the trigger handler itself must have written the
  // score.
  EXPECT_EQ(text->text, "9");
  EXPECT_TRUE(skater->get<game::skatecontrols>()->enabled());
  picks->onTriggerEnter(*bodyTagged(w, "collect"));
  EXPECT_FALSE(skater->get<game::skatecontrols>()->enabled());
  EXPECT_FALSE(LevelScene::active(p.panel));
  // The eleventh, taken after the win, when the skater is already stopped.
  picks->onTriggerEnter(*bodyTagged(w, "collect"));
  EXPECT_EQ(picks->count, 11) << "later picks count on";
  level.run(3);
  EXPECT_TRUE(level.unlocked());
}
