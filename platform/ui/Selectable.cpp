/*
 * Keeps counts of the pointers over and on a widget and derives its state and tint from them on
 * demand. Nothing caches the state, so a change of flag or canvas group shows the next time tint
 * is asked for. Handlers count first and then call the subclass hook if the widget is
 * interactable.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace lp {

bool Selectable::isInteractable() const {
  return m_interactable && isActiveAndEnabled() && CanvasGroup::stateOf(object()).interactable;
}

Selectable::State Selectable::state() const {
  // The order sets the priority: disabled hides a press, and a press hides a hover.
  if (!isInteractable()) return State::Disabled;
  if (isPressed()) return State::Pressed;
  if (isHovered()) return State::Highlighted;
  return State::Normal;
}

Color Selectable::tint() const {
  if (transition != Transition::ColorTint) return {1, 1, 1, 1};
  Color c = normalColor;
  switch (state()) {
  case State::Normal:
    break;
  case State::Highlighted:
    c = highlightedColor;
    break;
  case State::Pressed:
    c = pressedColor;
    break;
  case State::Disabled:
    c = disabledColor;
    break;
  }
  const float m = colorMultiplier;
  return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
}

void Selectable::awake() {
  if (!targetGraphic) targetGraphic = object().get<Graphic>();
  // The graphic gets this widget as its tint source before prepare runs, so subclasses find the
  // link in place.
  if (Graphic* g = targetGraphic.get()) g->setTintSource(this);
  prepare();
}

void Selectable::onDisable() {
  // Pointers still down or over the widget are forgotten here; if their up or exit arrives later,
  // the floor at zero in those handlers keeps the counts from going negative.
  m_pressCount = 0;
  m_hoverCount = 0;
  reset();
}

void Selectable::onPointerDown(const PointerEvent& e) {
  // Counted even when not interactable, so that the count stays paired with onPointerUp if the
  // flag changes during a press.
  ++m_pressCount;
  if (isInteractable()) pressed(e);
}

void Selectable::onPointerUp(const PointerEvent& e) {
  m_pressCount = std::max(0, m_pressCount - 1);
  if (isInteractable()) released(e);
}

void Selectable::onPointerEnter(const PointerEvent&) { ++m_hoverCount; }

void Selectable::onPointerExit(const PointerEvent&) { m_hoverCount = std::max(0, m_hoverCount - 1); }

} // namespace lp
