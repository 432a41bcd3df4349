/*
 * Moves colliders into, through and out of trigger boxes and checks which enter, stay and exit
 * calls reach the ContactLog behaviours on both sides, and on which step. A Gate holds one trigger
 * and one walking capsule; its tests walk, teleport, disable or destroy one of them, run frames
 * and then read the logs. Changes made between frames are judged at the next physics step, except
 * a destruction, which reports its exit without one. The last three tests build their own scenes
 * for bodies and static colliders.
 */
#include "ContactLog.h"
#include "PhysicsScene.h"

#include <gtest/gtest.h>

using namespace lp;
using lp::test::ContactLog;
using lp::test::StepClock;

namespace {

// A checkpoint-like trigger box spanning z 4..6, and a walking capsule starting at the origin.
struct Gate : test::PhysicsScene {
  // Members are initialised from top to bottom, so gate has to stay above gateLog, and walker
  // above controller and walkerLog.
  BoxCollider* gate = box("Gate", {0, 1, 5}, {2, 2, 2}, true);
  ContactLog* gateLog = gate->object().addBehaviour<ContactLog>();
  SceneObject* walker = object("Player", {0, 0, 0});
  CharacterController* controller = walker->addBehaviour<CharacterController>();
  ContactLog* walkerLog = walker->addBehaviour<ContactLog>();

  Gate() {
    controller->center = {0, 1, 0};
    world.createObject("Clock")->addBehaviour<StepClock>();
    // The counter is static and outlives a scene, so each Gate starts it from zero again.
    StepClock::steps = 0;
  }
  /// Walks `distance` along +Z at 0.1 m per frame.
  void walk(float distance, float dt = 0.02f) {
    // The 1e-4 slack keeps rounding in the repeated additions from adding a move: a distance of 10
    // gives 100 frames.
    for (float d = 0; d < distance - 1e-4f; d += 0.1f) {
      controller->move({0, 0, 0.1f});
      world.frame(dt);
    }
  }
};

} // namespace

TEST(Triggers, capsuleWalkingThroughABoxEntersStaysEachStepAndExits) {
  Gate g;
  g.walk(10);
  // kinds() names the repeated stays once, so the single enter and exit are counted separately
  // below.
  ASSERT_EQ(g.gateLog->kinds(), "enter stay exit");
  EXPECT_EQ(g.gateLog->count("enter"), 1);
  EXPECT_EQ(g.gateLog->count("exit"), 1);
  const auto& e = g.gateLog->entries;
  // One call per step, on consecutive steps, from entry to exit.
  for (size_t i = 1; i < e.size(); ++i) EXPECT_EQ(e[i].step, e[0].step + static_cast<int>(i));
  // The capsule (radius 0.5) overlaps the box (z 4..6) while its centre is within 3.5..6.5: 3 m at 0.1 m a
  // step.
  EXPECT_NEAR(static_cast<int>(e.size()) - 1, 30, 1);
  EXPECT_EQ(e.front().other, "Player");
  // The walker hears the same story about the gate.
  EXPECT_EQ(g.walkerLog->kinds(), "enter stay exit");
  EXPECT_EQ(g.walkerLog->entries.size(), e.size());
  EXPECT_EQ(g.walkerLog->entries.front().other, "Gate");
}

TEST(Triggers, twoFixedStepsInAFrameMakeTwoStayCalls) {
  Gate g;
  g.walker->setPosition({0, 0, 5});
  g.run(1);
  ASSERT_EQ(g.gateLog->count("enter"), 1);
  const int before = g.gateLog->count("stay");
  // A 0.04 s frame holds two fixed steps, so three frames must add 3 x 2 = 6 stays. Only the
  // difference is checked, because the first frame may already have logged some.
  g.run(3, 0.04f);
  EXPECT_EQ(g.gateLog->count("stay") - before, 6);
}

TEST(Triggers, noStepsAndNoStaysWhileTimeIsStopped) {
  Gate g;
  g.walker->setPosition({0, 0, 5});
  g.run(2);
  const size_t calls = g.gateLog->entries.size();
  g.world.time().timeScale = 0;
  g.run(10);
  EXPECT_EQ(g.gateLog->entries.size(), calls);
}

TEST(Triggers, disabledBehavioursHearNothing) {
  Gate g;
  g.gateLog->setEnabled(false);
  g.walk(10);
  EXPECT_TRUE(g.gateLog->entries.empty());
  EXPECT_EQ(g.walkerLog->kinds(), "enter stay exit");
}

// The exit is found by a step, not by setActive itself. The trigger's side is told once, while the
// inactive walker's own log must not grow.
TEST(Triggers, deactivatedWalkerLeavesAtTheNextStepAndHearsNothingItself) {
  Gate g;
  g.walker->setPosition({0, 0, 5});
  g.run(3);
  const size_t walkerCalls = g.walkerLog->entries.size();
  g.walker->setActive(false);
  EXPECT_EQ(g.gateLog->count("exit"), 0) << "nothing is delivered until the next step";
  g.run(1);
  EXPECT_EQ(g.gateLog->count("exit"), 1);
  EXPECT_EQ(g.gateLog->entries.back().step, StepClock::steps);
  EXPECT_EQ(g.walkerLog->entries.size(), walkerCalls);
  g.run(5);
  EXPECT_EQ(g.gateLog->count("exit"), 1);
  // Back inside: a new entry.
  g.walker->setActive(true);
  g.run(1);
  EXPECT_EQ(g.gateLog->count("enter"), 2);
}

TEST(Triggers, destroyedWalkerLeavesWhenItIsDestroyed) {
  Gate g;
  g.walker->setPosition({0, 0, 5});
  g.run(3);
  const int stepsBefore = StepClock::steps;
  g.walker->destroy();
  // Half a 0.02 s step is too little time to complete one. The exit still has to name the walker,
  // although it is being destroyed.
  g.world.frame(0.01f); // no physics step in this frame: the exit comes with the destruction
  EXPECT_EQ(StepClock::steps, stepsBefore);
  EXPECT_EQ(g.gateLog->count("exit"), 1);
  EXPECT_EQ(g.gateLog->entries.back().other, "Player");
  g.run(3);
  EXPECT_EQ(g.gateLog->count("exit"), 1);
}

TEST(Triggers, deactivatedTriggerTellsTheWalkerItLeft) {
  Gate g;
  g.walker->setPosition({0, 0, 5});
  g.run(2);
  g.gate->object().setActive(false);
  g.run(1);
  EXPECT_EQ(g.walkerLog->count("exit"), 1);
  EXPECT_EQ(g.walkerLog->entries.back().other, "Gate");
}

// Overlaps are compared from step to step, so a controller that is back before the next step never
// counts as gone: no exit and no second enter.
TEST(Triggers, disablingAndEnablingInOneFrameReportsNothing) {
  Gate g;
  g.walker->setPosition({0, 0, 5});
  g.run(2);
  g.controller->setEnabled(false);
  g.controller->setEnabled(true);
  g.run(2);
  EXPECT_EQ(g.gateLog->kinds(), "enter stay");
}

TEST(Triggers, teleportingOutOfTheTriggerExits) {
  Gate g;
  g.walker->setPosition({0, 0, 5});
  g.run(2);
  g.walker->setPosition({0, 0, 50});
  g.run(1);
  EXPECT_EQ(g.gateLog->kinds(), "enter stay exit");
  // A trigger moved onto the walker by its transform finds it.
  g.gate->object().setPosition({0, 1, 50});
  g.run(1);
  EXPECT_EQ(g.gateLog->count("enter"), 2);
}

// A contact on a child collider is delivered to the child's object and to the object holding the
// rigid body, once each. The zone is told the name of the collider's own object, Bumper, not Car.
TEST(Triggers, childColliderOfABodyReportsToTheBodyToo) {
  test::PhysicsScene s;
  BoxCollider* zone = s.box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  ContactLog* zoneLog = zone->object().addBehaviour<ContactLog>();
  SceneObject* car = s.object("Car", {0, 0, 0});
  auto* body = car->addBehaviour<RigidBody>();
  body->useGravity = false;
  ContactLog* carLog = car->addBehaviour<ContactLog>();
  SceneObject* bumper = s.object("Bumper", {0, 0, 1}, car);
  bumper->addBehaviour<BoxCollider>()->size = {1, 0.5f, 0.5f};
  ContactLog* bumperLog = bumper->addBehaviour<ContactLog>();
  s.run(2);
  EXPECT_EQ(zoneLog->count("enter"), 1);
  EXPECT_EQ(zoneLog->entries.front().other, "Bumper");
  EXPECT_EQ(carLog->count("enter"), 1);
  EXPECT_EQ(bumperLog->count("enter"), 1);
}

// All three boxes overlap, but none has a rigid body or a controller, so nothing is there to set
// off an event.
TEST(Triggers, staticThingsAndPairsOfTriggersStayQuiet) {
  test::PhysicsScene s;
  BoxCollider* zone = s.box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  ContactLog* zoneLog = zone->object().addBehaviour<ContactLog>();
  s.box("Pillar", {0, 0, 0}, {1, 1, 1});
  s.box("Other zone", {0.5f, 0, 0}, {1, 1, 1}, true);
  s.run(3);
  EXPECT_TRUE(zoneLog->entries.empty());
}

TEST(Triggers, aTriggerRidingABodyFindsStaticColliders) {
  test::PhysicsScene s;
  s.box("Wall", {0, 0, 5}, {4, 4, 1});
  SceneObject* cart = s.object("Cart", {0, 0, 0});
  auto* body = cart->addBehaviour<RigidBody>();
  body->useGravity = false;
  cart->addBehaviour<BoxCollider>()->size = {1, 1, 1};
  SceneObject* sensor = s.object("Sensor", {0, 0, 1}, cart);
  auto* sensorBox = sensor->addBehaviour<BoxCollider>();
  sensorBox->isTrigger = true;
  sensorBox->size = {1, 1, 2};
  ContactLog* cartLog = cart->addBehaviour<ContactLog>();
  // The wall's front face is at z 4.5 and the sensor reaches 2 m ahead of the cart, so they meet
  // when the cart is near z 2.5, after about half a second at 5 m/s. The cart's own box, 0.5 m
  // deep in front, would only touch at z 4.
  body->setVelocity({0, 0, 5});
  ASSERT_TRUE(s.runUntil([&] { return cartLog->count("enter") > 0; }, 2.0f));
  EXPECT_EQ(cartLog->entries.front().other, "Wall");
  // The sensor reached the wall before the cart's own box did.
  EXPECT_LT(cart->position().z, 4.5f - 0.5f);
}
