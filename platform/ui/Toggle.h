#pragma once
// A toggle (a check box or a tab) and the group that keeps at most one of its toggles on.
//
// A tap flips the toggle. In a group, turning one on turns the others off (their onValueChanged runs
// first), and unless the group allows switching off, the toggle that is on cannot be turned off: a tap
// on it does nothing.

#include "platform/core/ActionList.h"
#include "platform/ui/Selectable.h"

#include <vector>

namespace lp {

class Toggle;

class ToggleGroup : public SceneBehaviour {
public:
  bool allowSwitchOff = false;

  static void describe(TypeBuilder<ToggleGroup>& t);

  /// The live toggles of the group, in the order they joined.
  [[nodiscard]] std::vector<Toggle*> toggles() const;
  [[nodiscard]] bool anyTogglesOn() const;
  /// The toggles that are on (at most one, unless set from code without the group).
  [[nodiscard]] std::vector<Toggle*> activeToggles() const;
  /// Turns every toggle off, whatever allowSwitchOff says.
  void setAllTogglesOff(bool notify = true);

private:
  friend class Toggle;
  void join(Toggle& t);
  void leave(Toggle& t);
  void turnedOn(Toggle& on, bool notify);

  std::vector<Ref<Toggle>> m_toggles;
};

class Toggle : public Selectable, public PointerClickHandler {
public:
  Ref<Graphic> graphic;      ///< the check mark, shown while on
  ActionList onValueChanged; ///< with the new state

  static void describe(TypeBuilder<Toggle>& t);

  [[nodiscard]] bool isOn() const { return m_isOn; }
  /// Sets the state (within the group's rule); runs onValueChanged if it changed.
  void setIsOn(bool on);
  /// Like setIsOn, without onValueChanged (the group still turns the others off, silently).
  void setIsOnWithoutNotify(bool on);
  [[nodiscard]] ToggleGroup* group() const { return m_group.get(); }
  /// Moves the toggle into `group` (or out of any); if it is on, the group's others turn off.
  void setGroup(ToggleGroup* group);

  void onPointerClick(const PointerEvent& e) override;
  void onDestroy() override;

protected:
  void prepare() override;

private:
  friend class ToggleGroup;
  void set(bool on, bool notify, bool force = false);
  void showGraphic();

  bool m_isOn = true;
  Ref<ToggleGroup> m_group;
};

} // namespace lp
