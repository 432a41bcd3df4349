/*
 * Turns finger movement into per-frame axis writes, with one tracked finger dragging and a second
 * one switching the pad to pinching. onPointerDown() fills the two finger slots, onDrag() chooses
 * drag or pinch by whether the second is taken, and onPointerUp() frees them. A pinch is measured
 * from the stored positions of both fingers, so these must stay current.
 */
#include "platform/input/TouchPad.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"

#include <glm/geometric.hpp>

namespace lp {

void TouchPad::describe(TypeBuilder<TouchPad>& t) {
  t.field("horizontalAxisName", &TouchPad::horizontalAxisName);
  t.field("verticalAxisName", &TouchPad::verticalAxisName);
  t.field("xSensitivity", &TouchPad::xSensitivity);
  t.field("ySensitivity", &TouchPad::ySensitivity);
  t.field("pinchAxisName", &TouchPad::pinchAxisName);
  t.field("pinchSensitivity", &TouchPad::pinchSensitivity);
}

LP_REGISTER(TouchPad);

void TouchPad::onPointerDown(const PointerEvent& e) {
  if (m_pointer == kNoPointer) {
    m_pointer = e.pointerId;
    m_firstAt = e.position;
  } else if (m_second == kNoPointer && e.pointerId != m_pointer && !pinchAxisName.empty()) {
    m_second = e.pointerId;
    m_secondAt = e.position;
  }
}

void TouchPad::onDrag(const PointerEvent& e) {
  if (e.pointerId != m_pointer && e.pointerId != m_second) return;
  TouchInput* touch = TouchInput::of(world());
  if (!touch) {
    logOnce("touchpad-no-input:" + object().path(), object().path() + ": TouchPad has no touch-input layer");
    return;
  }
  if (m_second != kNoPointer) {
    pinch(world(), e);
    return;
  }
  // Kept during a plain drag too, so that a pinch begun later measures from where this finger is
  // now.
  m_firstAt = e.position;
  touch->setAxisForFrame(horizontalAxisName, e.delta.x * Input::kMouseAxisScale * xSensitivity);
  touch->setAxisForFrame(verticalAxisName, -e.delta.y * Input::kMouseAxisScale * ySensitivity);
}

void TouchPad::pinch(World& world, const PointerEvent& e) {
  const float before = glm::length(m_secondAt - m_firstAt);
  (e.pointerId == m_pointer ? m_firstAt : m_secondAt) = e.position;
  const float change = glm::length(m_secondAt - m_firstAt) - before;
  const uint64_t frame = world.time().frameCount;
  // Adds up because setAxisForFrame() overwrites: two events in one frame that widen the gap by 10
  // and 5 pixels write 0.1 and then 0.15 at the default sensitivity.
  m_pinchSum = (frame == m_pinchFrame ? m_pinchSum : 0) + change * Input::kMouseAxisScale * pinchSensitivity;
  m_pinchFrame = frame;
  TouchInput::of(world)->setAxisForFrame(pinchAxisName, m_pinchSum);
}

// The finger left behind after a pinch carries on as a drag.
void TouchPad::onPointerUp(const PointerEvent& e) {
  if (e.pointerId == m_second) {
    m_second = kNoPointer;
  } else if (e.pointerId == m_pointer) {
    // With no second finger this copies kNoPointer, which leaves the pad idle.
    m_pointer = m_second;
    m_firstAt = m_secondAt;
    m_second = kNoPointer;
  }
}

} // namespace lp
