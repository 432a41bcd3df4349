/*
 * Maps a pointer position on a track to a stepped value from 0 to 1 and lays the handle out from
 * that value. Presses and drags reach setValue through setFromPointer; set then stores the
 * constrained value, moves the handle and only after that notifies, so handlers see the finished
 * state. prepare applies the same limits and layout to the designer's numbers without notifying.
 */
#include "platform/ui/Scrollbar.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace lp {

void Scrollbar::describe(TypeBuilder<Scrollbar>& t) {
  describeSelectable(t);
  t.field("handleRect", &Scrollbar::handleRect);
  t.field("direction", &Scrollbar::direction);
  t.field("value", &Scrollbar::m_value);
  t.field("size", &Scrollbar::m_size);
  t.field("numberOfSteps", &Scrollbar::m_steps);
  t.field("onValueChanged", &Scrollbar::onValueChanged);
  t.op("SetValue", &Scrollbar::setValue);
}

LP_REGISTER(Scrollbar);

float Scrollbar::constrained(float v) const {
  v = std::isnan(v) ? 0.0f : clamp01(v);
  // n positions have n - 1 gaps between them: with 5 steps, 0.6 becomes round(2.4) / 4 = 0.5. A
  // count of 1 must stay out, as it would divide by zero.
  if (m_steps > 1) v = std::round(v * static_cast<float>(m_steps - 1)) / static_cast<float>(m_steps - 1);
  return v;
}

void Scrollbar::set(float v, bool notify) {
  v = constrained(v);
  if (v == m_value) return;
  m_value = v;
  updateVisuals();
  if (notify) onValueChanged.invoke(Value(m_value));
}

void Scrollbar::prepare() {
  m_size = std::isnan(m_size) ? 0.0f : clamp01(m_size);
  m_value = constrained(m_value);
  updateVisuals();
}

void Scrollbar::setValue(float v) { set(v, true); }

void Scrollbar::setValueWithoutNotify(float v) { set(v, false); }

void Scrollbar::setSize(float s) {
  m_size = std::isnan(s) ? 0.0f : clamp01(s);
  updateVisuals();
}

void Scrollbar::setNumberOfSteps(int n) {
  m_steps = std::max(0, n);
  // Snaps the current value to the new steps, notifying if that moves it.
  setValue(m_value);
}

void Scrollbar::updateVisuals() {
  RectTransform* handle = handleRect.get();
  if (!handle) return;
  const bool horizontal =
      direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
  const bool reverse = direction == SlideDirection::RightToLeft || direction == SlideDirection::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  // The handle travels only over the part of the track it doesn't cover: value 0.5 with size 0.2
  // spans 0.4 to 0.6.
  float start = m_value * (1 - m_size);
  Vec2 lo(0, 0), hi(1, 1);
  lo[axis] = reverse ? 1 - start - m_size : start;
  hi[axis] = lo[axis] + m_size;
  handle->setAnchors(lo, hi);
}

void Scrollbar::setFromPointer(Vec2 screen) {
  const RectTransform* track = nullptr;
  if (RectTransform* h = handleRect.get(); h && h->object().parent())
    track = h->object().parent()->get<RectTransform>();
  if (!track) track = object().get<RectTransform>();
  // A handle as long as the track has nowhere to go, and 1 - m_size would be a zero divisor below.
  if (!track || m_size >= 1) return;
  const float t = trackFraction(*track, screen, direction);
  // Reverses the layout in updateVisuals for the handle's centre: size 0.2 and a pointer at 0.3
  // give 0.2 / 0.8 = 0.25. Near the ends the result leaves [0, 1] and constrained clamps it.
  setValue((t - m_size / 2) / (1 - m_size));
}

void Scrollbar::onDrag(const PointerEvent& e) {
  if (isInteractable()) setFromPointer(e.position);
}

} // namespace lp
