#pragma once
// An on-screen button of the touch-input layer: holds a named button ("Jump", "Sprint", "Action", ...)
// while a finger is down on it.

#include "platform/core/SceneBehaviour.h"
#include "platform/ui/PointerEvents.h"

#include <string>

namespace lp {

class TouchButton : public SceneBehaviour, public PointerDownHandler, public PointerUpHandler {
public:
  std::string buttonName = "Jump";

  static void describe(TypeBuilder<TouchButton>& t);

  [[nodiscard]] bool isHeld() const { return m_fingers > 0; }

  void onDisable() override;
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;

private:
  void hold(bool held);
  int m_fingers = 0;
};

} // namespace lp
