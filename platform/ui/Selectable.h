#pragma once
// The base of the widgets a player works: button, toggle, slider, scrollbar, drop-down, input field.
// It follows the pointer (hovered, pressed), answers whether it is interactable (its own flag and the
// canvas groups above it) and tints its target graphic by state.
//
// Subclasses hook in through prepare() (after awake has found the target graphic), reset() (when it
// stops being active and enabled) and pressed()/released(), which only run while it is interactable.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

#include <string>
#include <vector>

namespace lp {

enum class Transition { None, ColorTint };

template <>
struct EnumNames<Transition> {
  static inline const std::vector<std::string> names{"None", "ColorTint"};
};

class Selectable : public SceneBehaviour,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  // Designer fields.
  Ref<Graphic> targetGraphic; ///< the graphic it tints; the graphic on its own object when unset
  Transition transition = Transition::ColorTint;
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;

  /// The widget's own flag (the designer's "interactable").
  [[nodiscard]] bool interactable() const { return m_interactable; }
  void setInteractable(bool on) { m_interactable = on; }
  /// Its own flag, active and enabled, and no canvas group above it forbidding interaction.
  [[nodiscard]] bool isInteractable() const;
  [[nodiscard]] State state() const;
  /// The tint of the current state, times the colour multiplier.
  [[nodiscard]] Color tint() const;
  [[nodiscard]] bool isPressed() const { return m_pressCount > 0; }
  [[nodiscard]] bool isHovered() const { return m_hoverCount > 0; }

  void awake() override;
  void onDisable() override;

  // The pointer state, from the event system.
  void onPointerDown(const PointerEvent& e) final;
  void onPointerUp(const PointerEvent& e) final;
  void onPointerEnter(const PointerEvent& e) final;
  void onPointerExit(const PointerEvent& e) final;

protected:
  template <class T>
  static void describeSelectable(TypeBuilder<T>& t) {
    t.field("interactable", &T::m_interactable);
    t.field("targetGraphic", &T::targetGraphic);
    t.field("transition", &T::transition);
    t.field("normalColor", &T::normalColor);
    t.field("highlightedColor", &T::highlightedColor);
    t.field("pressedColor", &T::pressedColor);
    t.field("disabledColor", &T::disabledColor);
    t.field("colorMultiplier", &T::colorMultiplier);
  }

  virtual void prepare() {}
  virtual void reset() {}
  virtual void pressed(const PointerEvent& e) { (void)e; }
  virtual void released(const PointerEvent& e) { (void)e; }

  bool m_interactable = true;

private:
  int m_pressCount = 0; // pointers holding it down (multi-touch)
  int m_hoverCount = 0;
};

} // namespace lp
