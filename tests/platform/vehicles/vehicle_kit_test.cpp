// The car kit on a long flat road: the controller drives, brakes, reverses and steers a 1,200 kg car
// from the touch-input layer, keeps it on its wheels, and the chase camera and dashboard follow it.
#include "tests/platform/physics/PhysicsScene.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/vehicles/ChaseCamera.h"
#include "platform/vehicles/Dashboard.h"
#include "platform/vehicles/SteeringControls.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace lp;

namespace {

// Builds a physics world with a paved road and a four-wheeled car, then checks driving, steering,
// engine sound, camera and dashboard by stepping that world and reading the results. Input goes in
// through named axes or setInput, the controller turns it into wheel torque and steering as the
// world steps, and the tests sample speed, tilt or position after each step, so that brief peaks
// count too. The car faces +z with +x to its right. It moves only when it has both a running
// engine and a source of input, so the constructor starts the engine and grants control before any
// test begins.
struct Road : test::PhysicsScene {
  TouchInput* input = nullptr;
  SceneObject* car = nullptr;
  SceneObject* body = nullptr;
  VehicleController* controller = nullptr;

  Road() {
    installUi(world);
    input = TouchInput::of(world);
    // Paved in 50 m slabs as the town's roads are: a wheel's ray reads a huge single box imprecisely far
    // from its centre, and the car would bounce on it.
    for (int x = -4; x < 4; ++x)
      for (int z = -2; z < 22; ++z) box("Road", {x * 50.0f + 25, -0.1f, z * 50.0f + 25}, {50, 0.2f, 50});
    car = world.createObject("Car");
    // The slabs' top is at y = 0. A wheel's hub starts at 0.35 + 0.25 = 0.6 and its radius is
    // 0.34, so the car begins slightly above the road and drops onto it.
    car->setPosition({0, 0.35f, 0});
    auto* shell = car->addBehaviour<BoxCollider>();
    // The shell's underside is 0.45 - 0.3 = 0.15 above the car's origin, while a wheel at its
    // placed height reaches 0.09 below it. The wheels therefore meet the road and the box does not
    // drag on it.
    shell->center = {0, 0.45f, 0};
    shell->size = {1.8f, 0.6f, 4.1f};
    car->addBehaviour<RigidBody>()->mass = 1200;
    body = world.createObject("Visual", car);
    for (Vec3 at : {Vec3{-0.8f, 0.25f, 1.35f}, Vec3{0.8f, 0.25f, 1.35f}, Vec3{-0.8f, 0.25f, -1.35f},
                    Vec3{0.8f, 0.25f, -1.35f}}) {
      SceneObject* w = world.createObject("Wheel", car);
      w->setLocalPosition(at);
      auto* wheel = w->addBehaviour<VehicleWheel>();
      wheel->radius = 0.34f;
      wheel->friction = 1.6f;
      world.createObject("Tyre", w);
    }
    // Nothing here hands the wheels over: the controller finds those under the car by itself.
    controller = car->addBehaviour<VehicleController>();
    controller->visuals = {body};
    controller->canControl = true;
    controller->StartEngine();
    // Lets the car settle on its wheels, so that tests measure driving and not the drop.
    run(50);
  }

  /// Holds the stick for `seconds`, calling `each` after every step.
  template <class Fn>
  void drive(float vertical, float horizontal, float seconds, Fn&& each) {
    // An axis keeps its value until it is written again, so it is set once for the whole stretch
    // and put back to 0 at the end. Other axes, such as the tilt, are left as the test set them.
    input->setAxis("Vertical", vertical);
    input->setAxis("Horizontal", horizontal);
    for (float t = 0; t < seconds; t += 0.02f) {
      world.frame(0.02f);
      each();
    }
    input->setAxis("Vertical", 0);
    input->setAxis("Horizontal", 0);
  }
  void drive(float vertical, float horizontal, float seconds) {
    drive(vertical, horizontal, seconds, [] {});
  }
  // Metres per second to km/h. The sign is kept, so reversing gives a negative figure.
  [[nodiscard]] float kmh() const { return controller->forwardSpeed() * 3.6f; }
};

TEST(VehicleController, fullThrottleTopsOutNearAHundredKmh) {
  Road r;
  float top = 0;
  // The highest speed of the whole run is kept, not the last one. Even 20 s at 100 km/h is about
  // 556 m, well within the 1,100 m of road ahead.
  r.drive(1, 0, 20, [&] { top = std::max(top, r.kmh()); });
  EXPECT_GT(top, 92.0f);
  EXPECT_LT(top, 103.0f);
  EXPECT_NEAR(r.car->position().x, 0, 1.0f) << "straight ahead";
  EXPECT_GT(r.car->up().y, 0.99f);
}

TEST(VehicleController, theStickBackBrakesFirstThenReversesUpToTheReverseLimit) {
  Road r;
  r.drive(1, 0, 3);
  ASSERT_GT(r.kmh(), 40.0f);
  // Starts far above any real speed, so the first sample replaces it.
  float slowest = 1e9f;
  bool reversedWhileRolling = false;
  r.drive(-1, 0, 1.5f, [&] {
    slowest = std::min(slowest, r.kmh());
    // Below 3 km/h the car counts as stopped, and negative torque is then allowed. Above it, a
    // single wheel with negative torque in a single step fails the test.
    if (r.kmh() > 3.0f)
      for (VehicleWheel* w : r.controller->wheels()) reversedWhileRolling |= w->motorTorque < 0;
  });
  EXPECT_FALSE(reversedWhileRolling) << "no reverse gear while still rolling forwards";
  EXPECT_LT(slowest, 3.0f) << "the brakes stop a car at 40+ km/h within 1.5 s";
  float fastestBack = 0;
  // The stick is still back, but the car has now stopped, so the same input means reverse. Speeds
  // are negative here, which is why the minimum is the fastest.
  r.drive(-1, 0, 8, [&] { fastestBack = std::min(fastestBack, r.kmh()); });
  EXPECT_LT(fastestBack, -20.0f);
  EXPECT_GT(fastestBack, -27.0f) << "reverse is capped near 25 km/h";
}

TEST(VehicleController, steeringNarrowsWithSpeedAndTheCarTurnsRight) {
  Road r;
  r.drive(0, 1, 0.5f);
  EXPECT_NEAR(r.controller->steerAngle(), r.controller->maxSteerAngle, 0.5f) << "full lock standing";
  // Driving straight both gains speed and brings the wheels back from full lock before the turn at
  // speed is measured.
  r.drive(1, 0, 6);
  ASSERT_GT(r.kmh(), 70.0f);
  r.drive(1, 1, 0.4f);
  EXPECT_LT(r.controller->steerAngle(), 16.0f) << "at speed the wheel turns much less";
  // The car set out along +z, so a positive x means it has turned right; 0.05 is about 3 degrees.
  EXPECT_GT(r.car->forward().x, 0.05f) << "a positive stick turns right";
}

TEST(VehicleController, theChosenSteeringSteersAndTheDashboardShowsItsControl) {
  Road r;
  auto* settings = r.world.createObject("Settings")->addBehaviour<VehicleSettings>();
  SceneObject* dash = r.world.createObject("Controls");
  SceneObject* left = r.world.createObject("SteerLeft", dash);
  SceneObject* right = r.world.createObject("SteerRight", dash);
  SceneObject* wheel = r.world.createObject("Wheel", dash);
  SceneObject* hint = r.world.createObject("TiltHint", dash);
  auto* steering = dash->addBehaviour<SteeringControls>();
  steering->buttons = {left, right};
  steering->wheel = wheel;
  steering->tiltHint = hint;
  struct Mode {
    bool tilt, wheel;
    const char* steers; // the axis that turns the front wheels in this mode, besides the stick
    const char* idle;   // one that does not
    bool buttonsShown, wheelShown, hintShown;
  };
  const Mode modes[] = {
      {true, false, "Tilt", "SteeringWheel", false, false, true},
      {false, true, "SteeringWheel", "Tilt", false, true, false},
      {true, true, "Tilt", "SteeringWheel", false, false, true}, // both set: tilting, as the car reads it
      {false, false, "Horizontal", "Tilt", true, false, false},
  };
  // One car goes through all the modes in turn, so this also covers changing the setting while
  // driving is under way.
  for (const Mode& m : modes) {
    SCOPED_TRACE(::testing::Message() << "tilt " << m.tilt << " wheel " << m.wheel);
    settings->tiltSteering = m.tilt;
    settings->steeringWheel = m.wheel;
    // The axis that should do nothing is held at its full value. The half second also lets the
    // wheels return from the previous mode's angle.
    r.input->setAxis(m.idle, 1);
    r.drive(0, 0, 0.5f);
    EXPECT_NEAR(r.controller->steerAngle(), 0, 0.5f) << m.idle << " does not steer in this mode";
    r.input->setAxis(m.idle, 0);
    // drive writes Horizontal itself, so a value set beforehand would be overwritten with 0. In
    // this mode the stick has to be passed as its argument.
    const bool stick = std::string(m.steers) == "Horizontal";
    if (!stick) r.input->setAxis(m.steers, -0.5f);
    r.drive(0, stick ? -0.5f : 0.0f, 0.5f);
    // Half the stick to the left gives half the lock. The angle still stands although the axes are
    // back at 0, because no step has run since.
    EXPECT_NEAR(r.controller->steerAngle(), -0.5f * r.controller->maxSteerAngle, 0.5f);
    r.input->setAxis(m.steers, 0);
    EXPECT_EQ(left->activeSelf(), m.buttonsShown);
    EXPECT_EQ(right->activeSelf(), m.buttonsShown);
    EXPECT_EQ(wheel->activeSelf(), m.wheelShown);
    EXPECT_EQ(hint->activeSelf(), m.hintShown);
  }
}

TEST(VehicleController, aHardTurnAtTopSpeedOrAKerbNeverRollsIt) {
  Road r;
  r.drive(1, 0, 10);
  // The y of the car's up vector is 1 when upright and falls as it leans. Keeping the lowest value
  // catches a lean that has passed by the end; 0.85 is about 32 degrees.
  float lowestUp = 1;
  r.drive(1, 1, 4, [&] { lowestUp = std::min(lowestUp, r.car->up().y); });
  // Full lock the other way with no pause, so the weight swings from one side to the other.
  r.drive(1, -1, 3, [&] { lowestUp = std::min(lowestUp, r.car->up().y); });
  EXPECT_GT(lowestUp, 0.85f);

  // A 15 cm kerb taken at an angle at 50 km/h, one side of the car first.
  Road k;
  BoxCollider* kerb = k.box("Kerb", {0, 0.075f, 30}, {40, 0.15f, 20});
  // Turned by 30 degrees, the kerb's near edge crosses the car's line at z = 30 - 10 / cos 30,
  // about 18.5. Ending beyond 25 therefore means the car has climbed it and not stopped against
  // it.
  kerb->object().setRotation(fromEuler({0, 30, 0}));
  lowestUp = 1;
  k.drive(1, 0, 2.5f);
  k.drive(0.5f, 0, 3, [&] { lowestUp = std::min(lowestUp, k.car->up().y); });
  EXPECT_GT(lowestUp, 0.9f);
  EXPECT_GT(k.car->position().z, 25.0f) << "it drove on over the kerb";
}

TEST(VehicleController, nothingDrivesWithoutControlOrARunningEngine) {
  Road r;
  // The engine still runs here, so control alone is what is missing. The second part swaps the two
  // conditions.
  r.controller->canControl = false;
  r.drive(1, 1, 2);
  EXPECT_LT(r.controller->speed(), 0.05f);
  EXPECT_EQ(r.controller->steerAngle(), 0.0f);

  r.controller->canControl = true;
  r.controller->StopEngine();
  r.drive(1, 0, 2);
  EXPECT_LT(r.controller->speed(), 0.05f) << "no motor with the engine off";

  // Sent by name to the car's object, as a scene binding would, and not called on the controller.
  r.car->sendMessage("StartEngine");
  EXPECT_TRUE(r.controller->engineRunning);
  r.drive(1, 0, 1);
  EXPECT_GT(r.kmh(), 10.0f);
}

TEST(VehicleController, aCarTheGameDrivesTakesItsInputFromSetInput) {
  Road r;
  r.controller->externalInput = true;
  // Input from the game does not depend on canControl: the car below moves although it is off.
  r.controller->canControl = false;
  r.drive(-1, 0, 1); // the player's stick has no say
  EXPECT_LT(r.controller->speed(), 0.05f);
  // Throttle, steering and handbrake, in that order. The call is made once and its values hold for
  // all the steps that follow.
  r.controller->setInput(1, -1, false);
  r.run(100);
  EXPECT_GT(r.kmh(), 20.0f);
  EXPECT_LT(r.car->position().x, -1.0f) << "steered left";
  r.controller->setInput(std::nanf(""), 0, true);
  r.run(150);
  EXPECT_LT(r.controller->speed(), 1.0f) << "a bad number reads as no throttle; the handbrake stops it";
}

TEST(VehicleController, theEngineSoundRisesThroughEachGear) {
  Road r;
  auto* sound = r.car->addBehaviour<AudioSource>();
  sound->playOnAwake = false;
  r.controller->engineSound = sound;
  r.run(2);
  const float idle = r.controller->enginePitch();
  EXPECT_NEAR(idle, r.controller->idlePitch, 0.05f);
  float firstGearTop = 0;
  int gear = 0;
  bool droppedOnShift = false;
  float last = idle;
  r.drive(1, 0, 12, [&] {
    if (r.controller->gear() == 0) firstGearTop = std::max(firstGearTop, r.controller->enginePitch());
    // Compares this step's pitch with the one before it, at the moment the gear goes up. Both
    // stored values must be updated after this line, or the shift would never be seen.
    if (r.controller->gear() > gear) droppedOnShift |= r.controller->enginePitch() < last;
    gear = r.controller->gear();
    last = r.controller->enginePitch();
  });
  EXPECT_GT(firstGearTop, idle + 0.5f);
  EXPECT_TRUE(droppedOnShift) << "the revs fall when the next gear comes in";
  // Gears count from 0, so this is at least the fifth.
  EXPECT_GE(gear, 4);
  EXPECT_FLOAT_EQ(sound->pitch, r.controller->enginePitch());
}

TEST(VehicleController, theDrawnBodyIsPlacedAheadBetweenPhysicsSteps) {
  Road r;
  r.drive(1, 0, 3);
  // drive has put the axis back to 0, and the car should keep pulling while it is measured.
  r.input->setAxis("Vertical", 1);
  // Frames of 1/60 s fall between the 0.02 s steps; the body moves every frame all the same.
  float lastZ = r.body->position().z;
  int stalls = 0;
  for (int i = 0; i < 60; ++i) {
    r.world.frame(1.0f / 60);
    // Sixty frames make one second but hold only about fifty steps, so some ten frames have no
    // step at all, and a body that moved with the steps would stand still in those. At 40 km/h it
    // should advance about 0.19 m a frame, well over the limit.
    if (r.body->position().z - lastZ < 0.05f) ++stalls;
    lastZ = r.body->position().z;
  }
  EXPECT_EQ(stalls, 0);
  // The body may run ahead of the car by a fraction of a step, not drift away: one step at 15 m/s
  // is 0.3 m.
  EXPECT_NEAR(r.body->position().z - r.car->position().z, 0, 0.5f);
}

// ---- chase camera ---------------------------------------------------------------------------------------

struct Chase : Road {
  SceneObject* cameraObject = nullptr;
  ChaseCamera* chase = nullptr;
  Chase() {
    cameraObject = world.createObject("ChaseCamera");
    cameraObject->addBehaviour<Camera>();
    chase = cameraObject->addBehaviour<ChaseCamera>();
    chase->setTarget(car);
    run(2);
  }
};

TEST(ChaseCamera, sitsBehindAndAboveTheCarAndLooksAtIt) {
  Chase c;
  const Vec3 offset = c.cameraObject->position() - c.car->position();
  // The car has not turned, so behind it is simply -z and world axes can be compared directly.
  EXPECT_NEAR(offset.z, -c.chase->distance, 0.3f);
  EXPECT_NEAR(offset.y, c.chase->height, 0.3f);
  EXPECT_GT(glm::dot(c.cameraObject->forward(), kForward), 0.9f);
}

TEST(ChaseCamera, switchesViewsInTurnAndACountPastTheLastStartsBehind) {
  Chase c;
  const std::vector<ChaseView> order{ChaseView::FarBehind, ChaseView::Bonnet, ChaseView::Behind};
  for (ChaseView expected : order) {
    c.chase->ChangeCamera();
    EXPECT_EQ(c.chase->view, expected);
  }
  // Moves the view off Behind first, so that finding Behind afterwards proves the reset from 10
  // and is not just the old state.
  c.chase->ChangeCamera();
  c.chase->cameraSwitchCount = 10;
  c.chase->ChangeCamera();
  EXPECT_EQ(c.chase->view, ChaseView::Behind);
  EXPECT_EQ(c.chase->cameraSwitchCount, 0);

  c.input->setButtonDown("CameraView");
  c.run(1);
  EXPECT_EQ(c.chase->view, ChaseView::FarBehind) << "the HUD's view button";
  c.run(1);
  EXPECT_EQ(c.chase->view, ChaseView::FarBehind) << "once per press";
}

TEST(ChaseCamera, stopsInFrontOfAWallInsteadOfLookingThroughIt) {
  Chase c;
  c.box("Wall", {0, 2, -3.5f}, {20, 4, 0.4f});
  c.run(2);
  // The wall is 0.4 thick around z = -3.5, so its near face is at -3.3. The car's own shell ends
  // at about -2.05, which leaves the camera the gap between.
  EXPECT_GT(c.cameraObject->position().z, -3.3f) << "on the car's side of the wall";
}

TEST(ChaseCamera, turnsAfterTheCarSmoothlyWithoutJumps) {
  Chase c;
  c.input->setAxis("Vertical", 1);
  c.input->setAxis("Horizontal", 1);
  Vec3 last = c.cameraObject->position();
  float biggestStep = 0;
  for (int i = 0; i < 240; ++i) {
    c.world.frame(1.0f / 60);
    biggestStep = std::max(biggestStep, glm::length(c.cameraObject->position() - last));
    last = c.cameraObject->position();
  }
  // 0.8 m in a sixtieth of a second is 48 m/s, well above the car's top speed of some 28 m/s, so
  // following it fits and a jump does not.
  EXPECT_LT(biggestStep, 0.8f);
  EXPECT_LT(glm::length(c.cameraObject->position() - c.car->position()), c.chase->distance + 3);
}

// ---- dashboard and settings -----------------------------------------------------------------------------

TEST(Dashboard, showsWholeKilometresPerHourNeverRoundedUp) {
  // The fraction is cut off, and a negative or NaN speed shows as 0.
  EXPECT_EQ(Dashboard::shownSpeed(42.9f), 42);
  EXPECT_EQ(Dashboard::shownSpeed(-3), 0);
  EXPECT_EQ(Dashboard::shownSpeed(std::nanf("")), 0);
  Road r;
  SceneObject* dash = r.world.createObject("Dashboard");
  auto* text = r.world.createObject("Speed", dash)->addBehaviour<Text>();
  auto* d = dash->addBehaviour<Dashboard>();
  d->speedText = text;
  r.run(1);
  // With no vehicle set yet, the dashboard still writes a reading.
  EXPECT_EQ(text->text, "0 km/h");
  d->setVehicle(r.controller);
  r.drive(1, 0, 2);
  EXPECT_EQ(text->text, std::to_string(Dashboard::shownSpeed(r.controller->speedKmh())) + " km/h");
  // The line above would also hold if both sides said 0, so this makes sure the car was really
  // moving.
  EXPECT_NE(text->text, "0 km/h");
}

TEST(VehicleSettings, aSceneWithoutSettingsReadsTheDefaults) {
  World w;
  const VehicleSettings& s = VehicleSettings::of(w);
  EXPECT_EQ(s.enterExitKey, "f");
  EXPECT_FALSE(s.keepEnginesAlive);
  SceneObject* o = w.createObject("Settings");
  o->addBehaviour<VehicleSettings>()->keepEnginesAlive = true;
  // Looked up again instead of read through the earlier reference, which was taken when the scene
  // had no settings object.
  EXPECT_TRUE(VehicleSettings::of(w).keepEnginesAlive);
}

} // namespace
