// Dragging pictures onto their silhouettes: a drop within 50 pixels snaps on, anything else springs
// back; each member counts hits and misses its own way and reports its outcome once.
#include "ActivityKit.h"

#include "game/activities/DragDropSorting.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerActions.h"

using namespace activitytest;
using leveltest::LevelScene;

namespace {

/// An overlay panel with one picture and one silhouette per item, the pictures in a row along the
/// bottom and the silhouettes in a row along the top, 200 pixels apart.
template <class T>
struct Board {
  T* game = nullptr;
  lp::SceneObject* panel = nullptr;
  // Both lists follow T::kNames, so one index names an item's picture, its silhouette and the
  // argument of drop().
  std::vector<lp::SceneObject*> pictures, outlines;
  lp::AudioSource *rite = nullptr, *wrong = nullptr;

  [[nodiscard]] lp::Vec3 home(size_t i) const { return {200.0f + 200.0f * float(i), 600, 0}; }
  [[nodiscard]] lp::Vec3 outline(size_t i) const { return {200.0f + 200.0f * float(i), 200, 0}; }
  /// Lets go of picture `i` at `offset` pixels to the right of its silhouette.
  void dropAt(size_t i, float offset) {
    // Places the picture and calls drop() directly, leaving out the touch handling, which has its
    // own test below.
    pictures[i]->setPosition(outline(i) + lp::Vec3(offset, 0, 0));
    game->drop(i);
  }
};

template <class T>
Board<T> buildBoard(ActivityLevel& level) {
  lp::World& w = level.world;
  Board<T> b;
  lp::SceneObject* canvas = w.createObject("Overlay");
  canvas->addBehaviour<lp::Canvas>();
  b.panel = leveltest::uiObject(w, "Panel", canvas);
  const auto& names = T::kNames;
  for (size_t i = 0; i < names.size(); ++i) {
    b.outlines.push_back(leveltest::uiObject(w, std::string("black") + names[i], b.panel));
    b.pictures.push_back(leveltest::uiObject(w, names[i], b.panel));
    b.outlines[i]->setPosition(b.outline(i));
    b.pictures[i]->setPosition(b.home(i));
  }
  b.game = b.panel->template addBehaviour<T>();
  b.game->gm = &level.gm->object();
  b.game->test = b.panel;
  // The item fields by their design names, as a scene file fills them.
  const lp::TypeInfo& type = lp::typeOf<T>();
  for (size_t i = 0; i < names.size(); ++i) {
    for (const auto& [field, target] : {std::pair{std::string(names[i]), b.pictures[i]},
                                        {std::string("black") + names[i], b.outlines[i]}}) {
      const lp::FieldInfo* f = type.findField(field);
      EXPECT_TRUE(f) << field;
      // EXPECT_TRUE reports a missing field but does not stop, and ASSERT_TRUE cannot be used in a
      // function that returns a value, so the pointer is tested again. The cast to SceneBehaviour
      // passes access() the address of that base, and the result is written as a Ref to a scene
      // object, so every item field must have that type.
      if (f)
        *static_cast<lp::Ref<lp::SceneObject>*>(f->access(static_cast<lp::SceneBehaviour*>(b.game))) = target;
    }
  }
  // The branch is compiled for the OutlineSorting family alone; another game type without rite and
  // wrong fields still builds, and its two sources stay null. playOnAwake is off so that the
  // played counts contain drops and nothing from start-up.
  if constexpr (std::is_base_of_v<game::OutlineSorting, T>) {
    lp::SceneObject* sounds = w.createObject("Sounds");
    b.rite = sounds->addBehaviour<lp::AudioSource>();
    b.rite->playOnAwake = false;
    b.rite->clip = lp::SoundClip("correct");
    b.wrong = sounds->addBehaviour<lp::AudioSource>();
    b.wrong->playOnAwake = false;
    b.wrong->clip = lp::SoundClip("wrong");
    b.game->rite = b.rite;
    b.game->wrong = b.wrong;
  }
  // The first frame comes after the fields are filled, so the game starts up with its items in
  // place. Whatever a test assigns to the returned board arrives later than that.
  w.frame(0.02f);
  return b;
}

} // namespace

TEST(DragDrop, aDropUnderFiftyPixelsSnapsOnAndAnyOtherSpringsBack) {
  struct Case {
    float offset;
    bool hit;
  };
  // The limit is exclusive: 49.9 snaps and 50 does not. At 400 the picture lands at x = 400 + 400
  // = 800, exactly on silhouette 3, and still springs back, so a picture fits its own silhouette
  // and no other.
  for (const Case c : {Case{0, true}, Case{49.9f, true}, Case{50, false}, Case{400, false}}) {
    SCOPED_TRACE(c.offset);
    ActivityLevel level;
    Board<game::fruitselection> b = buildBoard<game::fruitselection>(level);
    b.dropAt(1, c.offset);
    const lp::Vec3 at = b.pictures[1]->position();
    EXPECT_EQ(at, c.hit ? b.outline(1) : b.home(1));
    // counts holds the hits and count the misses; the names are easy to swap.
    EXPECT_EQ(b.game->counts, c.hit ? 1 : 0);
    EXPECT_EQ(b.game->count, c.hit ? 0 : 1);
    EXPECT_EQ(level.played("correct"), c.hit ? 1u : 0u);
    EXPECT_EQ(level.played("wrong"), c.hit ? 0u : 1u);
  }
}

TEST(DragDrop, theFingerCarriesThePictureAndLettingGoOnItsOutlineSnapsIt) {
  ActivityLevel level;
  Board<game::animalsdragdrop> b = buildBoard<game::animalsdragdrop>(level);
  auto* actions = b.pictures[2]->addBehaviour<lp::PointerActions>();
  actions->drag.add(*b.game, "dragcheetah");
  actions->endDrag.add(*b.game, "dropcheetah");
  b.pictures[2]->addBehaviour<lp::Image>();
  level.world.frame(0.02f);

  lp::Input& input = *lp::Input::of(level.world);
  // The finger stops 12 pixels right and 8 up from the silhouette, about 14.4 away and well inside
  // the limit. The picture first follows it there to within half a pixel; after the release it
  // must sit exactly on the silhouette, which shows that the snap moved it.
  const lp::Vec3 from = b.home(2), to = b.outline(2) + lp::Vec3(12, -8, 0);
  input.touchDown(0, {from.x, from.y});
  level.world.frame(0.02f);
  for (int step = 1; step <= 10; ++step) {
    const lp::Vec3 p = from + (to - from) * (float(step) / 10);
    input.touchMove(0, {p.x, p.y});
    level.world.frame(0.02f);
  }
  EXPECT_NEAR(b.pictures[2]->position().x, to.x, 0.5f) << "the picture follows the finger";
  input.touchUp(0, {to.x, to.y});
  level.world.frame(0.02f);
  EXPECT_EQ(b.pictures[2]->position(), b.outline(2));
  EXPECT_EQ(b.game->counts, 1);
  EXPECT_FALSE(LevelScene::active(b.outlines[2])) << "the animal stands alone at its spot";
}

TEST(DragDrop, theFirstMissTakesThePictureAwayAndLosesTheLevelOnce) {
  ActivityLevel level;
  Board<game::fruitselection> b = buildBoard<game::fruitselection>(level);
  b.dropAt(0, 0);
  b.dropAt(3, 300); // the cherry lands nowhere near its outline
  EXPECT_FALSE(LevelScene::active(b.pictures[3]));
  level.run(0.5f);
  EXPECT_TRUE(b.game->decided());
  EXPECT_FALSE(LevelScene::active(b.panel));
  EXPECT_EQ(level.gm->failReason, "Wrong spot");
  // With the hit before the miss this makes six hits, more than the five that win in the next
  // test, yet the level stays lost.
  for (size_t i = 0; i < 5; ++i) b.dropAt(i, 0); // later drops still count but report nothing
  level.run(2.5f);
  EXPECT_TRUE(level.failPopup());
  EXPECT_FALSE(level.unlocked());
}

TEST(DragDrop, theSamePlacedPictureCountsAgainEachTimeItIsDroppedOnItsOutline) {
  ActivityLevel level;
  Board<game::fruitselection> b = buildBoard<game::fruitselection>(level);
  // Hits are counted per drop, not per picture: four drops of one picture leave the game open and
  // a fifth wins it. Counting distinct pictures instead would break this test.
  for (int drop = 0; drop < 4; ++drop) b.dropAt(4, 10);
  level.world.frame(0.02f);
  EXPECT_FALSE(b.game->decided());
  b.dropAt(4, 0);
  level.world.frame(0.02f);
  EXPECT_TRUE(b.game->decided());
  level.run(2);
  EXPECT_TRUE(level.unlocked());
}

TEST(DragDrop, theAnimalsWinAtTheFourthHitAndHideTheSmoke) {
  ActivityLevel level;
  Board<game::animalsdragdrop> b = buildBoard<game::animalsdragdrop>(level);
  lp::SceneObject* smoke = level.world.createObject("Smoke");
  // The smoke is assigned after the game's first frame, so the game has to read the field when it
  // wins and not keep a copy from start-up.
  b.game->smoke = smoke;
  for (size_t i = 0; i < 3; ++i) b.dropAt(i, 20);
  level.world.frame(0.02f);
  EXPECT_FALSE(b.game->decided());
  b.dropAt(3, -20);
  level.world.frame(0.02f);
  EXPECT_TRUE(b.game->decided());
  EXPECT_FALSE(LevelScene::active(smoke));
  level.run(2);
  EXPECT_TRUE(level.unlocked());
}

TEST(DragDrop, cookingGivesThreeTriesAndWinsOnlyWhenTheBarIsCooked) {
  {
    ActivityLevel level;
    Board<game::cookingdragdrop> b = buildBoard<game::cookingdragdrop>(level);
    lp::Text* tries = leveltest::widget<lp::Text>(level.world, "Tries", b.panel);
    b.game->tries = tries;
    level.world.frame(0.02f);
    // The label is read before each miss, so the four misses see 3, 2, 1 and 0, and the verdict is
    // read after the fourth.
    for (const char* shown : {"3", "2", "1", "0"}) {
      EXPECT_EQ(tries->text, shown);
      b.dropAt(0, 200);
      level.world.frame(0.02f);
    }
    EXPECT_TRUE(b.game->decided());
    EXPECT_EQ(level.gm->failReason, "Out of tries");
  }
  {
    ActivityLevel level;
    Board<game::cookingdragdrop> b = buildBoard<game::cookingdragdrop>(level);
    lp::SceneObject* bar = leveltest::uiObject(level.world, "Bar", b.panel, false);
    auto* fill = leveltest::widget<lp::Image>(level.world, "Fill", bar);
    fill->setFillAmount(0);
    b.game->bar = bar;
    b.game->Mask = fill;
    for (size_t i = 0; i < 4; ++i) b.dropAt(i, 0);
    // The fourth hit starts the bar and the win waits for it. The readings come about 1.22 s and
    // 1.82 s after the hits, on either side of the 1.6 s cooking time. The steps are 1/60 s
    // because that time is stated for 60 frames a second; a coarser step may move the result.
    level.world.frame(1.0f / 60);
    EXPECT_TRUE(LevelScene::active(bar)) << "four hits start the cooking bar";
    EXPECT_FALSE(b.game->decided()) << "not won at the fourth hit";
    level.run(1.2f, 1.0f / 60);
    EXPECT_FALSE(b.game->decided());
    level.run(0.6f, 1.0f / 60);
    EXPECT_TRUE(b.game->decided()) << "the bar cooks in about 1.6 s at 60 frames a second";
    level.run(2);
    EXPECT_TRUE(level.unlocked());
  }
}

TEST(DragDrop, theGroceryBasketsFillByTheirButtonsAndTheThirdWins) {
  ActivityLevel level;
  level.startPlay();
  lp::World& w = level.world;
  lp::SceneObject* panel = w.createObject("Shopping");
  auto* grocery = panel->addBehaviour<game::grocerydragdrop>();
  grocery->gm = &level.gm->object();
  grocery->shopping = panel;
  std::vector<lp::SceneObject*> baskets, buttons;
  for (const char* name : {"Fruit", "Veg", "Bread"}) {
    baskets.push_back(w.createObject(std::string(name) + "Basket", panel));
    baskets.back()->setActive(false);
    buttons.push_back(w.createObject(std::string(name) + "Button", panel));
  }
  grocery->fruitbasket = baskets[0];
  grocery->vegetablebasket = baskets[1];
  grocery->breadbasket = baskets[2];
  grocery->frutbtn = buttons[0];
  grocery->vegebtn = buttons[1];
  grocery->breadbtn = buttons[2];
  w.frame(0.02f);
  EXPECT_FALSE(LevelScene::active(level.hud->controlss));
  // These baskets fill through plain calls, with no drag and no way to miss. After two of the
  // three the game is still open, and the third decides it.
  grocery->fruits();
  grocery->bread();
  w.frame(0.02f);
  EXPECT_TRUE(LevelScene::active(baskets[0]));
  EXPECT_FALSE(LevelScene::active(buttons[0]));
  EXPECT_FALSE(grocery->decided());
  grocery->veges();
  w.frame(0.02f);
  EXPECT_TRUE(grocery->decided());
  EXPECT_FALSE(LevelScene::active(panel));
  EXPECT_FALSE(LevelScene::active(level.hud->controlss)) << "the level is won: the controls stay away";
  level.run(2);
  EXPECT_TRUE(level.unlocked());
}
