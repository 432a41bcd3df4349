// Picture lessons: cards dragged by a finger into slots that take only their own card, and the lesson
// controllers that count the drops.
#include "ActivityKit.h"

#include "game/activities/SlotMatching.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <set>

using namespace activitytest;
using leveltest::LevelScene;

namespace {

/// A lesson canvas: cards along the bottom, slots along the top, each slot naming the card of the same
/// index as its own.
struct Lesson {
  // Raw pointers to objects created in the level's world, so a Lesson is good only as long as its
  // level lives. Entries with the same index in cards, slots and handlers belong together.
  lp::SceneObject *canvas = nullptr, *controller = nullptr;
  std::vector<lp::SceneObject*> cards, slots;
  std::vector<game::SlotHandler*> handlers;
};

// The position is also used as a touch point by drag, so a box sits on the canvas in the same
// coordinates as the finger.
lp::SceneObject* box(lp::World& w, const std::string& name, lp::SceneObject* parent, lp::Vec2 at) {
  lp::SceneObject* o = leveltest::uiObject(w, name, parent);
  o->get<lp::RectTransform>()->setSizeDelta({120, 120});
  o->addBehaviour<lp::Image>();
  o->setPosition({at.x, at.y, 0});
  return o;
}

// The controller must already carry its lesson behaviour, with any fields it reads at the start
// filled in, because this function runs a frame before it returns. Draggables can follow later, as
// the cards do not exist before the call.
Lesson buildLesson(ActivityLevel& level, size_t cards, lp::SceneObject* controller) {
  lp::World& w = level.world;
  Lesson l;
  l.canvas = w.createObject("LessonCanvas");
  l.canvas->addBehaviour<lp::Canvas>();
  l.controller = controller;
  for (size_t i = 0; i < cards; ++i) {
    // Boxes are 120 wide and 150 apart, which leaves a gap of 30, so a drop on one slot cannot
    // touch its neighbour. Card 2, for example, stands at x = 400.
    const float x = 100.0f + 150.0f * float(i);
    l.slots.push_back(box(w, "Slot" + std::to_string(i), l.canvas, {x, 150}));
    l.cards.push_back(box(w, "Card" + std::to_string(i), l.canvas, {x, 500}));
    l.cards.back()->addBehaviour<game::DraggableImage>();
  }
  for (size_t i = 0; i < cards; ++i) {
    auto* slot = l.slots[i]->addBehaviour<game::SlotHandler>();
    slot->ControllerObject = controller;
    slot->SlottedItem = l.cards[i];
    l.handlers.push_back(slot);
  }
  // Lets the new behaviours start before a finger touches them. The label lesson, for one, puts up
  // its instruction in this frame.
  w.frame(0.02f);
  return l;
}

/// A finger drag from one screen point to another over a few frames.
void drag(ActivityLevel& level, lp::Vec3 from, lp::Vec3 to) {
  // One frame for the touch, eight for the moves and two after lifting make 11 frames, or 0.22 s
  // of game time. Timed checks around a drag have to allow for that.
  lp::Input& input = *lp::Input::of(level.world);
  input.touchDown(0, {from.x, from.y});
  level.world.frame(0.02f);
  for (int step = 1; step <= 8; ++step) {
    // Step 8 lands exactly on the target. From (100, 500) to (250, 150), step 4 is halfway at
    // (175, 325).
    const lp::Vec3 p = from + (to - from) * (float(step) / 8);
    input.touchMove(0, {p.x, p.y});
    level.world.frame(0.02f);
  }
  input.touchUp(0, {to.x, to.y});
  level.world.frame(0.02f);
  // A second frame after lifting leaves room for whatever the drop sets off before the caller
  // looks at the result.
  level.world.frame(0.02f);
}

// The text must be a child called "Label", as the label lesson's test looks it up by that name.
lp::SceneObject* startButton(ActivityLevel& level) {
  lp::SceneObject* button = leveltest::uiObject(level.world, "TapToStart", nullptr);
  button->addBehaviour<lp::Image>();
  button->addBehaviour<lp::Button>();
  leveltest::widget<lp::Text>(level.world, "Label", button);
  return button;
}

} // namespace

TEST(SlotMatching, aCardGoesOnlyIntoItsOwnFreeSlotAndOtherwiseSpringsBack) {
  ActivityLevel level;
  lp::SceneObject* holder = level.world.createObject("Lesson");
  auto* lesson = holder->addBehaviour<game::LabeImage>();
  Lesson l = buildLesson(level, 3, holder);
  lesson->Draggables = {l.cards[0], l.cards[1], l.cards[2]};
  const lp::Vec3 home = l.cards[0]->position();

  // Card 0 over slot 1, which names card 1: the card returns and one wrong decision is counted.
  drag(level, home, l.slots[1]->position()); // the wrong slot
  EXPECT_EQ(l.cards[0]->position(), home);
  EXPECT_EQ(lesson->WrongDecisions, 1);

  // The slots lie in a row at y = 150 with x from 100 to 400, so this point is far from all of
  // them.
  drag(level, home, {900, 650, 0}); // no slot at all
  EXPECT_EQ(l.cards[0]->position(), home);
  EXPECT_EQ(lesson->WrongDecisions, 1) << "a drop outside every slot is no decision";

  // Any non-null item marks the slot as taken, and the canvas is merely an object at hand. Even
  // the slot's own card is then refused and counted as wrong.
  l.handlers[0]->item = l.canvas; // a slot that is taken accepts nothing
  drag(level, home, l.slots[0]->position());
  EXPECT_EQ(l.cards[0]->position(), home);
  EXPECT_EQ(lesson->WrongDecisions, 2);
  // Frees the slot again, otherwise the right drop below would be refused as well.
  l.handlers[0]->item = nullptr;

  // Let go 20 and 10 units off the slot's centre, so the exact position check below proves that
  // the card snaps into place.
  drag(level, home, l.slots[0]->position() + lp::Vec3(20, 10, 0));
  EXPECT_EQ(l.cards[0]->parent(), l.slots[0]);
  EXPECT_EQ(l.cards[0]->position(), l.slots[0]->position());
  EXPECT_EQ(lesson->RightDecisions, 1);
  // The drag behaviour is taken off the card altogether, which is also how sortShown recognises
  // cards that are done.
  EXPECT_FALSE(l.cards[0]->get<game::DraggableImage>()) << "a placed card cannot be dragged again";

  // Dropping the placed card again: it does not move and counts nothing.
  drag(level, l.slots[0]->position(), l.slots[2]->position());
  EXPECT_EQ(l.cards[0]->parent(), l.slots[0]);
  EXPECT_EQ(lesson->RightDecisions, 1);
  EXPECT_EQ(lesson->WrongDecisions, 2);
}

TEST(SlotMatching, theLabelLessonShowsItsInstructionForEightSecondsThenCompletesIntoTheNextObject) {
  ActivityLevel level;
  lp::SceneObject* holder = level.world.createObject("Lesson");
  lp::SceneObject* next = level.world.createObject("Next");
  next->setActive(false);
  lp::SceneObject* button = startButton(level);
  // Switched off first, so that finding it active shows the lesson itself brought it up.
  button->setActive(false);
  auto* lesson = holder->addBehaviour<game::LabeImage>();
  lesson->TaptoStart = button;
  lesson->NextObject = next;
  lesson->Instruction = "Match each word to its picture";
  lesson->Language = "Arabic";
  // Read before buildLesson, whose frame starts the lesson and with it the eight seconds. The
  // checks at 7.9 s and 8.1 s close in on the change of text from both sides.
  const double t0 = level.now();
  Lesson l = buildLesson(level, 2, holder);
  lesson->Draggables = {l.cards[0], l.cards[1]};
  lp::Text* text = button->findChild("Label")->get<lp::Text>();
  EXPECT_TRUE(LevelScene::active(button));
  EXPECT_EQ(text->text, "Match each word to its picture");
  EXPECT_FALSE(button->get<lp::Button>()->interactable());
  EXPECT_EQ(level.world.prefs().getString("Language", ""), "Arabic");
  level.runTo(t0 + 7.9);
  EXPECT_EQ(text->text, "Match each word to its picture");
  level.runTo(t0 + 8.1);
  EXPECT_EQ(text->text, "Tap to Start");
  EXPECT_TRUE(button->get<lp::Button>()->interactable());
  button->get<lp::Button>()->press();
  // The test connects no click handler from the button to the lesson, so the lesson's own start
  // method is called directly.
  lesson->TaptooStart();
  EXPECT_FALSE(LevelScene::active(button));

  const size_t mark = lp::Log::mark();
  // The second card goes first, as cards may be placed in any order. With two entries in
  // Draggables, the second right drop completes the lesson.
  drag(level, l.cards[1]->position(), l.slots[1]->position());
  EXPECT_EQ(linesSince(mark, "Card1 slotted"), 1u);
  drag(level, l.cards[0]->position(), l.slots[0]->position());
  EXPECT_EQ(linesSince(mark, "Lesson is completed"), 1u);
  EXPECT_TRUE(LevelScene::active(next));
  EXPECT_FALSE(LevelScene::active(holder));
  EXPECT_FALSE(level.reported()) << "a label lesson never ends the level";
}

// Picture and clip are chosen by the index of the placed card. The test drops card 1 first, so
// choosing by the order of the drops would show picture 0 and fail.
TEST(SlotMatching, theSpokenLessonShowsEachPlacedCardsPictureWhileItsClipPlays) {
  ActivityLevel level;
  lp::SceneObject* holder = level.world.createObject("Lesson");
  auto* voice = holder->addBehaviour<lp::AudioSource>();
  voice->playOnAwake = false;
  auto* lesson = holder->addBehaviour<game::LabelImagewithVideo>();
  lp::Image* picture = leveltest::widget<lp::Image>(level.world, "Description", nullptr, false);
  lesson->DescriptionImage = picture;
  lesson->DescriptionSprites = {"emoji:a", "emoji:b"};
  lesson->DescriptionEnglishAudio = {lp::SoundClip("s1"), lp::SoundClip("s2")};
  // The same two clips in reverse order, so the clip heard also tells the language: for card 1
  // English plays s2 and Arabic would play s1.
  lesson->DescriptionArabicAudio = {lp::SoundClip("s2"), lp::SoundClip("s1")};
  Lesson l = buildLesson(level, 2, holder);
  lesson->Draggables = {l.cards[0], l.cards[1]};

  drag(level, l.cards[1]->position(), l.slots[1]->position());
  EXPECT_TRUE(LevelScene::active(&picture->object()));
  EXPECT_EQ(picture->sprite, "emoji:b");
  EXPECT_EQ(level.played("s2"), 1u) << "the English clip of the second card";
  level.run(0.6f, 0.02f); // the clips are half a second long
  EXPECT_FALSE(LevelScene::active(&picture->object()));
  drag(level, l.cards[0]->position(), l.slots[0]->position());
  // Both cards are placed by now, but the second clip has just begun and the lesson has to wait
  // for it.
  EXPECT_TRUE(LevelScene::active(holder)) << "complete only once the last description has played";
  level.run(0.6f, 0.02f);
  EXPECT_FALSE(LevelScene::active(holder));
}

// Three stages of two slots need 3 * 2 = 6 right drops, and the wrong drop at the beginning must
// not move that count.
TEST(SlotMatching, threeStagesOfTwoSlotsCompleteAfterSixRightDropsAndWrongOnesOnlyCount) {
  ActivityLevel level;
  lp::SceneObject* holder = level.world.createObject("Stages");
  auto* stages = holder->addBehaviour<game::PlaceInOrder>();
  Lesson l = buildLesson(level, 6, holder);
  std::vector<lp::SceneObject*> panels;
  for (int s = 0; s < 3; ++s) {
    // The panels are bare objects and the slots are not inside them, so every card and slot can be
    // reached whichever stage is showing.
    panels.push_back(level.world.createObject("Stage" + std::to_string(s)));
    panels.back()->setActive(false);
    stages->Order.emplace_back(panels.back());
  }
  stages->OrderSlotLength = 2;
  lp::SceneObject* next = level.world.createObject("Next");
  next->setActive(false);
  stages->NextObject = next;
  stages->TaptoStart = startButton(level);
  stages->TaptooStart();
  // The first stage is still closed after 0.3 s and open after 0.6 s, so its delay lies between
  // the two.
  level.run(0.3f, 0.02f);
  EXPECT_FALSE(LevelScene::active(panels[0]));
  level.run(0.3f, 0.02f);
  EXPECT_TRUE(LevelScene::active(panels[0]));

  // Card 0 belongs to slot 0. It springs back from slot 3, so the loop below can still pick it up
  // at its old place.
  drag(level, l.cards[0]->position(), l.slots[3]->position());
  EXPECT_EQ(stages->WrongDecision, 1);
  for (size_t i = 0; i < 6; ++i) {
    drag(level, l.cards[i]->position(), l.slots[i]->position());
    // Long enough for the delay before the next stage opens, so the panels can be checked right
    // after the second drop.
    level.run(0.6f, 0.02f);
    if (i == 1) {
      EXPECT_FALSE(LevelScene::active(panels[0]));
      EXPECT_TRUE(LevelScene::active(panels[1]));
    }
  }
  EXPECT_EQ(stages->RightDecisions, 6);
  EXPECT_TRUE(LevelScene::active(next));
  EXPECT_FALSE(LevelScene::active(holder));
}

namespace {

// Borrows Lesson for its canvas, cards and slots. The controller and handlers in it stay empty
// here, and there are two slots however many cards there are.
struct Sorting {
  game::ClassificationActivity* sort = nullptr;
  Lesson l;
  lp::SceneObject *right = nullptr, *wrong = nullptr;
};

/// `cards` cards into two slots: even cards belong to the first, odd ones to the second.
Sorting buildSorting(ActivityLevel& level, size_t cards) {
  Sorting s;
  lp::SceneObject* holder = level.world.createObject("Sorting");
  s.sort = holder->addBehaviour<game::ClassificationActivity>();
  s.sort->AM = level.audio;
  s.sort->gm = level.gm;
  s.right = level.world.createObject("RightMark");
  s.wrong = level.world.createObject("WrongMark");
  s.right->setActive(false);
  s.wrong->setActive(false);
  s.sort->RightImage = s.right;
  s.sort->wrongimage = s.wrong;
  s.sort->TaptoStart = startButton(level);
  lp::World& w = level.world;
  s.l.canvas = w.createObject("LessonCanvas");
  s.l.canvas->addBehaviour<lp::Canvas>();
  for (size_t i = 0; i < cards; ++i) {
    // Cards with the same group share a name, as the slot matches by name.
    lp::SceneObject* card = box(w, i % 2 ? "Odd" : "Even", s.l.canvas, {400, 500});
    card->addBehaviour<game::DraggableImage>();
    // All cards lie on the same spot, (400, 500), so they start hidden and the activity brings
    // them out one at a time.
    card->setActive(false);
    s.l.cards.push_back(card);
    s.sort->Draggables.emplace_back(card);
  }
  for (size_t g = 0; g < 2; ++g) {
    // The slots stand at x = 200 and x = 600, the same distance to either side of the cards.
    s.l.slots.push_back(box(w, g ? "OddSlot" : "EvenSlot", s.l.canvas, {200.0f + 400 * float(g), 150}));
    auto* slot = s.l.slots.back()->addBehaviour<game::SlotHandler>();
    slot->ControllerObject = holder;
    // Card 0 is named "Even" and card 1 "Odd", so each stands for its whole group. This needs at
    // least two cards.
    slot->SlottedItem = s.l.cards[g];
  }
  // The activity draws its random order in this frame, so the tests can read the list as soon as
  // the function returns.
  w.frame(0.02f);
  return s;
}

/// The card on show, dropped into its own group's slot (or the other one).
void sortShown(ActivityLevel& level, Sorting& s, bool right) {
  lp::SceneObject* shown = nullptr;
  // Placed cards may still be active, but they have lost their drag behaviour, so the second
  // condition passes over them.
  for (lp::SceneObject* c : s.l.cards)
    if (c->activeInHierarchy() && c->get<game::DraggableImage>()) shown = c;
  // A failed ASSERT leaves just this function, and the calling test carries on without the drop.
  ASSERT_TRUE(shown);
  const bool odd = shown->name() == "Odd";
  // Slot 1 takes the odd cards. An odd card dropped rightly gives true == true and an even one
  // dropped wrongly false == false, both slot 1. The two mixed cases give slot 0.
  drag(level, {400, 500, 0}, s.l.slots[(odd == right) ? 1 : 0]->position());
  // Gives the activity time to judge the drop and bring out the next card, which the next call has
  // to find.
  level.run(1.2f, 0.02f);
}

} // namespace

TEST(Classification, everyCardComesOnceInARandomOrderHalfASecondAfterTheStart) {
  ActivityLevel level;
  Sorting s = buildSorting(level, 9);
  // A copy is sorted, because the original order is still needed to know which card comes first.
  std::vector<int> sorted = s.sort->list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  s.sort->TaptooStart();
  level.run(0.4f, 0.02f);
  // The list holds card numbers from 1 to 9, so 1 is taken off to index the cards: a first entry
  // of 4 means cards[3].
  EXPECT_FALSE(LevelScene::active(s.l.cards[size_t(s.sort->list[0] - 1)]));
  level.run(0.2f, 0.02f);
  EXPECT_TRUE(LevelScene::active(s.l.cards[size_t(s.sort->list[0] - 1)]));
}

// One wrong card leaves the level running. The second ends it, and the sound is counted half a
// second later so that a repeat would be noticed.
TEST(Classification, theSecondWrongCardLosesTheLevelWithOneLoseSound) {
  ActivityLevel level;
  Sorting s = buildSorting(level, 9);
  s.sort->TaptooStart();
  level.run(0.6f, 0.02f);
  sortShown(level, s, false);
  EXPECT_FALSE(level.reported());
  sortShown(level, s, false);
  level.run(0.5f, 0.02f);
  EXPECT_EQ(level.played("lose"), 1u);
  EXPECT_EQ(level.gm->failReason, "Two cards in the wrong place");
  level.run(2);
  EXPECT_TRUE(level.failPopup());
}

// Both runs place eight cards rightly. With 9 one card is left over and the win goes through,
// while with 8 none is left and neither the win nor its sound comes.
TEST(Classification, theEighthRightCardWinsOnlyWhenMoreCardsRemain) {
  for (const size_t cards : {size_t(8), size_t(9)}) {
    SCOPED_TRACE(cards);
    ActivityLevel level;
    Sorting s = buildSorting(level, cards);
    s.sort->TaptooStart();
    level.run(1.1f, 0.02f);
    for (int right = 0; right < 8; ++right) sortShown(level, s, true);
    level.run(2);
    EXPECT_EQ(level.unlocked(), cards == 9) << "with exactly 8 cards the lesson switches itself off first";
    EXPECT_EQ(level.played("win"), cards == 9 ? 1u : 0u);
  }
}
