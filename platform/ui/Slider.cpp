/*
 * Converts between a value in a range, its fraction of that range and a place on screen. A press
 * or drag goes through trackFraction to setNormalizedValue and then setValue, while updateVisuals
 * goes the other way, from value to anchors. Value changes pass through set, which constrains,
 * stores, redraws and then notifies; prepare does the same for loaded fields but stays silent.
 */
#include "platform/ui/Slider.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace lp {

float trackFraction(const RectTransform& track, Vec2 screen, SlideDirection direction) {
  Rect r = track.localRect();
  Vec2 p = track.screenToLocal(screen);
  const bool horizontal =
      direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
  // A track with no length counts as 0 here instead of dividing by zero. The result is flipped
  // afterwards for the two reversed directions.
  float t =
      horizontal ? (r.width > 0 ? (p.x - r.x) / r.width : 0) : (r.height > 0 ? (p.y - r.y) / r.height : 0);
  t = clamp01(t);
  return direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom ? 1 - t : t;
}

void Slider::describe(TypeBuilder<Slider>& t) {
  describeSelectable(t);
  t.field("fillRect", &Slider::fillRect);
  t.field("handleRect", &Slider::handleRect);
  t.field("direction", &Slider::direction);
  t.field("minValue", &Slider::m_min);
  t.field("maxValue", &Slider::m_max);
  t.field("wholeNumbers", &Slider::m_wholeNumbers);
  t.field("value", &Slider::m_value);
  t.field("onValueChanged", &Slider::onValueChanged);
  t.op("SetValue", &Slider::setValue);
}

LP_REGISTER(Slider);

float Slider::constrained(float v) const {
  if (std::isnan(v)) v = m_min;
  // The bounds may be given in reverse, with minValue above maxValue, so they are sorted before
  // clamping.
  float lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
  v = clamp(v, lo, hi);
  if (m_wholeNumbers) v = std::round(v);
  return v;
}

void Slider::set(float v, bool notify) {
  v = constrained(v);
  // Compared after constraining, so dragging within one whole number, or past an end, notifies
  // nobody.
  if (v == m_value) return;
  m_value = v;
  updateVisuals();
  if (notify) onValueChanged.invoke(Value(m_value));
}

void Slider::prepare() {
  m_value = constrained(m_value);
  updateVisuals();
}

void Slider::setValue(float v) { set(v, true); }

void Slider::setValueWithoutNotify(float v) { set(v, false); }

// An empty range would divide by zero; its fraction is taken as 0.
float Slider::normalizedValue() const { return m_max == m_min ? 0 : inverseLerp(m_min, m_max, m_value); }

void Slider::setNormalizedValue(float t) { setValue(m_min + (m_max - m_min) * clamp01(t)); }

void Slider::setMinValue(float v) {
  m_min = v;
  setValue(m_value);
  // Needed even when the value stays put, because set returns early then while the fraction has
  // changed: value 0.5 in 0 to 1 sits at 0.5, but with minValue lowered to -1 it sits at 0.75.
  updateVisuals();
}

void Slider::setMaxValue(float v) {
  m_max = v;
  setValue(m_value);
  updateVisuals();
}

void Slider::setWholeNumbers(bool on) {
  m_wholeNumbers = on;
  setValue(m_value);
}

void Slider::updateVisuals() {
  const float t = normalizedValue();
  const bool horizontal =
      direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
  const bool reverse = direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  if (RectTransform* fill = fillRect.get()) {
    Vec2 lo(0, 0), hi(1, 1);
    // The fill grows from the edge where the value is lowest: at t = 0.25 it covers 0 to 0.25, or
    // 0.75 to 1 when reversed.
    if (reverse)
      lo[axis] = 1 - t;
    else
      hi[axis] = t;
    fill->setAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vec2 lo(0, 0), hi(1, 1);
    // Both anchors meet at one point along the axis, so the value places the handle but doesn't
    // stretch it.
    lo[axis] = hi[axis] = reverse ? 1 - t : t;
    handle->setAnchors(lo, hi);
  }
}

void Slider::setFromPointer(Vec2 screen) {
  // The handle slides in its parent's area when there is one; otherwise the slider's own rectangle.
  const RectTransform* track = nullptr;
  // The handle's parent is preferred. The fill's parent serves when the handle is unset or its
  // parent has no RectTransform.
  for (const Ref<RectTransform>* r : {&handleRect, &fillRect})
    if (RectTransform* part = r->get(); part && !track && part->object().parent())
      track = part->object().parent()->get<RectTransform>();
  if (!track) track = object().get<RectTransform>();
  if (!track) return;
  setNormalizedValue(trackFraction(*track, screen, direction));
}

void Slider::onDrag(const PointerEvent& e) {
  if (isInteractable()) setFromPointer(e.position);
}

} // namespace lp
