// The shipped front door: someone walking up to it swings the leaf open, the doorway is blocked while it is
// shut and clear while it is open, and it swings shut again a few seconds after they have left.
#include "tests/support/ShippedWorld.h"

#include "game/activities/Doors.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

#include <gtest/gtest.h>

namespace {

struct Doorway {
  lp::World world;
  lp::SceneObject* door = nullptr;
  lp::SceneObject* visitor = nullptr;

  Doorway() {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    std::string error;
    EXPECT_TRUE(lp::test::installShippedWorld(world, &error)) << error;
    door = world.instantiate("dressing/front_door");
    visitor = world.createObject("Visitor");
    visitor->setTag("Player");
    visitor->setPosition({0, 0, -6});
    auto* body = visitor->addBehaviour<lp::RigidBody>();
    body->isKinematic = true;
    visitor->addBehaviour<lp::BoxCollider>()->size = {0.5f, 1.8f, 0.5f};
    run(0.2f);
  }
  void run(float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) world.frame(0.02f);
  }
  /// Whether a ray across the threshold at chest height meets the door leaf.
  bool blocked() {
    lp::RaycastHit hit;
    auto& physics = lp::installPhysics(world);
    return physics.raycast({0.1f, 1.2f, -2}, {0, 0, 1}, hit, 4) && hit.collider->object().name() == "Leaf";
  }
  /// The leaf's turn on its hinge in degrees, -180..180 (negative swings inwards).
  [[nodiscard]] float leafYaw() const {
    const float y = door->findChild("Hinge")->localEulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
};

} // namespace

TEST(FrontDoor, swingsOpenForSomeoneAtItAndShutsThreeSecondsAfterTheyLeave) {
  Doorway d;
  ASSERT_TRUE(d.door);
  EXPECT_TRUE(d.blocked()) << "shut, the leaf fills the doorway";
  EXPECT_NEAR(d.leafYaw(), 0, 0.5f);

  d.visitor->setPosition({0, 0, -1});
  d.run(0.3f);
  EXPECT_EQ(d.door->get<lp::AnimationController>()->getInteger("MainDoor"), 1);
  const float halfway = d.leafYaw();
  EXPECT_LT(halfway, -5) << "the leaf is on its way";
  EXPECT_GT(halfway, -95) << "the leaf swings, it does not jump";
  d.run(1);
  EXPECT_NEAR(d.leafYaw(), -100, 1);
  EXPECT_FALSE(d.blocked()) << "open, the doorway is clear";

  d.visitor->setPosition({0, 0, -6});
  d.run(2.8f);
  EXPECT_FALSE(d.blocked());
  d.run(1.2f);
  EXPECT_EQ(d.door->get<lp::AnimationController>()->getInteger("MainDoor"), 0);
  EXPECT_NEAR(d.leafYaw(), 0, 0.5f);
  EXPECT_TRUE(d.blocked());
}
