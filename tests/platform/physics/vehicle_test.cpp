/*
 * Drives a four-wheeled car on a flat road and checks that it rests, accelerates, brakes,
 * reverses, steers and lands as its wheel settings ask. Building a Road also runs the scene until
 * the springs have settled, so each test starts from a car at rest. Tests then call drive(), which
 * holds the inputs while frames pass, and compare the body's motion with the rpm and pose the
 * wheels report.
 */
#include "PhysicsScene.h"

#include <gtest/gtest.h>

using namespace lp;

namespace {

// A 1,500 kg car on a long flat road: a 1.8 x 0.6 x 4.2 m body and four wheels of radius 0.35.
struct Road : test::PhysicsScene {
  SceneObject* car = nullptr;
  RigidBody* body = nullptr;
  VehicleWheel* fl = nullptr;
  VehicleWheel* fr = nullptr;
  VehicleWheel* rl = nullptr;
  VehicleWheel* rr = nullptr;

  Road() {
    // The box is 1 m thick and centred at -0.5, which puts the road surface at y 0.
    box("Road", {0, -0.5f, 0}, {2000, 1, 2000});
    car = object("Car", {0, 0.7f, 0});
    auto* shell = car->addBehaviour<BoxCollider>();
    shell->size = {1.8f, 0.6f, 4.2f};
    shell->center = {0, 0.3f, 0};
    body = car->addBehaviour<RigidBody>();
    body->mass = 1500;
    // This is level with the wheel mounts and below the shell's middle at 0.3, which makes the car
    // harder to roll over in a turn.
    body->setCenterOfMass({0, 0, 0.1f});
    fl = wheel("FL", {-0.8f, 0, 1.4f});
    fr = wheel("FR", {0.8f, 0, 1.4f});
    rl = wheel("RL", {-0.8f, 0, -1.4f});
    rr = wheel("RR", {0.8f, 0, -1.4f});
    run(60); // settle on the springs
  }
  VehicleWheel* wheel(const std::string& name, Vec3 local) {
    SceneObject* o = world.createObject(name, car);
    o->setLocalPosition(local);
    return o->addBehaviour<VehicleWheel>();
  }
  // The rear wheels drive, all four brake and the front ones steer. Inputs are set again before
  // every frame; 0.02 seconds gives exactly one frame.
  void drive(float motor, float brake, float steer, float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) {
      rl->motorTorque = rr->motorTorque = motor;
      for (VehicleWheel* w : {fl, fr, rl, rr}) w->brakeTorque = brake;
      fl->steerAngle = fr->steerAngle = steer;
      world.frame(0.02f);
    }
  }
  // Signed along the car's nose, so it is negative in reverse.
  [[nodiscard]] float forwardSpeed() const { return glm::dot(body->velocity(), car->forward()); }
};

} // namespace

TEST(Vehicle, restsLevelOnItsSprings) {
  Road r;
  for (VehicleWheel* w : {r.fl, r.fr, r.rl, r.rr}) EXPECT_TRUE(w->isGrounded());
  EXPECT_NEAR(glm::length(r.body->velocity()), 0, 0.05f);
  EXPECT_GT(r.car->up().y, 0.999f);
  // Sagged by about m g / (4 k) = 0.105 m from a 0.3 m suspension.
  Vec3 p;
  Quat q;
  r.rl->worldPose(p, q);
  EXPECT_NEAR(p.y, 0.35f, 0.02f) << "the tyre sits on the road";
  EXPECT_NEAR(r.rl->object().position().y - p.y, 0.3f - 0.105f, 0.03f);
}

TEST(Vehicle, motorTorqueDrivesForwardAndTheWheelsRollForwards) {
  Road r;
  r.drive(1500, 0, 0, 4.0f);
  // Two wheels at 1500 N m and 0.35 m push with about 8,570 N, or 5.7 m/s² for 1,500 kg: at most
  // 23 m/s after 4 s, so 12 leaves room for losses.
  EXPECT_GT(r.forwardSpeed(), 12.0f);
  EXPECT_GT(r.car->position().z, 20.0f);
  EXPECT_NEAR(r.car->position().x, 0, 0.5f);
  EXPECT_GT(r.car->up().y, 0.98f);
  // Rolling without slip: rpm = v / r in revolutions per minute.
  float expected = r.forwardSpeed() / 0.35f * 60.0f / (2 * kPi);
  // The front wheels have no motor, so the road alone turns them and slip under power cannot blur
  // the comparison.
  EXPECT_NEAR(r.fl->rpm(), expected, expected * 0.05f);
  EXPECT_GT(r.rl->rpm(), 0);
  // The visible tyre turns with the road.
  Vec3 p0, p1;
  Quat q0, q1;
  r.fl->worldPose(p0, q0);
  // At 12 m/s a tyre turns about 0.69 rad, or 39 degrees, in this one frame.
  r.drive(1500, 0, 0, 0.02f);
  r.fl->worldPose(p1, q1);
  EXPECT_GT(angleBetween(q0, q1), 1.0f);
}

TEST(Vehicle, brakeTorqueStopsIt) {
  Road r;
  r.drive(1500, 0, 0, 3.0f);
  ASSERT_GT(r.forwardSpeed(), 10.0f);
  const float z0 = r.car->position().z;
  r.drive(0, 3000, 0, 4.0f);
  EXPECT_LT(std::abs(r.forwardSpeed()), 0.3f);
  EXPECT_LT(r.car->position().z - z0, 30.0f);
  EXPECT_GT(r.car->up().y, 0.98f);
}

TEST(Vehicle, dragOfTenStopsItWithinACoupleOfMetres) {
  Road r;
  r.drive(1500, 0, 0, 2.0f);
  const float z0 = r.car->position().z;
  r.body->drag = 10;
  r.drive(0, 0, 0, 2.0f);
  EXPECT_LT(r.car->position().z - z0, 2.5f);
  EXPECT_LT(std::abs(r.forwardSpeed()), 0.1f);
}

TEST(Vehicle, negativeTorqueReversesWithNegativeRpm) {
  Road r;
  r.drive(-800, 0, 0, 2.0f);
  EXPECT_LT(r.forwardSpeed(), -2.0f);
  EXPECT_LT(r.rl->rpm(), -10.0f);
  // This wheel is not driven, so its negative rpm comes from the road.
  EXPECT_LT(r.fr->rpm(), -10.0f);
}

TEST(Vehicle, positiveSteerTurnsRight) {
  Road r;
  r.drive(1000, 0, 20, 3.0f);
  EXPECT_GT(r.car->position().x, 2.0f);
  EXPECT_GT(r.car->forward().x, 0.3f);
  EXPECT_GT(r.car->up().y, 0.95f);
  Vec3 p;
  Quat q;
  // Rolling turns the tyre about its axle and so leaves q * kRight unchanged; only steering moves
  // it. Turned right, the axle's right end points backwards, hence -sin 20, about -0.34.
  r.fl->worldPose(p, q);
  // The steered tyre's axle is turned 20 degrees right of the body's.
  EXPECT_NEAR(glm::dot(q * kRight, r.car->forward()), -std::sin(20 * kDeg2Rad), 0.02f);
}

TEST(Vehicle, aWheelOffTheGroundIsNotGrounded) {
  Road r;
  r.car->setPosition({0, 5, 0});
  r.run(1);
  EXPECT_FALSE(r.fl->isGrounded());
  r.run(100);
  EXPECT_TRUE(r.fl->isGrounded());
}
