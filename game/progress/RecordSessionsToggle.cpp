/*
 * Ties a check box to a saved flag: the flag sets the box at start, and later changes of the box
 * are written back.
 */
#include "game/progress/RecordSessionsToggle.h"

#include "game/level/DesignerError.h"
#include "game/progress/PrefsKeys.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Toggle.h"

namespace game {

void RecordSessionsToggle::describe(lp::TypeBuilder<RecordSessionsToggle>& t) {
  t.op("RecordSessionsChanged", &RecordSessionsToggle::RecordSessionsChanged);
}

LP_REGISTER(RecordSessionsToggle);

void RecordSessionsToggle::start() {
  auto* toggle = object().get<lp::Toggle>();
  if (!toggle) {
    designerError(*this, "there is no toggle on this object");
    return;
  }
  // The stored state goes in silently and before the listener is added, so loading it does not
  // trigger a write. A value other than 1 shows as off.
  toggle->setIsOnWithoutNotify(world().prefs().getInt(keys::kRecordSessions, 0) == 1);
  toggle->onValueChanged.add(*this, "RecordSessionsChanged");
}

void RecordSessionsToggle::RecordSessionsChanged() {
  if (auto* toggle = object().get<lp::Toggle>())
    world().prefs().setInt(keys::kRecordSessions, toggle->isOn() ? 1 : 0);
}

} // namespace game
