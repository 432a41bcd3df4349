#include "platform/input/SteeringWheel.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace lp {

LP_REGISTER(SteeringWheel);

void SteeringWheel::describe(TypeBuilder<SteeringWheel>& t) {
  t.field("maxAngle", &SteeringWheel::maxAngle)
      .field("returnSpeed", &SteeringWheel::returnSpeed)
      .field("axisName", &SteeringWheel::axisName);
}

namespace {

// A finger this close to the centre has no clear bearing: a small slip there would spin the wheel.
constexpr float kDeadCentrePixels = 8;

} // namespace

bool SteeringWheel::bearing(Vec2 screen, float& degrees) const {
  const RectTransform* r = object().get<RectTransform>();
  if (!r) {
    logOnce("steering-wheel-no-rect:" + object().path(),
            object().path() + ": SteeringWheel has no RectTransform; it does nothing");
    return false;
  }
  // The centre does not move as the wheel turns, so the rotated corners still give it.
  const Vec2 d = screen - r->screenRect().center();
  if (glm::length(d) < kDeadCentrePixels) return false;
  // Screen y grows downwards, so atan2 of (y, x) already runs clockwise as seen.
  degrees = glm::degrees(std::atan2(d.y, d.x));
  return true;
}

void SteeringWheel::turnTo(float degrees) {
  const float limit = std::max(maxAngle, 1.0f);
  m_angle = clamp(degrees, -limit, limit);
  object().setLocalRotation(glm::angleAxis(glm::radians(-m_angle), Vec3(0, 0, 1)));
  if (TouchInput* touch = TouchInput::of(world()))
    touch->setAxis(axisName, m_angle / limit);
  else
    logOnce("steering-wheel-no-input:" + object().path(),
            object().path() + ": SteeringWheel has no touch-input layer");
}

void SteeringWheel::onPointerDown(const PointerEvent& e) {
  if (m_pointer != kNoPointer) return;
  m_pointer = e.pointerId;
  m_hasBearing = bearing(e.position, m_lastBearing);
}

void SteeringWheel::onDrag(const PointerEvent& e) {
  if (e.pointerId != m_pointer) return;
  float now = 0;
  if (!bearing(e.position, now)) return;
  if (m_hasBearing) {
    // The shorter way round from the last bearing: a finger crossing the left of the wheel jumps from
    // 180 to -180 degrees without the wheel doing so.
    float step = std::remainder(now - m_lastBearing, 360.0f);
    turnTo(m_angle + step);
  }
  m_lastBearing = now;
  m_hasBearing = true;
}

void SteeringWheel::onPointerUp(const PointerEvent& e) {
  if (e.pointerId == m_pointer) m_pointer = kNoPointer;
}

void SteeringWheel::update() {
  if (isHeld() || m_angle == 0) return;
  const float back = std::max(returnSpeed, 0.0f) * world().time().unscaledDeltaTime;
  turnTo(std::abs(m_angle) <= back ? 0.0f : m_angle - std::copysign(back, m_angle));
}

void SteeringWheel::onDisable() {
  m_pointer = kNoPointer;
  if (m_angle != 0) turnTo(0);
}

} // namespace lp
