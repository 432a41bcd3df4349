#pragma once
// A button: a click while interactable runs its onClick list (scene-file bindings, then code listeners).

#include "platform/core/ActionList.h"
#include "platform/ui/Selectable.h"

namespace lp {

class Button : public Selectable, public PointerClickHandler {
public:
  ActionList onClick;

  static void describe(TypeBuilder<Button>& t);

  /// Runs onClick as a tap would, if the button is interactable. A press reached again from inside its own
  /// onClick (a list that sends "Press" to its own object) is logged once and skipped.
  void press();

  void onPointerClick(const PointerEvent& e) override;

private:
  bool m_pressing = false;
};

} // namespace lp
