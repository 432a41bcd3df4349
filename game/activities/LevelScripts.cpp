/*
 * Turns single events in particular levels (a collider entering a volume, a button press, a
 * passing frame) into a win or loss report, a HUD change, or scene objects switched on and off.
 * The classes do not call one another; they reach the rest of the game through the activity
 * helpers and, for the last mission, the LevelManager instance. Conditions are read at the moment
 * of the event and not watched afterwards, so a flag or a held item must be in place before the
 * player arrives. The last mission alone runs over time, as a routine that takes the controls away
 * and later hands them back.
 */
#include "game/activities/LevelScripts.h"

#include "game/activities/ActivityRefs.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/services/MinimapOverlay.h"
#include "platform/ui/Slider.h"

#include <string>

namespace game {

using activity::setActive;

void Lvl6scr::describe(lp::TypeBuilder<Lvl6scr>& t) { t.field("go", &Lvl6scr::go).field("gm", &Lvl6scr::gm); }

void Lvl6scr::onTriggerEnter(lp::Collider& other) {
  // Other colliders, such as characters or props, must not decide the level.
  if (!other.object().compareTag("Player")) return;
  if (go)
    activity::reportSuccess(*this, gm);
  else
    activity::reportFailure(*this, gm);
}

// ---- lastmission
// ---------------------------------------------------------------------------------------------

void lastmission::describe(lp::TypeBuilder<lastmission>& t) {
  t.field("firstaidpanelbtn", &lastmission::firstaidpanelbtn)
      .field("firstaidinhandd", &lastmission::firstaidinhandd)
      .field("lastbtn", &lastmission::lastbtn)
      .field("bro1", &lastmission::bro1)
      .field("bro2", &lastmission::bro2)
      .field("bro3", &lastmission::bro3)
      .field("ingamecutscene", &lastmission::ingamecutscene)
      .field("gm", &lastmission::gm)
      .field("waittime", &lastmission::waittime)
      .op("lastbtnn", &lastmission::lastbtnn);
}

// A later lastmission that starts replaces this one as the instance.
void lastmission::start() { instance = this; }

void lastmission::onTriggerEnter(lp::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  activity::setInteractable(*this, firstaidpanelbtn, "firstaidpanelbtn", true);
  // The kit is checked on entry only: a player who takes it in hand while already inside has to
  // leave and come back to get the button. A kit under an inactive parent counts as not in hand.
  if (firstaidinhandd && firstaidinhandd->activeInHierarchy()) setActive(*this, lastbtn, "lastbtn", true);
}

void lastmission::lastbtnn() {
  setActive(*this, firstaidinhandd, "firstaidinhandd", false);
  setActive(*this, bro1, "bro1", false);
  setActive(*this, bro2, "bro2", true);
  setActive(*this, bro3, "bro3", true);
  startNamedRoutine("playcutscene", playcutscene());
  LevelManager* lm = LevelManager::instance.get();
  if (lm && lm->EventCamera) lm->EventCamera->setActive(true);
  // Success is reported in the same call that starts the cutscene, without waiting for waittime to
  // pass. A missing GameManager skips the report, but the task is still completed.
  if (GameManager* g = activity::gameOf(*this, gm)) g->onSuccess();
  activity::completeTask(*this, "13");
}

lp::TimedRoutine lastmission::playcutscene() {
  HUD_PopupManager* hud = activity::hudOf(*this, gm);
  if (hud) hud->onhideControl();
  setActive(*this, ingamecutscene, "ingamecutscene", true);
  LevelManager* lm = LevelManager::instance.get();
  if (lm && lm->PlayerCamera) lm->PlayerCamera->setActive(false);
  co_await lp::wait::seconds(waittime);
  // The HUD and the LevelManager are looked up again because either may have gone during the wait,
  // which would leave the earlier pointers dangling.
  if ((hud = activity::hudOf(*this, gm))) hud->onshowcontrol();
  setActive(*this, ingamecutscene, "ingamecutscene", false);
  if ((lm = LevelManager::instance.get()) && lm->PlayerCamera) lm->PlayerCamera->setActive(true);
}

// ---- levelgenerator
// --------------------------------------------------------------------------------------------

void levelgenerator::describe(lp::TypeBuilder<levelgenerator>& t) {
  t.field("lv1", &levelgenerator::lv1)
      .field("lv2", &levelgenerator::lv2)
      .field("lv3", &levelgenerator::lv3)
      .field("lv4", &levelgenerator::lv4)
      .field("lv5", &levelgenerator::lv5)
      .field("lv6", &levelgenerator::lv6)
      .field("lv7", &levelgenerator::lv7)
      .field("lv8", &levelgenerator::lv8)
      .field("lv9", &levelgenerator::lv9)
      .field("lv10", &levelgenerator::lv10)
      .field("btnup", &levelgenerator::btnup)
      .field("btndwn", &levelgenerator::btndwn)
      .op("down", &levelgenerator::down);
}

void levelgenerator::down() {
  // Arrays of pointers let one index pair the pages without copying the references: i = 0 swaps
  // lv1 for lv6, i = 4 swaps lv5 for lv10.
  const lp::Ref<lp::SceneObject>* first[] = {&lv1, &lv2, &lv3, &lv4, &lv5};
  const lp::Ref<lp::SceneObject>* second[] = {&lv6, &lv7, &lv8, &lv9, &lv10};
  for (int i = 0; i < 5; ++i) {
    setActive(*this, *first[i], "lv" + std::to_string(i + 1), false);
    setActive(*this, *second[i], "lv" + std::to_string(i + 6), true);
  }
  setActive(*this, btnup, "btnup", true);
  setActive(*this, btndwn, "btndwn", false);
}

// ---- levelthingsworking
// ----------------------------------------------------------------------------------------

void levelthingsworking::describe(lp::TypeBuilder<levelthingsworking>& t) {
  t.field("gm", &levelthingsworking::gm)
      .field("slide", &levelthingsworking::slide)
      .field("playtask", &levelthingsworking::playtask)
      .field("workinganim", &levelthingsworking::workinganim)
      .field("a", &levelthingsworking::a)
      .op("starttask", &levelthingsworking::starttask);
}

void levelthingsworking::starttask() {
  b = true;
  // Twenty steps of 0.05 add up to a little over 1 in float, so the 20th press is the one that finishes.
  if (a && currentValue != 1) {
    // The progress is kept here and not read back from the slider, so an unset slider does not
    // stop the count.
    currentValue += kStep;
    if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onhideControl();
    if (present(*this, slide, "slide")) slide->setValue(currentValue);
  }
  // Tested even when `a` is false, since currentValue is a public field and may already be full.
  // On the finishing press the controls are hidden above and shown again here within the same
  // call.
  if (currentValue >= 1) {
    if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onshowcontrol();
    setActive(*this, playtask, "playtask", false);
    if (slide) slide->object().setActive(false);
    setActive(*this, workinganim, "workinganim", false);
  }
  lp::log(std::to_string(currentValue));
  if (slide) lp::log(std::to_string(slide->value()));
}

// ---- lvfaburn, progresbar, barManager, radiuschanger
// ----------------------------------------------------------

void lvfaburn::describe(lp::TypeBuilder<lvfaburn>& t) {
  t.field("gm", &lvfaburn::gm).field("reason", &lvfaburn::reason);
}

// The collider is ignored on purpose of the rule that anything entering counts, so there is no
// "Player" test.
void lvfaburn::onTriggerEnter(lp::Collider&) {
  if (gm) {
    // Both branches pass the same reason; with gm unset and no manager found by gameOf, the entry
    // has no effect.
    activity::reportFailure(*this, gm, reason);
  } else if (GameManager* g = activity::gameOf(*this, gm)) {
    g->onFail(reason);
  }
}

void progresbar::describe(lp::TypeBuilder<progresbar>& t) { t.field("mask", &progresbar::mask); }

void progresbar::start() { activity::setFill(*this, mask, kStart); }

void progresbar::update() {
  // The fixed 0.001 outweighs the time part: at 60 frames a second a frame takes about 0.00117,
  // emptying 0.3 in some 257 frames or 4.3 s; at 30 it takes about 0.00133, so 225 frames or 7.5
  // s.
  if (lp::Image* image = activity::bar(*this, mask, "mask"))
    image->setFillAmount(image->fillAmount() - (world().time().deltaTime / 100 + 0.001f));
}

void barManager::describe(lp::TypeBuilder<barManager>& t) {
  t.field("slider", &barManager::slider)
      .field("RateusButton", &barManager::RateusButton)
      .field("FeedBack", &barManager::FeedBack)
      .op("FillValue", &barManager::FillValue);
}

void barManager::FillValue() {
  if (!present(*this, slider, "slider")) return;
  // Exactly 3 counts as not liked, 4 as liked. One of the two objects is shown and the other
  // hidden; without a slider both stay as they were.
  const bool liked = slider->value() > 3;
  setActive(*this, RateusButton, "RateusButton", liked);
  setActive(*this, FeedBack, "FeedBack", !liked);
}

void radiuschanger::describe(lp::TypeBuilder<radiuschanger>& t) { t.field("rad", &radiuschanger::rad); }

void radiuschanger::onTriggerEnter(lp::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  HUD_PopupManager* hud = activity::hudOf(*this, rad);
  if (!hud) return;
  // The zoom is assigned, not scaled, so entering again leaves it at 40.
  if (auto* map = activity::on<lp::MinimapOverlay>(*this, hud->Minimap, "Minimap", "MinimapOverlay"))
    map->zoom = 2 * kRadius; // the map's zoom is the width it shows, twice the radar's radius
}

LP_REGISTER(Lvl6scr);
LP_REGISTER(lastmission);
LP_REGISTER(levelgenerator);
LP_REGISTER(levelthingsworking);
LP_REGISTER(lvfaburn);
LP_REGISTER(progresbar);
LP_REGISTER(barManager);
LP_REGISTER(radiuschanger);

} // namespace game
