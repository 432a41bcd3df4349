#include "PhysicsScene.h"

#include "platform/graphics/Camera.h"

#include <gtest/gtest.h>

using namespace lp;

namespace {

// Three targets down the +Z axis: a box on layer 1 at z 5, a trigger at z 8, a sphere on layer 2 at z 12.
struct Range : test::PhysicsScene {
  BoxCollider* near = box("Near", {0, 0, 5}, {2, 2, 2});
  BoxCollider* zone = box("Zone", {0, 0, 8}, {2, 2, 2}, true);
  SphereCollider* far = object("Far", {0, 0, 12})->addBehaviour<SphereCollider>();
  Range() {
    near->layer = 1;
    far->layer = 2;
  }
};

} // namespace

TEST(Queries, raycastReportsPointNormalDistanceAndCollider) {
  Range r;
  RaycastHit hit;
  ASSERT_TRUE(r.physics.raycast({0, 0.5f, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, r.near);
  EXPECT_EQ(hit.object(), &r.near->object());
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  // Too short to reach.
  EXPECT_FALSE(r.physics.raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 3.9f));
}

TEST(Queries, layerMasksAndTheTriggerSwitchChooseWhatRaysSee) {
  struct Case {
    uint32_t mask;
    bool hitTriggers;
    const char* expected; // nullptr: no hit
  };
  const Case cases[] = {
      {kAllLayers, false, "Near"},
      {PhysicsLayers::bit(2), false, "Far"},
      {PhysicsLayers::bit(0) | PhysicsLayers::bit(2), true, "Zone"},
      {PhysicsLayers::bit(0), false, nullptr},
      {0, true, nullptr},
  };
  Range r;
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = r.physics.raycast({0, 0, 0}, {0, 0, 1}, hit, kUnlimited, {c.mask, c.hitTriggers});
    if (!c.expected) {
      EXPECT_FALSE(got) << c.mask;
      continue;
    }
    ASSERT_TRUE(got) << c.mask;
    EXPECT_EQ(hit.object()->name(), c.expected) << c.mask;
  }
}

TEST(Queries, raycastAllListsEachColliderOnceNearestFirst) {
  Range r;
  auto hits = r.physics.raycastAll({0, 0, -1}, {0, 0, 1}, 100, {kAllLayers, true});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].object()->name(), "Near");
  EXPECT_EQ(hits[1].object()->name(), "Zone");
  EXPECT_EQ(hits[2].object()->name(), "Far");
  EXPECT_NEAR(hits[2].distance, 12.5f, 1e-3f);
}

TEST(Queries, sphereCastStopsWhereTheSphereTouches) {
  Range r;
  RaycastHit hit;
  // Passes beside the near box's edge (x 1) only as a ray, not as a sphere of radius 0.5.
  ASSERT_TRUE(r.physics.sphereCast({1.3f, 0, 0}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, r.near);
  // Bullet rounds a box's edges by its collision margin, so an edge is met a little late.
  EXPECT_NEAR(hit.distance, 4.0f - std::sqrt(0.25f - 0.09f), 0.03f);
  EXPECT_FALSE(r.physics.raycast({1.3f, 0, 0}, {0, 0, 1}, hit, 10));
}

TEST(Queries, overlapsFindWhatTheyTouch) {
  Range r;
  auto inSphere = r.physics.overlapSphere({0, 0, 6.5f}, 1.0f, {kAllLayers, true});
  ASSERT_EQ(inSphere.size(), 2u);
  EXPECT_EQ(inSphere[0], r.near);
  EXPECT_EQ(inSphere[1], r.zone);
  EXPECT_EQ(r.physics.overlapSphere({0, 0, 6.5f}, 1.0f).size(), 1u) << "triggers are left out by default";
  auto inBox = r.physics.overlapBox({0, 0, 12}, {0.2f, 0.2f, 0.2f});
  ASSERT_EQ(inBox.size(), 1u);
  EXPECT_EQ(inBox[0], r.far);
  EXPECT_TRUE(r.physics.overlapBox({0, 5, 0}, {1, 1, 1}).empty());
}

TEST(Queries, queriesSeeTransformsSetSinceTheLastStep) {
  Range r;
  r.near->object().setPosition({0, 0, 2});
  RaycastHit hit;
  ASSERT_TRUE(r.physics.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
  r.near->object().setLocalScale({1, 1, 3}); // now 6 deep
  ASSERT_TRUE(r.physics.raycast({0, 0, -10}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.point.z, -1.0f, 1e-3f);
}

TEST(Queries, aStaticCollidersFieldsSetByAScriptAreSeenByTheNextQuery) {
  Range r;
  RaycastHit hit;
  ASSERT_TRUE(r.physics.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  r.near->setSize({2, 2, 6}); // from z 2 to 8
  ASSERT_TRUE(r.physics.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
  r.near->setCenter({0, 0, 1});
  ASSERT_TRUE(r.physics.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  r.near->setLayer(2);
  ASSERT_TRUE(r.physics.raycast({0, 0, 0}, {0, 0, 1}, hit, kUnlimited, {PhysicsLayers::bit(2), false}));
  EXPECT_EQ(hit.collider, r.near);
  r.near->setTrigger(true);
  ASSERT_TRUE(r.physics.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, r.far) << "a trigger is not in the way of a ray";
  r.far->setRadius(3); // reaches from z 9 to 15
  ASSERT_TRUE(r.physics.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

  // A field written directly and announced counts as well, also after a step.
  r.run(1);
  r.far->radius = 1;
  r.far->fieldsChanged();
  ASSERT_TRUE(r.physics.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 11.0f, 1e-3f);
}

TEST(Queries, aBodysChildCollidersKeepTheirOwnLayers) {
  test::PhysicsScene s;
  SceneObject* car = s.object("Car", {0, 0, 5});
  car->addBehaviour<RigidBody>()->useGravity = false;
  auto* shell = car->addBehaviour<BoxCollider>();
  shell->layer = 1;
  SceneObject* plate = s.object("Plate", {0, 0, 3}, car);
  auto* plateBox = plate->addBehaviour<BoxCollider>();
  plateBox->size = {1, 1, 0.2f};
  plateBox->layer = 5;
  RaycastHit hit;
  ASSERT_TRUE(s.physics.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, plateBox);
  EXPECT_EQ(hit.rigidBody(), car->get<RigidBody>());
  ASSERT_TRUE(s.physics.raycast({0, 0, 0}, {0, 0, 1}, hit, 100, {PhysicsLayers::bit(1)}));
  EXPECT_EQ(hit.collider, shell);
}

TEST(Queries, aScreenPointCastsFromTheCamera) {
  test::PhysicsScene s;
  BoxCollider* target = s.box("Target", {0, 0, 10}, {1, 1, 1});
  s.box("Aside", {4, 0, 10}, {1, 1, 1});
  SceneObject* eye = s.object("Eye", {0, 0, 0});
  Camera* camera = eye->addBehaviour<Camera>();
  RaycastHit hit;
  const Vec2 screen{1920, 1080};
  ASSERT_TRUE(s.physics.screenRaycast(*camera, screen * 0.5f, screen, hit));
  EXPECT_EQ(hit.collider, target);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  // The right edge of the screen looks past the target towards the box on the right.
  ASSERT_TRUE(s.physics.screenRaycast(*camera, camera->worldToScreen({4, 0, 9.5f}, screen), screen, hit));
  EXPECT_EQ(hit.object()->name(), "Aside");
}

TEST(Queries, collidersThatLeaveAndComeBackBetweenStepsAreSeenOnceAgain) {
  Range r;
  RaycastHit hit;
  // The nearest leaves and comes back within one frame, the farthest leaves for good: the rays see the
  // rest as if the list had been rebuilt in order.
  r.near->setEnabled(false);
  r.far->object().setActive(false);
  r.near->setEnabled(true);
  r.run(1);
  ASSERT_TRUE(r.physics.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, r.near);
  EXPECT_EQ(r.physics.raycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u) << "the trigger is skipped, Far is gone";
  r.far->object().setActive(true);
  r.run(1);
  EXPECT_EQ(r.physics.raycastAll({0, 0, 0}, {0, 0, 1}).size(), 2u);
  r.world.find("Near")->destroy();
  r.run(1);
  ASSERT_TRUE(r.physics.raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.object()->name(), "Far");
}
