#pragma once
// The car kit's driver for a road car: a RigidBody with VehicleWheels below it. Every physics step it
// turns the driver's inputs into the wheels' motor, brake and steering:
//   - throttle forwards; the same stick backwards brakes while the car rolls forwards and reverses once
//     it stands; the handbrake locks all four wheels;
//   - steering narrows with speed (full lock at a standstill, `highSpeedSteerAngle` at top speed) and
//     follows the stick at `steerSpeed` locks per second, so a keyboard tap does not jerk the car;
//   - the motor fades out near `topSpeedKmh` forwards and `reverseSpeedKmh` backwards;
//   - an anti-roll bar per axle, a righting torque and a low centre of mass keep it on its wheels over
//     kerbs and in hard turns.
// The inputs come from the touch-input layer while `canControl` is set (the axes "Vertical" and
// "Horizontal", the on-screen pedals and steering buttons, the button "Jump" as the handbrake, and the
// tilt or steering-wheel axis when the kit settings choose those), or from setInput for a car the game
// drives itself (`externalInput`). Without a running engine there is no motor torque.
//
// The physics moves the car in fixed steps, which do not fall on every frame; the car's visible parts
// (`visuals`, children of the car without colliders, and the tyres: each wheel object's first child) are
// drawn ahead of the physics pose by the time since the last step, so the car moves smoothly at any frame
// rate. The first of `visuals` is the body that the chase camera rides on.

#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {

class AudioSource;
class RigidBody;
class VehicleWheel;

enum class DriveWheels { Rear = 0, Front = 1, All = 2 };

template <>
struct EnumNames<DriveWheels> {
  static inline const std::vector<std::string> names{"Rear", "Front", "All"};
};

class VehicleController : public SceneBehaviour {
public:
  // ---- designer fields ----
  bool canControl = false;    ///< takes the driver's input (someone sits in it)
  bool engineRunning = false; ///< the motor drives the wheels only while it runs
  bool externalInput = false; ///< driven through setInput (a car the game drives), not the touch input
  DriveWheels driveWheels = DriveWheels::Rear;
  float motorTorque = 1400;      ///< newton-metres per driven wheel at full throttle
  float brakeTorque = 2800;      ///< per wheel at full brake
  float handbrakeTorque = 4000;  ///< per wheel while the handbrake is held
  float engineBraking = 120;     ///< per wheel with the pedals released and the engine running
  float maxSteerAngle = 34;      ///< degrees at a standstill
  float highSpeedSteerAngle = 9; ///< degrees at top speed
  float steerSpeed = 4;          ///< full locks per second the wheels turn towards the stick
  float topSpeedKmh = 100;
  float reverseSpeedKmh = 25;
  float antiRoll = 9000;  ///< newtons per unit of travel difference between an axle's wheels
  float righting = 2.5f;  ///< righting torque per kilogram per radian of tilt
  float downforce = 1.5f; ///< newtons per (metre per second) squared
  Vec3 centerOfMass{0, 0.1f, 0};
  std::vector<Ref<SceneObject>> visuals; ///< the drawn parts, children of the car (no colliders on them)
  Ref<AudioSource> engineSound;          ///< looped; its pitch follows the revs
  float idlePitch = 0.6f;
  float topPitch = 1.7f;
  std::vector<float> gearTopSpeedsKmh{18, 36, 56, 78, 100};

  // ---- input names ----
  std::string throttleAxis = "Vertical";
  std::string steerAxis = "Horizontal";
  std::string handbrakeButton = "Jump";
  std::string throttleButton = "Throttle";
  std::string brakeButton = "Brake";
  std::string steerLeftButton = "SteerLeft";
  std::string steerRightButton = "SteerRight";
  std::string tiltAxis = "Tilt";
  std::string steeringWheelAxis = "SteeringWheel";

  static void describe(TypeBuilder<VehicleController>& t);

  // ---- engine (also the messages "StartEngine" and "StopEngine") ----
  void StartEngine();
  void StopEngine();

  /// The inputs of a car the game drives: throttle -1 (brake, then reverse) to 1, steer -1 (left) to 1.
  void setInput(float throttle, float steer, bool handbrake);

  // ---- readings ----
  /// Metres per second, whatever the direction.
  [[nodiscard]] float speed() const;
  [[nodiscard]] float speedKmh() const { return speed() * 3.6f; }
  /// Along the car's heading: negative while reversing.
  [[nodiscard]] float forwardSpeed() const;
  [[nodiscard]] int gear() const { return m_gear; }
  [[nodiscard]] float steerAngle() const { return m_steer; }
  [[nodiscard]] float enginePitch() const { return m_pitch; }
  [[nodiscard]] RigidBody* body() const;
  [[nodiscard]] const std::vector<VehicleWheel*>& wheels() const { return m_wheels; }
  /// The drawn body (the first of `visuals`), or the car itself.
  [[nodiscard]] SceneObject& drawnBody() const;

  void start() override;
  void onEnable() override;
  void fixedUpdate() override;
  void update() override;

private:
  struct Inputs {
    float throttle = 0;
    float steer = 0;
    bool handbrake = false;
  };
  [[nodiscard]] Inputs readInputs() const;
  void findWheels();
  void applyStabilisers(RigidBody& rb);
  void updateEngineSound(float throttle);
  void placeVisuals();

  std::vector<VehicleWheel*> m_wheels; // found among the children at start
  std::vector<Vec3> m_wheelMounts;     // each wheel's position in the car's frame
  Inputs m_external;
  float m_steer = 0;
  float m_pitch = 0;
  int m_gear = 0;
  float m_sinceStep = 0; // scaled seconds the frame has run past the last physics step, for the drawn parts
  struct DrawnPart {
    Ref<SceneObject> object;
    Vec3 localPosition{0, 0, 0};
    Quat localRotation = kIdentity;
  };
  mutable Ref<RigidBody> m_body;
  std::vector<DrawnPart> m_drawn; // `visuals` with their rest pose on the car, taken at start
};

} // namespace lp
