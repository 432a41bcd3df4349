// The shipped activity stations: each loads on the shipped level HUD and plays to a win through its own
// on-screen controls, with touches as a player's fingers would give them.
#include "ActivityKit.h"

#include "game/activities/CodeEntry.h"
#include "game/activities/CookingOrders.h"
#include "game/activities/DragDropSorting.h"
#include "game/activities/HairRays.h"
#include "game/activities/TapExercises.h"
#include "game/player/TouchControls.h"
#include "platform/data/SceneFile.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"

using leveltest::LevelScene;

namespace {

/// Level 1 on the shipped HUD, with a LevelManager so that a win unlocks level 2.
struct ShippedLevel {
  // Owns every object of the level; the pointers below lead into it and are valid only as long as
  // it lives.
  lp::World world;
  game::GameManager* gm = nullptr;
  game::HUD_PopupManager* hud = nullptr;
  lp::Input* input = nullptr;

  ShippedLevel() {
    // Starting from an empty log lets the tests search from position 0 and find only what this
    // level wrote.
    lp::Log::reset();
    lp::Log::setQuiet(true);
    // The parts of the world are installed before anything is instantiated, since loading
    // level_hud relies on them.
    lp::installUi(world);
    lp::installAudio(world);
    lp::installPhysics(world);
    lp::installSceneFiles(world);
    input = lp::Input::of(world);
    world.prefs().setInt("key", 1);
    // Level 1 is the highest open level at the start, so unlocked(), which asks for 2 or more, can
    // turn true only through a win.
    world.prefs().setInt("openlevel", 1);
    lp::SceneObject* hudRoot = world.instantiate("level_hud");
    EXPECT_TRUE(hudRoot);
    gm = hudRoot->get<game::GameManager>();
    hud = hudRoot->get<game::HUD_PopupManager>();
    lp::SceneObject* lmObj = world.createObject("LevelManager");
    lmObj->setTag("LevelManager");
    auto* om = lmObj->addBehaviour<game::ObjectiveManager>();
    // With a single objective, finishing the one activity is enough to complete the level.
    om->objectives = {{"station", "Finish the activity", 90, false}};
    auto* lm = lmObj->addBehaviour<game::LevelManager>();
    lm->gameManager = gm;
    lm->objectiveManager = om;
    lm->hudPopupManager = hud;
    lm->AudioManager = gm->AudioManager;
    lm->LDTime = 1;
    lm->PlayerCamera = world.createObject("PlayerCamera");
    frames(5);
  }

  // At the default step 60 frames make one second, so the 70 frames used after a gym win last
  // about 1.17 s.
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }
  [[nodiscard]] bool unlocked() { return world.prefs().getInt("openlevel", 0) >= 2; }

  // Gives null when the template does not load, with the last log line in the failure message.
  // Callers must stop on null before they look up children.
  lp::SceneObject* station(const std::string& name) {
    lp::SceneObject* root = world.instantiate(name);
    EXPECT_TRUE(root) << name << ": " << lp::Log::since(0).back();
    return root;
  }
};

lp::Rect screenRectOf(lp::SceneObject& o) { return o.get<lp::RectTransform>()->screenRect(); }

lp::Vec2 centreOf(const lp::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from 0 to
// 100 and one from 100 to 200 fail 100 < 100.
bool overlap(const lp::Rect& a, const lp::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

TEST(ActivityTemplates, theGymStationComesUpAroundThePlayerAndIsWonByTappingItsBigButton) {
  ShippedLevel level;
  lp::SceneObject* root = level.station("activities/gym_station");
  ASSERT_TRUE(root);
  lp::SceneObject* exercise = root->findChild("Exercise");
  ASSERT_TRUE(exercise);
  auto* gym = exercise->get<game::gymcontrols>();
  ASSERT_TRUE(gym);
  // The game manager belongs to the HUD and not to the station, so the test has to connect the two
  // after both are loaded.
  gym->gm = &level.gm->object();
  gym->gm2 = &level.gm->object();
  // Checks the references that the station template must fill in and names the empty one, which is
  // easier to follow than a crash further down.
  for (const auto& [field, set] : {std::pair{"Mask", bool(gym->Mask)},
                                   {"bar", bool(gym->bar)},
                                   {"curbt", bool(gym->curbt)},
                                   {"btnext", bool(gym->btnext)},
                                   {"btnext2", bool(gym->btnext2)},
                                   {"birthcamera", bool(gym->birthcamera)},
                                   {"dummy", bool(gym->dummy)}})
    EXPECT_TRUE(set) << field << " is wired";

  lp::SceneObject* walker = level.world.createObject("Walker");
  // The walker stands in place before the exercise is switched on, so the entry is caused by the
  // volume appearing around the player and not by the player walking in.
  walker->setPosition({0, 1, -1.5f});
  walker->addBehaviour<lp::RigidBody>()->isKinematic = true;
  walker->addBehaviour<lp::BoxCollider>()->size = {0.5f, 1.8f, 0.5f};
  level.hud->onShowHUD();
  exercise->setActive(true);
  level.frames(3);
  ASSERT_TRUE(LevelScene::active(gym->bar)) << "the panel comes up around the player";
  EXPECT_FALSE(LevelScene::drawing(level.hud->HUD));
  EXPECT_TRUE(LevelScene::active(gym->birthcamera));
  // The margin of 0.01 leaves room for the few frames of drain since the bar opened at 0.3.
  EXPECT_NEAR(gym->Mask->fillAmount(), 0.3f, 0.01f);

  lp::SceneObject* tapButton = gym->bar->findChild("TapButton");
  ASSERT_TRUE(tapButton);
  const lp::Rect tap = screenRectOf(*tapButton);
  EXPECT_GE(tap.width, 300) << "a big button for a thumb";
  // 960 is half of the 1920 wide screen, and the checks on the far edges keep the whole button
  // visible.
  EXPECT_GT(tap.x, 960) << "on the right-hand side";
  EXPECT_LE(tap.x + tap.width, 1920);
  EXPECT_LE(tap.y + tap.height, 1080);
  EXPECT_FALSE(overlap(tap, screenRectOf(*gym->curbt)));

  // The exercise button plays the first lift.
  const lp::Vec2 lift = centreOf(screenRectOf(*gym->curbt));
  // Finger 1 presses here and finger 0 does the tapping later. Down and up are given in separate
  // frames so that the UI sees the press before the release.
  level.input->touchDown(1, lift);
  level.frames(1);
  level.input->touchUp(1, lift);
  level.frames(2);
  EXPECT_FALSE(LevelScene::active(gym->curbt));
  EXPECT_TRUE(LevelScene::active(gym->btnext)) << "gymcontrols shows the next button on the next frame";

  const lp::Vec2 thumb = centreOf(tap);
  // At most 60 taps of 15 frames each, which is 15 s of play; the loop ends early once the outcome
  // is decided.
  for (int taps = 0; taps < 60 && !gym->decided(); ++taps) {
    level.input->touchDown(0, thumb);
    level.frames(1);
    level.input->touchUp(0, thumb);
    level.frames(14); // four taps a second
  }
  ASSERT_TRUE(gym->decided());
  // About 1.17 s, enough to pass the 1 s between a gym win and its report.
  level.frames(70);
  EXPECT_TRUE(level.unlocked());
  EXPECT_FALSE(LevelScene::active(gym->bar));
  EXPECT_FALSE(lp::Log::containsSince(0, "is not set")) << "no designer error in the station";
}

TEST(ActivityTemplates, theHairDyeStationRecoloursTheHairUnderTheDraggedSprayAndWins) {
  ShippedLevel level;
  lp::SceneObject* root = level.station("activities/hairdye_station");
  ASSERT_TRUE(root);
  lp::SceneObject* activity = root->findChild("DyeActivity");
  lp::SceneObject* tool = root->findChild("DyeActivity/DyeTool");
  ASSERT_TRUE(activity && tool);
  auto* dye = tool->get<game::raycastforhairdye>();
  auto* drag = tool->get<game::drag>();
  ASSERT_TRUE(dye && drag);
  dye->gm = &level.gm->object();
  drag->controls = level.gm->playercontrols;
  // The dye acts on these meshes and looks for objects with this tag, so the counts catch a part
  // lost from the template.
  EXPECT_EQ(dye->PlayerMaterial.size(), 7u);
  EXPECT_EQ(level.world.findAllWithTag("hair").size(), 6u);

  activity->setActive(true);
  level.frames(3);
  EXPECT_FALSE(LevelScene::active(level.gm->playercontrols)) << "the player's controls are put away";
  lp::Camera* view = lp::Camera::main(level.world);
  ASSERT_TRUE(view);
  // Switching the activity on must also make its own camera the main one, because the positions
  // below are projected through that view.
  EXPECT_EQ(&view->object(), root->findChild("DyeActivity/DyeCamera"));
  const lp::Vec3 head = view->worldToScreen(root->findChild("Head")->position(), {1920, 1080});
  const lp::Vec3 spray = view->worldToScreen(tool->position(), {1920, 1080});
  for (lp::Vec3 p : {head, spray}) {
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, 1920);
    EXPECT_GT(p.y, 0);
    EXPECT_LT(p.y, 1080);
  }
  // The gap of 200 pixels keeps the spray off the hair at the start, so the count of 0 below is
  // not a matter of luck.
  EXPECT_GT(spray.x, head.x + 200) << "the spray waits beside the head";
  EXPECT_EQ(dye->count, 0);

  // The player slides the spray to the left across the head.
  lp::Vec2 finger{1500, 600};
  level.input->touchDown(0, finger);
  level.frames(1);
  // At most 80 steps of 15 pixels, so the finger can travel from x = 1500 to 300. It stops at the
  // first hit.
  for (int i = 0; i < 80 && dye->count == 0; ++i) {
    finger.x -= 15;
    level.input->touchMove(0, finger);
    level.frames(1);
  }
  ASSERT_GT(dye->count, 0) << "the spray reached the hair";
  const std::vector<std::string> lines = lp::Log::since(0);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Hit"), lines.end());
  // One hit is enough to recolour all seven meshes, not just the one under the spray.
  for (const lp::Ref<lp::SceneObject>& mesh : dye->PlayerMaterial)
    EXPECT_EQ(mesh->get<lp::MeshRenderer>()->color, dye->ChanegMaterial.color) << mesh->name();
  EXPECT_TRUE(LevelScene::active(dye->spry));
  EXPECT_FALSE(level.unlocked());
  level.input->touchUp(0, finger);
  // 95 frames are about 1.6 s. The level was still locked right after the hit, so the win arrives
  // within this wait.
  level.frames(95);
  EXPECT_TRUE(level.unlocked());
  EXPECT_FALSE(LevelScene::active(activity)) << "camera, spray and panel are put away";
  EXPECT_FALSE(lp::Log::containsSince(0, "is not set")) << "no designer error in the station";
}

TEST(ActivityTemplates, theKeypadTakesTheCodeByTouchAndOpensTheDoor) {
  ShippedLevel level;
  lp::SceneObject* root = level.station("activities/keypad");
  ASSERT_TRUE(root);
  lp::SceneObject* panel = root->findChild("KeypadPanel");
  ASSERT_TRUE(panel);
  auto* display = panel->get<game::digitaldisplay>();
  ASSERT_TRUE(display);
  // The keypad template has no door of its own, so the test supplies one whose animation has the
  // trigger "free".
  lp::SceneObject* door = level.world.createObject("Door");
  lp::AnimationController* doorAnim = activitytest::animatedDummy(*door, {"free"});
  display->gm = &level.gm->object();
  display->lockdor = door;
  panel->setActive(true);
  level.frames(2);

  // Twelve separate keys a thumb can hit, all on screen.
  std::vector<lp::Rect> keys;
  for (const char* name : {"One_key", "Two_key", "Three_key", "Four_key", "Five_key", "Six_key", "Seven_key",
                           "Eight_key", "Nine_key", "Star_key", "Zero_key", "Hash_key"}) {
    lp::SceneObject* key = panel->findChild(std::string("Body/") + name);
    ASSERT_TRUE(key) << name;
    keys.push_back(screenRectOf(*key));
    // Every key must be at least 120 pixels high, and its far edge must stay within the 1080 of
    // the screen.
    EXPECT_GE(keys.back().height, 120) << name;
    EXPECT_LE(keys.back().y + keys.back().height, 1080) << name;
  }
  // Starting j at i + 1 compares each pair once and never a key with itself; twelve keys give 66
  // pairs.
  for (size_t i = 0; i < keys.size(); ++i)
    for (size_t j = i + 1; j < keys.size(); ++j) EXPECT_FALSE(overlap(keys[i], keys[j])) << i << " and " << j;

  // Looks up the key's place at the moment of the touch, then keeps down and up in separate
  // frames, so two touches never run together.
  auto touch = [&](const char* name) {
    const lp::Vec2 at = centreOf(screenRectOf(*panel->findChild(std::string("Body/") + name)));
    level.input->touchDown(0, at);
    level.frames(1);
    level.input->touchUp(0, at);
    level.frames(2);
  };
  for (const char* key : {"Eight_key", "Zero_key", "Two_key", "Six_key"}) touch(key);
  EXPECT_EQ(display->codesequence, "8026");
  // The fourth digit typed is 6, so the fourth place must show the picture at index 6. The digit
  // itself is the index into digits.
  EXPECT_EQ(display->characters[3]->sprite, display->digits[6]);
  // The four digits alone leave the door shut; the hash key is what submits the code.
  touch("Hash_key");
  EXPECT_TRUE(doorAnim->getBool("free"));
  EXPECT_FALSE(LevelScene::active(panel));
  EXPECT_FALSE(lp::Log::containsSince(0, "is not set")) << "no designer error in the keypad";
}

namespace {

/// A finger drag from one widget's centre to another's.
void fingerDrag(ShippedLevel& level, lp::SceneObject& from, lp::SceneObject& to) {
  // Both centres are read before the touch, because the source widget may move with the finger and
  // would shift the path.
  const lp::Vec2 a = centreOf(screenRectOf(from)), b = centreOf(screenRectOf(to));
  level.input->touchDown(0, a);
  level.frames(1);
  // Ten equal steps, one to a frame, with the last exactly on the target. A single jump would not
  // exercise the drag as a moving finger does.
  for (int step = 1; step <= 10; ++step) {
    level.input->touchMove(0, a + (b - a) * (float(step) / 10));
    level.frames(1);
  }
  level.input->touchUp(0, b);
  level.frames(2);
}

} // namespace

TEST(ActivityTemplates, theBurgerBoardIsBuiltByDraggingAndWinsWhenTheBarHasCooked) {
  ShippedLevel level;
  lp::SceneObject* root = level.station("activities/cooking_board");
  ASSERT_TRUE(root);
  lp::SceneObject* panel = root->findChild("Panel");
  auto* cook = panel->get<game::cookingdragdrop>();
  ASSERT_TRUE(cook);
  cook->gm = &level.gm->object();
  panel->setActive(true);
  level.frames(2);
  // Each ingredient goes on the outline that has its name with "Black" in front, so all four drops
  // are right.
  for (const char* part : {"Bun", "Cheese", "Kabab", "Vege"})
    fingerDrag(level, *panel->findChild(part), *panel->findChild(std::string("Black") + part));
  EXPECT_EQ(cook->counts, 4);
  EXPECT_TRUE(LevelScene::active(cook->bar)) << "the cooking bar starts";
  // 150 frames are 2.5 s, in which the bar fills and the outcome is decided; the 90 frames after
  // that leave 1.5 s for the report to reach the level.
  level.frames(150);
  EXPECT_TRUE(cook->decided());
  level.frames(90);
  EXPECT_TRUE(level.unlocked());
  EXPECT_FALSE(lp::Log::containsSince(0, "is not set")) << "no designer error on the board";
}

TEST(ActivityTemplates, theAnimalBoardLosesAtTheFirstAnimalDroppedOnTheWrongOutline) {
  ShippedLevel level;
  lp::SceneObject* root = level.station("activities/animal_board");
  ASSERT_TRUE(root);
  lp::SceneObject* panel = root->findChild("Panel");
  auto* animals = panel->get<game::animalsdragdrop>();
  ASSERT_TRUE(animals);
  animals->gm = &level.gm->object();
  panel->setActive(true);
  level.frames(2);
  // A correct drop comes first, to show that the board keeps going after it. The loss below is
  // then due to the wrong outline and not to dropping as such.
  fingerDrag(level, *panel->findChild("Lion"), *panel->findChild("BlackLion"));
  EXPECT_FALSE(LevelScene::active(panel->findChild("BlackLion"))) << "the lion stands alone at its spot";
  fingerDrag(level, *panel->findChild("Goat"), *panel->findChild("BlackTiger"));
  EXPECT_FALSE(LevelScene::active(panel->findChild("Goat")));
  EXPECT_TRUE(animals->decided());
  EXPECT_EQ(level.gm->failReason, "Wrong spot");
  EXPECT_FALSE(lp::Log::containsSince(0, "is not set")) << "no designer error on the board";
}

// Plays both orders once with the right ingredients and once with wrong ones. That makes four
// runs, each on a level of its own so that no counts carry over.
TEST(ActivityTemplates, eachKitchenOrderCountsItsOwnDishRightAndTheOtherIngredientsWrong) {
  struct Case {
    const char* order;
    std::array<const char*, 4> right;
    std::array<const char*, 3> wrong;
  };
  for (const Case& c :
       {Case{"activities/cereal_order", {"Milk", "Water", "Cereal", "Fruit"}, {"Bun", "Cheese", "Patty"}},
        Case{"activities/burger_order", {"Bun", "Cheese", "Patty", "Salad"}, {"Milk", "Water", "Fruit"}}}) {
    for (bool cooksRight : {true, false}) {
      SCOPED_TRACE(std::string(c.order) + (cooksRight ? ", right" : ", wrong"));
      ShippedLevel level;
      // In these templates the root is itself the panel with the CookingOrder on it, so no child
      // is looked up first.
      lp::SceneObject* panel = level.station(c.order);
      ASSERT_TRUE(panel);
      auto* cook = panel->get<game::CookingOrder>();
      ASSERT_TRUE(cook);
      lp::SceneObject* dish = level.world.createObject("Dish");
      dish->setActive(false);
      cook->gm = &level.gm->object();
      cook->cerelacdish = dish;
      level.frames(2);
      // A failed ASSERT inside the lambda leaves only the lambda and not the test, so the checks
      // after a missing button still run.
      auto press = [&](const char* path) {
        lp::SceneObject* button = panel->findChild(path);
        ASSERT_TRUE(button) << path;
        button->get<lp::Button>()->press();
        level.frames(1);
      };
      // The recipe book lies open at the start and is closed with its own button before any
      // ingredient is pressed.
      press("Book/OK");
      EXPECT_FALSE(LevelScene::active(cook->book));
      if (cooksRight) {
        for (const char* name : c.right) press(name);
        EXPECT_TRUE(LevelScene::active(dish));
        EXPECT_FALSE(panel->activeSelf()) << "the finished dish closes the panel";
        EXPECT_EQ(cook->wrongcount, 0);
      } else {
        for (const char* name : c.wrong) press(name);
        // Wrong ingredients must not move the count of right ones, which stays at 0 through all
        // three.
        EXPECT_EQ(cook->count, 0);
        // The failure popup does not have to be there at once; 2.5 s leave time for it to come up.
        level.frames(150);
        EXPECT_TRUE(LevelScene::active(level.hud->LevelFailPopup));
        EXPECT_EQ(level.hud->FailReason->text, "Three wrong ingredients");
      }
      EXPECT_FALSE(lp::Log::containsSince(0, "has no receiver")) << "every button reaches the dish";
    }
  }
}
