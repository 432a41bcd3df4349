/*
 * Runs small sorting activities in which pictures are dragged onto their dark outlines, plus a
 * grocery one worked by buttons. The shared part remembers where each picture started, follows the
 * finger in drag, and in drop either snaps the picture to its outline or sends it back, then tells
 * the activity through onHit or onMiss. Those hooks keep the tallies, and update reads them each
 * frame and ends the activity through decide, which reports one outcome only. The grocery activity
 * keeps its own tally and its own decided flag.
 */
#include "game/activities/DragDropSorting.h"

#include "game/activities/ActivityRefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

// ---- the shared mechanism
// ----------------------------------------------------------------------------------

void DragDropSorting::start() {
  // The positions stored here are where drop returns a missed picture, so this has to run before
  // the first drop. An item with no object is reported and skipped, and the rest are still
  // recorded.
  for (const Item& it : items()) {
    if (!present(*this, *it.item, it.name)) continue;
    // The layout writes a widget's screen position; it may not have run yet in the frame the panel opened.
    if (auto* rect = (*it.item)->get<lp::RectTransform>()) rect->applyLayout();
    const lp::Vec3 p = (*it.item)->position();
    *it.initialPos = {p.x, p.y};
  }
}

// i must be a valid index into items(). Without an input device the picture stays where it is;
// otherwise it jumps to the pointer with depth 0.
void DragDropSorting::drag(size_t i) {
  const Item& it = items()[i];
  if (!present(*this, *it.item, it.name)) return;
  const lp::Input* input = lp::Input::of(world());
  if (!input) return;
  const lp::Vec2 finger = input->mousePosition();
  (*it.item)->setPosition({finger.x, finger.y, 0});
}

void DragDropSorting::drop(size_t i) {
  const Item& it = items()[i];
  // Builds the outline's field name for the report on a missing reference: item "bun" gives
  // "blackbun", the name used in describe.
  const std::string blackField = std::string("black") + it.name;
  if (!present(*this, *it.item, it.name) || !present(*this, *it.black, blackField)) return;
  lp::SceneObject& picture = **it.item;
  const lp::Vec3 target = (*it.black)->position();
  // A picture is measured against its own outline only, so a bun dropped on the cheese outline is
  // a miss. The distance must be below kSnapDistance; exactly that far away is a miss too.
  if (lp::distance(picture.position(), target) < kSnapDistance) {
    picture.setPosition(target);
    onHit(it);
  } else {
    picture.setPosition({it.initialPos->x, it.initialPos->y, 0});
    onMiss(it);
  }
}

// The first call wins and later ones return at once, whatever outcome they carry. The flag is set
// before the panel closes and the report goes out, so a call arriving from either cannot report
// twice. The reason is used for a failure only.
void DragDropSorting::decide(bool success, std::string_view reason) {
  if (m_decided) return;
  m_decided = true;
  activity::setActive(*this, test, "test", false);
  if (success)
    activity::reportSuccess(*this, gm);
  else
    activity::reportFailure(*this, gm, reason);
}

void DragDropSorting::play(const lp::Ref<lp::AudioSource>& source) {
  if (source) source->play();
}

// ---- cookingdragdrop
// ---------------------------------------------------------------------------------------

void cookingdragdrop::describe(lp::TypeBuilder<cookingdragdrop>& t) {
  describeItems(t, kNames);
  t.field("bun", &cookingdragdrop::bun)
      .field("blackbun", &cookingdragdrop::blackbun)
      .field("cheese", &cookingdragdrop::cheese)
      .field("blackcheese", &cookingdragdrop::blackcheese)
      .field("kabab", &cookingdragdrop::kabab)
      .field("blackkabab", &cookingdragdrop::blackkabab)
      .field("vege", &cookingdragdrop::vege)
      .field("blackvege", &cookingdragdrop::blackvege)
      .field("tries", &cookingdragdrop::tries)
      .field("Mask", &cookingdragdrop::Mask)
      .field("bar", &cookingdragdrop::bar);
}

void cookingdragdrop::start() {
  // The base start has to be called, as this override replaces it; without it no starting
  // positions would be stored for missed pictures.
  DragDropSorting::start();
  count = kTries;
  if (present(*this, tries, "tries")) tries->text = std::to_string(count);
}

void cookingdragdrop::update() {
  // Written before the decided test, so the label still shows 0 on the frame that ends the
  // activity. Note the two tallies: count is the tries left, counts the hits.
  if (tries) tries->text = std::to_string(count);
  if (decided()) return;
  // Running out of tries is tested before the bar, so failure wins if both would fall in the same
  // frame.
  if (count == 0) {
    decide(false, "Out of tries");
    return;
  }
  lp::Image* fill = present(*this, Mask, "Mask") ? Mask.get() : nullptr;
  if (counts >= kHitsToCook) {
    activity::setActive(*this, bar, "bar", true);
    // Once enough hits are in, the bar fills by itself. At 60 frames a second a step is about
    // 0.0102, so going from 0 to 1 would take 99 frames, some 1.6 s. The 0.01 is added per frame,
    // not per second.
    if (fill) fill->setFillAmount(fill->fillAmount() + (world().time().deltaTime / 100 + 0.01f));
  }
  if (fill && fill->fillAmount() >= kCookedAt) decide(true);
}

// ---- fruitselection and animalsdragdrop
// ----------------------------------------------------------------------

void OutlineSorting::onHit(const Item&) {
  counts += 1;
  play(rite);
}

// drop has already moved the picture back to its start, so hiding it here takes it out of play
// there. One miss is enough: update fails the activity when it sees count at 1.
void OutlineSorting::onMiss(const Item& item) {
  (*item.item)->setActive(false);
  count += 1;
  play(wrong);
}

void OutlineSorting::update() {
  if (decided()) return;
  // The miss is tested first, so a wrong drop beats a winning one made before the same update.
  // onWon runs ahead of decide, while the panel is still open and nothing has been reported.
  if (count == 1) {
    decide(false, "Wrong spot");
  } else if (counts >= m_winHits) {
    onWon();
    decide(true);
  }
}

void fruitselection::describe(lp::TypeBuilder<fruitselection>& t) {
  describeItems(t, kNames);
  t.field("banana", &fruitselection::banana)
      .field("blackbanana", &fruitselection::blackbanana)
      .field("apple", &fruitselection::apple)
      .field("blackapple", &fruitselection::blackapple)
      .field("orange", &fruitselection::orange)
      .field("blackorange", &fruitselection::blackorange)
      .field("cherry", &fruitselection::cherry)
      .field("blackcherry", &fruitselection::blackcherry)
      .field("strawberry", &fruitselection::strawberry)
      .field("blackstrawberry", &fruitselection::blackstrawberry)
      .field("rite", &OutlineSorting::rite)
      .field("wrong", &OutlineSorting::wrong);
}

void animalsdragdrop::describe(lp::TypeBuilder<animalsdragdrop>& t) {
  describeItems(t, kNames);
  t.field("lion", &animalsdragdrop::lion)
      .field("blacklion", &animalsdragdrop::blacklion)
      .field("tiger", &animalsdragdrop::tiger)
      .field("blacktiger", &animalsdragdrop::blacktiger)
      .field("cheetah", &animalsdragdrop::cheetah)
      .field("blackcheetah", &animalsdragdrop::blackcheetah)
      .field("goat", &animalsdragdrop::goat)
      .field("blackgoat", &animalsdragdrop::blackgoat)
      .field("smoke", &animalsdragdrop::smoke)
      .field("rite", &OutlineSorting::rite)
      .field("wrong", &OutlineSorting::wrong);
}

// drop has checked that the outline exists and has read its position before calling this, so it
// can be hidden here. The base call must stay, as it is what counts the hit.
void animalsdragdrop::onHit(const Item& item) {
  (*item.black)->setActive(false);
  OutlineSorting::onHit(item);
}

void animalsdragdrop::onWon() { activity::setActive(*this, smoke, "smoke", false); }

// ---- grocerydragdrop
// ---------------------------------------------------------------------------------------

void grocerydragdrop::describe(lp::TypeBuilder<grocerydragdrop>& t) {
  t.field("gm", &grocerydragdrop::gm)
      .field("fruitbasket", &grocerydragdrop::fruitbasket)
      .field("vegetablebasket", &grocerydragdrop::vegetablebasket)
      .field("breadbasket", &grocerydragdrop::breadbasket)
      .field("frutbtn", &grocerydragdrop::frutbtn)
      .field("vegebtn", &grocerydragdrop::vegebtn)
      .field("breadbtn", &grocerydragdrop::breadbtn)
      .field("shopping", &grocerydragdrop::shopping)
      .op("fruits", &grocerydragdrop::fruits)
      .op("veges", &grocerydragdrop::veges)
      .op("bread", &grocerydragdrop::bread);
}

void grocerydragdrop::start() {
  if (HUD_PopupManager* hud = activity::hudOn(*this, gm, "gm")) hud->onhideControl();
}

// Hiding the button is what keeps a basket from being counted twice. update compares count with
// kBaskets for equality, so an extra count would step past the goal.
void grocerydragdrop::fill(const lp::Ref<lp::SceneObject>& basket, const char* basketField,
                           const lp::Ref<lp::SceneObject>& button, const char* buttonField) {
  activity::setActive(*this, basket, basketField, true);
  activity::setActive(*this, button, buttonField, false);
  count += 1;
}

void grocerydragdrop::fruits() { fill(fruitbasket, "fruitbasket", frutbtn, "frutbtn"); }
void grocerydragdrop::veges() { fill(vegetablebasket, "vegetablebasket", vegebtn, "vegebtn"); }
void grocerydragdrop::bread() { fill(breadbasket, "breadbasket", breadbtn, "breadbtn"); }

// The flag lets the success go out once, though count stays at kBaskets on later frames. The
// controls hidden in start come back last, after the shopping panel has closed and the success is
// reported.
void grocerydragdrop::update() {
  if (m_decided || count != kBaskets) return;
  m_decided = true;
  activity::setActive(*this, shopping, "shopping", false);
  activity::reportSuccess(*this, gm);
  if (HUD_PopupManager* hud = activity::hudOn(*this, gm, "gm")) hud->onshowcontrol();
}

LP_REGISTER(cookingdragdrop);
LP_REGISTER(fruitselection);
LP_REGISTER(animalsdragdrop);
LP_REGISTER(grocerydragdrop);

} // namespace game
