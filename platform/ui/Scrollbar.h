#pragma once
// A scrollbar: a value from 0 to 1 and a handle whose length is `size` (a fraction of the track). Pressing
// the track or dragging moves the handle's centre to the pointer. onValueChanged runs once per change.

#include "platform/core/ActionList.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace lp {

class Scrollbar : public Selectable, public DragHandler {
public:
  Ref<RectTransform> handleRect;
  SlideDirection direction = SlideDirection::LeftToRight;
  ActionList onValueChanged; ///< with the new value

  static void describe(TypeBuilder<Scrollbar>& t);

  [[nodiscard]] float value() const { return m_value; }
  /// Sets the value (clamped to [0, 1], snapped to the steps); runs onValueChanged if it changed.
  void setValue(float v);
  /// Like setValue, without onValueChanged.
  void setValueWithoutNotify(float v);
  [[nodiscard]] float size() const { return m_size; }
  /// The handle's length as a fraction of the track, kept in [0, 1].
  void setSize(float s);
  /// 0 or 1: continuous; n > 1: the value snaps to n evenly spaced positions.
  [[nodiscard]] int numberOfSteps() const { return m_steps; }
  void setNumberOfSteps(int n);

  void onDrag(const PointerEvent& e) override;
  [[nodiscard]] bool usesDragThreshold() const override { return false; }

protected:
  void prepare() override;
  void pressed(const PointerEvent& e) override { setFromPointer(e.position); }

private:
  [[nodiscard]] float constrained(float v) const;
  void set(float v, bool notify);
  void updateVisuals();
  void setFromPointer(Vec2 screen);

  float m_value = 0;
  float m_size = 0.2f;
  int m_steps = 0;
};

} // namespace lp
