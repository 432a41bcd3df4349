#pragma once
// The engine's math: glm types under short names plus the few helpers the game leans on.
//
// Conventions: +Y is up, +Z is forward, +X is right (a left-handed frame, as seen on screen).
// Euler angles are in degrees and apply roll (Z), then pitch (X), then yaw (Y): q = Qy * Qx * Qz.
// A positive yaw turns forward towards right.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace lp {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// An RGBA colour with components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Quat kIdentity{1, 0, 0, 0};

/// Rotation from Euler angles in degrees (roll, then pitch, then yaw).
Quat fromEuler(Vec3 degrees);
/// Euler angles in degrees, each in [0, 360).
Vec3 toEuler(Quat q);
/// Rotation whose forward (+Z) points along `direction` with `up` as close to up as it can be.
Quat lookRotation(Vec3 direction, Vec3 up = kUp);
/// Rotation by `degrees` about `axis`.
Quat angleAxis(float degrees, Vec3 axis);
/// Rotation that turns `from` onto `to`.
Quat fromToRotation(Vec3 from, Vec3 to);
/// Angle between two rotations in degrees.
float angleBetween(Quat a, Quat b);
/// Rotates `from` towards `to` by at most `maxDegrees`.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
Quat slerp(Quat a, Quat b, float t);

/// Moves `current` towards `target` by at most `maxDelta`, never overshooting.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
float moveTowards(float current, float target, float maxDelta);
/// Shortest signed difference between two angles in degrees, in (-180, 180].
float deltaAngle(float current, float target);
float moveTowardsAngle(float current, float target, float maxDelta);
/// Critically damped spring towards `target`; `velocity` carries state between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt);

inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }
/// Where `v` lies between a and b, clamped to [0, 1].
inline float inverseLerp(float a, float b, float v) { return a == b ? 0 : clamp01((v - a) / (b - a)); }
inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
/// Repeats `t` into [0, length).
inline float repeat(float t, float length) { return t - std::floor(t / length) * length; }

} // namespace lp
