// The game's own vehicle controller and its pieces: which wheels the drive types power, the speed limits
// forwards and in reverse, the drag rule of the axis drive, the on-screen pedals, the engine-sound gear
// bands and the speed label.
#include "game/vehicles/CarControlCS.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StepActions.h"
#include "platform/core/World.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleWheel.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

namespace {

// Test rig for the vehicle controller: a flat road and a box-shaped car with four wheels, built in
// code so that a test can set a control, step the world and read the wheels. The raw pointers
// refer to objects made in this world, so they must not be used after the Cart is gone.
struct Cart {
  lp::World world;
  lp::TouchInput* input = nullptr;
  lp::SceneObject* car = nullptr;
  lp::RigidBody* body = nullptr;
  game::CarControlCS* cs = nullptr;
  lp::AudioSource* engine = nullptr;

  // The wheels, drive type and input mode are all set before the first frame runs. isPlayer
  // decides whether the controller answers the stick. With mobileInput false the axes drive, so
  // pedal tests have to switch it on themselves.
  explicit Cart(game::DriveType drive = game::DriveType::RWD, bool isPlayer = true) {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    lp::installUi(world);
    lp::installAudio(world);
    lp::installPhysics(world);
    input = lp::TouchInput::of(world);
    lp::SceneObject* road = world.createObject("Road");
    // The box is 1 high and centred at -0.5, which puts the road surface at y = 0.
    road->setPosition({0, -0.5f, 0});
    road->addBehaviour<lp::BoxCollider>()->size = {2000, 1, 2000};
    car = world.createObject("Cart");
    car->setPosition({0, 0.35f, 0});
    car->addBehaviour<lp::BoxCollider>()->size = {1.4f, 0.5f, 2.6f};
    body = car->addBehaviour<lp::RigidBody>();
    body->mass = 600;
    engine = car->addBehaviour<lp::AudioSource>();
    engine->playOnAwake = false;
    cs = car->addBehaviour<game::CarControlCS>();
    cs->wheels.wheelFL = wheel("FL", {-0.6f, 0.1f, 0.9f});
    cs->wheels.wheelFR = wheel("FR", {0.6f, 0.1f, 0.9f});
    cs->wheels.wheelRL = wheel("RL", {-0.6f, 0.1f, -0.9f});
    cs->wheels.wheelRR = wheel("RR", {0.6f, 0.1f, -0.9f});
    cs->DriveTrain = drive;
    cs->isPlayer = isPlayer;
    cs->mobileInput = false;
    cs->centerOfGravity = {0, -0.1f, 0};
    // Thirty steps of 0.02 s give the car 0.6 s to settle on its wheels before a test touches it.
    frames(30);
  }
  // Wheels are children of the car, so `at` is in the car's own space: positive z is the front,
  // negative x the left. The car must exist before this is called.
  lp::VehicleWheel* wheel(const std::string& name, lp::Vec3 at) {
    lp::SceneObject* o = world.createObject(name, car);
    o->setLocalPosition(at);
    return o->addBehaviour<lp::VehicleWheel>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(0.02f);
  }
  /// Holds the stick until the smoothed axis reads `v` and one more step has driven with it.
  void stick(float v, float h = 0) {
    // Both axes stay set after the return, so later frames keep driving. Leaving out `h` centres
    // the steering again.
    input->setAxis("Vertical", v);
    input->setAxis("Horizontal", h);
    frames(30);
  }
  // The order FL, FR, RL, RR must match Case::driven, which is compared with it index by index.
  [[nodiscard]] std::array<float, 4> torques() const {
    return {cs->wheels.wheelFL->motorTorque, cs->wheels.wheelFR->motorTorque, cs->wheels.wheelRL->motorTorque,
            cs->wheels.wheelRR->motorTorque};
  }
};

TEST(CarControlCS, eachDriveTypePowersItsOwnWheels) {
  struct Case {
    game::DriveType drive;
    std::array<bool, 4> driven; // FL, FR, RL, RR
  };
  for (const Case& c : {Case{game::DriveType::RWD, {false, false, true, true}},
                        Case{game::DriveType::FWD, {true, true, false, false}},
                        Case{game::DriveType::AWD, {true, true, true, true}}}) {
    // A fresh cart for each drive type keeps speed and torque from carrying over into the next
    // case.
    Cart cart(c.drive);
    cart.stick(1);
    const auto t = cart.torques();
    // For RWD this expects 0 at indices 0 and 1 and the full maxTorque at 2 and 3. The match is
    // exact, so the car must still be below its speed limit after the 0.6 s of driving.
    for (size_t i = 0; i < 4; ++i)
      EXPECT_FLOAT_EQ(t[i], c.driven[i] ? cart.cs->maxTorque : 0.0f)
          << "drive type " << static_cast<int>(c.drive) << ", wheel " << i;
    EXPECT_GT(cart.body->velocity().z, 0.5f);
  }
}

TEST(CarControlCS, aVehicleThePlayerDoesNotDriveStillBrakesAndDragsButTakesNoTorqueOrSteering) {
  // All-wheel drive is chosen so that torque on any wheel would show up.
  Cart cart(game::DriveType::AWD, false);
  cart.input->setButtonDown("Jump");
  cart.stick(0.5f, 1);
  for (float t : cart.torques()) EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(cart.cs->wheels.wheelFL->steerAngle, 0.0f);
  EXPECT_FLOAT_EQ(cart.cs->wheels.wheelRR->brakeTorque, cart.cs->handBrakeTorque);
  EXPECT_FLOAT_EQ(cart.body->drag, 10.0f);
}

TEST(CarControlCS, aHalfStickDrivesWithHalfTorqueUnderHeavyDragAndOnlyAFullOneCoasts) {
  Cart cart;
  cart.stick(0.5f, 0.5f);
  // Compared with a margin because the axis is smoothed and need not land on exactly 0.5.
  EXPECT_NEAR(cart.cs->wheels.wheelRL->motorTorque, 0.5f * cart.cs->maxTorque, 1.0f);
  EXPECT_NEAR(cart.cs->wheels.wheelFL->steerAngle, 0.5f * cart.cs->maxSteer, 0.1f);
  EXPECT_FLOAT_EQ(cart.body->drag, 10.0f);
  cart.stick(1);
  EXPECT_FLOAT_EQ(cart.body->drag, 0.1f);
  EXPECT_FLOAT_EQ(cart.cs->wheels.wheelRL->brakeTorque, 0.0f) << "no handbrake held";
}

TEST(CarControlCS, atTheSpeedLimitTheMotorStopsButSteeringAndBrakesStillWork) {
  Cart cart;
  cart.cs->maxSpeed = 8; // currentSpeed units: twice the metres per second
  cart.input->setAxis("Vertical", 1);
  cart.input->setAxis("Horizontal", 0.5f);
  cart.frames(200);
  // The limit is 8, so this leaves 1.5 units for overshoot.
  EXPECT_LT(cart.cs->currentSpeed, 9.5f) << "it levels off at the limit";
  // Written by hand, with Drive called directly and no frame between, to test the boundary itself:
  // a speed equal to the limit already cuts the motor.
  cart.cs->currentSpeed = 8;
  cart.cs->Drive();
  EXPECT_EQ(cart.cs->wheels.wheelRL->motorTorque, 0.0f);
  EXPECT_NEAR(cart.cs->wheels.wheelFR->steerAngle, 0.5f * cart.cs->maxSteer, 0.2f);
  cart.input->setButtonDown("Jump");
  cart.frames(1);
  EXPECT_FLOAT_EQ(cart.cs->wheels.wheelFL->brakeTorque, cart.cs->handBrakeTorque);
}

TEST(CarControlCS, rollingBackwardsSwitchesToTheReverseLimit) {
  Cart cart;
  cart.cs->maxReverseSpeed = 4;
  cart.input->setAxis("Vertical", -1);
  cart.frames(40);
  EXPECT_TRUE(cart.cs->reversing);
  EXPECT_LT(cart.cs->localCurrentSpeed.z, -0.1f);
  cart.frames(250);
  EXPECT_LT(cart.cs->currentSpeed, 5.5f) << "held near the reverse limit";
  // The limit is inclusive in reverse too: 4 gives no torque, while 3.9 still gives negative
  // torque.
  cart.cs->currentSpeed = 4;
  cart.cs->Drive();
  EXPECT_EQ(cart.cs->wheels.wheelRL->motorTorque, 0.0f);
  cart.cs->currentSpeed = 3.9f;
  cart.cs->Drive();
  EXPECT_LT(cart.cs->wheels.wheelRL->motorTorque, 0.0f);
}

TEST(CarControlCS, thePedalsDriveThroughDriveMobileAndAReleasedPedalClearsTheThrottle) {
  Cart cart(game::DriveType::AWD);
  cart.cs->mobileInput = true;
  // These inputs are static and shared by every pedal and test, so they are cleared before use.
  game::ControllerPointerUI::throttleInput = 0;
  game::ControllerPointerUI::steerInput = 0;
  lp::SceneObject* buttons = cart.world.createObject("Pedals");
  auto* accelerate = buttons->addBehaviour<game::ControllerPointerUI>();
  accelerate->IndexButton = 1;
  auto* reverse = buttons->addBehaviour<game::ControllerPointerUI>();
  reverse->IndexButton = 2;
  auto* right = buttons->addBehaviour<game::ControllerPointerUI>();
  right->IndexButton = 3;
  const lp::PointerEvent e{};
  accelerate->onPointerDown(e);
  right->onPointerDown(e);
  // Nothing binds DriveMobile in this test and no frame runs, so the torques read next come from
  // this direct call.
  cart.cs->DriveMobile();
  for (float t : cart.torques()) EXPECT_FLOAT_EQ(t, cart.cs->maxTorque);
  EXPECT_FLOAT_EQ(cart.cs->wheels.wheelFR->steerAngle, cart.cs->maxSteer);
  // Reverse goes down before accelerate comes up, so the two presses overlap on the one shared
  // throttle.
  reverse->onPointerDown(e);
  accelerate->onPointerUp(e);
  EXPECT_EQ(game::ControllerPointerUI::throttleInput, 0) << "the release wins though reverse is held";
  right->onPointerUp(e);
  cart.cs->DriveMobile();
  EXPECT_EQ(cart.cs->wheels.wheelFR->steerAngle, 0.0f);
  cart.cs->mobileInput = false;
  // Reverse is down during the next call, so a non-zero throttle on the controller would mean the
  // pedals had been read.
  reverse->onPointerDown(e);
  cart.cs->DriveMobile();
  EXPECT_EQ(cart.cs->throttleInput, 0) << "DriveMobile does nothing while the axes drive";
  reverse->onPointerUp(e);
}

TEST(CarControlCS, aSceneBindsDriveMobileToEveryStepAndAPedalHiddenWhileHeldLetsGo) {
  Cart cart(game::DriveType::AWD);
  cart.cs->mobileInput = true;
  game::ControllerPointerUI::throttleInput = 0;
  game::ControllerPointerUI::steerInput = 0;
  auto* steps = cart.car->addBehaviour<lp::StepActions>();
  // The method is bound by its name as text, so renaming DriveMobile means changing this string as
  // well.
  steps->onStep.bindings.push_back({lp::Ref<lp::EngineObject>(cart.cs), "DriveMobile", {}});
  lp::SceneObject* panel = cart.world.createObject("Pedals");
  auto* push = cart.world.createObject("Push", panel)->addBehaviour<game::ControllerPointerUI>();
  push->IndexButton = 1;
  auto* left = cart.world.createObject("Left", panel)->addBehaviour<game::ControllerPointerUI>();
  left->IndexButton = 4;

  push->onPointerDown({});
  cart.frames(60);
  EXPECT_GT(cart.cs->localCurrentSpeed.z, 0.5f) << "held pedals reach the car without any call from the test";
  left->onPointerDown({});
  cart.frames(2);
  EXPECT_FLOAT_EQ(cart.cs->wheels.wheelFL->steerAngle, -cart.cs->maxSteer);

  // The level's panel goes while both are held (the level ends, the player gets off): no release will come.
  panel->setActive(false);
  // Read before another frame runs, so the clearing has to happen within setActive itself.
  EXPECT_EQ(game::ControllerPointerUI::throttleInput, 0);
  EXPECT_EQ(game::ControllerPointerUI::steerInput, 0);
  cart.frames(2);
  for (float t : cart.torques()) EXPECT_EQ(t, 0.0f);
  EXPECT_EQ(cart.cs->wheels.wheelFL->steerAngle, 0.0f);

  // A pedal that is not held leaves the others alone when it goes.
  panel->setActive(true);
  push->onPointerDown({});
  left->object().setActive(false);
  EXPECT_EQ(game::ControllerPointerUI::throttleInput, 1);
  // Leaves the shared throttle released for whichever test runs next.
  push->onPointerUp({});
}

TEST(CarControlCS, theEnginePitchFollowsTheGearBands) {
  Cart cart;
  // An unlikely pitch used as a marker: if it is still 7 after EngineAudio, the pitch was not
  // written.
  cart.engine->pitch = 7;
  cart.cs->GearRatio = {};
  cart.cs->currentSpeed = 50;
  cart.cs->EngineAudio();
  EXPECT_EQ(cart.engine->pitch, 7.0f) << "no bands, no pitch";
  cart.cs->GearRatio = {10, 20, 40};
  cart.cs->currentSpeed = 5;
  cart.cs->EngineAudio();
  EXPECT_EQ(cart.engine->pitch, 7.0f) << "below the first boundary";

  struct Step {
    float speed;
    float pitch;
    int gear;
  };
  // Up into band 1, then down into band 0: one step with the old offset before it settles at 0.3.
  cart.cs->gear = 0;
  // Band 1 runs from 20 to 40, so 30 gives (30 - 20) / 20 = 0.5 and 35 gives 0.75. Band 0 is
  // measured from zero, so 15 gives 15 / 20 = 0.75. The first step at 15 already reports gear 0
  // but sounds at 0.75 + 0.6 = 1.35, and the second falls to 1.05.
  for (const Step& s : {Step{30, 0.5f + 0.3f * 1, 1}, Step{35, 0.75f + 0.3f * 1, 1},
                        Step{15, 0.75f + 0.3f * 2, 0}, Step{15, 0.75f + 0.3f * 1, 0}}) {
    cart.cs->currentSpeed = s.speed;
    cart.cs->EngineAudio();
    EXPECT_NEAR(cart.engine->pitch, s.pitch, 1e-4f) << "at " << s.speed;
    EXPECT_EQ(cart.cs->gear, s.gear) << "at " << s.speed;
  }
}

TEST(CarControlCS, thePlayersSpeedIsSharedInMilesPerHourAndTheLabelNeverRoundsUp) {
  Cart cart;
  cart.stick(1);
  // Here 10 m/s reads about 22.4, unlike currentSpeed, which would read 20.
  EXPECT_NEAR(game::CarControlCS::speedPlayer, glm::length(cart.body->velocity()) * 2.2369363f, 0.5f);
  game::CarControlCS::speedPlayer = 42.9f;
  lp::SceneObject* label = cart.world.createObject("Speed");
  auto* text = label->addBehaviour<lp::Text>();
  auto* ui = label->addBehaviour<game::ControllerUI>();
  ui->speed = text;
  // Called by hand because a frame could let the moving car overwrite the 42.9 set above.
  ui->update();
  EXPECT_EQ(text->text, "42 MPH");
  EXPECT_EQ(game::CarControlCS::getSpeedPlayer(), 42);
}

TEST(CarControlCS, theTyresSitOnTheirWheelsAndTheDialTurnsAgainstTheHeading) {
  Cart cart;
  lp::SceneObject* tyre = cart.world.createObject("Tyre");
  cart.cs->tires.wheelFL = tyre;
  cart.stick(1, 1);
  lp::Vec3 p;
  lp::Quat q;
  cart.cs->wheels.wheelFL->worldPose(p, q);
  EXPECT_LT(glm::length(tyre->position() - p), 0.2f);

  lp::SceneObject* dial = cart.world.createObject("Dial");
  auto* rotation = dial->addBehaviour<game::WheelRotation>();
  rotation->target = cart.car;
  cart.car->setRotation(lp::fromEuler({0, 40, 0}));
  rotation->update();
  // A heading of 40 degrees turns the dial by -40 about z, which reads back as 320.
  EXPECT_NEAR(lp::toEuler(dial->localRotation()).z, 320.0f, 0.1f);
}

} // namespace
