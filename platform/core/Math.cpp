/*
 * Builds rotations, takes them apart, and steps values, angles and rotations towards targets.
 * Directions and axes too short to normalise give the identity rotation instead of a division by
 * zero. fromEuler and toEuler depend on the same axis order, so a change to one needs the matching
 * change in the other.
 */
#include "platform/core/Math.h"

#include <algorithm>

namespace lp {

Quat angleAxis(float degrees, Vec3 axis) {
  float len = glm::length(axis);
  if (len < 1e-6f) return kIdentity;
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat fromEuler(Vec3 d) {
  return angleAxis(d.y, kUp) * angleAxis(d.x, kRight) * angleAxis(d.z, kForward);
}

static float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Values a hair below a full turn become 0, so rounding noise does not show as 359.99995. An
  // input of -90 gives 270.
  if (r >= 360.0f - 1e-4f) r = 0;
  return r;
}

Vec3 toEuler(Quat q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // Rounding can push the element slightly past 1, where asin would give NaN.
  float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Within about a quarter of a degree of straight up or down, yaw and roll turn about the same
  // axis and cannot be told apart. The other branch sets roll to 0 and gives the whole turn to
  // yaw.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat lookRotation(Vec3 direction, Vec3 up) {
  float len = glm::length(direction);
  if (len < 1e-6f) return kIdentity;
  Vec3 f = direction / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight along `up`: pick any right axis perpendicular to forward.
    r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
    // Crossing again returns to the side of the axis picked: for forward (0, 1, 0) the first
    // product is +Z and this one is +X.
    r = glm::cross(f, r);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f); // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(Vec3 from, Vec3 to) {
  if (glm::length(from) < 1e-6f || glm::length(to) < 1e-6f) return kIdentity;
  return glm::rotation(glm::normalize(from), glm::normalize(to));
}

float angleBetween(Quat a, Quat b) {
  // q and -q are the same rotation, so the absolute value takes the shorter way round. The cap
  // keeps rounding from pushing acos out of its domain.
  float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

Quat slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, clamp01(t)); }

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = angleBetween(from, to);
  if (angle < 1e-4f) return to;
  // With 90 degrees to go and 30 allowed, this covers a third of the arc.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDelta || len < 1e-9f) return target;
  return current + d / len * maxDelta;
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float deltaAngle(float current, float target) {
  // From 350 to 10 the raw -340 becomes 20; from 10 to 350 the 340 becomes -20.
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
  float d = deltaAngle(current, target);
  // Within reach, the target is returned as given. Otherwise the result stays on the scale of
  // current and is not wrapped: 350 towards 20 by 15 gives 365.
  if (-maxDelta < d && d < maxDelta) return target;
  return moveTowards(current, current + d, maxDelta);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // A rational approximation of exp(-x). It stays between 0 and 1 for any non-negative step, so a
  // long frame cannot make the spring blow up.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Catches a pass over the target from either side and lands on it, which also leaves the
  // velocity at 0.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
  return {smoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
          smoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
          smoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

} // namespace lp
