#pragma once
// Picture lessons on a screen-space canvas: cards are dragged into slots, and a slot takes only the card
// that belongs to it (the card whose object name matches its SlottedItem's). Every card carries a
// DraggableImage and every slot a SlotHandler; the slot tells the lesson's controller "Slotted" or
// "NotSlotted" by name. A card dropped outside every slot, or on a slot that refuses it, springs back to
// where it was; a card taken by its slot stays there and cannot be dragged again.
//
// The controllers count right and wrong drops and run the lesson: LabeImage (every card into its slot),
// LabelImagewithVideo (the same, with a spoken description of each placed card), PlaceInOrder (stages of
// slots one after another) and ClassificationActivity (cards one at a time, in a random order; the only
// one that wins or loses the level). OnclickBoutton, the one-button bathing sequence, sits with them.

#include "platform/audio/SoundClip.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/ui/PointerEvents.h"

#include <string>
#include <vector>

namespace lp {
class AudioSource;
class Button;
class Image;
} // namespace lp

namespace game {

class AudioManager;
class GameManager;

class DraggableImage : public lp::SceneBehaviour,
                       public lp::BeginDragHandler,
                       public lp::DragHandler,
                       public lp::EndDragHandler {
public:
  /// The card being dragged, shared by every card: one drag at a time.
  static inline lp::Ref<lp::SceneObject> DraggedItem;

  lp::Vec3 OldPos{0, 0, 0};
  lp::Ref<lp::SceneObject> OldParent;

  static void describe(lp::TypeBuilder<DraggableImage>& t);

  void onBeginDrag(const lp::PointerEvent& e) override;
  void onDrag(const lp::PointerEvent& e) override;
  void onEndDrag(const lp::PointerEvent& e) override;

private:
  /// While dragged the card lets the pointer through, so the slot under the finger takes the drop.
  void blockHits(bool block);
};

class SlotHandler : public lp::SceneBehaviour, public lp::DropHandler {
public:
  /// The card of the last drop on any slot.
  static inline lp::Ref<lp::SceneObject> SlottedObject;

  lp::Ref<lp::SceneObject> ControllerObject; ///< carries the lesson's controller
  lp::Ref<lp::SceneObject> SlottedItem;      ///< the card that belongs here (matched by name)
  lp::Ref<lp::SceneObject> item;             ///< while set, the slot takes nothing

  static void describe(lp::TypeBuilder<SlotHandler>& t);
  void onDrop(const lp::PointerEvent& e) override;
};

/// What the start-button controllers share: the start button and the two counters.
class LessonController : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> TaptoStart; ///< the start button; its first child holds its text
  int RightDecisions = 0;

  /// The start button.
  virtual void TaptooStart();
  virtual void Slotted() = 0;
  virtual void NotSlotted() = 0;

protected:
  void hideStartButton();
  void setStartText(const std::string& text);
  void setStartClickable(bool clickable);
  /// Logs the lesson done, shows what comes next and switches the lesson off.
  void complete(const lp::Ref<lp::SceneObject>& next);

  template <class T>
  static void describeLesson(lp::TypeBuilder<T>& t) {
    t.field("TaptoStart", &LessonController::TaptoStart)
        .op("TaptooStart", &LessonController::TaptooStart)
        .op("Slotted", &LessonController::Slotted)
        .op("NotSlotted", &LessonController::NotSlotted);
  }
};

/// Label the picture: every card into its slot, in any order.
class LabeImage : public LessonController {
public:
  std::vector<lp::Ref<lp::SceneObject>> Draggables;
  lp::Ref<lp::SceneObject> NextObject;
  std::string Instruction;
  std::string Language = "English";
  int WrongDecisions = 0;

  static constexpr float kInstructionTime = 8;

  static void describe(lp::TypeBuilder<LabeImage>& t);
  void start() override;
  void Slotted() override;
  void NotSlotted() override { WrongDecisions += 1; }
  void ActivityCompleted() { complete(NextObject); }

protected:
  lp::TimedRoutine intro();
  template <class T>
  static void describeLabels(lp::TypeBuilder<T>& t) {
    describeLesson(t);
    t.field("Draggables", &LabeImage::Draggables)
        .field("NextObject", &LabeImage::NextObject)
        .field("Instruction", &LabeImage::Instruction)
        .field("Language", &LabeImage::Language)
        .op("ActivityCompleted", &LabeImage::ActivityCompleted);
  }
};

/// Label the picture, and each placed card is described: its picture shown while its clip is spoken in
/// the lesson's language.
class LabelImagewithVideo : public LabeImage {
public:
  lp::Ref<lp::Image> DescriptionImage;
  std::vector<std::string> DescriptionSprites;
  std::vector<lp::SoundClip> DescriptionEnglishAudio;
  std::vector<lp::SoundClip> DescriptionArabicAudio;

  static void describe(lp::TypeBuilder<LabelImagewithVideo>& t);
  void Slotted() override;

private:
  lp::TimedRoutine PlayDescription(size_t i);
};

/// Stages of slots, one stage panel after another; the lesson is done when the last stage is full.
class PlaceInOrder : public LessonController {
public:
  std::vector<lp::Ref<lp::SceneObject>> Order; ///< the stage panels
  int OrderSlotLength = 0;                     ///< slots in each stage
  lp::Ref<lp::SceneObject> NextObject;
  int WrongDecision = 0;
  int currentIndex = 0; ///< slots filled in this stage
  int OrderIndex = 0;   ///< the current stage

  static constexpr float kStageDelay = 0.5f;

  static void describe(lp::TypeBuilder<PlaceInOrder>& t);
  void start() override;
  void TaptooStart() override;
  void Slotted() override;
  void NotSlotted() override { WrongDecision += 1; }
  void ActivityCompleted() { complete(NextObject); }

private:
  lp::TimedRoutine stage();
};

/// Cards one at a time in a random order, each into the slot of its group. The eighth right drop wins
/// the level, the second wrong one loses it.
class ClassificationActivity : public LessonController {
public:
  std::vector<lp::Ref<lp::SceneObject>> Draggables;
  lp::Ref<AudioManager> AM;
  lp::Ref<GameManager> gm;
  lp::Ref<lp::SceneObject> RightImage, wrongimage;
  int WrongDecision = 0;
  int currentIndex = 0;
  std::vector<int> list; ///< the order, card numbers from 1
  int Rand = 0;
  bool d = false; ///< the lose sound played
  bool e = false; ///< the win sound played

  static constexpr int kWinAt = 8;
  static constexpr int kLoseAt = 2;
  static constexpr float kCardDelay = 0.5f;
  static constexpr float kMarkTime = 1;

  static void describe(lp::TypeBuilder<ClassificationActivity>& t);
  void start() override;
  void update() override;
  void TaptooStart() override;
  void Slotted() override;
  void NotSlotted() override;

private:
  lp::TimedRoutine card();
  lp::TimedRoutine showMark(lp::Ref<lp::SceneObject> mark, const char* field);
  void setCard(int entry, bool active);
};

/// The bathing sequence on one button: shampoo, then soap, then towel.
class OnclickBoutton : public lp::SceneBehaviour {
public:
  static inline lp::Ref<OnclickBoutton> InstanceClick;

  lp::Ref<lp::SceneObject> Shampo, Soap, Towel, BtnMenuPanel;
  lp::Ref<lp::Button> ShampoBtn, SoapBtn, TowelBtn;
  float checker = 0;

  static void describe(lp::TypeBuilder<OnclickBoutton>& t);
  void start() override;
  void update() override;

  void Onclick1();
  void PickShmpo();
  void PickSoap();
  void PickTowel();
};

} // namespace game
