/*
 * Flips toggles and keeps the others of a group off when one goes on. Membership is held on both
 * sides: a toggle refers to its group, and the group lists toggles in joining order through join
 * and leave. State changes go through Toggle::set, which asks the group to turn the others off by
 * calling set on each with force. Only prepare writes the state directly, while loading.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"

#include <algorithm>

namespace lp {

void ToggleGroup::describe(TypeBuilder<ToggleGroup>& t) {
  t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void Toggle::describe(TypeBuilder<Toggle>& t) {
  describeSelectable(t);
  t.field("isOn", &Toggle::m_isOn);
  t.field("graphic", &Toggle::graphic);
  t.field("group", &Toggle::m_group);
  t.field("onValueChanged", &Toggle::onValueChanged);
  t.op("SetIsOn", &Toggle::setIsOn);
}

LP_REGISTER(ToggleGroup);
LP_REGISTER(Toggle);

// ---- group -----------------------------------------------------------------------------------------------

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  // Skips toggles that are gone or whose group is now another. The result is a separate list, so a
  // handler that joins or leaves during a loop over it doesn't disturb that loop.
  for (auto& r : m_toggles)
    if (Toggle* t = r.get(); t && t->group() == this) out.push_back(t);
  return out;
}

bool ToggleGroup::anyTogglesOn() const { return !activeToggles().empty(); }

std::vector<Toggle*> ToggleGroup::activeToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::setAllTogglesOff(bool notify) {
  for (Toggle* t : toggles()) t->set(false, notify, true);
}

void ToggleGroup::join(Toggle& t) {
  // Dead references are dropped here, and a toggle already listed keeps its place.
  std::erase_if(m_toggles, [](const Ref<Toggle>& r) { return !r; });
  for (auto& r : m_toggles)
    if (r.get() == &t) return;
  m_toggles.emplace_back(&t);
}

void ToggleGroup::leave(Toggle& t) {
  std::erase_if(m_toggles, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::turnedOn(Toggle& on, bool notify) {
  for (Toggle* t : toggles())
    if (t != &on) t->set(false, notify, true);
}

// ---- toggle ----------------------------------------------------------------------------------------------

void Toggle::prepare() {
  if (ToggleGroup* g = m_group.get()) {
    // Joining comes first so that toggles prepared later find this one among the active ones.
    g->join(*this);
    // Two toggles of a group switched on in a scene file: the first one keeps its state.
    if (m_isOn)
      for (Toggle* other : g->activeToggles())
        if (other != this) {
          // Written directly, so loading runs no onValueChanged and the group's rule against
          // switching off doesn't apply.
          m_isOn = false;
          break;
        }
  }
  showGraphic();
}

void Toggle::onDestroy() {
  if (ToggleGroup* g = m_group.get()) g->leave(*this);
}

void Toggle::setGroup(ToggleGroup* group) {
  if (ToggleGroup* old = m_group.get()) old->leave(*this);
  m_group = group;
  if (group) {
    group->join(*this);
    if (m_isOn) group->turnedOn(*this, true);
  }
}

void Toggle::showGraphic() {
  if (Graphic* g = graphic.get()) g->setFadeAlpha(m_isOn ? 1.0f : 0.0f);
}

void Toggle::set(bool on, bool notify, bool force) {
  if (on == m_isOn) return;
  ToggleGroup* g = m_group.get();
  // Only an active and enabled group blocks switching off; force passes this check.
  if (!on && !force && g && g->isActiveAndEnabled() && !g->allowSwitchOff) return;
  m_isOn = on;
  showGraphic();
  // The new state is already stored, so handlers of the toggles turned off here see this one on.
  // Its own handler runs last.
  if (on && g) g->turnedOn(*this, notify);
  if (notify) onValueChanged.invoke(Value(m_isOn));
}

void Toggle::setIsOn(bool on) { set(on, true); }

void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::onPointerClick(const PointerEvent&) {
  if (isInteractable()) setIsOn(!m_isOn);
}

} // namespace lp
