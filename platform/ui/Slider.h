#pragma once
// A slider: a value between minValue and maxValue set by pressing or dragging along it. The fill and the
// handle (optional) are laid out from the value. onValueChanged runs once per actual change of the value.

#include "platform/core/ActionList.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <string>
#include <vector>

namespace lp {

/// Which way the value grows on screen.
enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SlideDirection> {
  static inline const std::vector<std::string> names{"LeftToRight", "RightToLeft", "BottomToTop",
                                                     "TopToBottom"};
};

/// Where along a track a screen point lies, from 0 to 1 in `direction`.
[[nodiscard]] float trackFraction(const RectTransform& track, Vec2 screenPixels, SlideDirection direction);

class Slider : public Selectable, public DragHandler {
public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SlideDirection direction = SlideDirection::LeftToRight;
  ActionList onValueChanged; ///< with the new value

  static void describe(TypeBuilder<Slider>& t);

  [[nodiscard]] float value() const { return m_value; }
  /// Sets the value (clamped, rounded for whole numbers); runs onValueChanged if it changed.
  void setValue(float v);
  /// Like setValue, without onValueChanged.
  void setValueWithoutNotify(float v);
  /// The value as a fraction of the way from minValue to maxValue.
  [[nodiscard]] float normalizedValue() const;
  void setNormalizedValue(float t);
  [[nodiscard]] float minValue() const { return m_min; }
  [[nodiscard]] float maxValue() const { return m_max; }
  [[nodiscard]] bool wholeNumbers() const { return m_wholeNumbers; }
  /// These keep the value inside the new bounds, notifying if that moves it.
  void setMinValue(float v);
  void setMaxValue(float v);
  void setWholeNumbers(bool on);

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
  float m_min = 0;
  float m_max = 1;
  bool m_wholeNumbers = false;
};

} // namespace lp
