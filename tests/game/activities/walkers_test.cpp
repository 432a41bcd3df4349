// The walkers on a small baked floor: NavigateToTarget's draw (never the last target), its pauses, its
// targets left in place; the patrol's legs; the volumes that stop pupils and put the player back.
#include "ActivityKit.h"

#include "game/activities/Walkers.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationSystem.h"

#include <cmath>

using namespace activitytest;
using leveltest::LevelScene;

namespace {

// The ground's collider must exist before the bake, since the walkable surface is built from it.
// Centred at y = -0.5 and one unit thick, it has its top at y = 0, where the tests place walkers
// and targets.
struct Floor : ActivityLevel {
  Floor() {
    lp::NavigationSystem& nav = lp::installNavigation(world);
    lp::SceneObject* floor = world.createObject("Floor");
    floor->setPosition({0, -0.5f, 0});
    floor->addBehaviour<lp::BoxCollider>()->size = {40, 1, 40};
    EXPECT_TRUE(nav.rebake());
  }

  // The position is set after parenting and is a world position, so a spot under a walker still
  // starts exactly at `at`.
  lp::SceneObject* spot(const std::string& name, lp::Vec3 at, lp::SceneObject* parent = nullptr) {
    lp::SceneObject* o = world.createObject(name, parent);
    o->setPosition(at);
    return o;
  }

  /// A walker at `at` with a fast agent, inactive until the test has given it its targets.
  lp::SceneObject* walker(lp::Vec3 at, lp::NavAgent** agentOut) {
    // The object is switched off before the agent is added. Tests add the walking behaviour and
    // its targets next and switch it on last, so nothing starts with half its settings.
    lp::SceneObject* o = spot("Walker", at);
    o->setActive(false);
    auto* agent = o->addBehaviour<lp::NavAgent>();
    agent->speed = 8;
    agent->acceleration = 40;
    *agentOut = agent;
    return o;
  }
};

// Height is left out, so a small difference in y between an agent, its destination and a target
// does not matter.
bool near(lp::Vec3 a, lp::Vec3 b) { return lp::distance({a.x, 0, a.z}, {b.x, 0, b.z}) < 0.3f; }

} // namespace

// The draw leaves out the last target, so with two there is just the first to choose, the same as
// with one. The 300 frames are six seconds for a walk of about 8.5 units at speed 8, which leaves
// time for several draws after arrival.
TEST(NavigateToTarget, oneOrTwoTargetsAlwaysMeanTheFirstAndTheTargetsStayWhereTheyWere) {
  for (int count : {1, 2}) {
    SCOPED_TRACE(count);
    Floor f;
    lp::NavAgent* agent = nullptr;
    lp::SceneObject* w = f.walker({0, 0, 0}, &agent);
    auto* walk = w->addBehaviour<game::NavigateToTarget>();
    walk->pauseAtDestinationDuration = 0.5f;
    // Designers often keep the targets under the walker.
    lp::SceneObject* first = f.spot("First", {6, 0, 6}, w);
    lp::SceneObject* second = f.spot("Second", {-6, 0, -6}, w);
    walk->targets = {first};
    if (count == 2) walk->targets.push_back(second);
    w->setActive(true);
    for (int i = 0; i < 300; ++i) {
      f.world.frame(0.02f);
      ASSERT_TRUE(near(agent->destination(), {6, 0, 6})) << "frame " << i;
    }
    EXPECT_TRUE(near(w->position(), {6, 0, 6}));
    EXPECT_TRUE(near(first->position(), {6, 0, 6})) << "the target does not walk with the walker";
    // With a single target the second spot is merely a child of the walker and may move along with
    // it, so its place is checked only when it is in the list.
    if (count == 2) {
      EXPECT_TRUE(near(second->position(), {-6, 0, -6}));
    }
  }
}

TEST(NavigateToTarget, aWalkerWithoutAFirstTargetSwitchesItselfOff) {
  Floor f;
  lp::NavAgent* agent = nullptr;
  lp::SceneObject* w = f.walker({0, 0, 0}, &agent);
  auto* walk = w->addBehaviour<game::NavigateToTarget>();
  // A usable second target does not help: an empty first entry is enough to switch the walker off,
  // and no path is ever requested.
  walk->targets = {nullptr, f.spot("Second", {5, 0, 0})};
  w->setActive(true);
  f.run(1, 0.02f);
  EXPECT_FALSE(walk->enabled());
  EXPECT_FALSE(agent->hasPath());
}

// Three targets: the walker wanders between the first two. With a pause it leaves a target no sooner
// than the pause after the last pick; without one it leaves as soon as it is within a metre.
TEST(NavigateToTarget, thePauseSpacesTheLegsAndTheLastTargetIsNeverDrawn) {
  struct Case {
    float pause;
    float minGap; ///< the shortest time between two changes of destination that may happen
  };
  for (const Case c : {Case{2.0f, 2.0f}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(c.pause);
    Floor f;
    lp::NavAgent* agent = nullptr;
    lp::SceneObject* w = f.walker({0, 0, 0}, &agent);
    auto* walk = w->addBehaviour<game::NavigateToTarget>();
    walk->pauseAtDestinationDuration = c.pause;
    walk->targets = {f.spot("A", {4, 0, 0}), f.spot("B", {-4, 0, 0}), f.spot("C", {0, 0, 8})};
    w->setActive(true);
    lp::Vec3 last = agent->destination();
    // -1 means no change has been seen yet. The first change only starts the clock, and gaps are
    // measured from the second one on.
    double lastChange = -1, shortestGap = 1e9;
    int changes = 0;
    for (int i = 0; i < 1500; ++i) {
      f.world.frame(0.02f);
      ASSERT_FALSE(near(agent->destination(), {0, 0, 8})) << "the last target is never drawn";
      // Drawing the same target again leaves the destination as it was and is not counted, so a
      // measured gap can span several pauses but must not be shorter than one.
      if (!near(agent->destination(), last)) {
        if (lastChange >= 0) shortestGap = std::min(shortestGap, f.now() - lastChange);
        lastChange = f.now();
        last = agent->destination();
        ++changes;
      }
    }
    EXPECT_GE(changes, 3) << "the walker goes back and forth";
    EXPECT_GE(shortestGap, c.minGap);
    // A minimum gap of 0 proves nothing by itself, so this upper bound carries the case. The two
    // targets are 8 units apart, about a second's walk at speed 8, and a leftover pause would push
    // the gap past 2 s.
    if (c.pause == 0) {
      EXPECT_LT(shortestGap, 2.0) << "without a pause it leaves on arrival";
    }
  }
}

// The first leg also waits four seconds, which is why there is no path at 3.9 s and one at 4.1 s.
TEST(NM_Patrol, eachLegStartsFourSecondsAfterArrivingAndThePointsWrap) {
  Floor f;
  lp::NavAgent* agent = nullptr;
  lp::SceneObject* w = f.walker({0, 0, 0}, &agent);
  auto* patrol = w->addBehaviour<game::NM_Patrol>();
  patrol->points = {f.spot("P0", {5, 0, 0}), f.spot("P1", {-5, 0, 0})};
  patrol->MoveToStart = true;
  w->setActive(true);
  f.run(3.9f, 0.02f);
  EXPECT_FALSE(agent->hasPath()) << "no leg before the first wait";
  f.run(0.2f, 0.02f);
  EXPECT_TRUE(near(agent->destination(), {5, 0, 0}));
  // `destPoint` is already the index of the following leg, not of the one being walked. It reads 1
  // on the way to point 0, and 0 on the way to point 1.
  EXPECT_EQ(patrol->destPoint, 1);
  f.run(5, 0.02f); // arrives within a second, then waits 4 s
  EXPECT_TRUE(near(agent->destination(), {-5, 0, 0}));
  EXPECT_EQ(patrol->destPoint, 0);
}

// The trigger is called directly, without physics. The two visitors differ in their tag, and the
// one tagged "Player" goes first to show that the volume leaves its walking behaviour enabled.
TEST(StopKids, aPupilReachingTheVolumeStopsWalkingOthersWalkOn) {
  Floor f;
  lp::NavAgent* agent = nullptr;
  lp::SceneObject* kid = f.walker({0, 0, 0}, &agent);
  kid->setTag("ped");
  auto* walk = kid->addBehaviour<game::NM_MoveToDes>();
  walk->goal = f.spot("Goal", {6, 0, 0});
  kid->setActive(true);
  auto* stop = f.spot("Door", {0, 0, 0})->addBehaviour<game::stop_kids>();
  lp::SceneObject* visitor = f.spot("Visitor", {0, 0, 0});
  visitor->setTag("Player");
  auto* visitorWalk = visitor->addBehaviour<game::NM_MoveToDes>();
  stop->onTriggerEnter(*visitor->addBehaviour<lp::BoxCollider>());
  EXPECT_TRUE(visitorWalk->enabled());
  stop->onTriggerEnter(*kid->addBehaviour<lp::BoxCollider>());
  EXPECT_FALSE(walk->enabled());
}

TEST(Spawnpoint, thePlayerWalkingInIsPutBackAndGetsTheControls) {
  Floor f;
  f.startPlay();
  // The controls are hidden first, so finding them active at the end shows that the volume brought
  // them back.
  f.hud->onhideControl();
  auto* spawn = f.spot("Closed", {0, 0, 0})->addBehaviour<game::spawnpoint>();
  spawn->SpawnPoint = f.spot("Back", {-3, 0.1f, 2});
  spawn->gm = &f.gm->object();
  f.player->setPosition({0, 0, 0});
  spawn->onTriggerEnter(*f.player->addBehaviour<lp::BoxCollider>());
  EXPECT_TRUE(near(f.player->position(), {-3, 0, 2}));
  EXPECT_TRUE(LevelScene::active(f.hud->controlss));
}

// Entering shows the button and leaving hides it, so the player enters again before pressing. The
// press at t0 swaps the music for the siren at once, the sitter runs and the clock stops at 3 s,
// and the win comes at 9 s.
TEST(Followeroff, theSirenSendsTheSitterRunningStopsTheClockAndWinsNineSecondsLater) {
  ActivityLevel level;
  level.startPlay();
  lp::World& w = level.world;
  // The starting states are the opposite of what the sequence should produce, so an object that is
  // never switched fails its check.
  auto named = [&](const char* name, bool active) {
    lp::SceneObject* o = w.createObject(name);
    o->setActive(active);
    return o;
  };
  lp::SceneObject *button = named("SirenButton", false), *music = named("Radio", true),
                  *siren = named("Siren", false), *sitting = named("Sitting", true),
                  *running = named("Running", false), *moral = named("Moral", false);
  auto* f = w.createObject("Bench")->addBehaviour<game::followeroff>();
  f->policebtn = button;
  f->gameplaymusic = music;
  f->policesoundobj = siren;
  f->pedosit = sitting;
  f->pedorun = running;
  f->moral = moral;
  // Switched on here so that the stop three seconds after the siren can be seen.
  level.lm->UseTimer = true;
  lp::Collider& playerBody = *level.player->addBehaviour<lp::BoxCollider>();
  f->onTriggerEnter(playerBody);
  EXPECT_TRUE(button->activeSelf());
  f->onTriggerExit(playerBody);
  EXPECT_FALSE(button->activeSelf());
  f->onTriggerEnter(playerBody);
  const double t0 = level.now();
  f->policesound();
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FALSE(music->activeSelf());
  EXPECT_TRUE(siren->activeSelf());
  level.runTo(t0 + 3.05);
  EXPECT_FALSE(sitting->activeSelf());
  EXPECT_TRUE(running->activeSelf());
  EXPECT_FALSE(level.lm->UseTimer);
  level.runTo(t0 + 8.9);
  // Checks just before and just after nine seconds pin the moment of the win from both sides.
  EXPECT_FALSE(level.reported());
  level.runTo(t0 + 9.1);
  EXPECT_TRUE(moral->activeSelf());
  EXPECT_TRUE(level.unlocked());
}
