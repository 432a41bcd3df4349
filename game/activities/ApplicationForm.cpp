/*
 * Plays one approve-or-reject decision at a desk by switching scene objects on and off. Entering
 * the trigger shows the screen; pass() and failed() both lead to decide(), which swaps the form
 * and its buttons for a stamp and a result panel, then starts outcome() to report to the level and
 * close the screen. dropdown1 stands apart and shares no state with the desk.
 */
#include "game/activities/ApplicationForm.h"

#include "game/activities/ActivityRefs.h"

namespace game {

void passportapplication::describe(lp::TypeBuilder<passportapplication>& t) {
  t.field("passsystem", &passportapplication::passsystem)
      .field("curpass", &passportapplication::curpass)
      .field("passcam", &passportapplication::passcam)
      .field("accept", &passportapplication::accept)
      .field("reject", &passportapplication::reject)
      .field("passaccept", &passportapplication::passaccept)
      .field("passreject", &passportapplication::passreject)
      .field("button1", &passportapplication::button1)
      .field("button2", &passportapplication::button2)
      .field("gm", &passportapplication::gm)
      .op("pass", &passportapplication::pass)
      .op("failed", &passportapplication::failed);
}

void passportapplication::start() {
  activity::setActive(*this, passcam, "passcam", true);
  if (HUD_PopupManager* hud = activity::hudOn(*this, gm, "gm")) hud->onhideControl();
}

void passportapplication::onTriggerEnter(lp::Collider&) {
  activity::setActive(*this, passsystem, "passsystem", true);
}

void passportapplication::pass() { decide(true); }

void passportapplication::failed() { decide(false); }

void passportapplication::decide(bool approved) {
  // Both buttons go off before the routine starts, so a second press cannot start another
  // outcome() and report twice.
  activity::setActive(*this, button1, "button1", false);
  activity::setActive(*this, button2, "button2", false);
  activity::setActive(*this, curpass, "curpass", false);
  activity::setActive(*this, approved ? accept : reject, approved ? "accept" : "reject", true);
  activity::setActive(*this, approved ? passaccept : passreject, approved ? "passaccept" : "passreject",
                      true);
  startRoutine(outcome(approved));
}

lp::TimedRoutine passportapplication::outcome(bool approved) {
  // approved is passed by value, so the coroutine frame holds its own copy and the test after the
  // wait still reads the right choice.
  co_await lp::wait::seconds(kResultTime);
  if (approved)
    activity::reportSuccess(*this, gm);
  else
    activity::reportFailure(*this, gm, "Wrong decision");
  activity::setActive(*this, passsystem, "passsystem", false);
}

void dropdown1::describe(lp::TypeBuilder<dropdown1>& t) {
  t.field("dropdown", &dropdown1::dropdown).op("Dropdown", &dropdown1::Dropdown);
}

lp::TimedRoutine dropdown1::Dropdown() {
  activity::setActive(*this, dropdown, "dropdown", true);
  co_await lp::wait::seconds(kShowTime);
  activity::setActive(*this, dropdown, "dropdown", false);
}

LP_REGISTER(passportapplication);
LP_REGISTER(dropdown1);

} // namespace game
