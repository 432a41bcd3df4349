/*
 * Drives a CharacterController over floors, walls, steps and ramps and checks where it ends up and
 * whether it is grounded. Yard builds the floor and the player, and walk calls simpleMove before
 * each world frame. Most tests start with 0.2 s of walking at zero velocity, which lets the player
 * drop from its starting height of 0.1 before anything is measured.
 */
#include "PhysicsScene.h"

#include <gtest/gtest.h>

using namespace lp;

namespace {

// A player capsule (height 2, radius 0.5, feet at the object's origin) on a floor whose top is y = 0.
struct Yard : test::PhysicsScene {
  SceneObject* player = nullptr;
  CharacterController* cc = nullptr;

  Yard() {
    floor();
    player = object("Player", {0, 0.1f, 0});
    cc = player->addBehaviour<CharacterController>();
    // Lifts a capsule of height 2 by half its height, so the player's y is the height of its feet
    // and can be compared directly with floor and step heights.
    cc->center = {0, 1, 0};
  }
  /// simpleMove every frame for `seconds`.
  void walk(Vec3 velocity, float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) {
      // Called even for a zero velocity, because the fall comes with it: the airborne test drops
      // the player with nothing but walk({0, 0, 0}).
      cc->simpleMove(velocity);
      world.frame(0.02f);
    }
  }
  /// A ramp rising along +Z from z = 2, `degrees` steep, 10 wide.
  void ramp(float degrees) {
    SceneObject* r = object("Ramp", {0, 0, 0});
    auto* b = r->addBehaviour<BoxCollider>();
    b->size = {10, 0.2f, 12};
    float a = degrees * kDeg2Rad;
    // Tilted about X so its far end rises; its top surface starts at floor level at z = 2.
    r->setEulerAngles({-degrees, 0, 0});
    // Starts at the foot of the slope, goes half the length (6) up along it, then half the
    // thickness (0.1) down through the slab. At 20 degrees the centre lands at about y 1.96, z
    // 7.67.
    r->setPosition(Vec3{0, 0, 2} + Vec3{0, std::sin(a), std::cos(a)} * 6.0f +
                   Vec3{0, std::cos(a), -std::sin(a)} * -0.1f);
  }
};

} // namespace

TEST(CharacterController, standsGroundedOnTheFloor) {
  Yard y;
  y.walk({0, 0, 0}, 1.0f);
  EXPECT_TRUE(y.cc->isGrounded());
  EXPECT_NEAR(y.player->position().y, 0, y.cc->skinWidth + 0.01f);
  EXPECT_NEAR(y.cc->velocity().y, 0, 0.3f);
}

TEST(CharacterController, walksAtTheAskedSpeed) {
  Yard y;
  y.walk({0, 0, 0}, 0.2f);
  y.walk({3, 0, 0}, 1.0f);
  EXPECT_NEAR(y.player->position().x, 3.0f, 0.1f);
  EXPECT_NEAR(y.cc->velocity().x, 3.0f, 0.05f);
  EXPECT_TRUE(y.cc->isGrounded());
}

TEST(CharacterController, slidesAlongAWallItWalksIntoAtAnAngle) {
  Yard y;
  y.box("Wall", {0, 1, 3}, {20, 2, 1}); // its face at z 2.5
  y.walk({0, 0, 0}, 0.2f);
  // Unhindered this would reach 6 on both axes. The wall's face at 2.5 less the radius 0.5 stops z
  // at 2, while x carries on.
  y.walk({2, 0, 2}, 3.0f);
  EXPECT_NEAR(y.player->position().z, 2.0f, 0.06f) << "held off the wall by its radius";
  EXPECT_GT(y.player->position().x, 5.0f) << "keeps its sideways part";
  CollisionFlags f = y.cc->move({0, 0, 0.1f});
  EXPECT_TRUE(f & kCollidedSides);
  EXPECT_NEAR(y.player->position().z, 2.0f, 0.06f);
}

TEST(CharacterController, fallsStraightDownWhenAirborne) {
  Yard y;
  y.player->setPosition({0, 10, 0});
  y.walk({0, 0, 0}, 0.5f);
  EXPECT_FALSE(y.cc->isGrounded());
  EXPECT_NEAR(y.player->position().x, 0, 1e-5f);
  EXPECT_NEAR(y.player->position().z, 0, 1e-5f);
  // Half a second of free fall: about g t^2 / 2.
  EXPECT_NEAR(y.player->position().y, 10 - 0.5f * 9.81f * 0.25f, 0.15f);
  // Half a second of gravity gives about 4.9 downwards.
  EXPECT_LT(y.cc->velocity().y, -4.0f);
  // A fall from 10 takes about 1.43 s in all, so 2 s more is enough to land and settle.
  y.walk({0, 0, 0}, 2.0f);
  EXPECT_TRUE(y.cc->isGrounded());
  EXPECT_NEAR(y.player->position().y, 0, 0.06f);
}

TEST(CharacterController, climbsAStepButNotAWall) {
  struct Case {
    float height;
    bool climbs;
  };
  for (Case c : {Case{0.2f, true}, Case{0.28f, true}, Case{0.6f, false}}) {
    Yard y;
    y.box("Step", {0, c.height / 2, 4}, {10, c.height, 4}); // from z 2 to 6
    y.walk({0, 0, 0}, 0.2f);
    // 5 units of walking end on top of the step, which spans z 2 to 6. If it blocks the way, the
    // capsule stops at 2 - 0.5 = 1.5.
    y.walk({0, 0, 2}, 2.5f);
    if (c.climbs) {
      EXPECT_GT(y.player->position().z, 3.0f) << c.height;
      EXPECT_NEAR(y.player->position().y, c.height, 0.06f) << c.height;
      EXPECT_TRUE(y.cc->isGrounded()) << c.height;
    } else {
      EXPECT_LT(y.player->position().z, 1.6f) << c.height;
      EXPECT_NEAR(y.player->position().y, 0, 0.06f) << c.height;
    }
  }
}

TEST(CharacterController, walksUpGentleRampsAndNotSteepOnes) {
  for (float degrees : {20.0f, 60.0f}) {
    Yard y;
    y.ramp(degrees);
    y.walk({0, 0, 0}, 0.2f);
    y.walk({0, 0, 3}, 3.0f);
    // The branch follows the controller's own limit, so both outcomes are tested only while that
    // limit lies between 20 and 60.
    if (degrees < y.cc->slopeLimit) {
      EXPECT_GT(y.player->position().y, 1.5f) << degrees;
      EXPECT_TRUE(y.cc->isGrounded()) << degrees;
    } else {
      EXPECT_LT(y.player->position().y, 0.5f) << degrees;
      EXPECT_LT(y.player->position().z, 2.5f) << degrees;
    }
  }
}

TEST(CharacterController, aTransformTeleportIsWhereTheNextMoveStarts) {
  Yard y;
  y.walk({0, 0, 0}, 0.2f);
  y.player->setPosition({30, 0, 30});
  y.walk({1, 0, 0}, 0.5f);
  // 0.5 s at speed 1 counted from the new place; a controller that kept its own old position would
  // end near x 0.5.
  EXPECT_NEAR(y.player->position().x, 30.5f, 0.05f);
  EXPECT_NEAR(y.player->position().z, 30, 1e-4f);
  EXPECT_TRUE(y.cc->isGrounded());
}

TEST(CharacterController, hitsItsHeadOnALowCeiling) {
  Yard y;
  y.box("Ceiling", {0, 2.6f, 0}, {4, 0.2f, 4}); // underside at 2.5
  y.walk({0, 0, 0}, 0.2f);
  // The capsule's top is at 2 and the ceiling's underside at 2.5, so only about half of this move
  // fits.
  CollisionFlags f = y.cc->move({0, 1, 0});
  EXPECT_TRUE(f & kCollidedAbove);
  EXPECT_LT(y.player->position().y, 0.5f);
}

TEST(CharacterController, bodiesBumpIntoItLikeAWall) {
  Yard y;
  y.walk({0, 0, 0}, 0.2f);
  SceneObject* ball = y.object("Ball", {0, 1, -5});
  ball->addBehaviour<SphereCollider>()->radius = 0.3f;
  auto* body = ball->addBehaviour<RigidBody>();
  body->useGravity = false;
  body->setVelocity({0, 0, 4});
  // Uses run, not walk, so the player makes no move of its own. In these 2 s a free ball would
  // travel 8 units, from z -5 to 3.
  y.run(100);
  // Radii 0.3 and 0.5 put the contact at z -0.8; 0.1 is slack.
  EXPECT_LT(ball->position().z, -0.7f);
  EXPECT_NEAR(y.player->position().z, 0, 1e-4f);
}

TEST(CharacterController, itsOwnPartsDoNotPushItButAnotherOnesDo) {
  Yard y;
  y.walk({0, 0, 0}, 0.2f);
  // A fist's hit box switched on inside the capsule: a solid box on a kinematic body, as the fights use.
  auto fist = [&](SceneObject* parent, Vec3 at) {
    SceneObject* box = y.world.createObject("HitBox", parent);
    box->setPosition(at);
    box->addBehaviour<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    box->addBehaviour<RigidBody>()->isKinematic = true;
    return box;
  };
  fist(y.player, {0.2f, 1.2f, 0.2f});
  y.walk({0, 0, 0}, 1.0f);
  EXPECT_NEAR(y.player->position().x, 0, 1e-3f) << "its own fist stays put inside it";
  EXPECT_NEAR(y.player->position().z, 0, 1e-3f);

  // The same box in the same place but without the player as parent, so only the ownership differs
  // from the case above.
  fist(nullptr, {0.2f, 1.2f, 0.2f});
  y.walk({0, 0, 0}, 1.0f);
  // The sum of both axes is checked because the direction of the push is left open.
  EXPECT_GT(std::abs(y.player->position().x) + std::abs(y.player->position().z), 0.1f)
      << "someone else's box inside the capsule pushes it out";
}
