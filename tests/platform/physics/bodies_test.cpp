/*
 * Checks how rigid bodies move and report contacts, from collisions, layers and drag to force
 * modes, teleports, kinematic pushing and centre of mass. Each test builds its own scene, steps it
 * in frames of 0.02 s and compares positions and velocities with figures worked out by hand.
 * Gravity is switched off for the dynamic bodies except in the frozen-axes and falling-ball tests,
 * where it is part of what is tested.
 */
#include "ContactLog.h"
#include "PhysicsScene.h"

#include <gtest/gtest.h>

using namespace lp;
using lp::test::ContactLog;

namespace {

// A ball rolling at a wall along +Z, without gravity.
struct Alley : test::PhysicsScene {
  // The wall is 1 deep, so its near face is at z 9.5 and a ball of radius 0.5 touches it with its
  // centre at z 9. This member must stay above wallLog, whose initialiser uses it.
  BoxCollider* wall = box("Wall", {0, 0, 10}, {6, 4, 1});
  ContactLog* wallLog = wall->object().addBehaviour<ContactLog>();
  RigidBody* ball = nullptr;
  ContactLog* ballLog = nullptr;

  Alley() {
    SceneObject* o = object("Ball", {0, 0, 0});
    o->addBehaviour<SphereCollider>()->radius = 0.5f;
    ball = o->addBehaviour<RigidBody>();
    ball->useGravity = false;
    ball->mass = 2;
    ballLog = o->addBehaviour<ContactLog>();
    ball->setVelocity({0, 0, 8});
  }
};

} // namespace

TEST(Bodies, aMovingBodyHitsAWallAndBothHearIt) {
  Alley a;
  // The ball needs 9 / 8 = 1.125 s to arrive, well within the 3 s limit.
  ASSERT_TRUE(a.runUntil([&] { return a.ballLog->count("hit") > 0; }, 3.0f));
  EXPECT_EQ(a.wallLog->count("hit"), 1);
  const CollisionInfo& hit = a.ballLog->lastHit;
  EXPECT_EQ(hit.object, &a.wall->object());
  EXPECT_EQ(hit.collider, a.wall);
  // The wall has a collider but no body; seen from the wall, further down, the other side does
  // have one.
  EXPECT_EQ(hit.rigidBody, nullptr);
  // This is the speed of approach, not what is left after the wall has stopped the ball.
  EXPECT_NEAR(hit.relativeVelocity.z, 8.0f, 0.2f);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].normal.z, -1.0f, 0.05f) << "from the wall towards the ball";
  EXPECT_NEAR(hit.contacts[0].point.z, 9.5f, 0.1f);
  EXPECT_EQ(a.wallLog->lastHit.rigidBody, a.ball);
  // The wall stopped it at its face.
  a.run(20);
  // The centre should rest near 9.0; the extra 0.05 leaves room for slight overlap.
  EXPECT_LT(a.ball->object().position().z, 9.05f);
  // Carried away, the pair parts.
  a.ball->setVelocity({0, 0, 0});
  // The contact ends by a jump of 9 units instead of the ball rolling away, and both logs must
  // still get a single exit.
  a.ball->object().setPosition({0, 0, 0});
  a.run(2);
  EXPECT_EQ(a.ballLog->count("part"), 1);
  EXPECT_EQ(a.wallLog->count("part"), 1);
}

// A body given a starting speed leaves along the way its object faces, once, before its first frame;
// a kinematic one stays where its transform puts it.
TEST(Bodies, aStartingVelocityIsGivenInTheObjectsAxesBeforeTheFirstFrame) {
  struct Case {
    Vec3 facing;   // Euler degrees of the object
    Vec3 start;    // startVelocity, local
    bool kinematic;
    Vec3 expected; // world velocity after the first frames
  };
  // Turning 90 degrees about Y takes local +Z to world +X, so a start of {0, 0, 12} becomes {12,
  // 0, 0}. The last row has the same start but is kinematic, so it must not move.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 12}, false, {0, 0, 12}},
      {{0, 90, 0}, {0, 0, 12}, false, {12, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}, false, {0, 0, 0}},
      {{0, 0, 0}, {0, 0, 12}, true, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.facing.y << " " << c.start.z << " kinematic " << c.kinematic);
    test::PhysicsScene s;
    SceneObject* o = s.object("Shot", {0, 0, 0});
    o->setEulerAngles(c.facing);
    o->addBehaviour<SphereCollider>()->radius = 0.05f;
    auto* b = o->addBehaviour<RigidBody>();
    b->useGravity = false;
    b->isKinematic = c.kinematic;
    b->startVelocity = c.start;
    s.run(10);
    EXPECT_NEAR(b->velocity().x, c.expected.x, 1e-3f);
    EXPECT_NEAR(b->velocity().z, c.expected.z, 1e-3f);
    // Ten steps of 0.02 s at that speed.
    EXPECT_NEAR(o->position().x, c.expected.x * 0.2f, 0.05f);
    EXPECT_NEAR(o->position().z, c.expected.z * 0.2f, 0.05f);
    // Given once: a body slowed later is not pushed again.
    if (!c.kinematic) b->setVelocity({0, 0, 0});
    // A start velocity applied again in any of these frames would show up as speed in the check
    // below.
    s.run(5);
    EXPECT_NEAR(glm::length(b->velocity()), 0.0f, 1e-3f);
  }
}

TEST(Bodies, layersThatDoNotCollidePassThrough) {
  Alley a;
  // Layers and their rule are set before the first frame, so the pair never gets a chance to
  // touch.
  a.wall->layer = 3;
  a.ball->object().get<SphereCollider>()->layer = 4;
  a.physics.layers().setCollides(3, 4, false);
  // 100 frames are 2 s, enough for 16 units at speed 8; the wall's far face is at 10.5, so passing
  // z 12 means the ball went right through.
  a.run(100);
  EXPECT_GT(a.ball->object().position().z, 12.0f);
  EXPECT_EQ(a.ballLog->count("hit"), 0);
  // The rule was set as (3, 4) and is read as (4, 3): the order of the layers must not matter.
  EXPECT_FALSE(a.physics.layers().collides(4, 3));
}

TEST(Bodies, dragStopsACoastingBodyWithinSpeedOverDrag) {
  struct Case {
    float drag, speed, minDistance, maxDistance;
  };
  // A car at 72 km/h under the braking drag of 10 stops within v / d = 2 m; a light drag lets it coast
  // nearly all of v / d, and a drag of 200 stops it on the spot.
  for (Case c : {Case{10, 20, 1.7f, 2.0f}, Case{1, 5, 4.8f, 5.0f}, Case{200, 20, 0.0f, 0.1f}}) {
    test::PhysicsScene s;
    RigidBody* b = s.dynamicBox("Car", {0, 0, 0}, {2, 1, 4}, 1500);
    b->useGravity = false;
    b->drag = c.drag;
    b->setVelocity({0, 0, c.speed});
    // 10 s is long enough for the lightest drag: at drag 1 a speed of 5 decays to about 5 * e^-10
    // = 0.0002, below the 0.01 checked at the end.
    s.run(500);
    float z = b->object().position().z;
    EXPECT_LE(z, c.maxDistance) << "drag " << c.drag;
    // For drag 200 the lower bound is 0. Drag times step is 200 * 0.02 = 4, so simply subtracting
    // that share of the speed would throw the body backwards, to a negative z.
    EXPECT_GE(z, c.minDistance) << "drag " << c.drag;
    EXPECT_LT(glm::length(b->velocity()), 0.01f) << "drag " << c.drag;
  }
}

TEST(Bodies, forcesAndImpulsesChangeVelocityByTheirMode) {
  struct Case {
    ForceMode mode;
    Vec3 push;
    float expectedSpeed; // after one 0.02 s step of a 4 kg body
  };
  // Force and Impulse divide by the 4 kg: 100 / 4 * 0.02 = 0.5 and 8 / 4 = 2. Acceleration and
  // VelocityChange ignore the mass: 10 * 0.02 = 0.2 and plain 3.
  for (Case c : {Case{ForceMode::Force, {0, 0, 100}, 100.0f / 4 * 0.02f},
                 Case{ForceMode::Acceleration, {0, 0, 10}, 0.2f}, Case{ForceMode::Impulse, {0, 0, 8}, 2.0f},
                 Case{ForceMode::VelocityChange, {0, 0, 3}, 3.0f}}) {
    test::PhysicsScene s;
    RigidBody* b = s.dynamicBox("Crate", {0, 0, 0}, {1, 1, 1}, 4);
    b->useGravity = false;
    s.run(1);
    b->addForce(c.push, c.mode);
    // Just one step, because the expected speeds for Force and Acceleration hold for 0.02 s of
    // pushing.
    s.run(1);
    EXPECT_NEAR(b->velocity().z, c.expectedSpeed, 1e-3f) << static_cast<int>(c.mode);
  }
}

TEST(Bodies, aForceOffTheCentreSpinsTheBody) {
  test::PhysicsScene s;
  RigidBody* b = s.dynamicBox("Door", {0, 0, 0}, {2, 2, 0.2f}, 10);
  b->useGravity = false;
  s.run(1);
  // The impulse of 10 on 10 kg gives speed 1 wherever it lands. Its arm {1, 0, 0} crossed with {0,
  // 0, 10} gives a turning impulse of {0, -10, 0}, so there is spin about Y and none about X.
  b->addForceAtPosition({0, 0, 10}, {1, 0, 0}, ForceMode::Impulse);
  s.run(1);
  EXPECT_NEAR(b->velocity().z, 1.0f, 1e-3f);
  // Pushing the right edge forwards turns it about -Y.
  EXPECT_LT(b->angularVelocity().y, -0.1f);
  EXPECT_NEAR(b->angularVelocity().x, 0, 1e-4f);
}

TEST(Bodies, frozenAxesDoNotMove) {
  test::PhysicsScene s;
  s.floor();
  RigidBody* b = s.dynamicBox("Puck", {0, 2, 0});
  // Each frozen axis has something working against it: gravity pulls along Y and the torque below
  // turns the body. X stays free, and 0.5 s at speed 1 should carry the puck about 0.5.
  b->constraints = RigidBody::kFreezePositionY | RigidBody::kFreezeRotation;
  b->setVelocity({1, 0, 0});
  b->addTorque({0, 5, 0}, ForceMode::Impulse);
  s.run(25);
  EXPECT_NEAR(b->object().position().y, 2.0f, 1e-4f);
  EXPECT_GT(b->object().position().x, 0.4f);
  EXPECT_LT(angleBetween(b->object().rotation(), kIdentity), 0.01f);
}

TEST(Bodies, aTeleportMovesTheBodyAndKeepsItsVelocity) {
  test::PhysicsScene s;
  RigidBody* b = s.dynamicBox("Crate", {0, 0, 0});
  b->useGravity = false;
  b->setVelocity({0, 0, 1});
  s.run(5);
  b->object().setPosition({20, 0, 0});
  s.run(1);
  EXPECT_NEAR(b->object().position().x, 20, 1e-4f);
  // One step at speed 1 from the new z of 0; the 0.1 travelled before the teleport must not be
  // added back.
  EXPECT_NEAR(b->object().position().z, 0.02f, 1e-4f);
  EXPECT_NEAR(b->velocity().z, 1, 1e-4f);
}

TEST(Bodies, kinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  test::PhysicsScene s;
  RigidBody* pusher = s.dynamicBox("Pusher", {0, 0, 0}, {2, 2, 1});
  pusher->isKinematic = true;
  RigidBody* crate = s.dynamicBox("Crate", {0, 0, 2});
  crate->useGravity = false;
  s.run(1);
  for (int i = 0; i < 50; ++i) {
    // Only the transform is written, never a velocity. Moving 0.05 per 0.02 s step is what makes
    // the body report 2.5 at the end.
    pusher->object().setPosition({0, 0, 0.05f * static_cast<float>(i)});
    s.run(1);
  }
  EXPECT_NEAR(pusher->object().position().z, 2.45f, 1e-4f);
  // The pusher ends at 2.45 with its front at 2.95, so a crate 1 deep has its centre near 3.45 or
  // beyond; 3.2 leaves slack.
  EXPECT_GT(crate->object().position().z, 3.2f);
  EXPECT_NEAR(pusher->velocity().z, 2.5f, 0.05f);
}

TEST(Bodies, centreOfMassDefaultsToTheCollidersAndCanBeSet) {
  test::PhysicsScene s;
  SceneObject* o = s.object("Cart", {0, 0, 0});
  auto* body = o->addBehaviour<RigidBody>();
  body->useGravity = false;
  auto* front = o->addBehaviour<BoxCollider>();
  // The collider sits 1 ahead of the object's origin, and with no centre set by hand the body's
  // centre of mass must follow it there.
  front->center = {0, 0, 1};
  s.run(1);
  EXPECT_NEAR(body->centerOfMass().z, 1.0f, 1e-5f);
  body->setCenterOfMass({0, -0.5f, 0});
  s.run(1);
  EXPECT_NEAR(body->centerOfMass().y, -0.5f, 1e-6f);
  EXPECT_NEAR(body->worldCenterOfMass().y, -0.5f, 1e-5f);
  // The object did not jump when its centre of mass moved.
  EXPECT_NEAR(o->position().z, 0, 1e-5f);
  // Drops the centre set by hand, so the value worked out from the collider, z 1, must come back.
  body->resetCenterOfMass();
  s.run(1);
  EXPECT_NEAR(body->centerOfMass().z, 1.0f, 1e-5f);
}

TEST(Bodies, meshCollidersOfEveryPrimitiveStopAFallingBall) {
  for (PrimitiveShape shape :
       {PrimitiveShape::Box, PrimitiveShape::Plane, PrimitiveShape::Cylinder, PrimitiveShape::Quad,
        PrimitiveShape::Sphere, PrimitiveShape::Capsule, PrimitiveShape::Cone}) {
    test::PhysicsScene s;
    SceneObject* ground = s.object("Ground", {0, 0, 0});
    auto* mesh = ground->addBehaviour<MeshCollider>();
    mesh->mesh = shape;
    ground->setLocalScale({4, 1, 4});
    if (shape == PrimitiveShape::Quad) ground->setLocalEulerAngles({90, 0, 0}); // lay it flat, facing up
    SceneObject* ball = s.object("Ball", {0, 3, 0});
    ball->addBehaviour<SphereCollider>()->radius = 0.25f;
    ball->addBehaviour<RigidBody>();
    // 3 s of free fall would take the ball some 44 units down. Ending above -0.5 means the mesh
    // held it, and ending below 2.5 means it really did fall from 3.
    s.run(150);
    EXPECT_GT(ball->position().y, -0.5f) << EnumNames<PrimitiveShape>::names[static_cast<size_t>(shape)];
    EXPECT_LT(ball->position().y, 2.5f) << EnumNames<PrimitiveShape>::names[static_cast<size_t>(shape)];
  }
}
