/*
 * Bakes a walkable mesh from box colliders and checks how agents move on it: around a wall, in a
 * group, after teleports, when stopped or disabled, and when a request cannot be met. The tests
 * share Courtyard, which places the colliders but leaves baking to each test, through rebake or
 * sceneLoaded. An agent then needs a frame to settle on the mesh, a destination, and another frame
 * for its path to be worked out, after which runUntil steps the world until a condition holds.
 */
#include "NavScene.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

using namespace lp;

namespace {

// A 30 x 30 floor (top at y 0) with a wall across the middle (z 0, from x -8 to 8), baked.
struct Courtyard {
  World world;
  // Must stay below world: members are initialised in declaration order, and this one is built
  // from it.
  NavigationSystem& nav = installNavigation(world);

  explicit Courtyard(bool withWall = true) {
    Log::setQuiet(true);
    Log::reset();
    // Centred half its height below zero, so the walking surface is at y 0.
    box("Floor", {0, -0.5f, 0}, {30, 1, 30});
    if (withWall) box("Wall", {0, 1, 0}, {16, 2, 1});
  }
  BoxCollider* box(const std::string& name, Vec3 position, Vec3 size) {
    return test::staticBox(world, name, position, size);
  }
  // Run a frame after this before giving a destination that should be accepted.
  NavAgent* agent(const std::string& name, Vec3 position) {
    SceneObject* o = world.createObject(name);
    o->setPosition(position);
    return o->addBehaviour<NavAgent>();
  }
  // Tests the condition before each 0.02 s frame and once more at the end, so one met by the last
  // frame still counts. A condition that stays false simply lets the time pass.
  template <class Fn>
  bool runUntil(Fn&& done, float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) {
      if (done()) return true;
      world.frame(0.02f);
    }
    return done();
  }
};

// The wall's footprint grown by the agent's radius, less 5 cm of slack: with radius 0.5, a centre
// is inside when |x| < 8.45 and |z| < 0.95.
bool insideWall(Vec3 p, float radius) {
  return std::abs(p.x) < 8 + radius - 0.05f && std::abs(p.z) < 0.5f + radius - 0.05f;
}

} // namespace

TEST(Navigation, anAgentWalksAroundAWallToItsDestination) {
  Courtyard c;
  ASSERT_TRUE(c.nav.rebake());
  NavAgent* a = c.agent("Teacher", {0, 0, -5});
  c.world.frame(0.02f);
  ASSERT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(a->setDestination({0, 0, 5}));
  // The request is accepted at once, but the path comes with the next frame. That is why the
  // arrival conditions test pathPending beside the remaining distance.
  EXPECT_TRUE(a->pathPending());
  c.world.frame(0.02f);
  EXPECT_FALSE(a->pathPending());
  EXPECT_TRUE(a->hasPath());
  // Around the end of the wall: at least 2 * sqrt(8^2 + 5^2) = 18.9 m.
  EXPECT_GT(a->remainingDistance(), 18.0f);
  bool touchedWall = false;
  bool arrived = c.runUntil(
      [&] {
        // The condition runs before every frame, so this gathers any touch along the whole walk,
        // not just at its end.
        touchedWall |= insideWall(a->object().position(), 0.5f);
        return a->remainingDistance() < 0.5f && !a->pathPending();
      },
      20.0f);
  ASSERT_TRUE(arrived);
  EXPECT_FALSE(touchedWall);
  EXPECT_NEAR(glm::length(a->object().position() - Vec3{0, 0, 5}), 0, 0.6f);
  // Being within half a metre is not standing still, so the agent gets up to 3 s to brake. The
  // result is ignored because the checks below decide.
  c.runUntil([&] { return glm::length(a->velocity()) < 0.01f; }, 3.0f);
  EXPECT_LT(glm::length(a->velocity()), 0.05f);
  EXPECT_LT(a->remainingDistance(), 0.5f);
}

TEST(Navigation, theObjectTurnsToFaceWhereItWalks) {
  Courtyard c(false);
  c.nav.rebake();
  NavAgent* a = c.agent("Walker", {0, 0, 0});
  a->angularSpeed = 720;
  c.world.frame(0.02f);
  a->setDestination({10, 0, 0});
  c.runUntil([&] { return a->object().position().x > 3; }, 5.0f);
  // Above 0.95 means facing within about 18 degrees of +x, the way it walks.
  EXPECT_GT(a->object().forward().x, 0.95f);
  a->updateRotation = false;
  // Identity faces +z, across the direction of travel, so an agent that still steered the rotation
  // would soon turn it away.
  a->object().setRotation(kIdentity);
  c.runUntil([] { return false; }, 0.5f);
  EXPECT_GT(a->object().forward().z, 0.99f);
}

TEST(Navigation, severalAgentsReachTheirDestinationsWithoutPiling) {
  Courtyard c;
  c.nav.rebake();
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 5; ++i)
    agents.push_back(c.agent("Pupil " + std::to_string(i), {-4.0f + 2.0f * i, 0, -6}));
  c.world.frame(0.02f);
  // Each pupil's target lies straight across the wall, so all five have to squeeze around its
  // ends.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(agents[i]->setDestination({-4.0f + 2.0f * i, 0, 6}));
  bool all = c.runUntil(
      [&] {
        for (NavAgent* a : agents)
          if (a->pathPending() || a->remainingDistance() >= 0.5f) return false;
        return true;
      },
      30.0f);
  EXPECT_TRUE(all);
  // Targets are 2 m apart and each agent may be up to 0.5 m short, which leaves neighbours about 1
  // m; 0.8 allows some slack.
  for (size_t i = 0; i < agents.size(); ++i)
    for (size_t j = i + 1; j < agents.size(); ++j)
      EXPECT_GT(glm::length(agents[i]->object().position() - agents[j]->object().position()), 0.8f);
}

TEST(Navigation, movingTheObjectMovesTheAgent) {
  Courtyard c(false);
  c.nav.rebake();
  NavAgent* a = c.agent("Watcher", {0, 0, -5});
  c.world.frame(0.02f);
  a->setDestination({0, 0, 10});
  c.world.frame(0.02f);
  // A far jump (a script's teleport): the agent starts over from there.
  a->object().setPosition({10, 0, 8});
  c.world.frame(0.02f);
  EXPECT_NEAR(a->object().position().x, 10, 0.2f);
  // The destination given before the jump still holds: the agent walks from (10, 0, 8) to (0, 0,
  // 10) without a new request.
  c.runUntil([&] { return a->remainingDistance() < 0.5f && !a->pathPending(); }, 10.0f);
  EXPECT_NEAR(a->object().position().z, 10, 0.6f);
  EXPECT_NEAR(a->object().position().x, 0, 0.6f);
  // A small nudge, as a chasing script does each frame: the agent stays where it was put.
  a->resetPath();
  c.world.frame(0.02f);
  a->object().setPosition(a->object().position() + Vec3{0.3f, 0, 0});
  Vec3 nudged = a->object().position();
  c.world.frame(0.02f);
  EXPECT_NEAR(glm::length(a->object().position() - nudged), 0, 0.05f);
}

TEST(Navigation, warpStopAndReset) {
  Courtyard c(false);
  c.nav.rebake();
  NavAgent* a = c.agent("Runner", {0, 0, 0});
  c.world.frame(0.02f);
  // The point is 3 m above the floor; the warp must land on the mesh and move the object at once,
  // with no frame in between.
  ASSERT_TRUE(a->warp({5, 3, 5}));
  EXPECT_NEAR(a->object().position().y, 0, 0.2f) << "warped onto the mesh";
  a->setDestination({-10, 0, 5});
  // Stopping holds the agent in place but keeps its path, so it can be released later without a
  // new destination.
  a->setStopped(true);
  c.runUntil([] { return false; }, 1.0f);
  EXPECT_NEAR(a->object().position().x, 5, 0.1f);
  EXPECT_TRUE(a->hasPath());
  a->setStopped(false);
  c.runUntil([] { return false; }, 1.0f);
  EXPECT_LT(a->object().position().x, 4);
  a->resetPath();
  EXPECT_FALSE(a->hasPath());
  // Without a path the distance reads 0, so a small distance alone does not prove that an agent
  // arrived.
  EXPECT_EQ(a->remainingDistance(), 0);
}

TEST(Navigation, aDisabledAgentStandsAndForgetsItsPath) {
  Courtyard c(false);
  c.nav.rebake();
  NavAgent* a = c.agent("Sleeper", {0, 0, 0});
  c.world.frame(0.02f);
  a->setDestination({10, 0, 0});
  c.runUntil([] { return false; }, 0.5f);
  a->setEnabled(false);
  Vec3 at = a->object().position();
  c.runUntil([] { return false; }, 1.0f);
  // Exact equality, as a disabled agent must not move its object at all.
  EXPECT_EQ(a->object().position(), at);
  EXPECT_FALSE(a->hasPath());
  a->setEnabled(true);
  c.world.frame(0.02f);
  EXPECT_TRUE(a->isOnNavMesh());
}

TEST(Navigation, rebakingTakesInNewObstaclesAndLeavesOutBodiesAndTriggers) {
  Courtyard c(false);
  c.nav.rebake();
  std::vector<Vec3> path;
  ASSERT_TRUE(c.nav.findPath({0, 0, -5}, {0, 0, 5}, path));
  EXPECT_EQ(path.size(), 2u) << "straight across the open floor";
  // A crate on a rigid body and a trigger are not obstacles; a static wall is.
  BoxCollider* crate = c.box("Crate", {0, 0.5f, 0}, {4, 1, 4});
  crate->object().addBehaviour<RigidBody>();
  // Either box would show if it were baked in: the crate sits on the direct line, and the zone
  // spans the whole floor.
  BoxCollider* zone = c.box("Zone", {0, 1, 2}, {30, 2, 1});
  zone->isTrigger = true;
  c.nav.rebake();
  ASSERT_TRUE(c.nav.findPath({0, 0, -5}, {0, 0, 5}, path));
  EXPECT_EQ(path.size(), 2u);
  c.box("Wall", {0, 1, 0}, {16, 2, 1});
  c.nav.rebake();
  ASSERT_TRUE(c.nav.findPath({0, 0, -5}, {0, 0, 5}, path));
  // Two corners are just start and end; more means the path bends around the wall.
  EXPECT_GT(path.size(), 2u);
  Vec3 onMesh;
  EXPECT_FALSE(c.nav.samplePosition({0, 1, 0}, onMesh, 0.5f)) << "the wall's top is too small to stand on";
  EXPECT_TRUE(c.nav.samplePosition({5, 0.5f, 5}, onMesh));
  EXPECT_NEAR(onMesh.y, 0, 0.2f);
}

TEST(Navigation, aSurfaceInTheSceneSetsTheBake) {
  Courtyard c(false);
  // It spans the full 30 m, so there is no way around and the path depends on climbing alone.
  c.box("Curb", {0, 0.3f, 0}, {30, 0.6f, 1}); // 0.6 m high, across the floor
  std::vector<Vec3> path;
  c.nav.rebake();
  EXPECT_FALSE(c.nav.findPath({0, 0, -5}, {0, 0, 5}, path)) << "too high to climb by default";
  auto* surface = c.world.createObject("Nav")->addBehaviour<NavMeshSurface>();
  // Above the curb's 0.6 m. The setting is read from the scene at the next bake; nav.settings is
  // left untouched.
  surface->maxClimb = 0.7f;
  c.nav.rebake();
  EXPECT_TRUE(c.nav.findPath({0, 0, -5}, {0, 0, 5}, path));
}

TEST(Navigation, badRequestsAreLoggedOnceAndIgnored) {
  Courtyard c;
  NavAgent* a = c.agent("Lost", {0, 0, -5});
  size_t mark = Log::mark();
  // No nav mesh yet.
  EXPECT_FALSE(a->setDestination({0, 0, 5}));
  // Asked twice on purpose, as is the far target below: both calls must fail, yet each problem may
  // be logged only once.
  EXPECT_FALSE(a->setDestination({0, 0, 5}));
  c.world.frame(0.02f);
  c.nav.rebake();
  c.world.frame(0.02f);
  ASSERT_TRUE(a->setDestination({3, 0, -5}));
  // Off the mesh: refused, and the old path stays.
  EXPECT_FALSE(a->setDestination({0, 0, 500}));
  EXPECT_FALSE(a->setDestination({0, 0, 500}));
  EXPECT_NEAR(a->destination().x, 3, 0.1f);
  SceneObject* far = c.world.createObject("Far");
  far->setPosition({500, 0, 500});
  far->addBehaviour<NavAgent>();
  // Ten frames give the stranded agent ten chances to repeat its message.
  for (int i = 0; i < 10; ++i) c.world.frame(0.02f);
  int noMesh = 0, offMesh = 0, farAway = 0;
  for (const std::string& line : Log::since(mark)) {
    // Each comparison adds 0 or 1, so the sums count matching lines written since the mark.
    noMesh += line.find("Lost: NavAgent has no nav mesh") != std::string::npos;
    offMesh += line.find("Lost: NavAgent destination") != std::string::npos;
    farAway += line.find("Far: NavAgent is not on the nav mesh") != std::string::npos;
  }
  EXPECT_EQ(noMesh, 1);
  EXPECT_EQ(offMesh, 1);
  EXPECT_EQ(farAway, 1);
  // The refused requests did no harm: the agent still reaches the destination it accepted.
  EXPECT_TRUE(c.runUntil([&] { return a->remainingDistance() < 0.5f && !a->pathPending(); }, 5.0f));
}

TEST(Navigation, aLoadedSceneIsBakedAndAnUnloadedOneForgotten) {
  Courtyard c;
  EXPECT_FALSE(c.nav.hasNavMesh());
  c.nav.sceneLoaded(c.world);
  EXPECT_TRUE(c.nav.hasNavMesh());
  c.nav.sceneUnloaded(c.world);
  EXPECT_FALSE(c.nav.hasNavMesh());
}
