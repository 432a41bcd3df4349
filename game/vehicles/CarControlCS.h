#pragma once
// The game's own four-wheel controller for the simpler vehicles (the lawn mowers, a car the game drives
// from the axes or the on-screen pedals), with the small pieces around it: the pedal and steering
// buttons, the speed label, a dial turned against a target's heading, and the tyre-mark switch.
//
// Two facts a reader would not guess: the speed limits compare against `currentSpeed`, which is twice
// the speed in metres per second (so the default 150 is 75 m/s), and the axis drive brakes through drag:
// only a stick pushed fully keeps the vehicle rolling, anything less sets a drag of 10.

#include "platform/core/SceneBehaviour.h"
#include "platform/ui/PointerEvents.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lp {
class AnimationController;
class ParticleEmitter;
class RigidBody;
class Text;
class VehicleWheel;
} // namespace lp

namespace game {

enum class DriveType : int32_t { RWD = 0, FWD = 1, AWD = 2 };

/// The four wheel colliders.
struct WC {
  lp::Ref<lp::VehicleWheel> wheelFL, wheelFR, wheelRL, wheelRR;
  static void describe(lp::RecordBuilder<WC>& r);
};

/// The four visible tyres.
struct WT {
  lp::Ref<lp::SceneObject> wheelFL, wheelFR, wheelRL, wheelRR;
  static void describe(lp::RecordBuilder<WT>& r);
};

class CarControlCS : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  WC wheels;
  WT tires;
  std::vector<lp::Ref<lp::VehicleWheel>> extraWheels;
  std::vector<lp::Ref<lp::SceneObject>> extraWheelObjects;
  DriveType DriveTrain = DriveType::RWD;
  lp::Vec3 centerOfGravity{0, 0, 0};
  lp::Ref<lp::AnimationController> PLayerAnimator;
  float maxTorque = 1000;
  float maxReverseSpeed = 50;
  float handBrakeTorque = 500;
  float maxSteer = 25;
  float maxSpeed = 150;
  bool isPlayer = false;
  lp::Ref<lp::SceneObject> UIMobile;
  bool mobileInput = true;
  std::vector<float> GearRatio;
  lp::Ref<lp::SceneObject> rotatewheels;

  // ---- run-time state ----
  int throttleInput = 0;
  int steerInput = 0;
  bool reversing = false;
  int gear = 0;
  lp::Vec3 localCurrentSpeed{0, 0, 0};
  float currentSpeed = 0;

  /// The player vehicle's speed in miles per hour, shared by every vehicle.
  static inline float speedPlayer = 0;

  static void describe(lp::TypeBuilder<CarControlCS>& t);

  void start() override;
  void fixedUpdate() override;

  // ---- operations ----
  void Drive();
  void DriveMobile();
  void AllignWheels();
  void EngineAudio();
  void GUIButtonControl();
  [[nodiscard]] static int getSpeedPlayer() { return static_cast<int>(speedPlayer); }

private:
  [[nodiscard]] float limiter() const;
  [[nodiscard]] lp::VehicleWheel* referenceWheel() const;
  void setTorque(float torque, bool frontFirst);
  void updateReversing();
  [[nodiscard]] lp::RigidBody* body() const;
};

/// An on-screen pedal or steering button; every copy writes the same shared state.
class ControllerPointerUI : public lp::SceneBehaviour,
                            public lp::PointerDownHandler,
                            public lp::PointerUpHandler {
public:
  int IndexButton = 0; ///< 1 accelerate, 2 reverse, 3 steer right, 4 steer left, 5 fire

  static inline int32_t throttleInput = 0;
  static inline bool Retry = false;
  static inline int32_t steerInput = 0;
  static inline bool shooting = false;

  static void describe(lp::TypeBuilder<ControllerPointerUI>& t);
  void onPointerDown(const lp::PointerEvent& e) override;
  void onPointerUp(const lp::PointerEvent& e) override;
  /// A pedal hidden or removed while a finger holds it lets go: it will hear no release, and the shared
  /// state would keep the vehicle driving (into the next level, since it outlives the scene).
  void onDisable() override;

private:
  bool m_held = false;
};

/// The speed label: "42 MPH".
class ControllerUI : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Text> speed;

  static void describe(lp::TypeBuilder<ControllerUI>& t);
  void start() override;
  void update() override;
};

/// Turns its object about its own z axis against the target's heading (a steering wheel, a needle).
class WheelRotation : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> target;

  static void describe(lp::TypeBuilder<WheelRotation>& t);
  void update() override;
};

/// Tyre marks and skid smoke while the Space key is held. The engine draws both with particle emitters:
/// the marks are long-lived dark flakes laid on the road.
class Wheel_Effects : public lp::SceneBehaviour {
public:
  std::vector<lp::Ref<lp::ParticleEmitter>> Tire_Marks;
  bool Enable_Particle_System = false;
  std::vector<lp::Ref<lp::ParticleEmitter>> Skid_Particles;
  bool Tire_Marks_Flag = false;

  static void describe(lp::TypeBuilder<Wheel_Effects>& t);
  void fixedUpdate() override;

private:
  void startEmitter();
  void stopEmitter();
};

} // namespace game

template <>
struct lp::EnumNames<game::DriveType> {
  static inline const std::vector<std::string> names{"RWD", "FWD", "AWD"};
};
