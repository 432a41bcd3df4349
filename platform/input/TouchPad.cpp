#include "platform/input/TouchPad.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"

namespace lp {

void TouchPad::describe(TypeBuilder<TouchPad>& t) {
  t.field("horizontalAxisName", &TouchPad::horizontalAxisName);
  t.field("verticalAxisName", &TouchPad::verticalAxisName);
  t.field("xSensitivity", &TouchPad::xSensitivity);
  t.field("ySensitivity", &TouchPad::ySensitivity);
}

LP_REGISTER(TouchPad);

void TouchPad::onPointerDown(const PointerEvent& e) {
  if (m_pointer == kNoPointer) m_pointer = e.pointerId;
}

void TouchPad::onDrag(const PointerEvent& e) {
  if (e.pointerId != m_pointer) return;
  TouchInput* touch = TouchInput::of(world());
  if (!touch) {
    logOnce("touchpad-no-input:" + object().path(), object().path() + ": TouchPad has no touch-input layer");
    return;
  }
  touch->setAxisForFrame(horizontalAxisName, e.delta.x * Input::kMouseAxisScale * xSensitivity);
  touch->setAxisForFrame(verticalAxisName, -e.delta.y * Input::kMouseAxisScale * ySensitivity);
}

void TouchPad::onPointerUp(const PointerEvent& e) {
  if (e.pointerId == m_pointer) m_pointer = kNoPointer;
}

} // namespace lp
