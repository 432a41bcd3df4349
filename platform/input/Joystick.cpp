/*
 * Turns the drag of one finger on a knob into two axis values for the touch-input layer. start
 * records the resting position that later offsets are measured from. onPointerDown claims a
 * finger, onDrag moves the knob and writes the deflection, and release or disabling goes through
 * abc, which undoes both.
 */
#include "platform/input/Joystick.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/RectTransform.h"

namespace lp {

void Joystick::describe(TypeBuilder<Joystick>& t) {
  t.field("movementRange", &Joystick::movementRange);
  t.field("axesToUse", &Joystick::axesToUse);
  t.field("horizontalAxisName", &Joystick::horizontalAxisName);
  t.field("verticalAxisName", &Joystick::verticalAxisName);
  t.field("domove", &Joystick::domove);
  t.op("abc", &Joystick::abc);
}

LP_REGISTER(Joystick);

namespace {

RectTransform* knobOf(const SceneBehaviour& b) {
  RectTransform* r = b.object().get<RectTransform>();
  if (!r)
    logOnce("joystick-no-rect:" + b.object().path(),
            b.object().path() + ": Joystick has no RectTransform on its knob; it does nothing");
  return r;
}

} // namespace

void Joystick::start() {
  if (RectTransform* r = knobOf(*this)) {
    // Until this is recorded, drags are ignored and abc leaves the knob where it is.
    m_start = r->anchoredPosition();
    m_hasStart = true;
  }
}

void Joystick::write(Vec2 v) {
  m_value = v;
  TouchInput* touch = TouchInput::of(world());
  if (!touch) {
    logOnce("joystick-no-input:" + object().path(), object().path() + ": Joystick has no touch-input layer");
    return;
  }
  // An axis that is not in use is not written at all, not even as 0, so this joystick does not
  // overwrite another control's value there.
  if (axesToUse != JoystickAxes::OnlyVertical) touch->setAxis(horizontalAxisName, v.x);
  if (axesToUse != JoystickAxes::OnlyHorizontal) touch->setAxis(verticalAxisName, v.y);
}

void Joystick::abc() {
  m_pointer = kNoPointer;
  if (m_hasStart)
    if (RectTransform* r = knobOf(*this)) r->setAnchoredPosition(m_start);
  write({0, 0});
}

void Joystick::onDisable() {
  // An idle joystick writes nothing when disabled.
  if (m_hasStart && (m_pointer != kNoPointer || m_value != Vec2(0, 0))) abc();
}

void Joystick::onPointerDown(const PointerEvent& e) {
  // The first finger keeps the knob until it lifts; others are ignored meanwhile.
  if (m_pointer == kNoPointer) m_pointer = e.pointerId;
}

void Joystick::onDrag(const PointerEvent& e) {
  if (domove || e.pointerId != m_pointer || !m_hasStart) return;
  RectTransform* r = knobOf(*this);
  // Also protects the division by movementRange below.
  if (!r || movementRange <= 0) return;
  // Subtracting the current anchored position and adding m_start gives the resting point, however
  // far the knob has already moved.
  const SceneObject& o = object();
  // Both points in the parent's layout space, where the range is measured.
  Vec2 startLocal = Vec2(o.localPosition()) - r->anchoredPosition() + m_start;
  Vec2 finger = o.parent() ? Vec2(o.parent()->inverseTransformPoint(Vec3(e.position, 0))) : e.position;
  Vec2 offset = finger - startLocal;
  // Each axis is clamped alone. With a range of 100, an offset of (150, -40) becomes (100, -40)
  // and writes (1, -0.4); a full diagonal reaches (1, 1).
  offset.x = axesToUse == JoystickAxes::OnlyVertical ? 0 : clamp(offset.x, -movementRange, movementRange);
  offset.y = axesToUse == JoystickAxes::OnlyHorizontal ? 0 : clamp(offset.y, -movementRange, movementRange);
  r->setAnchoredPosition(m_start + offset);
  write(offset / movementRange);
}

void Joystick::onPointerUp(const PointerEvent& e) {
  if (e.pointerId == m_pointer) abc();
}

} // namespace lp
