/*
 * Runs the cooking activities: dish orders judged by their ingredient buttons, a kitchen clock, a
 * drink bar, an oven button and a bowl's drop place. In a dish order, each pick goes through
 * right() or wrongPick(), which count it and hide its button; update() then acts on the counters
 * and the bar every frame. There the rating has to be set before the mood, since showMood() picks
 * its scene from countstar. Failures are reported through the object in gm.
 */
#include "game/activities/CookingOrders.h"

#include "game/activities/ActivityRefs.h"
#include "game/activities/CarriedItems.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdio>

namespace game {

// ---- the three dishes
// ---------------------------------------------------------------------------------------

void CookingOrder::start() {
  countstar = 0;
  count = 0;
  // The burger stops here. The rest is kitchen set-up, which update() undoes with
  // showControls(true) and onshowcontrol() once the dish is done.
  if (!m_k.kitchen) return;
  wrongcount = 0;
  showControls(false);
  if (HUD_PopupManager* hud = activity::hudOn(*this, gm, "gm")) hud->onhideControl();
}

void CookingOrder::update() {
  // Without the bar the whole update is skipped, so even four right picks bring no dish.
  if (!present(*this, Mask, "Mask")) return;
  // The constant far outweighs the time part: at 60 frames a second each frame takes 0.0007 +
  // 0.0167 / 10000, about 0.0007017, so a full bar lasts some 1425 frames or 24 seconds; at 30 it
  // lasts about 47.
  Mask->setFillAmount(Mask->fillAmount() - (world().time().deltaTime / 10000 + kDrain));

  // True from the fourth right pick on. Nothing returns here, so the checks below and the rating
  // still run in the pass that hides the canvas.
  if (count > kRightNeeded - 1) {
    activity::setActive(*this, cerelacdish, "cerelacdish", true);
    activity::setActive(*this, cookcanvas, "cookcanvas", false);
    if (m_k.kitchen) {
      showControls(true);
      if (HUD_PopupManager* hud = activity::hudOn(*this, gm, "gm")) hud->onshowcontrol();
    }
  }
  if (wrongcount > kWrongAllowed) {
    activity::setActive(*this, cookcanvas, "cookcanvas", false);
    activity::reportFailure(*this, gm, "Three wrong ingredients");
  }
  const float fill = Mask->fillAmount();
  if (fill <= 0) {
    if (m_k.kitchen) {
      activity::reportFailure(*this, gm, "The order took too long");
      activity::setActive(*this, cookcanvas, "cookcanvas", false);
      if (HUD_PopupManager* hud = activity::hudOn(*this, gm, "gm")) hud->onshowcontrol();
    } else {
      activity::setActive(*this, cookcanvas, "cookcanvas", false);
    }
  }
  rate(Mask->fillAmount());
  showMood();
}

void CookingOrder::instructionoff() { activity::setActive(*this, book, "book", false); }

// Repeated calls are not filtered here; hiding the button is what keeps one ingredient from
// counting twice towards the four.
void CookingOrder::right(const lp::Ref<lp::SceneObject>& button, const char* field) {
  ++count;
  activity::setActive(*this, button, field, false);
  activity::play(*this, rite, "rite");
}

void CookingOrder::wrongPick(const lp::Ref<lp::SceneObject>& button, const char* field) {
  ++wrongcount;
  activity::setActive(*this, button, field, false);
  activity::play(*this, wrong, "wrong");
  // The penalty is less than half of one frame's drain (0.0003 against 0.0007), so a wrong pick
  // costs the player mainly through wrongcount, which rises even when the bar is missing.
  if (present(*this, Mask, "Mask"))
    Mask->setFillAmount(Mask->fillAmount() - (world().time().deltaTime / 10000 + kPenalty));
}

// The pause button's object stays on screen; only its picture goes.
void CookingOrder::showControls(bool on) {
  activity::setActive(*this, joystick, "joystick", on);
  activity::setActive(*this, trackpad, "trackpad", on);
  activity::setActive(*this, map, "map", on);
  activity::setActive(*this, sprint, "sprint", on);
  activity::setActive(*this, dropdown, "dropdown", on);
  if (auto* picture = activity::on<lp::Image>(*this, pause, "pause", "Image")) picture->setEnabled(on);
}

void CookingOrder::rate(float fill) {
  // Falling from full, the bar gives 3 stars down to 0.8, still shows them at 0.75, drops to 2
  // just under 0.7 and to 1 at 0.56. The 0.56 test must precede the 0.7 test, or the lowest fills
  // would get 2 stars.
  if (m_k.kitchen) {
    // A fill from 0.7 up to 0.8 keeps whatever rating shows.
    if (fill >= 0.8f)
      setRating(3);
    else if (fill <= 0.56f)
      setRating(1);
    else if (fill < 0.7f)
      setRating(2);
    return;
  }
  if (fill > 0.75f)
    setRating(3);
  else if (fill <= 0.56f)
    setRating(1);
  else
    setRating(2);
}

void CookingOrder::setRating(int stars) {
  countstar = stars;
  activity::setActive(*this, star, "star", true);
  activity::setActive(*this, star2, "star2", stars >= 2);
  activity::setActive(*this, star3, "star3", stars >= 3);
}

// The burger only ever adds a mood: as its rating drops, the sadder scenes join the happier ones.
void CookingOrder::showMood() {
  // The rating is still 0 while a kitchen bar that began between 0.7 and 0.8 has not left that
  // band. Without this test no scene would match and the kitchen would hide all three.
  if (countstar < 1 || countstar > 3) return;
  // Both arrays run from the lowest rating up and must keep the same order, as countstar - 1 is
  // the index: a rating of 2 picks normalscene.
  const lp::Ref<lp::SceneObject>* scenes[] = {&sadscene, &normalscene, &happyscene};
  const char* fields[] = {"sadscene", "normalscene", "happyscene"};
  for (int i = 0; i < 3; ++i) {
    const bool mine = i == countstar - 1;
    if (mine)
      activity::setActive(*this, *scenes[i], fields[i], true);
    else if (m_k.kitchen)
      activity::setActive(*this, *scenes[i], fields[i], false);
  }
}

void cookingorderwater::describe(lp::TypeBuilder<cookingorderwater>& t) {
  describeKitchen(t);
  t.op("milk", &cookingorderwater::milk)
      .op("water", &cookingorderwater::water)
      .op("cerelac", &cookingorderwater::cerelac)
      .op("fruits", &cookingorderwater::fruits)
      .op("burgrbun", &cookingorderwater::burgrbun)
      .op("chesseslice", &cookingorderwater::chesseslice)
      .op("kabab", &cookingorderwater::kabab)
      .op("veges", &cookingorderwater::veges);
}

void newcooking::describe(lp::TypeBuilder<newcooking>& t) {
  describeKitchen(t);
  t.op("bun", &newcooking::bun)
      .op("cheese", &newcooking::cheese)
      .op("salad", &newcooking::salad)
      .op("tiki", &newcooking::tiki)
      .op("milk", &newcooking::milk)
      .op("fruits", &newcooking::fruits)
      .op("water", &newcooking::water)
      .op("cerelac", &newcooking::cerelac);
}

void burgerprepare::describe(lp::TypeBuilder<burgerprepare>& t) {
  describeCommon(t);
  // describeCommon() leaves gm out, so each version can bind the shared member under its own field
  // name: gm2 here, gm in describeKitchen().
  t.field("gm2", &CookingOrder::gm)
      .op("burgrbun", &burgerprepare::burgrbun)
      .op("chesseslice", &burgerprepare::chesseslice)
      .op("kabab", &burgerprepare::kabab)
      .op("veges", &burgerprepare::veges)
      .op("milk", &burgerprepare::milk)
      .op("water", &burgerprepare::water)
      .op("cerelac", &burgerprepare::cerelac)
      .op("fruits", &burgerprepare::fruits);
}

// ---- countdown
// ----------------------------------------------------------------------------------------------

void countdown::describe(lp::TypeBuilder<countdown>& t) {
  t.field("currenttime", &countdown::currenttime)
      .field("starttime", &countdown::starttime)
      .field("gm", &countdown::gm)
      .field("cookcanvas", &countdown::cookcanvas)
      .field("timer", &countdown::timer);
}

void countdown::start() { currenttime = starttime; }

void countdown::update() {
  currenttime -= world().time().deltaTime;
  if (present(*this, timer, "timer")) {
    char shown[32];
    // Rounds to the nearest second: 59.6 shows as 60, and the label reads 0 while a last 0.4
    // seconds remain. Negative time is replaced by 0 first, since -0.01 would print as -0.
    std::snprintf(shown, sizeof shown, "%.0f", static_cast<double>(currenttime > 0 ? currenttime : 0));
    timer->setText(shown);
  }
  if (currenttime > 0) return;
  currenttime = 0;
  activity::reportFailure(*this, gm, "Time is up");
  activity::setActive(*this, cookcanvas, "cookcanvas", false);
}

// ---- cookingorder
// -------------------------------------------------------------------------------------------

void cookingorder::describe(lp::TypeBuilder<cookingorder>& t) {
  t.field("parkcanvas", &cookingorder::parkcanvas)
      .field("Mask", &cookingorder::Mask)
      .field("milkset", &cookingorder::milkset)
      .field("milkbtn", &cookingorder::milkbtn)
      .field("milkbtn2", &cookingorder::milkbtn2)
      .field("milkbtn3", &cookingorder::milkbtn3)
      .field("milkbtn4", &cookingorder::milkbtn4)
      .field("waterset", &cookingorder::waterset)
      .op("milk", &cookingorder::milk)
      .op("water", &cookingorder::water)
      .op("cerelac", &cookingorder::cerelac)
      .op("fruits", &cookingorder::fruits);
}

void cookingorder::milk() { step(1); }
void cookingorder::water() { step(-1); }
void cookingorder::cerelac() { step(-1); }
void cookingorder::fruits() { step(-1); }

void cookingorder::step(float sign) {
  // At 60 frames a second a press moves the bar by 0.05 + 0.0167 / 100, about 0.0502, up or down
  // by sign. The button sets swap even when the bar is missing.
  if (present(*this, Mask, "Mask"))
    Mask->setFillAmount(Mask->fillAmount() + sign * (world().time().deltaTime / 100 + kStep));
  activity::setActive(*this, waterset, "waterset", true);
  activity::setActive(*this, milkset, "milkset", false);
}

// ---- oven
// ---------------------------------------------------------------------------------------------------

void oven::describe(lp::TypeBuilder<oven>& t) {
  t.field("player", &oven::player).op("btnoven", &oven::btnoven);
}

// Keeps no state, so each press sets the trigger again.
void oven::btnoven() { activity::setTrigger(*this, player, "player", "ex"); }

// ---- bloodbowldrop
// ------------------------------------------------------------------------------------------

void bloodbowldrop::describe(lp::TypeBuilder<bloodbowldrop>& t) { t.field("btn", &bloodbowldrop::btn); }

// Any body entering counts, as long as the bowl is in hand; a level without the carried items has no bowl.
void bloodbowldrop::onTriggerEnter(lp::Collider&) {
  const inventory* items = inventory::instamce.get();
  if (!items || !inventory::inHand(items->bloodbowlinhand)) return;
  activity::setActive(*this, btn, "btn", true);
}

LP_REGISTER(cookingorderwater);
LP_REGISTER(newcooking);
LP_REGISTER(burgerprepare);
LP_REGISTER(countdown);
LP_REGISTER(cookingorder);
LP_REGISTER(oven);
LP_REGISTER(bloodbowldrop);

} // namespace game
