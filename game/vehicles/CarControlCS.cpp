/*
 * Drives a wheeled vehicle in the physics step: it measures the speed, places the visible tyres,
 * turns the input axes into torque, steering and braking, and sets the engine pitch. Drive acts
 * when mobileInput is off and DriveMobile when it is on, the latter fed by static values that the
 * pointer buttons write. Speed is measured before driving, but the local velocity is stored after
 * it, so the reversing test works on the previous step's value. Smaller behaviours show the speed,
 * turn an object against a target's yaw and switch skid effects.
 */
#include "game/vehicles/CarControlCS.h"

#include "game/level/DesignerError.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleWheel.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace game {

void WC::describe(lp::RecordBuilder<WC>& r) {
  r.field("wheelFL", &WC::wheelFL)
      .field("wheelFR", &WC::wheelFR)
      .field("wheelRL", &WC::wheelRL)
      .field("wheelRR", &WC::wheelRR);
}

void WT::describe(lp::RecordBuilder<WT>& r) {
  r.field("wheelFL", &WT::wheelFL)
      .field("wheelFR", &WT::wheelFR)
      .field("wheelRL", &WT::wheelRL)
      .field("wheelRR", &WT::wheelRR);
}

// ---- CarControlCS --------------------------------------------------------------------------------------

void CarControlCS::describe(lp::TypeBuilder<CarControlCS>& t) {
  t.field("wheels", &CarControlCS::wheels)
      .field("tires", &CarControlCS::tires)
      .field("extraWheels", &CarControlCS::extraWheels)
      .field("extraWheelObjects", &CarControlCS::extraWheelObjects)
      .field("DriveTrain", &CarControlCS::DriveTrain)
      .field("centerOfGravity", &CarControlCS::centerOfGravity)
      .field("PLayerAnimator", &CarControlCS::PLayerAnimator)
      .field("maxTorque", &CarControlCS::maxTorque)
      .field("maxReverseSpeed", &CarControlCS::maxReverseSpeed)
      .field("handBrakeTorque", &CarControlCS::handBrakeTorque)
      .field("maxSteer", &CarControlCS::maxSteer)
      .field("maxSpeed", &CarControlCS::maxSpeed)
      .field("isPlayer", &CarControlCS::isPlayer)
      .field("UIMobile", &CarControlCS::UIMobile)
      .field("mobileInput", &CarControlCS::mobileInput)
      .field("GearRatio", &CarControlCS::GearRatio)
      .field("rotatewheels", &CarControlCS::rotatewheels)
      .op("Drive", &CarControlCS::Drive)
      .op("DriveMobile", &CarControlCS::DriveMobile)
      .op("AllignWheels", &CarControlCS::AllignWheels)
      .op("EngineAudio", &CarControlCS::EngineAudio)
      .op("GUIButtonControl", &CarControlCS::GUIButtonControl);
}

lp::RigidBody* CarControlCS::body() const { return object().get<lp::RigidBody>(); }

void CarControlCS::start() {
  // A missing body is passed over here; fixedUpdate reports it.
  if (lp::RigidBody* rb = body()) rb->setCenterOfMass(centerOfGravity);
}

void CarControlCS::fixedUpdate() {
  lp::RigidBody* rb = body();
  if (!rb) {
    designerError(*this, "has no RigidBody on its object; the vehicle cannot drive");
    return;
  }
  const lp::Vec3 velocity = rb->velocity();
  // Holds twice the body's speed, so maxSpeed, maxReverseSpeed and GearRatio are all on this
  // doubled scale: 10 metres per second counts as 20 here, while speedPlayer gets about 22.4 miles
  // per hour.
  currentSpeed = 2 * glm::length(velocity);
  const lp::Vec3 offset = rb->centerOfMass() - centerOfGravity;
  // Restores the centre of mass once it is off by about 0.00001 or more, which avoids writing it
  // on every step.
  if (glm::dot(offset, offset) >= 1e-10f) rb->setCenterOfMass(centerOfGravity);
  AllignWheels();
  Drive();
  EngineAudio();
  if (isPlayer) speedPlayer = glm::length(velocity) * 2.2369363f;
  // Turns the world velocity into the vehicle's own axes, where a negative z means moving
  // backwards.
  localCurrentSpeed = glm::inverse(object().rotation()) * velocity;
}

// Works as a switch on the torque, not as a brake: at the limit the factor drops from 1 to 0 for
// throttle in either direction. With maxSpeed at 60, that happens at 30 metres per second.
float CarControlCS::limiter() const {
  const float limit = reversing ? maxReverseSpeed : maxSpeed;
  return currentSpeed < limit ? 1.0f : 0.0f;
}

// Picks a wheel that the drive train powers: front left for front drive, rear left for rear and
// all-wheel drive.
lp::VehicleWheel* CarControlCS::referenceWheel() const {
  return DriveTrain == DriveType::FWD ? wheels.wheelFL.get() : wheels.wheelRL.get();
}

void CarControlCS::updateReversing() {
  const lp::VehicleWheel* ref = referenceWheel();
  // Both conditions must hold: moving backwards and the reference wheel not turning forward at 10
  // rpm or more. Without a reference wheel this stays false and the forward limit applies.
  reversing = localCurrentSpeed.z < -0.1f && ref && ref->rpm() < 10.0f;
}

// Each driven wheel gets the full torque; it is not shared out between them. The flag changes the
// order of the writes, not the amount, and wheels that are not driven keep the value they had.
void CarControlCS::setTorque(float torque, bool frontFirst) {
  auto give = [torque](const lp::Ref<lp::VehicleWheel>& w) {
    if (w) w->motorTorque = torque;
  };
  const bool front = DriveTrain == DriveType::FWD || DriveTrain == DriveType::AWD;
  const bool rear = DriveTrain == DriveType::RWD || DriveTrain == DriveType::AWD;
  if (frontFirst && front) give(wheels.wheelFL), give(wheels.wheelFR);
  if (rear) give(wheels.wheelRR), give(wheels.wheelRL);
  if (!frontFirst && front) give(wheels.wheelFL), give(wheels.wheelFR);
}

void CarControlCS::Drive() {
  if (mobileInput) return;
  const lp::TouchInput* input = lp::TouchInput::of(world());
  // Without touch input both axes read zero, so the vehicle gets no torque and the high drag
  // below.
  const float v = input ? input->getAxis("Vertical") : 0.0f;
  const float h = input ? input->getAxis("Horizontal") : 0.0f;
  const float L = limiter();
  // The limiter was read before updateReversing, so a change of direction affects the torque from
  // the next step on. For a vehicle that is not the player's, torque and steering are left alone,
  // but brakes and drag are still set.
  if (isPlayer) setTorque(L * maxTorque * v, false);
  updateReversing();
  if (isPlayer) {
    if (wheels.wheelFL) wheels.wheelFL->steerAngle = maxSteer * h;
    if (wheels.wheelFR) wheels.wheelFR->steerAngle = maxSteer * h;
  }
  const float brake = input && input->getButton("Jump") ? handBrakeTorque : 0.0f;
  // Written on every step, so letting go of the button releases all four wheels.
  for (const auto* w : {&wheels.wheelFL, &wheels.wheelFR, &wheels.wheelRL, &wheels.wheelRR})
    if (*w) (*w)->brakeTorque = brake;

  const bool mover3 = object().name() == "Mover 3";
  // Anything short of full throttle counts as partial: at 0.5 the drag is 10 and the animator
  // idles, at 1 or -1 the drag is 0.1 and it walks.
  const bool partial = v > -1.0f && v < 1.0f;
  if (lp::RigidBody* rb = body()) rb->drag = partial ? 10.0f : 0.1f;
  if (!mover3 && PLayerAnimator) {
    PLayerAnimator->setBool("idle", partial);
    PLayerAnimator->setBool("walk", !partial);
  }
  // Any throttle, even a slight one, turns the blades by the same 15 per physics step.
  if (v != 0 && object().name() == "LawnMover" && rotatewheels)
    rotatewheels->rotate(lp::kRight, 15.0f, lp::Space::Self);
}

void CarControlCS::DriveMobile() {
  if (!mobileInput) return;
  const float L = limiter();
  // Only the player's vehicle copies the shared button values; another one drives on whatever its
  // own two fields hold.
  if (isPlayer) {
    throttleInput = ControllerPointerUI::throttleInput;
    steerInput = ControllerPointerUI::steerInput;
  }
  const float steer = maxSteer * static_cast<float>(steerInput);
  if (wheels.wheelFL) wheels.wheelFL->steerAngle = steer;
  if (wheels.wheelFR) wheels.wheelFR->steerAngle = steer;
  setTorque(L * maxTorque * static_cast<float>(throttleInput), true);
  updateReversing();
}

void CarControlCS::AllignWheels() {
  auto align = [](const lp::Ref<lp::VehicleWheel>& w, const lp::Ref<lp::SceneObject>& tyre) {
    // A pair with either half missing is skipped, so a vehicle may have fewer than four wheels.
    if (!w || !tyre) return;
    lp::Vec3 p;
    lp::Quat q;
    w->worldPose(p, q);
    tyre->setPositionAndRotation(p, q);
  };
  align(wheels.wheelFL, tires.wheelFL);
  align(wheels.wheelFR, tires.wheelFR);
  align(wheels.wheelRL, tires.wheelRL);
  align(wheels.wheelRR, tires.wheelRR);
  // The lists are paired by index up to the shorter one: with three wheels and two objects the
  // third wheel is ignored.
  for (size_t i = 0; i < extraWheels.size() && i < extraWheelObjects.size(); ++i)
    align(extraWheels[i], extraWheelObjects[i]);
}

void CarControlCS::EngineAudio() {
  lp::AudioSource* source = object().get<lp::AudioSource>();
  const size_t n = GearRatio.size();
  // Walks up the thresholds and overwrites pitch and gear on each pass, so the last threshold not
  // above the speed wins. The final entry serves just as an upper bound, fewer than two entries do
  // nothing, and the entries must rise, as their difference is the divisor.
  for (size_t i = 0; i + 1 < n; ++i) {
    if (GearRatio[i] > currentSpeed) break;
    const float lo = i == 0 ? 0.0f : GearRatio[i];
    const float hi = GearRatio[i + 1];
    // Uses the gear from the pass before, or from the previous step on the first pass. With
    // thresholds 0, 20 and 50 and a speed of 35, the second pass gives 15 / 30 + 0.3 * 1 = 0.8 and
    // then sets gear 1.
    const float pitch = (currentSpeed - lo) / (hi - lo) + 0.3f * static_cast<float>(gear + 1);
    if (source) source->pitch = pitch;
    gear = static_cast<int>(i);
  }
}

void CarControlCS::GUIButtonControl() {
  if (present(*this, UIMobile, "UIMobile")) UIMobile->setActive(mobileInput);
}

// ---- ControllerPointerUI ---------------------------------------------------------------------------------

void ControllerPointerUI::describe(lp::TypeBuilder<ControllerPointerUI>& t) {
  t.field("IndexButton", &ControllerPointerUI::IndexButton);
}

void ControllerPointerUI::onPointerDown(const lp::PointerEvent&) {
  m_held = true;
  // Buttons 1 and 2 share the throttle value, 3 and 4 the steering, so the latest press of a pair
  // wins.
  switch (IndexButton) {
  case 1:
    throttleInput = 1;
    break;
  case 2:
    throttleInput = -1;
    break;
  case 3:
    steerInput = 1;
    break;
  case 4:
    steerInput = -1;
    break;
  case 5:
    shooting = true;
    break;
  default:
    break;
  }
}

void ControllerPointerUI::onDisable() {
  // The values are static and would outlive the button, leaving the throttle on. Testing m_held
  // keeps an unpressed button from clearing what another one set.
  if (m_held) onPointerUp({});
}

void ControllerPointerUI::onPointerUp(const lp::PointerEvent&) {
  m_held = false;
  switch (IndexButton) {
  case 1:
  case 2:
    throttleInput = 0;
    break;
  case 3:
  case 4:
    steerInput = 0;
    break;
  case 5:
    shooting = false;
    break;
  default:
    break;
  }
}

// ---- ControllerUI ----------------------------------------------------------------------------------------

void ControllerUI::describe(lp::TypeBuilder<ControllerUI>& t) { t.field("speed", &ControllerUI::speed); }

// Fills the text at once, so the placed text is not left standing until the first update.
void ControllerUI::start() { update(); }

void ControllerUI::update() {
  if (present(*this, speed, "speed")) speed->text = std::to_string(CarControlCS::getSpeedPlayer()) + " MPH";
}

// ---- WheelRotation ---------------------------------------------------------------------------------------

void WheelRotation::describe(lp::TypeBuilder<WheelRotation>& t) { t.field("target", &WheelRotation::target); }

void WheelRotation::update() {
  if (!present(*this, target, "target")) return;
  const float yaw = lp::toEuler(target->rotation()).y;
  // A target yaw of 90 becomes -90 about the forward axis. The whole local rotation is replaced,
  // so a tilt set in the designer is lost.
  object().setLocalRotation(lp::angleAxis(-yaw, lp::kForward));
}

// ---- Wheel_Effects ---------------------------------------------------------------------------------------

void Wheel_Effects::describe(lp::TypeBuilder<Wheel_Effects>& t) {
  t.field("Tire_Marks", &Wheel_Effects::Tire_Marks)
      .field("Enable_Particle_System", &Wheel_Effects::Enable_Particle_System)
      .field("Skid_Particles", &Wheel_Effects::Skid_Particles)
      .field("Tire_Marks_Flag", &Wheel_Effects::Tire_Marks_Flag);
}

void Wheel_Effects::fixedUpdate() {
  const lp::TouchInput* input = lp::TouchInput::of(world());
  if (input && input->getKey("space"))
    startEmitter();
  else
    stopEmitter();
}

void Wheel_Effects::startEmitter() {
  // The flag lets play and stop run on a change of the key, not on every physics step while it is
  // held or released.
  if (Tire_Marks_Flag) return;
  for (auto& t : Tire_Marks)
    if (t) t->play();
  if (Enable_Particle_System)
    for (auto& p : Skid_Particles)
      if (p) p->play();
  Tire_Marks_Flag = true;
}

void Wheel_Effects::stopEmitter() {
  if (!Tire_Marks_Flag) return;
  for (auto& t : Tire_Marks)
    if (t) t->stop();
  if (Enable_Particle_System)
    for (auto& p : Skid_Particles)
      if (p) p->stop();
  Tire_Marks_Flag = false;
}

LP_REGISTER(CarControlCS);
LP_REGISTER(ControllerPointerUI);
LP_REGISTER(ControllerUI);
LP_REGISTER(WheelRotation);
LP_REGISTER(Wheel_Effects);

} // namespace game
