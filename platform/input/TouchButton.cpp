/*
 * Counts the fingers on the button and passes only the first press and the last lift to the
 * touch-input layer, naming this object as the source of the hold.
 */
#include "platform/input/TouchButton.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/input/TouchInput.h"

namespace lp {

void TouchButton::describe(TypeBuilder<TouchButton>& t) { t.field("buttonName", &TouchButton::buttonName); }

LP_REGISTER(TouchButton);

void TouchButton::hold(bool held) {
  TouchInput* touch = TouchInput::of(world());
  if (!touch) {
    logOnce("touchbutton-no-input:" + object().path(),
            object().path() + ": TouchButton has no touch-input layer");
    return;
  }
  touch->holdButton(buttonName, this, held);
}

void TouchButton::onPointerDown(const PointerEvent&) {
  if (++m_fingers == 1) hold(true);
}

void TouchButton::onPointerUp(const PointerEvent&) {
  // A lift that arrives after onDisable() finds 0 and is dropped.
  if (m_fingers > 0 && --m_fingers == 0) hold(false);
}

void TouchButton::onDisable() {
  if (m_fingers == 0) return;
  m_fingers = 0;
  hold(false);
}

} // namespace lp
