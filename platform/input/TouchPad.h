#pragma once
// An on-screen touch pad: a finger dragged across it writes its movement of the frame to two axes of the
// touch-input layer ("Mouse X" and "Mouse Y" by default), 0.1 per pixel times the sensitivity, with y
// positive upwards, like the engine's mouse axes. The axes read 0 in frames without movement.

#include "platform/core/SceneBehaviour.h"
#include "platform/ui/PointerEvents.h"

#include <string>

namespace lp {

class TouchPad : public SceneBehaviour,
                 public PointerDownHandler,
                 public DragHandler,
                 public PointerUpHandler {
public:
  std::string horizontalAxisName = "Mouse X";
  std::string verticalAxisName = "Mouse Y";
  float xSensitivity = 1;
  float ySensitivity = 1;

  static void describe(TypeBuilder<TouchPad>& t);

  void onDisable() override { m_pointer = kNoPointer; }
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  [[nodiscard]] bool usesDragThreshold() const override { return false; }

private:
  static constexpr int kNoPointer = -1000;
  int m_pointer = kNoPointer;
};

} // namespace lp
