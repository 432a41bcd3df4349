/*
 * Turns driver inputs into wheel torques and steering each physics step, and draws the car's parts
 * between steps. start gathers the wheels and the rest poses of the drawn parts; without wheels
 * fixedUpdate only advances the clock. Otherwise it reads the inputs, sets every wheel, then
 * applies the stabilisers and the engine sound. m_sinceStep links the two loops: update adds frame
 * time, fixedUpdate takes off each step, and placeVisuals moves the drawn parts ahead by what is
 * left. m_wheels and m_wheelMounts are parallel, so they must be filled together.
 */
#include "platform/vehicles/VehicleController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleWheel.h"
#include "platform/vehicles/VehicleSettings.h"

#include <algorithm>
#include <cmath>

namespace lp {

LP_REGISTER(VehicleController);

void VehicleController::describe(TypeBuilder<VehicleController>& t) {
  t.field("canControl", &VehicleController::canControl)
      .field("engineRunning", &VehicleController::engineRunning)
      .field("externalInput", &VehicleController::externalInput)
      .field("driveWheels", &VehicleController::driveWheels)
      .field("motorTorque", &VehicleController::motorTorque)
      .field("brakeTorque", &VehicleController::brakeTorque)
      .field("handbrakeTorque", &VehicleController::handbrakeTorque)
      .field("engineBraking", &VehicleController::engineBraking)
      .field("maxSteerAngle", &VehicleController::maxSteerAngle)
      .field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle)
      .field("steerSpeed", &VehicleController::steerSpeed)
      .field("topSpeedKmh", &VehicleController::topSpeedKmh)
      .field("reverseSpeedKmh", &VehicleController::reverseSpeedKmh)
      .field("antiRoll", &VehicleController::antiRoll)
      .field("righting", &VehicleController::righting)
      .field("downforce", &VehicleController::downforce)
      .field("centerOfMass", &VehicleController::centerOfMass)
      .field("visuals", &VehicleController::visuals)
      .field("engineSound", &VehicleController::engineSound)
      .field("idlePitch", &VehicleController::idlePitch)
      .field("topPitch", &VehicleController::topPitch)
      .field("gearTopSpeedsKmh", &VehicleController::gearTopSpeedsKmh)
      .field("throttleAxis", &VehicleController::throttleAxis)
      .field("steerAxis", &VehicleController::steerAxis)
      .field("handbrakeButton", &VehicleController::handbrakeButton)
      .field("throttleButton", &VehicleController::throttleButton)
      .field("brakeButton", &VehicleController::brakeButton)
      .field("steerLeftButton", &VehicleController::steerLeftButton)
      .field("steerRightButton", &VehicleController::steerRightButton)
      .field("tiltAxis", &VehicleController::tiltAxis)
      .field("steeringWheelAxis", &VehicleController::steeringWheelAxis)
      .op("StartEngine", &VehicleController::StartEngine)
      .op("StopEngine", &VehicleController::StopEngine);
}

namespace {

// Below this the car counts as standing: the stick backwards reverses instead of braking.
constexpr float kStandingSpeed = 0.8f;

} // namespace

RigidBody* VehicleController::body() const {
  // Kept once found: the readings ask for it several times a step, on every car.
  if (!m_body) m_body = object().get<RigidBody>();
  return m_body.get();
}

float VehicleController::speed() const {
  const RigidBody* rb = body();
  return rb ? glm::length(rb->velocity()) : 0.0f;
}

float VehicleController::forwardSpeed() const {
  const RigidBody* rb = body();
  // Only motion along the nose counts: a car sliding sideways reads near 0 here while speed()
  // gives its full speed.
  return rb ? glm::dot(rb->velocity(), object().forward()) : 0.0f;
}

void VehicleController::StartEngine() {
  engineRunning = true;
  // A sound already playing is left alone, so repeated calls do not restart the loop.
  if (engineSound && !engineSound->isPlaying()) {
    engineSound->loop = true;
    engineSound->play();
  }
}

void VehicleController::StopEngine() {
  engineRunning = false;
  if (engineSound) engineSound->stop();
}

void VehicleController::setInput(float throttle, float steer, bool handbrake) {
  auto usable = [](float v) { return std::isfinite(v) ? clamp(v, -1, 1) : 0.0f; };
  // Held until the next call, so every physics step in between reuses it. NaN and infinity become
  // 0 before they can reach the wheel torques.
  m_external = {usable(throttle), usable(steer), handbrake};
}

void VehicleController::start() {
  // At start rather than when created, so a car put together in code has its parts listed by then.
  findWheels();
  m_drawn.clear();
  // Only direct children qualify, because placeVisuals applies these local poses straight to the
  // car's own frame.
  for (const Ref<SceneObject>& v : visuals)
    if (v && v->parent() == &object()) m_drawn.push_back({v, v->localPosition(), v->localRotation()});
}

SceneObject& VehicleController::drawnBody() const {
  // Before start has run, or once the first part is gone, this falls back to the car itself.
  return !m_drawn.empty() && m_drawn.front().object ? *m_drawn.front().object : object();
}

void VehicleController::onEnable() {
  if (RigidBody* rb = body()) rb->setCenterOfMass(centerOfMass);
  // Covers a car whose engine was set running as a field, without a call to StartEngine.
  if (engineRunning && engineSound && !engineSound->isPlaying()) StartEngine();
}

void VehicleController::findWheels() {
  m_wheels.clear();
  m_wheelMounts.clear();
  m_wheels = object().getAllInChildren<VehicleWheel>(true);
  // Later code reads the signs of these mounts: positive z is a front wheel, and x tells the two
  // sides apart.
  for (VehicleWheel* w : m_wheels)
    m_wheelMounts.push_back(glm::inverse(object().rotation()) *
                            (w->object().position() - object().position()));
}

VehicleController::Inputs VehicleController::readInputs() const {
  // External input bypasses canControl, the touch layer and the steering settings.
  if (externalInput) return m_external;
  Inputs in;
  if (!canControl) return in;
  const TouchInput* touch = TouchInput::of(world());
  if (!touch) return in;
  in.throttle = touch->getAxisRaw(throttleAxis);
  if (touch->getButton(throttleButton)) in.throttle = 1;
  // Checked after the throttle, so holding both pedals brakes.
  if (touch->getButton(brakeButton)) in.throttle = -1;
  const VehicleSettings& settings = VehicleSettings::of(world());
  if (settings.tiltSteering)
    in.steer = touch->getAxisRaw(tiltAxis);
  else if (settings.steeringWheel)
    in.steer = touch->getAxisRaw(steeringWheelAxis);
  // The stick, the keyboard and the steering buttons always steer as well: the larger deflection wins.
  float stick = touch->getAxisRaw(steerAxis);
  if (touch->getButton(steerLeftButton)) stick = -1;
  if (touch->getButton(steerRightButton)) stick = 1;
  // A tilt of 0.3 against a stick at -0.5 steers -0.5; on a tie the tilt or wheel value stays.
  if (std::abs(stick) > std::abs(in.steer)) in.steer = stick;
  in.handbrake = touch->getButton(handbrakeButton);
  auto usable = [](float v) { return std::isfinite(v) ? clamp(v, -1, 1) : 0.0f; };
  in.throttle = usable(in.throttle);
  in.steer = usable(in.steer);
  return in;
}

void VehicleController::fixedUpdate() {
  // Comes before the early return so that the clock stays balanced with update even for a car that
  // has no wheels.
  m_sinceStep -= world().time().fixedDeltaTime;
  RigidBody* rb = body();
  if (!rb || m_wheels.empty()) return;
  rb->setCenterOfMass(centerOfMass);
  const float dt = world().time().fixedDeltaTime;
  const Inputs in = readInputs();
  const float forward = forwardSpeed();
  const float kmh = std::abs(forward) * 3.6f;

  // Speed-sensitive steering, eased towards the stick.
  const float lock = lerp(maxSteerAngle, highSpeedSteerAngle, kmh / std::max(1.0f, topSpeedKmh));
  // With the defaults the lock at 50 km/h is halfway from 34 to 9, 21.5 degrees, so half stick
  // aims at 10.75.
  const float target = in.steer * lock;
  // At the defaults and a 0.02 s step this is 2.72 degrees, about a quarter of a second from
  // straight to full lock.
  const float maxTurn = steerSpeed * maxSteerAngle * dt;
  m_steer += clamp(target - m_steer, -maxTurn, maxTurn);
  // The lock can narrow with rising speed faster than the wheels turn back, so the angle itself is
  // limited too.
  m_steer = clamp(m_steer, -lock, lock);

  float motor = 0;
  float brake = 0;
  // The motor fades over the last 8 km/h: at 96 of 100 it gives half its torque.
  if (in.throttle > 0) {
    if (forward < -kStandingSpeed)
      brake = in.throttle * brakeTorque;
    else
      motor = in.throttle * motorTorque * clamp01((topSpeedKmh - forward * 3.6f) / 8.0f);
  } else if (in.throttle < 0) {
    // Forward speed is negative in reverse, so the fade adds it: at -22.5 km/h of 25 there are 2.5
    // left, half torque.
    if (forward > kStandingSpeed)
      brake = -in.throttle * brakeTorque;
    else
      motor = in.throttle * motorTorque * clamp01((reverseSpeedKmh + forward * 3.6f) / 5.0f);
  }
  // Must come before the next test, so that a stopped engine counts as no motor. A driven car then
  // rolls free unless the pedal is braking.
  if (!engineRunning) motor = 0;
  if (motor == 0 && brake == 0) brake = engineRunning && (canControl || externalInput) ? engineBraking : 0;
  // A car nobody drives stands on its parking brake.
  if (!canControl && !externalInput) brake = handbrakeTorque;

  const bool driveFront = driveWheels != DriveWheels::Rear;
  const bool driveRear = driveWheels != DriveWheels::Front;
  int driven = 0;
  for (size_t i = 0; i < m_wheels.size(); ++i) {
    const bool front = m_wheelMounts[i].z > 0;
    if ((front && driveFront) || (!front && driveRear)) ++driven;
  }
  // With All each driven wheel gets half, 700 of the default 1400; with one axle it gets the full
  // torque.
  const float share = driven > 0 ? (driveWheels == DriveWheels::All ? 0.5f : 1.0f) : 0.0f;
  for (size_t i = 0; i < m_wheels.size(); ++i) {
    VehicleWheel& w = *m_wheels[i];
    const bool front = m_wheelMounts[i].z > 0;
    const bool isDriven = (front && driveFront) || (!front && driveRear);
    w.motorTorque = isDriven ? motor * share : 0;
    w.brakeTorque = brake;
    // The handbrake overrides motor and brake on the rear wheels only; the front ones keep theirs
    // and still steer.
    if (in.handbrake && !front) {
      w.motorTorque = 0;
      w.brakeTorque = handbrakeTorque;
    }
    w.steerAngle = front ? m_steer : 0;
  }
  applyStabilisers(*rb);
  updateEngineSound(std::abs(in.throttle));
}

void VehicleController::applyStabilisers(RigidBody& rb) {
  const Vec3 up = object().up();
  // Anti-roll: per axle, the more extended wheel is pulled down and the other pushed up.
  auto travel = [&](size_t i) {
    VehicleWheel& w = *m_wheels[i];
    // A wheel in the air counts as fully extended, and the distance test keeps the division below
    // from a zero.
    if (!w.isGrounded() || w.suspensionDistance <= 0) return 1.0f;
    Vec3 p;
    Quat q;
    w.worldPose(p, q);
    return clamp01(glm::dot(w.object().position() - p, up) / w.suspensionDistance);
  };
  // Starting j after i visits each pair once, so no axle gets its force twice.
  for (size_t i = 0; i < m_wheels.size(); ++i)
    for (size_t j = i + 1; j < m_wheels.size(); ++j) {
      const bool sameAxle = std::abs(m_wheelMounts[i].z - m_wheelMounts[j].z) < 0.1f &&
                            (m_wheelMounts[i].x < 0) != (m_wheelMounts[j].x < 0);
      if (!sameAxle) continue;
      // Travel of 0.7 against 0.3 gives 3600 newtons at the default stiffness, down at the first
      // wheel and up at the second. A wheel off the ground takes no force.
      const float force = (travel(i) - travel(j)) * antiRoll;
      if (m_wheels[i]->isGrounded()) rb.addForceAtPosition(-up * force, m_wheels[i]->object().position());
      if (m_wheels[j]->isGrounded()) rb.addForceAtPosition(up * force, m_wheels[j]->object().position());
    }
  // A righting torque about the heading and the side axis, so a kerb or a hard turn can lean the car but
  // never roll it over.
  const Vec3 axis = glm::cross(up, kUp);
  const float tilt = std::asin(clamp(glm::length(axis), 0, 1));
  if (glm::length(axis) > 1e-4f) rb.addTorque(glm::normalize(axis) * (tilt * righting * rb.mass * 9.81f));
  const float v = speed();
  // Acts along the car's own down and grows with the square of speed: 600 newtons at 20 m/s by
  // default.
  rb.addForce(-up * (downforce * v * v));
}

void VehicleController::updateEngineSound(float throttle) {
  const float kmh = std::abs(forwardSpeed()) * 3.6f;
  // Gears count from 0 and the last has no upper limit. With the defaults 40 km/h passes 18 and 36
  // but not 56, giving gear 2 with the range 36 to 56.
  int g = 0;
  while (g + 1 < static_cast<int>(gearTopSpeedsKmh.size()) && kmh > gearTopSpeedsKmh[static_cast<size_t>(g)])
    ++g;
  m_gear = g;
  float lo = g == 0 ? 0 : gearTopSpeedsKmh[static_cast<size_t>(g - 1)];
  float hi = gearTopSpeedsKmh.empty() ? topSpeedKmh : gearTopSpeedsKmh[static_cast<size_t>(g)];
  // Revs climb through each gear, and a pressed pedal raises them a little even at a standstill.
  float revs = clamp01(inverseLerp(lo, hi, kmh) * 0.8f + throttle * 0.2f);
  // Keeps higher gears from dropping to idle after a shift. At 40 km/h and full throttle the revs
  // are 0.2 * 0.8 + 0.2 = 0.36, raised here to 0.552, a pitch of about 1.21.
  if (g > 0) revs = 0.3f + 0.7f * revs;
  m_pitch = engineRunning ? lerp(idlePitch, topPitch, revs) : 0.0f;
  if (engineSound && engineRunning) engineSound->pitch = m_pitch;
}

void VehicleController::update() {
  // Mirrors the world's fixed-step clock: it adds each frame's time and every step takes its share, so
  // what is left is how far the frame has run past the last step.
  const Time& t = world().time();
  m_sinceStep += std::min(t.deltaTime, t.maximumDeltaTime);
  // Bounds the balance, so a mismatch with the world's clock cannot build up.
  m_sinceStep = clamp(m_sinceStep, -t.fixedDeltaTime, 2 * t.fixedDeltaTime);
  placeVisuals();
}

void VehicleController::placeVisuals() {
  const RigidBody* rb = body();
  if (!rb) return;
  // Drawn where the car will be by now, between two physics steps.
  const float since = clamp(m_sinceStep, 0, world().time().fixedDeltaTime);
  const Vec3 ahead = rb->velocity() * since;
  const Vec3 spin = rb->angularVelocity() * since;
  const float angle = glm::length(spin);
  // The spin vector's length is the angle and its direction the axis; without rotation there is no
  // axis to divide out.
  const Quat turn = angle > 1e-6f ? glm::angleAxis(angle, spin / angle) : kIdentity;
  const Quat rot = turn * object().rotation();
  for (const DrawnPart& d : m_drawn)
    if (d.object)
      d.object->setPositionAndRotation(object().position() + ahead + rot * d.localPosition,
                                       rot * d.localRotation);
  for (VehicleWheel* w : m_wheels) {
    // A wheel without a child has no tyre to draw.
    if (w->object().childCount() == 0) continue;
    Vec3 p;
    Quat q;
    w->worldPose(p, q);
    // The wheel pose belongs to the physics pose, so the tyre gets the same shift and turn as the
    // body and stays in its arch.
    const Vec3 fromCentre = p - object().position();
    w->object().child(0)->setPositionAndRotation(object().position() + ahead + turn * fromCentre, turn * q);
  }
}

} // namespace lp
