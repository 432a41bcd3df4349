#pragma once
// An on-screen touch pad: a finger dragged across it writes its movement of the frame to two axes of the
// touch-input layer ("Mouse X" and "Mouse Y" by default), 0.1 per pixel times the sensitivity, with y
// positive upwards, like the engine's mouse axes. The axes read 0 in frames without movement.
//
// With a pinch axis named, two fingers on the pad pinch instead of dragging: the change of the distance
// between them writes that axis for the frame (spreading is positive, like scrolling forward), 0.1 per
// pixel times the pinch sensitivity, and the drag axes stay 0 until one finger lifts.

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
  std::string pinchAxisName; ///< "" for no pinch ("Mouse ScrollWheel" zooms the orbit camera)
  float pinchSensitivity = 0.1f;

  static void describe(TypeBuilder<TouchPad>& t);

  void onDisable() override { m_pointer = m_second = kNoPointer; }
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  [[nodiscard]] bool usesDragThreshold() const override { return false; }

private:
  void pinch(World& world, const PointerEvent& e);

  static constexpr int kNoPointer = -1000;
  int m_pointer = kNoPointer;
  int m_second = kNoPointer; // the second finger of a pinch
  Vec2 m_firstAt{0, 0}, m_secondAt{0, 0};
  uint64_t m_pinchFrame = 0; // both fingers move in one frame: their changes add up
  float m_pinchSum = 0;
};

} // namespace lp
