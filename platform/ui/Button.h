#pragma once
// A button: a click while interactable runs its onClick list (scene-file bindings, then code listeners).

#include "platform/core/ActionList.h"
#include "platform/ui/Selectable.h"

namespace lp {

class Button : public Selectable, public PointerClickHandler {
public:
  ActionList onClick;

  static void describe(TypeBuilder<Button>& t);

  /// Runs onClick as a tap would, if the button is interactable.
  void press();

  void onPointerClick(const PointerEvent& e) override;
};

} // namespace lp
