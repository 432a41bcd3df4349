#include "game/activities/LevelScripts.h"

#include "game/activities/ActivityRefs.h"
#include "platform/physics/Collider.h"

namespace game {

void Lvl6scr::describe(lp::TypeBuilder<Lvl6scr>& t) { t.field("go", &Lvl6scr::go).field("gm", &Lvl6scr::gm); }

void Lvl6scr::onTriggerEnter(lp::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  if (go)
    activity::reportSuccess(*this, gm);
  else
    activity::reportFailure(*this, gm);
}

LP_REGISTER(Lvl6scr);

} // namespace game
