#pragma once
// A drop-down list: a caption showing the selected option and, while open, a list of the options drawn
// above everything else. Tapping an option selects it and closes the list; tapping outside closes it.
// The open list is made of ordinary UI objects under the drop-down ("Dropdown List", one "Item N" per
// option with an image and a text), on a canvas of its own with a high sort order.

#include "platform/core/ActionList.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace lp {

class Dropdown : public Selectable, public PointerClickHandler {
public:
  std::vector<std::string> options;
  Ref<Text> captionText;     ///< shows the selected option
  ActionList onValueChanged; ///< with the new index, once per change
  // The look of the open list.
  float itemHeight = 60;
  int itemFontSize = 28;
  Color listColor{1, 1, 1, 1};
  Color itemColor{1, 1, 1, 1};
  Color selectedItemColor{0.8f, 0.85f, 1, 1};
  Color itemTextColor{0.2f, 0.2f, 0.2f, 1};

  static void describe(TypeBuilder<Dropdown>& t);

  /// The selected option's index (0 when there are no options).
  [[nodiscard]] int value() const { return m_value; }
  /// Selects an option (clamped to the list); runs onValueChanged if the selection changed.
  void setValue(int index);
  /// Like setValue, without onValueChanged.
  void setValueWithoutNotify(int index);
  /// Appends options after the existing ones.
  void addOptions(const std::vector<std::string>& more);
  /// Removes every option and selects 0, without onValueChanged.
  void clearOptions();
  /// Writes the selected option into the caption.
  void refreshShownValue();

  /// Opens the list (a tap on the drop-down does it too).
  void show();
  /// Closes the list if it is open.
  void hide();
  [[nodiscard]] bool isExpanded() const;

  void onPointerClick(const PointerEvent& e) override;

protected:
  void prepare() override;
  void reset() override { hide(); }

private:
  friend class DropdownItem;
  void set(int index, bool notify);

  int m_value = 0;
  Ref<SceneObject> m_list;
  Ref<SceneObject> m_blocker;
};

} // namespace lp
