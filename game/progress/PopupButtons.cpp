// Character buttons and popup close buttons.
#include "game/progress/PopupButtons.h"

#include "platform/core/World.h"

namespace game {

void charswap::describe(lp::TypeBuilder<charswap>& t) {
  t.op("p1", &charswap::p1).op("p2", &charswap::p2).op("p3", &charswap::p3);
}

void charswap::p1() { world().loadScene("levelselecion"); }
void charswap::p2() { world().loadScene("levelselecion"); }
void charswap::p3() { world().loadScene("levelselecion"); }

void exit::describe(lp::TypeBuilder<exit>& t) { t.op("exitt", &exit::exitt); }

// Hides the popup's object without destroying it, so it can be shown again; the time scale stays
// as it was.
void exit::exitt() { object().setActive(false); }

void exit1::describe(lp::TypeBuilder<exit1>& t) { t.op("exitt", &exit1::exitt); }

void exit1::exitt() {
  object().setActive(false);
  // Sets normal speed outright instead of restoring an earlier value, so a game slowed to 0.5 also
  // goes on at 1.
  world().time().timeScale = 1;
}

LP_REGISTER(charswap);
LP_REGISTER(exit);
LP_REGISTER(exit1);

} // namespace game
