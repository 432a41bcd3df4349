// The watchers of the sneaking levels on a small baked yard: the patrol, the chase of a player who shows
// her back, the catch and what it leaves behind, the difficulty radii and the continue; the watched zone,
// the survival timer and the flag ceremony.
#include "ActivityKit.h"

#include "game/activities/Sneaking.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationSystem.h"

#include <string>

using namespace activitytest;
using leveltest::LevelScene;

namespace {

/// A level on a 40 x 40 m baked floor with a watcher patrolling two waypoints far from the player.
template <class Watcher>
struct Yard : ActivityLevel {
  Watcher* watcher = nullptr;
  lp::NavAgent* agent = nullptr;
  lp::SceneObject *wp0 = nullptr, *wp1 = nullptr, *calm = nullptr, *chase = nullptr, *failSound = nullptr;

  // Builds the floor and its navigation mesh first, then the waypoints and sounds, and last the
  // watcher, whose fields are filled before the one frame that starts it.
  explicit Yard(lp::Vec3 watcherAt = {0, 0, 0}) {
    lp::NavigationSystem& nav = lp::installNavigation(world);
    lp::SceneObject* floor = world.createObject("Floor");
    // The floor is 1 m thick, so with its centre at -0.5 its top lies at y = 0, where the
    // waypoints, the player and the watcher stand.
    floor->setPosition({0, -0.5f, 0});
    floor->addBehaviour<lp::BoxCollider>()->size = {40, 1, 40};
    // EXPECT and not ASSERT, because a failing ASSERT returns from the function, which a
    // constructor does not allow.
    EXPECT_TRUE(nav.rebake());
    wp0 = world.createObject("Waypoint0");
    wp0->setPosition({-10, 0, -10});
    wp1 = world.createObject("Waypoint1");
    wp1->setPosition({10, 0, -10});
    calm = world.createObject("CalmSound");
    chase = world.createObject("ChaseSound");
    failSound = world.createObject("FailSound");
    // 15 m from a watcher at the origin, well beyond the widest radius tested here, 7 m, so a test
    // that does not move the player sees the patrol undisturbed.
    player->setPosition({0, 0, 15});

    lp::SceneObject* teacher = world.createObject("Teacher");
    teacher->setPosition(watcherAt);
    agent = teacher->addBehaviour<lp::NavAgent>();
    agent->speed = 2;
    animatedDummy(*teacher, {"talk"});
    watcher = teacher->addBehaviour<Watcher>();
    watcher->mplayer = player;
    watcher->points = {wp0, wp1};
    watcher->fAILSOUND = failSound;
    // The branch is dropped at compile time for other watcher types, so they do not need to have
    // these two fields.
    if constexpr (std::is_same_v<Watcher, game::teachercaught>) {
      watcher->Sound1 = calm;
      watcher->sound2 = chase;
    }
    // This frame runs before a test can store its difficulty or level. The tests below therefore
    // rely on the watcher reading those settings after its start too.
    world.frame(0.02f);
  }

  [[nodiscard]] lp::Vec3 teacherAt() const { return watcher->object().position(); }
  /// Puts the player `metres` in front of the watcher (along +z), looking along `forward`.
  void placePlayer(float metres, lp::Vec3 forward) {
    // Measured from where the watcher stands now, not from where she began, so the distance is
    // right even after she has walked.
    player->setPosition(teacherAt() + lp::Vec3{0, 0, metres});
    player->setRotation(lp::lookRotation(forward));
  }
};

constexpr lp::Vec3 kAway{0, 0, 1}; // the player's back to a watcher behind her at lower z
constexpr lp::Vec3 kTowards{0, 0, -1};

} // namespace

// Times add up from the yard's first frame: 3.92 s is still inside the first wait and 4.22 s is
// past it.
TEST(Sneaking, thePatrolWalksToTheNextWaypointFourSecondsAfterEachArrivalAndWraps) {
  Yard<game::teachercaught> yard;
  yard.watcher->MoveToStart = true;
  yard.world.prefs().setInt("key", 4);
  const lp::Vec3 start = yard.teacherAt();
  yard.run(3.9f, 0.02f);
  EXPECT_LT(lp::distance(yard.teacherAt(), start), 0.05f) << "no leg before the first 4 s wait";
  yard.run(0.3f, 0.02f);
  // destPoint is already 1 while she walks to waypoint 0: it holds the index of the leg after the
  // current one.
  EXPECT_EQ(yard.watcher->destPoint, 1);
  EXPECT_NEAR(lp::distance(yard.agent->destination(), yard.wp0->position()), 0, 0.3f);
  // 14 m at 2 m/s; the next leg waits 4 s at the waypoint, then goes to the other one.
  yard.run(8, 0.02f);
  // The leg from the origin to (-10, -10) is about 14.1 m, or a little over 7 s. After 8 s she
  // stands there with part of her wait still to go, so the destination has not changed.
  EXPECT_LT(lp::distance(yard.teacherAt(), yard.wp0->position()), 0.6f);
  EXPECT_NEAR(lp::distance(yard.agent->destination(), yard.wp0->position()), 0, 0.3f);
  // Carries the clock past the rest of the 4 s wait, so the second leg has begun.
  yard.run(4.2f, 0.02f);
  EXPECT_NEAR(lp::distance(yard.agent->destination(), yard.wp1->position()), 0, 0.3f);
  EXPECT_EQ(yard.watcher->destPoint, 0) << "wraps to 0 after the last waypoint";
  EXPECT_TRUE(LevelScene::active(yard.calm));
  EXPECT_FALSE(LevelScene::active(yard.chase));
}

TEST(Sneaking, aRandomPatrolOverTwoWaypointsAlwaysGoesToTheFirst) {
  Yard<game::teachercaught> yard;
  yard.watcher->isRandom = true;
  // An even choice between the two would come out as 0 twenty times running about once in a
  // million, so this shows that the second is never picked.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(yard.watcher->chooseWaypoint(), 0);
  // Repeats the check on the running patrol, half a second past the first wait.
  yard.run(4.5f, 0.02f);
  EXPECT_NEAR(lp::distance(yard.agent->destination(), yard.wp0->position()), 0, 0.3f);
}

// Each case gets its own yard, so movement and sounds from one chase cannot carry over into the
// next.
TEST(Sneaking, theSchoolYardWatcherChasesOnlyAPlayerWhoShowsHerBackWithinTheLevelsRadius) {
  struct Case {
    int level;
    float metres;
    lp::Vec3 forward;
    bool chased;
  };
  const Case cases[] = {
      {4, 6.5f, kAway, true},     // level 4 chases from 7 m
      {3, 6.5f, kAway, false},    // other levels from 5 m
      {3, 4.5f, kAway, true},     //
      {4, 6.5f, kTowards, false}, // facing the watcher is never chased
      {4, 8, kAway, false},       // out of reach
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.metres) + " m");
    Yard<game::teachercaught> yard;
    yard.world.prefs().setInt("key", c.level);
    yard.placePlayer(c.metres, c.forward);
    const lp::Vec3 before = yard.teacherAt();
    // Half a second is far inside the 4 s before the first patrol leg, so any movement seen here
    // must come from the chase.
    yard.run(0.5f, 0.02f);
    // x carries the chase radius in metres, taken from the stored level: 7 for level 4 and 5 for
    // the others.
    EXPECT_EQ(yard.watcher->x, c.level == 4 ? 7 : 5);
    const float moved = lp::distance(yard.teacherAt(), before);
    if (c.chased) {
      // The agent was given a speed of 2, so covering 0.5 m in 0.5 s shows that the chase goes at
      // its own, slower pace.
      EXPECT_NEAR(moved, 0.5f, 0.06f) << "follows at 1 m/s";
      EXPECT_TRUE(LevelScene::active(yard.chase));
      EXPECT_FALSE(LevelScene::active(yard.calm));
    } else {
      EXPECT_LT(moved, 0.05f);
      EXPECT_FALSE(LevelScene::active(yard.chase));
    }
    // Even the closest case, 4.5 m, still leaves 4 m after the chase, too far for a catch.
    EXPECT_FALSE(yard.reported());
  }
}

// She stands still at 1.2 m, nearer than the distance at which the next test has her caught from
// behind, so the direction she faces is what decides. The 3 s also end before the patrol would set
// off.
TEST(Sneaking, aPlayerWalkingStraightAtTheWatcherIsNeverCaughtHoweverClose) {
  Yard<game::teachercaught> yard;
  yard.world.prefs().setInt("key", 4);
  yard.placePlayer(1.2f, kTowards);
  yard.run(3, 0.02f);
  EXPECT_FALSE(yard.reported());
  EXPECT_FALSE(yard.watcher->a);
}

TEST(Sneaking, theChaseEndsInACatchThatFailsTheLevelAndFreezesTheYardFourSecondsLater) {
  Yard<game::teachercaught> yard;
  yard.world.prefs().setInt("key", 4);
  yard.placePlayer(3, kAway);
  // The player stands still with her back turned while the watcher waits out her first leg: she closes
  // 1 m at 1 m/s and catches her.
  yard.run(0.9f, 0.02f);
  EXPECT_FALSE(yard.reported());
  yard.run(0.3f, 0.02f);
  ASSERT_TRUE(yard.watcher->a);
  EXPECT_TRUE(yard.reported());
  EXPECT_FALSE(yard.agent->enabled()) << "the caught watcher stops walking";
  EXPECT_FALSE(LevelScene::active(yard.failSound));
  // The catch also leaves this stored value at 1, which outlasts the scene's own state.
  EXPECT_TRUE(yard.world.prefs().getInt("openlevel", 0) == 1);
  // About 2.4 s after the catch: the popup is up but time still runs.
  yard.run(2.2f, 0.02f);
  EXPECT_TRUE(yard.failPopup());
  EXPECT_EQ(yard.hud->FailReason->text, "You were caught");
  EXPECT_EQ(yard.world.time().timeScale, 1);
  // Now about 4.4 s after the catch, past the 4 s after which the time scale drops to 0.
  yard.run(2, 0.02f);
  EXPECT_EQ(yard.world.time().timeScale, 0);
}

TEST(Sneaking, theDetentionWatchersCatchRadiusFollowsTheChosenDifficulty) {
  struct Case {
    int clowns;
    int radius;
  };
  // 0 and 7 are not among the difficulties with a radius of their own and fall back to 2, the same
  // as difficulty 2.
  for (const Case c : {Case{2, 2}, Case{3, 4}, Case{4, 5}, Case{0, 2}, Case{7, 2}}) {
    SCOPED_TRACE("difficulty " + std::to_string(c.clowns));
    EXPECT_EQ(game::teachercaught11::catchRadius(c.clowns), c.radius);
    Yard<game::teachercaught11> yard;
    yard.world.prefs().setInt("clowns", c.clowns);
    lp::SceneObject* respawn = yard.world.createObject("Respawn");
    respawn->setPosition({0, 0, 18});
    yard.watcher->playerrespwanposition = respawn;
    // The radius is tried 0.3 m to either side. At difficulty 4, for example, 5.3 m is free and
    // 4.7 m is a catch.
    yard.placePlayer(static_cast<float>(c.radius) + 0.3f, kTowards);
    yard.world.frame(0.02f);
    EXPECT_EQ(yard.watcher->x, c.radius);
    EXPECT_FALSE(yard.reported()) << "just outside the radius";
    // Placed anew from the watcher's present position, since at difficulty 4 she may already have
    // taken a step towards the player at 5.3 m.
    yard.placePlayer(static_cast<float>(c.radius) - 0.3f, kTowards);
    yard.world.frame(0.02f);
    EXPECT_TRUE(yard.reported()) << "inside it, whichever way she faces";
    // The player is moved to the respawn point in the very frame of the catch, long before the
    // popup appears.
    EXPECT_NEAR(lp::distance(yard.player->position(), respawn->position()), 0, 1e-4f);
  }
}

TEST(Sneaking, onDifficultTheDetentionWatcherFollowsOnlyBetweenFiveAndSevenMetres) {
  Yard<game::teachercaught11> yard;
  yard.world.prefs().setInt("clowns", 4);
  yard.placePlayer(6, kTowards);
  const lp::Vec3 before = yard.teacherAt();
  const size_t mark = lp::Log::mark();
  // At 1 m/s the gap shrinks from 6 m to 5.5 m, which stays outside the catch radius of 5 m, so
  // following and catching are tested apart.
  yard.run(0.5f, 0.02f);
  EXPECT_NEAR(lp::distance(yard.teacherAt(), before), 0.5f, 0.06f);
  EXPECT_GT(linesSince(mark, "follow"), 0u);
  EXPECT_FALSE(yard.reported());
  // Half a metre beyond the outer limit of 7 m, measured from where the first half second has
  // brought her.
  yard.placePlayer(7.5f, kTowards);
  const lp::Vec3 still = yard.teacherAt();
  yard.run(0.5f, 0.02f);
  EXPECT_LT(lp::distance(yard.teacherAt(), still), 0.05f);
}

// Runs through the whole sequence of catch, popup and continue, and checks that the panel, the
// camera, the HUD and the player's place are all put back.
TEST(Sneaking, continuingAfterACatchClosesTheFailPanelAndPlaysOnFromTheRespawnPoint) {
  Yard<game::teachercaught11> yard;
  yard.world.prefs().setInt("clowns", 3);
  lp::SceneObject* respawn = yard.world.createObject("Respawn");
  respawn->setPosition({0, 0, 18});
  lp::SceneObject* failcam = yard.world.createObject("FailCam");
  failcam->setActive(false);
  lp::SceneObject* panel = leveltest::uiObject(yard.world, "ContinuePanel", &yard.hud->PopCanvas->object());
  yard.watcher->playerrespwanposition = respawn;
  yard.watcher->failcam = failcam;
  yard.watcher->failpopup = panel;
  yard.startPlay();

  // Difficulty 3 has a catch radius of 4 m, so 2 m is a catch within one frame.
  yard.placePlayer(2, kAway);
  yard.world.frame(0.02f);
  EXPECT_TRUE(LevelScene::active(failcam));
  yard.run(2.2f, 0.05f);
  ASSERT_TRUE(yard.failPopup());
  EXPECT_EQ(yard.hud->FailReason->text, "You were caught");

  yard.player->setPosition({5, 0, 5}); // she wanders off while the popup shows
  // The catch had already moved her to the respawn point once. As she has since walked off, being
  // there again shows that continuing moves her too.
  yard.watcher->onfailresume();
  EXPECT_FALSE(yard.failPopup());
  EXPECT_FALSE(LevelScene::drawing(yard.hud->PopCanvas));
  EXPECT_FALSE(LevelScene::active(failcam));
  EXPECT_FALSE(LevelScene::active(panel));
  EXPECT_TRUE(LevelScene::drawing(yard.hud->HUD));
  EXPECT_NEAR(lp::distance(yard.player->position(), respawn->position()), 0, 1e-4f);
  // The respawn point lies 18 m from the yard's origin, where the watcher started, so she is not
  // caught again at once.
  yard.run(1, 0.05f);
  EXPECT_FALSE(yard.failPopup()) << "the game goes on";
  EXPECT_EQ(yard.world.time().timeScale, 1);
}

// Continuing after 0.5 s comes before the popup is due, so the pending popup itself has to be
// called off and not merely hidden.
TEST(Sneaking, continuingStraightAfterTheCatchKeepsTheFailPopupFromComingBackLater) {
  Yard<game::teachercaught11> yard;
  yard.world.prefs().setInt("clowns", 2);
  lp::SceneObject* respawn = yard.world.createObject("Respawn");
  respawn->setPosition({0, 0, 18});
  yard.watcher->playerrespwanposition = respawn;
  yard.startPlay();
  yard.placePlayer(1, kTowards);
  yard.world.frame(0.02f);
  ASSERT_TRUE(yard.reported());
  yard.run(0.5f, 0.05f);
  yard.watcher->onfailresume();
  // Goes well past the roughly 2 s at which the popup would have appeared.
  yard.run(3, 0.05f);
  EXPECT_FALSE(yard.failPopup()) << "the popup of the catch does not come up over the game";
  EXPECT_TRUE(LevelScene::drawing(yard.hud->HUD));
}

TEST(Sneaking, theDetentionRoomStaysFrozenFromTheOkButtonUntilItIsPressed) {
  Yard<game::teachercaught11> yard;
  yard.world.prefs().setInt("clowns", 2);
  // Time must not be frozen from the start: the typing would then never finish and the OK button
  // would never come.
  EXPECT_EQ(yard.world.time().timeScale, 1) << "the description still types on scaled time";
  // The typing time comes from the level's configuration, so the wait is worked out from it, with
  // a margin of 0.1 s.
  yard.run(1.05f + static_cast<float>(yard.config.LDTime) + 0.1f);
  ASSERT_TRUE(LevelScene::active(yard.hud->StartOKButton));
  EXPECT_EQ(yard.world.time().timeScale, 0);
  yard.hud->StartOKButton->press();
  // One frame passes after the press before the time scale is read.
  yard.world.frame(0.02f);
  EXPECT_EQ(yard.world.time().timeScale, 1);
  // The static reference points to the watcher of this yard, so other code can reach her without a
  // pointer of its own.
  EXPECT_EQ(game::teachercaught11::instacce.get(), yard.watcher);
}

// The handler is called directly, and the steps then follow on a clock: controls off at once, the
// scene after about a second, and the failure once the scene is over.
TEST(Sneaking, walkingIntoTheWatchedZoneShowsTheCaughtSceneThenFailsTheLevel) {
  ActivityLevel level;
  lp::SceneObject* scene = level.world.createObject("CaughtScene");
  scene->setActive(false);
  lp::SceneObject* enemy = level.world.createObject("Teacher");
  lp::SceneObject* zone = level.world.createObject("ViewCone");
  auto* view = zone->addBehaviour<game::teacherview>();
  view->caughtscene = scene;
  view->gm = &level.gm->object();
  view->enemy = enemy;
  view->player = level.player;
  auto* body = level.player->addBehaviour<lp::BoxCollider>();
  // A body other than the player's comes first and must change nothing, as the watcher in view is
  // switched off for the real one.
  lp::SceneObject* stranger = level.world.createObject("Pigeon");
  view->onTriggerEnter(*stranger->addBehaviour<lp::BoxCollider>());
  EXPECT_TRUE(LevelScene::active(enemy)) << "only the player is seen";
  level.startPlay();

  view->onTriggerEnter(*body);
  EXPECT_FALSE(LevelScene::active(enemy));
  EXPECT_FALSE(LevelScene::active(level.hud->controlss));
  // The player is hidden while the scene plays, and the failure is not reported yet.
  level.run(1.05f, 0.05f);
  EXPECT_FALSE(LevelScene::active(level.player));
  EXPECT_TRUE(LevelScene::active(scene));
  EXPECT_FALSE(level.reported());
  // When the scene is over the player comes back and the level fails. The popup follows about 2 s
  // later, as after the other failures.
  level.run(8, 0.05f);
  EXPECT_TRUE(LevelScene::active(level.player));
  EXPECT_FALSE(LevelScene::active(scene));
  EXPECT_TRUE(level.reported());
  level.run(2.1f, 0.05f);
  EXPECT_TRUE(level.failPopup());
  EXPECT_EQ(level.hud->FailReason->text, "You were caught");
}

// Each pass builds its own level, one losing by the bar and one winning by the clock.
TEST(Sneaking, fiveTouchesEmptyTheSurvivalBarAndOutlastingTheTimerWins) {
  for (bool touchedFiveTimes : {true, false}) {
    SCOPED_TRACE(touchedFiveTimes ? "touched five times" : "untouched");
    ActivityLevel level;
    BarPanel bar = barPanel(level.world);
    lp::Text* label = leveltest::widget<lp::Text>(level.world, "Time", bar.panel);
    lp::SceneObject* moral = level.world.createObject("Moral");
    moral->setActive(false);
    lp::SceneObject* station = level.world.createObject("Chaser");
    auto* survive = station->addBehaviour<game::catchplayer>();
    survive->Mask = bar.fill;
    survive->timeText = label;
    survive->moral = moral;
    survive->AM = level.audio;
    survive->progresBarr = bar.panel;
    // Cut to 3 s before the first frame, so that the countdown already starts from the short time.
    survive->timeRemaining = 3;
    level.world.frame(0.02f);
    EXPECT_FALSE(LevelScene::active(level.hud->PauseButton));
    auto* body = level.player->addBehaviour<lp::BoxCollider>();
    if (touchedFiveTimes) {
      // The handler is called directly, so the touches need neither a moving chaser nor any time
      // between them.
      for (int i = 0; i < 4; ++i) survive->onTriggerEnter(*body);
      level.world.frame(0.02f);
      EXPECT_FALSE(level.reported()) << "four touches leave a sliver of the bar";
      survive->onTriggerEnter(*body);
      level.world.frame(0.02f);
      EXPECT_TRUE(level.reported());
      EXPECT_FALSE(level.unlocked());
      // Leaves out the timer half, since this level is already lost.
      continue;
    }
    // Just past the 3 s. The text has to stop at 0.00 and not run on into negative time.
    level.run(3.2f, 0.05f);
    EXPECT_EQ(label->text, "0.00");
    EXPECT_TRUE(LevelScene::active(moral));
    EXPECT_TRUE(LevelScene::active(level.eventCamera));
    EXPECT_FLOAT_EQ(bar.fill->fillAmount(), 1);
    // The win comes some time after the timer ends, while the moral is showing, and its sound must
    // play exactly once.
    level.run(1.5f, 0.05f);
    EXPECT_TRUE(level.unlocked());
    EXPECT_EQ(level.played("win"), 1u);
  }
}

TEST(Sneaking, theFlagCeremonyRaisesTheFlagAndWinsTwelveSecondsLater) {
  ActivityLevel level;
  lp::SceneObject* pole = level.world.createObject("Flagpole");
  lp::AnimationController* flag = animatedDummy(*pole, {});
  // Disabled first, so that finding it enabled shows the ceremony raised the flag.
  flag->setEnabled(false);
  lp::SceneObject* ceremony = level.world.createObject("Ceremony");
  ceremony->setActive(false);
  ceremony->addBehaviour<game::Lvl4scr>()->flaganimator = flag;
  level.startPlay();
  // The ceremony stayed inactive while play began, so its twelve seconds count from here and not
  // from the start of the level.
  ceremony->setActive(true);
  level.world.frame(0.05f);
  EXPECT_TRUE(flag->enabled());
  // With the frame above this comes to 11.85 s, just short of twelve. The next run takes it to
  // 12.15 s.
  level.run(11.8f, 0.05f);
  EXPECT_FALSE(level.reported());
  level.run(0.3f, 0.05f);
  EXPECT_TRUE(level.reported());
  // The report comes first and the unlock a little later, so the test waits another 1.2 s.
  level.run(1.2f, 0.05f);
  EXPECT_TRUE(level.unlocked());
}
