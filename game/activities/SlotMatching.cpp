/*
 * Drives lessons in which cards are dragged into slots, and a separate three-step pick sequence. A
 * drag leaves its card in DraggableImage::DraggedItem; the slot it is dropped on compares names,
 * adopts a fitting card and sends "Slotted" or "NotSlotted" to its controller, which counts and
 * moves the lesson on. The drop has to be handled before the end of the drag, because the card
 * then looks at its parent to learn whether it was taken. Timed routines pace the texts, stages,
 * cards and marks.
 */
#include "game/activities/SlotMatching.h"

#include "game/activities/ActivityRefs.h"
#include "game/audio/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace game {

// ---- cards and slots
// ---------------------------------------------------------------------------------------

void DraggableImage::describe(lp::TypeBuilder<DraggableImage>&) {}

// A dragged card lies under the pointer, so it has to let hits through or it would cover the slot
// below. The CanvasGroup that controls this is added on first use.
void DraggableImage::blockHits(bool block) {
  auto* group = object().get<lp::CanvasGroup>();
  if (!group) group = object().addBehaviour<lp::CanvasGroup>();
  group->blocksRaycasts = block;
}

void DraggableImage::onBeginDrag(const lp::PointerEvent&) {
  DraggedItem = &object();
  OldPos = object().position();
  OldParent = object().parent();
  blockHits(false);
}

void DraggableImage::onDrag(const lp::PointerEvent& e) {
  object().setPosition({e.position.x, e.position.y, 0});
}

void DraggableImage::onEndDrag(const lp::PointerEvent&) {
  blockHits(true);
  // A changed parent is the sign that a slot accepted the card. Otherwise the card goes back to
  // the position saved when the drag began.
  if (object().parent() != OldParent.get()) {
    destroy(); // taken by its slot: it stays there for good
    return;
  }
  object().setPosition(OldPos);
}

void SlotHandler::describe(lp::TypeBuilder<SlotHandler>& t) {
  t.field("ControllerObject", &SlotHandler::ControllerObject)
      .field("SlottedItem", &SlotHandler::SlottedItem)
      .field("item", &SlotHandler::item);
}

// SlottedObject is set before the message goes out, because the lessons read it in Slotted(); it
// names the dropped card even when the card does not fit. A slot whose item is set refuses the
// card. Cards are matched by name, so two cards with the same name are interchangeable.
void SlotHandler::onDrop(const lp::PointerEvent&) {
  SlottedObject = DraggableImage::DraggedItem;
  lp::SceneObject* card = DraggableImage::DraggedItem.get();
  const bool fits =
      !item && card && present(*this, SlottedItem, "SlottedItem") && card->name() == SlottedItem->name();
  if (fits) {
    card->setParent(&object());
    card->setLocalPosition({0, 0, 0});
  }
  if (present(*this, ControllerObject, "ControllerObject"))
    ControllerObject->sendMessage(fits ? "Slotted" : "NotSlotted");
  DraggableImage::DraggedItem = nullptr;
}

// ---- what the lessons share
// ---------------------------------------------------------------------------------

void LessonController::TaptooStart() { hideStartButton(); }

void LessonController::hideStartButton() { activity::setActive(*this, TaptoStart, "TaptoStart", false); }

// The label is looked for on the button's first child alone; text placed deeper or on a later
// child is not found.
void LessonController::setStartText(const std::string& text) {
  if (!present(*this, TaptoStart, "TaptoStart")) return;
  lp::SceneObject* first = TaptoStart->childCount() > 0 ? TaptoStart->child(0) : nullptr;
  if (lp::Text* label = first ? first->get<lp::Text>() : nullptr)
    label->text = text;
  else
    designerError(*this, "TaptoStart has no text in its first child");
}

void LessonController::setStartClickable(bool clickable) {
  if (auto* button = activity::on<lp::Button>(*this, TaptoStart, "TaptoStart", "Button"))
    button->setInteractable(clickable);
}

// The next object is switched on before this one is put away. A missing one is reported as
// "NextObject", whichever reference the caller passed.
void LessonController::complete(const lp::Ref<lp::SceneObject>& next) {
  lp::log(object().name() + " is completed");
  activity::setActive(*this, next, "NextObject", true);
  object().setActive(false);
}

// ---- LabeImage and LabelImagewithVideo
// ----------------------------------------------------------------------

void LabeImage::describe(lp::TypeBuilder<LabeImage>& t) { describeLabels(t); }

void LabeImage::start() {
  world().prefs().setString("Language", Language);
  Language = world().prefs().getString("Language", Language);
  RightDecisions = 0;
  WrongDecisions = 0;
  activity::setActive(*this, TaptoStart, "TaptoStart", true);
  startRoutine(intro());
}

// The start button doubles as the instruction board: it stays locked while the instruction shows,
// so the lesson cannot be started from it before kInstructionTime has passed.
lp::TimedRoutine LabeImage::intro() {
  setStartText(Instruction);
  setStartClickable(false);
  co_await lp::wait::seconds(kInstructionTime);
  setStartText("Tap to Start");
  setStartClickable(true);
}

// Completion is an exact count against Draggables, so each entry there needs a slot that accepts
// it: with 4 entries the fourth match ends the lesson.
void LabeImage::Slotted() {
  RightDecisions += 1;
  if (SlotHandler::SlottedObject) lp::log(SlotHandler::SlottedObject->name() + " slotted");
  if (RightDecisions == static_cast<int>(Draggables.size())) ActivityCompleted();
}

void LabelImagewithVideo::describe(lp::TypeBuilder<LabelImagewithVideo>& t) {
  describeLabels(t);
  t.field("DescriptionImage", &LabelImagewithVideo::DescriptionImage)
      .field("DescriptionSprites", &LabelImagewithVideo::DescriptionSprites)
      .field("DescriptionEnglishAudio", &LabelImagewithVideo::DescriptionEnglishAudio)
      .field("DescriptionArabicAudio", &LabelImagewithVideo::DescriptionArabicAudio);
}

// Finds the card's index in Draggables by name; that index also picks its sprite and its voice
// clip, so the lists must keep the same order. Completion is left to PlayDescription(), which lets
// the last card be described before the lesson ends.
void LabelImagewithVideo::Slotted() {
  RightDecisions += 1;
  if (!SlotHandler::SlottedObject) return;
  const std::string& name = SlotHandler::SlottedObject->name();
  for (size_t i = 0; i < Draggables.size(); ++i) {
    if (Draggables[i] && Draggables[i]->name() == name) {
      lp::log("IN iF");
      startRoutine(PlayDescription(i));
      return;
    }
  }
}

lp::TimedRoutine LabelImagewithVideo::PlayDescription(size_t i) {
  lp::log("IN PLayDescritption");
  if (present(*this, DescriptionImage, "DescriptionImage")) {
    if (i < DescriptionSprites.size())
      DescriptionImage->sprite = DescriptionSprites[i];
    else
      designerError(*this, "DescriptionSprites has no entry " + std::to_string(i));
    DescriptionImage->object().setActive(true);
  }
  // Any other Language leaves clips null: nothing is spoken, there is no wait, and the picture is
  // hidden again in the same pass.
  const std::vector<lp::SoundClip>* clips = Language == "English"  ? &DescriptionEnglishAudio
                                            : Language == "Arabic" ? &DescriptionArabicAudio
                                                                   : nullptr;
  if (clips) {
    if (i >= clips->size()) {
      designerError(*this, "no " + Language + " description " + std::to_string(i));
    } else if (auto* voice = object().get<lp::AudioSource>()) {
      voice->clip = (*clips)[i];
      voice->play();
      co_await lp::wait::seconds((*clips)[i].length());
    } else {
      designerError(*this, "has no AudioSource to speak the description");
    }
  }
  if (DescriptionImage) DescriptionImage->object().setActive(false);
  if (RightDecisions == static_cast<int>(Draggables.size())) ActivityCompleted();
}

// ---- PlaceInOrder
// -------------------------------------------------------------------------------------------

void PlaceInOrder::describe(lp::TypeBuilder<PlaceInOrder>& t) {
  describeLesson(t);
  t.field("Order", &PlaceInOrder::Order)
      .field("OrderSlotLength", &PlaceInOrder::OrderSlotLength)
      .field("NextObject", &PlaceInOrder::NextObject)
      .op("ActivityCompleted", &PlaceInOrder::ActivityCompleted);
}

void PlaceInOrder::start() { RightDecisions = WrongDecision = currentIndex = OrderIndex = 0; }

void PlaceInOrder::TaptooStart() {
  startRoutine(stage());
  hideStartButton();
}

// OrderIndex is read after the delay, not when the routine is started. The new stage is shown
// before the previous one is hidden; stage 0 has no predecessor to hide.
lp::TimedRoutine PlaceInOrder::stage() {
  co_await lp::wait::seconds(kStageDelay);
  const auto at = [&](int i) -> lp::Ref<lp::SceneObject> {
    if (i >= 0 && i < static_cast<int>(Order.size())) return Order[static_cast<size_t>(i)];
    designerError(*this, "Order has no stage " + std::to_string(i));
    return {};
  };
  if (lp::Ref<lp::SceneObject> now = at(OrderIndex)) now->setActive(true);
  if (OrderIndex > 0)
    if (lp::Ref<lp::SceneObject> before = at(OrderIndex - 1)) before->setActive(false);
}

// A stage is done after OrderSlotLength matches. With 3 slots per stage and 2 stages, the third
// match sets OrderIndex to 1 and starts stage(); the sixth sets it to 2, which equals the size of
// Order, and completes the activity.
void PlaceInOrder::Slotted() {
  RightDecisions += 1;
  currentIndex += 1;
  if (currentIndex < OrderSlotLength) return;
  currentIndex = 0;
  OrderIndex += 1;
  if (OrderIndex < static_cast<int>(Order.size()))
    startRoutine(stage());
  else
    ActivityCompleted();
}

// ---- ClassificationActivity
// ----------------------------------------------------------------------------------

void ClassificationActivity::describe(lp::TypeBuilder<ClassificationActivity>& t) {
  describeLesson(t);
  t.field("Draggables", &ClassificationActivity::Draggables)
      .field("AM", &ClassificationActivity::AM)
      .field("gm", &ClassificationActivity::gm)
      .field("RightImage", &ClassificationActivity::RightImage)
      .field("wrongimage", &ClassificationActivity::wrongimage);
}

void ClassificationActivity::start() {
  RightDecisions = WrongDecision = currentIndex = 0;
  const int n = static_cast<int>(Draggables.size());
  list.assign(static_cast<size_t>(n), 0);
  lp::log(std::to_string(n));
  // Builds a random order without repeats by drawing again until the number is new. Zero marks a
  // place not yet filled and is no card number, as cards count from 1. For 3 cards, draws of 2, 2,
  // 3, 1 give the list 2, 3, 1. TaptooStart() relies on this list being ready.
  for (int& entry : list) {
    do {
      Rand = world().random().range(1, n + 1);
    } while (std::find(list.begin(), list.end(), Rand) != list.end());
    entry = Rand;
    lp::log(std::to_string(Rand));
  }
}

void ClassificationActivity::TaptooStart() {
  startRoutine(card());
  hideStartButton();
}

// Entries count from 1 and Draggables from 0, so entry 3 is Draggables[2]. The test for entries
// below 1 also covers 0, whose index would wrap to a huge value.
void ClassificationActivity::setCard(int entry, bool active) {
  const size_t i = static_cast<size_t>(entry - 1);
  if (entry < 1 || i >= Draggables.size()) {
    designerError(*this, "Draggables has no card " + std::to_string(entry));
    return;
  }
  if (present(*this, Draggables[i], "Draggables[" + std::to_string(i) + "]"))
    Draggables[i]->setActive(active);
}

lp::TimedRoutine ClassificationActivity::card() {
  lp::log(std::to_string(currentIndex));
  co_await lp::wait::seconds(kCardDelay);
  // The position is copied so that a match during the second wait cannot shift which card gets
  // hidden. With the list 2, 3, 1 and currentIndex 1, card 3 appears after one delay and card 2
  // goes after the second. At position 0 there is nothing to hide.
  const size_t at = static_cast<size_t>(currentIndex);
  if (at < list.size()) setCard(list[at], true);
  co_await lp::wait::seconds(kCardDelay);
  if (at > 0 && at - 1 < list.size()) setCard(list[at - 1], false);
}

// The mark is taken by value so the routine holds its own reference across the wait. The field
// pointer is used after the wait too, so it must outlive it, as a string literal does.
lp::TimedRoutine ClassificationActivity::showMark(lp::Ref<lp::SceneObject> mark, const char* field) {
  activity::setActive(*this, mark, field, true);
  co_await lp::wait::seconds(kMarkTime);
  activity::setActive(*this, mark, field, false);
}

void ClassificationActivity::Slotted() {
  if (AM) AM->PlaySound(AM->correct);
  startRoutine(showMark(RightImage, "RightImage"));
  currentIndex += 1;
  RightDecisions += 1;
  if (currentIndex < static_cast<int>(Draggables.size())) {
    startRoutine(card());
    return;
  }
  lp::log(object().name() + " is completed");
  object().setActive(false);
}

void ClassificationActivity::NotSlotted() {
  WrongDecision += 1;
  if (AM) AM->PlaySound(AM->wrong);
  startRoutine(showMark(wrongimage, "wrongimage"));
}

// A count can stay at its limit for many frames, so e and d latch the two outcomes and each is
// reported once.
void ClassificationActivity::update() {
  if (RightDecisions == kWinAt && !e) {
    e = true;
    if (present(*this, gm, "gm")) gm->onSuccess();
    if (AM) AM->PlaySound(AM->Win);
  }
  if (WrongDecision == kLoseAt && !d) {
    d = true;
    if (present(*this, gm, "gm")) gm->onFail("Two cards in the wrong place");
    if (AM) AM->PlaySound(AM->Lose);
  }
}

// ---- OnclickBoutton ---------------------------------------------------------------------------------------

void OnclickBoutton::describe(lp::TypeBuilder<OnclickBoutton>& t) {
  t.field("Shampo", &OnclickBoutton::Shampo)
      .field("Soap", &OnclickBoutton::Soap)
      .field("Towel", &OnclickBoutton::Towel)
      .field("BtnMenuPanel", &OnclickBoutton::BtnMenuPanel)
      .field("ShampoBtn", &OnclickBoutton::ShampoBtn)
      .field("SoapBtn", &OnclickBoutton::SoapBtn)
      .field("TowelBtn", &OnclickBoutton::TowelBtn)
      .op("Onclick1", &OnclickBoutton::Onclick1)
      .op("PickShmpo", &OnclickBoutton::PickShmpo)
      .op("PickSoap", &OnclickBoutton::PickSoap)
      .op("PickTowel", &OnclickBoutton::PickTowel);
}

void OnclickBoutton::start() { InstanceClick = this; }

// Button states are derived from checker in every update, so the pick methods need only change
// checker to unlock the next step.
void OnclickBoutton::update() {
  const auto clickable = [&](const lp::Ref<lp::Button>& b, const char* field, bool on) {
    if (present(*this, b, field)) b->setInteractable(on);
  };
  if (checker == 0) {
    clickable(SoapBtn, "SoapBtn", false);
    clickable(TowelBtn, "TowelBtn", false);
  } else if (checker == 1) {
    clickable(SoapBtn, "SoapBtn", true);
    clickable(ShampoBtn, "ShampoBtn", false);
    clickable(TowelBtn, "TowelBtn", false);
  } else if (checker == 2) {
    clickable(TowelBtn, "TowelBtn", true);
    clickable(SoapBtn, "SoapBtn", false);
    clickable(ShampoBtn, "ShampoBtn", false);
  }
}

// Lets one button walk through the whole sequence: checker goes 0, 1, 2 and back to 0 as shampoo,
// soap and towel are picked. Other values do nothing.
void OnclickBoutton::Onclick1() {
  if (checker == 0)
    PickShmpo();
  else if (checker == 1)
    PickSoap();
  else if (checker == 2)
    PickTowel();
}

// The pick operations can also be bound directly. They do not test checker themselves; the order
// then rests on which buttons update() leaves clickable.
void OnclickBoutton::PickShmpo() {
  lp::log("pick");
  activity::setActive(*this, Shampo, "Shampo", true);
  activity::setActive(*this, BtnMenuPanel, "BtnMenuPanel", false);
  checker = 1;
}

void OnclickBoutton::PickSoap() {
  activity::setActive(*this, Shampo, "Shampo", false);
  activity::setActive(*this, Soap, "Soap", true);
  activity::setActive(*this, BtnMenuPanel, "BtnMenuPanel", false);
  checker = 2;
}

// Returning checker to 0 makes the next Onclick1() begin again with the shampoo.
void OnclickBoutton::PickTowel() {
  activity::setActive(*this, Towel, "Towel", true);
  activity::setActive(*this, BtnMenuPanel, "BtnMenuPanel", false);
  checker = 0;
}

LP_REGISTER(DraggableImage);
LP_REGISTER(SlotHandler);
LP_REGISTER(LabeImage);
LP_REGISTER(LabelImagewithVideo);
LP_REGISTER(PlaceInOrder);
LP_REGISTER(ClassificationActivity);
LP_REGISTER(OnclickBoutton);

} // namespace game
