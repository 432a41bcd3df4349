// Cooking orders: four right ingredients make the dish, the third wrong one fails, the bar drains and
// rates the order in stars and moods; the kitchen clock and the two-step drink bar.
#include "ActivityKit.h"

#include "game/activities/CarriedItems.h"
#include "game/activities/CookingOrders.h"
#include "platform/ui/Text.h"

using namespace activitytest;
using leveltest::LevelScene;

namespace {

// Cooks orders against a draining bar and checks what each press, each frame and an empty bar do
// to the dish, the rating and the level. buildKitchen() wires any of the cooking classes to the
// same set of objects, so kitchen and burger variants can be compared side by side. Ingredient
// methods are called directly, and a frame then lets the behaviour act on the counts. Reported
// failures get three more seconds before the popup is checked. The kitchen clock, the drink bar
// and the bowl's drop place are tested on their own smaller set-ups.
struct Kitchen {
  game::CookingOrder* cook = nullptr;
  BarPanel bar;
  lp::SceneObject *dish = nullptr, *canvas = nullptr, *star = nullptr, *star2 = nullptr, *star3 = nullptr;
  lp::SceneObject *happy = nullptr, *normal = nullptr, *sad = nullptr, *joystick = nullptr;
  std::map<std::string, lp::SceneObject*> buttons;
};

template <class T>
Kitchen buildKitchen(ActivityLevel& level, float startFill = 1) {
  lp::World& w = level.world;
  Kitchen k;
  k.bar = barPanel(w);
  k.canvas = k.bar.panel;
  // Set before the behaviour is attached, so its first frame already rates this fill.
  k.bar.fill->setFillAmount(startFill);
  auto obj = [&](const char* name, bool active) {
    lp::SceneObject* o = w.createObject(name);
    o->setActive(active);
    return o;
  };
  k.dish = obj("Dish", false);
  k.star = obj("Star", false);
  k.star2 = obj("Star2", false);
  k.star3 = obj("Star3", false);
  k.happy = obj("Happy", false);
  k.normal = obj("Normal", false);
  k.sad = obj("Sad", false);
  k.joystick = obj("Joystick", true);
  // The behaviour sits on its canvas, as in the scenes.
  T* cook = k.canvas->addBehaviour<T>();
  // The fields are filled through T, while the tests keep the common base pointer and cast back
  // where they need a class's own ingredient methods.
  k.cook = cook;
  cook->cookcanvas = k.canvas;
  cook->Mask = k.bar.fill;
  cook->cerelacdish = k.dish;
  cook->star = k.star;
  cook->star2 = k.star2;
  cook->star3 = k.star3;
  cook->happyscene = k.happy;
  cook->normalscene = k.normal;
  cook->sadscene = k.sad;
  cook->gm = &level.gm->object();
  cook->joystick = k.joystick;
  // Runs parallel to names below: the same index must mean the same ingredient in both, or a press
  // would remove the wrong button. The pointers let one loop fill eight separate fields.
  lp::Ref<lp::SceneObject>* slots[] = {&cook->milkbtn, &cook->waterbtn,  &cook->cerelacbtn, &cook->fruitsbtn,
                                       &cook->bunbtn,  &cook->cheesebtn, &cook->kababbtn,   &cook->tomatobtn};
  const char* names[] = {"milk", "water", "cerelac", "fruits", "bun", "cheese", "kabab", "tomato"};
  for (int i = 0; i < 8; ++i) {
    k.buttons[names[i]] = leveltest::uiObject(w, names[i], k.canvas);
    *slots[i] = k.buttons[names[i]];
  }
  return k;
}

} // namespace

TEST(Cooking, fourRightIngredientsShowTheDishAndEachCountsOnce) {
  ActivityLevel level;
  level.startPlay();
  Kitchen k = buildKitchen<game::burgerprepare>(level);
  // The cast is valid only because buildKitchen() was given this same type. The two have to be
  // changed together.
  auto* burger = static_cast<game::burgerprepare*>(k.cook);
  level.world.frame(0.02f);
  burger->burgrbun();
  EXPECT_FALSE(LevelScene::active(k.buttons["bun"])) << "a pressed ingredient goes from the counter";
  burger->chesseslice();
  burger->kabab();
  // Three right ingredients and a full frame must not be enough for the dish.
  level.world.frame(0.02f);
  EXPECT_FALSE(LevelScene::active(k.dish));
  burger->veges();
  level.world.frame(0.02f);
  EXPECT_TRUE(LevelScene::active(k.dish));
  EXPECT_FALSE(LevelScene::active(k.canvas));
  level.run(3);
  EXPECT_FALSE(level.reported()) << "the dish itself ends nothing";
}

TEST(Cooking, theThirdWrongIngredientFailsOnceAndAWrongOneBarelyMovesTheBar) {
  ActivityLevel level;
  level.startPlay();
  Kitchen k = buildKitchen<game::newcooking>(level, 0.9f);
  auto* cook = static_cast<game::newcooking*>(k.cook);
  level.world.frame(1.0f / 60);
  // Read after the frame, so that frame's draining is not counted as part of the penalty.
  const float before = k.bar.fill->fillAmount();
  cook->milk();
  const float penalty = before - k.bar.fill->fillAmount();
  // One sixtieth divided by 10000 is about 0.0000017, which with 0.0003 makes a penalty of about
  // 0.0003017.
  EXPECT_NEAR(penalty, 1.0f / 60 / 10000 + 0.0003f, 1e-6f);
  // Sixty frames at 0.0007 drain 0.042, roughly 140 times the penalty of one wrong ingredient.
  EXPECT_LT(penalty, 60 * 0.0007f) << "far less than a second of draining";
  cook->water();
  level.world.frame(1.0f / 60);
  EXPECT_FALSE(level.reported());
  cook->fruits();
  level.world.frame(1.0f / 60);
  EXPECT_FALSE(LevelScene::active(k.canvas));
  level.run(3);
  EXPECT_TRUE(level.failPopup());
  EXPECT_EQ(level.hud->FailReason->text, "Three wrong ingredients");
}

TEST(Cooking, theFourthRightAndTheThirdWrongInOneFrameShowTheDishAndStillFail) {
  ActivityLevel level;
  level.startPlay();
  Kitchen k = buildKitchen<game::cookingorderwater>(level);
  auto* cook = static_cast<game::cookingorderwater*>(k.cook);
  level.world.frame(0.02f);
  // All seven presses come without a frame between them, so the fourth right and the third wrong
  // ingredient are both waiting when the next frame checks the order. Showing the dish must not
  // swallow the failure.
  cook->milk();
  cook->water();
  cook->cerelac();
  cook->burgrbun();
  cook->kabab();
  cook->fruits();
  cook->veges();
  level.world.frame(0.02f);
  EXPECT_TRUE(LevelScene::active(k.dish));
  EXPECT_TRUE(LevelScene::active(k.joystick)) << "the kitchen gives the controls back with the dish";
  level.run(3);
  EXPECT_TRUE(level.failPopup());
}

TEST(Cooking, anEmptyBarFailsTheKitchenButOnlyClosesTheBurgerCanvas) {
  {
    ActivityLevel level;
    level.startPlay();
    // At about 0.0007 a frame, a fill of 0.01 is gone after some 15 frames, well within the second
    // that runs below.
    Kitchen k = buildKitchen<game::newcooking>(level, 0.01f);
    level.run(1, 1.0f / 60);
    EXPECT_FALSE(LevelScene::active(k.canvas));
    level.run(3);
    EXPECT_TRUE(level.failPopup());
    EXPECT_EQ(level.hud->FailReason->text, "The order took too long");
  }
  {
    ActivityLevel level;
    level.startPlay();
    Kitchen k = buildKitchen<game::burgerprepare>(level, 0.01f);
    level.run(1, 1.0f / 60);
    EXPECT_FALSE(LevelScene::active(k.canvas));
    level.run(3);
    EXPECT_FALSE(level.reported());
  }
}

TEST(Cooking, theBarRatesTheOrderInStarsAndMoodsBandByBand) {
  struct Case {
    bool burger;
    float fill;
    int stars; ///< the rating after one frame from a fresh start
  };
  // The kitchen has a band without any rating, seen at 0.79 and 0.72, while the burger goes
  // straight from three stars at 0.76 to two at 0.74. Both change from two stars to one between
  // 0.57 and 0.55. The bar drains a little in the tested frame, so a fill placed exactly on a
  // border would land below it.
  const Case cases[] = {{false, 0.95f, 3}, {false, 0.79f, 0}, {false, 0.72f, 0}, {false, 0.69f, 2},
                        {false, 0.57f, 2}, {false, 0.55f, 1}, {true, 0.95f, 3},  {true, 0.76f, 3},
                        {true, 0.74f, 2},  {true, 0.57f, 2},  {true, 0.55f, 1}};
  for (const Case& c : cases) {
    ActivityLevel level;
    Kitchen k = c.burger ? buildKitchen<game::burgerprepare>(level, c.fill)
                         : buildKitchen<game::cookingorderwater>(level, c.fill);
    level.world.frame(1.0f / 60);
    EXPECT_EQ(k.cook->countstar, c.stars) << (c.burger ? "burger " : "kitchen ") << c.fill;
    // Stars add up, so three stars light all three objects, but only one mood may show for a fresh
    // rating.
    EXPECT_EQ(LevelScene::active(k.star), c.stars >= 1);
    EXPECT_EQ(LevelScene::active(k.star2), c.stars >= 2);
    EXPECT_EQ(LevelScene::active(k.star3), c.stars >= 3);
    EXPECT_EQ(LevelScene::active(k.happy), c.stars == 3);
    EXPECT_EQ(LevelScene::active(k.normal), c.stars == 2);
    EXPECT_EQ(LevelScene::active(k.sad), c.stars == 1);
  }
}

TEST(Cooking, asTheBarDrainsTheKitchenSwapsMoodsWhileTheBurgerAddsThem) {
  for (bool burger : {false, true}) {
    ActivityLevel level;
    Kitchen k = burger ? buildKitchen<game::burgerprepare>(level, 0.9f)
                       : buildKitchen<game::cookingorderwater>(level, 0.9f);
    level.world.frame(1.0f / 60);
    EXPECT_TRUE(LevelScene::active(k.happy));
    // Jumps from the top band straight to the lowest, so the two-star band is never visited and
    // star2 must stay off.
    k.bar.fill->setFillAmount(0.5f);
    level.world.frame(1.0f / 60);
    EXPECT_TRUE(LevelScene::active(k.sad));
    EXPECT_FALSE(LevelScene::active(k.star2));
    // The kitchen removes the happy mood when the sad one comes, while the burger leaves both
    // showing.
    EXPECT_EQ(LevelScene::active(k.happy), burger) << (burger ? "burger" : "kitchen");
  }
}

TEST(KitchenClock, countsDownInWholeSecondsAndFailsAtZero) {
  ActivityLevel level;
  level.startPlay();
  BarPanel p = barPanel(level.world);
  auto* text = leveltest::widget<lp::Text>(level.world, "Clock", p.panel);
  auto* clock = p.panel->addBehaviour<game::countdown>();
  clock->starttime = 5;
  clock->gm = &level.gm->object();
  clock->cookcanvas = p.panel;
  clock->timer = text;
  // About 2.98 of the five seconds remain, and the text must read "3", so the fraction is not
  // simply cut off.
  level.run(2.02f, 0.02f);
  EXPECT_EQ(text->text, "3");
  EXPECT_FALSE(level.reported());
  // Brings the total to about 5.12 seconds, just past the end of the count.
  level.run(3.1f, 0.02f);
  EXPECT_FALSE(LevelScene::active(p.panel));
  EXPECT_EQ(text->text, "0");
  level.run(3);
  EXPECT_TRUE(level.failPopup());
  EXPECT_EQ(level.hud->FailReason->text, "Time is up");
}

TEST(DrinkBar, milkRaisesTheBarTheOthersLowerItAndAnyPressShowsTheSecondSet) {
  for (const char* op : {"milk", "water", "cerelac", "fruits"}) {
    ActivityLevel level;
    BarPanel p = barPanel(level.world);
    p.fill->setFillAmount(0.5f);
    lp::SceneObject* first = leveltest::uiObject(level.world, "MilkSet", p.panel);
    lp::SceneObject* second = leveltest::uiObject(level.world, "WaterSet", p.panel, false);
    auto* drink = p.panel->addBehaviour<game::cookingorder>();
    drink->Mask = p.fill;
    drink->milkset = first;
    drink->waterset = second;
    // The handler is bound by its name, so one loop body covers all four drinks.
    p.tapButton->onClick.add(*drink, op);
    level.world.frame(0.02f);
    p.tapButton->press();
    // Half full leaves room both ways: milk should give 0.5502 and each of the others 0.4498.
    const float expected = std::string(op) == "milk" ? 0.5f + 0.0502f : 0.5f - 0.0502f;
    EXPECT_NEAR(p.fill->fillAmount(), expected, 1e-4f) << op;
    EXPECT_TRUE(LevelScene::active(second));
    EXPECT_FALSE(LevelScene::active(first));
  }
}

TEST(BowlDrop, theDropButtonComesOutOnlyForSomeoneArrivingWithTheBowlInHandAndStays) {
  ActivityLevel level;
  lp::World& w = level.world;
  auto* place = w.createObject("DropPlace")->addBehaviour<game::bloodbowldrop>();
  lp::SceneObject* button = w.createObject("DropButton");
  button->setActive(false);
  place->btn = button;
  auto* walker = w.createObject("Walker")->addBehaviour<lp::BoxCollider>();
  place->onTriggerEnter(*walker);
  EXPECT_FALSE(LevelScene::active(button)) << "a level without the carried items has no bowl";

  auto* items = w.createObject("Inventory")->addBehaviour<game::inventory>();
  lp::SceneObject* bowl = w.createObject("BowlInHand");
  bowl->setActive(false);
  items->bloodbowlinhand = bowl;
  // The drop place is never handed the inventory, so it has to find it by itself. This frame lets
  // the new inventory start first.
  w.frame(0.02f);
  place->onTriggerEnter(*walker);
  EXPECT_FALSE(LevelScene::active(button)) << "the bowl is not in hand yet";
  bowl->setActive(true);
  place->onTriggerEnter(*walker);
  EXPECT_TRUE(LevelScene::active(button));
  place->onTriggerExit(*walker);
  // With the walker gone and the bowl out of hand, neither condition for showing the button holds
  // any more, yet it must stay.
  bowl->setActive(false);
  w.frame(0.02f);
  EXPECT_TRUE(LevelScene::active(button)) << "walking away keeps the button out";
}
