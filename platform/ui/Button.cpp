#include "platform/ui/Button.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace lp {

void Button::describe(TypeBuilder<Button>& t) {
  describeSelectable(t);
  t.field("onClick", &Button::onClick);
  t.op("Press", &Button::press);
}

LP_REGISTER(Button);

void Button::press() {
  if (!isInteractable()) return;
  if (m_pressing) {
    // Without this the list would press the button again and again until the stack ran out.
    const std::string path = object().path();
    logOnce("button-press-loop:" + path,
            path + ": Button.onClick presses the button itself; the repeat is skipped", LogLevel::Error);
    return;
  }
  m_pressing = true;
  onClick.invoke();
  m_pressing = false;
}

void Button::onPointerClick(const PointerEvent&) { press(); }

} // namespace lp
