// The physics world takes in only what changed since its last look: these are the changes it must not
// miss.
#include "PhysicsScene.h"

#include <gtest/gtest.h>

using namespace lp;

namespace {

// The distance a ray from the origin down +Z travels before it hits, or -1.
float hitDistance(PhysicsSystem& physics, Collider** which = nullptr) {
  RaycastHit hit;
  if (!physics.raycast({0, 0, 0}, {0, 0, 1}, hit)) return -1;
  if (which) *which = hit.collider;
  return hit.distance;
}

} // namespace

TEST(ChangeTracking, aStaticColliderMovedThroughAnyAncestorIsSeenByTheNextQuery) {
  test::PhysicsScene s;
  SceneObject* street = s.object("Street", {0, 0, 0});
  SceneObject* block = s.object("Block", {0, 0, 0}, street);
  SceneObject* wall = s.object("Wall", {0, 0, 10}, block);
  wall->addBehaviour<BoxCollider>()->size = {2, 2, 2};
  s.run(1);
  ASSERT_NEAR(hitDistance(s.physics), 9.0f, 1e-3f);

  // Moves within one frame, each followed by a query in that same frame.
  struct Case {
    const char* what;
    SceneObject* moved;
    Vec3 position;
    float expected;
  };
  const Case cases[] = {
      {"the collider's own object", wall, {0, 0, 6}, 5.0f},
      {"its parent", block, {0, 0, -2}, 3.0f},
      {"its grandparent", street, {0, 0, 4}, 7.0f},
      {"back again", street, {0, 0, 0}, 3.0f},
  };
  for (const Case& c : cases) {
    c.moved->setLocalPosition(c.position);
    EXPECT_NEAR(hitDistance(s.physics), c.expected, 1e-3f) << c.what;
  }
  // Scaled through the parent: 6 deep, and its place 6 ahead of the block is now 18 ahead.
  block->setLocalScale({1, 1, 3});
  EXPECT_NEAR(hitDistance(s.physics), 13.0f, 1e-3f);
  street->setLocalRotation(fromEuler({0, 90, 0}));
  EXPECT_LT(hitDistance(s.physics), 0) << "turned off the ray";
}

TEST(ChangeTracking, aColliderReparentedUnderARigidBodyMovesWithIt) {
  test::PhysicsScene s;
  s.floor();
  RigidBody* body = s.dynamicBox("Crate", {20, 3, 0});
  BoxCollider* plate = s.box("Plate", {0, 0, 5}, {1, 1, 1});
  s.run(1);
  EXPECT_EQ(plate->attachedRigidBody(), nullptr);

  plate->object().setParent(&body->object());
  EXPECT_EQ(plate->attachedRigidBody(), body);
  // The plate now rides the crate: held up in the air, the crate falls and takes it down.
  body->object().setPosition({0, 5, 0});
  plate->object().setLocalPosition({0, 0, 5});
  s.run(1);
  const float before = plate->object().position().y;
  s.run(20);
  EXPECT_LT(plate->object().position().y, before - 0.5f);
  RaycastHit hit;
  Vec3 at = plate->object().position();
  ASSERT_TRUE(s.physics.raycast({at.x, at.y, at.z - 3}, {0, 0, 1}, hit, 10));
  EXPECT_EQ(hit.collider, plate);
  EXPECT_EQ(hit.rigidBody(), body);

  // Taken off again it stays where it was put, static.
  plate->object().setParent(nullptr);
  EXPECT_EQ(plate->attachedRigidBody(), nullptr);
  plate->object().setPosition({0, 0, 5});
  s.run(10);
  EXPECT_NEAR(plate->object().position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(hitDistance(s.physics), 4.5f, 1e-3f);
}

TEST(ChangeTracking, aRigidBodyAddedAtRunTimeIsFoundByTheCollidersBelowIt) {
  test::PhysicsScene s;
  SceneObject* cart = s.object("Cart", {0, 0, 0});
  SceneObject* side = s.object("Side", {0, 0, 6}, cart);
  BoxCollider* wall = side->addBehaviour<BoxCollider>();
  s.run(1);
  ASSERT_NEAR(hitDistance(s.physics), 5.5f, 1e-3f);

  // Added switched off: the collider belongs to a body that is not in the world, so nothing hits it.
  auto* body = cart->addBehaviour<RigidBody>();
  body->setEnabled(false);
  EXPECT_EQ(wall->attachedRigidBody(), body);
  EXPECT_LT(hitDistance(s.physics), 0);

  // Switched on, the body carries it: it falls.
  body->setEnabled(true);
  Collider* hitOne = nullptr;
  EXPECT_NEAR(hitDistance(s.physics, &hitOne), 5.5f, 1e-3f);
  EXPECT_EQ(hitOne, wall);
  s.run(20);
  EXPECT_LT(side->position().y, -0.5f);

  // Destroyed, it leaves a static collider where the body left it.
  body->destroy();
  s.run(1);
  EXPECT_EQ(wall->attachedRigidBody(), nullptr);
  const float y = side->position().y;
  s.run(10);
  EXPECT_FLOAT_EQ(side->position().y, y);
  RaycastHit hit;
  ASSERT_TRUE(s.physics.raycast({0, y, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, wall);
}

TEST(ChangeTracking, aColliderAddedOrSwitchedOnMidFrameIsSeenAtOnce) {
  test::PhysicsScene s;
  s.run(1);
  EXPECT_LT(hitDistance(s.physics), 0);
  BoxCollider* late = s.box("Late", {0, 0, 3}, {2, 2, 2});
  EXPECT_NEAR(hitDistance(s.physics), 2.0f, 1e-3f);
  late->setEnabled(false);
  EXPECT_LT(hitDistance(s.physics), 0);
  late->object().setPosition({0, 0, 8}); // moved while off
  late->setEnabled(true);
  EXPECT_NEAR(hitDistance(s.physics), 7.0f, 1e-3f);
  late->object().setActive(false);
  EXPECT_LT(hitDistance(s.physics), 0);
  late->object().setActive(true);
  EXPECT_NEAR(hitDistance(s.physics), 7.0f, 1e-3f);
}
