// The carried items and the torch: the chain from one item to the next, what an item not yet owned does,
// the pause while a panel is open, the battery, the bowl's drop and the first-aid use.
#include "ActivityKit.h"

#include "game/activities/CarriedItems.h"

#include <string>

using namespace activitytest;
using leveltest::LevelScene;

namespace {

/// A level with the inventory and every object it names: items in the house, pick-up buttons, in-hand
/// objects and item-panel entries (not interactable until owned).
struct House : ActivityLevel {
  game::inventory* items = nullptr;
  lp::SceneObject* panel = nullptr;
  lp::SceneObject* hints = nullptr;
  BarPanel battery;

  // The four forms one item takes in a test: the object lying in the house, the button that picks
  // it up, the object in the player's hand and its entry in the item panel. add() fills the four
  // together.
  struct ItemObjects {
    lp::SceneObject *house, *pick, *hand;
    lp::Button* entry;
  };
  // Keyed by the short names given to add(). Reading with item["axe"] would quietly insert an
  // entry of null pointers for a misspelt name, while inHouse() and inHand() use at(), which
  // throws instead.
  std::map<std::string, ItemObjects> item;

  // Builds the inventory on a holder that stays switched off until its references are filled, then
  // switches the holder on and runs one frame. A test therefore begins with an inventory that has
  // already started and has set which items can be found.
  House() {
    lp::World& w = world;
    lp::SceneObject* canvas = w.createObject("ItemCanvas");
    canvas->addBehaviour<lp::Canvas>();
    panel = leveltest::uiObject(w, "ItemPanel", canvas, false);
    hints = leveltest::uiObject(w, "HintPanel", canvas, false);
    battery = barPanel(w, false);
    lp::SceneObject* holder = w.createObject("Inventory");
    holder->setActive(false);
    items = holder->addBehaviour<game::inventory>();
    items->inventrypanel = panel;
    items->hintpanel = hints;
    items->Mask = battery.fill;
    items->batry = battery.panel;
    items->tourchon = leveltest::uiObject(w, "LightOn", canvas);
    items->tourchoff = leveltest::uiObject(w, "LightOff", canvas, false);
    // The light and the torch that carries it are separate objects. At the start the torch is in
    // the hand with its light off, so a test can tell a torch put away from a torch that is merely
    // dark.
    items->tourch = w.createObject("TorchLight", player);
    items->tourch->setActive(false);
    items->maintorch = w.createObject("TorchInHand", player);
    items->batrypickbtn = leveltest::uiObject(w, "PickBattery", canvas);
    // Each page here is a pointer to one of the inventory's own reference fields, so the
    // assignment in the loop fills the field itself and not a copy.
    for (auto* page : {&items->hint1, &items->hint3, &items->hint4, &items->hint6, &items->hint7}) {
      *page = leveltest::uiObject(w, "Hint", hints, false);
    }
    // The inventory's field names follow no common pattern, so each call spells out its four
    // fields in the order house, pick, hand, entry. The entry is a button and cannot be swapped
    // with the others by mistake, but the first three share one type, and a wrong order among them
    // would still compile.
    add("key", &game::inventory::key1, &game::inventory::pickkey1btn, &game::inventory::keyinhand,
        &game::inventory::Key1btn);
    add("spear", &game::inventory::spear, &game::inventory::spearpickbtn, &game::inventory::spearinhand,
        &game::inventory::spearpanelbtn);
    add("axe", &game::inventory::axe, &game::inventory::axepickbutn, &game::inventory::axeinhand,
        &game::inventory::axepanelbtn);
    add("firstaid", &game::inventory::firsaidbox, &game::inventory::firstaidpickbtnn,
        &game::inventory::firstaidinhandd, &game::inventory::firstaidpanelbtn);
    add("fuse", &game::inventory::fuse, &game::inventory::fusepickbtn, &game::inventory::fuseinhand,
        &game::inventory::fusepanelbtn);
    add("bowl", &game::inventory::bloodbowl, &game::inventory::bloodbowlpikbtn,
        &game::inventory::bloodbowlinhand, &game::inventory::bloodbowlpanelinhand);
    // This has to follow the last add(): switched on earlier, the inventory could start while some
    // of its items were still unset.
    holder->setActive(true);
    world.frame(0.02f);
  }

  // Creates the four objects of one item in the state of an item not yet owned and stores them
  // twice: in the inventory, through the member pointers, and in the map for the checks. The panel
  // must exist already, since the entry is placed in it and the pick-up button beside it.
  void add(const std::string& name, lp::Ref<lp::SceneObject> game::inventory::*house,
           lp::Ref<lp::SceneObject> game::inventory::*pick, lp::Ref<lp::SceneObject> game::inventory::*hand,
           lp::Ref<lp::Button> game::inventory::*entry) {
    ItemObjects o;
    o.house = world.createObject(name + "InHouse");
    // Parented to the canvas that holds the panel and not to the panel itself, so opening or
    // closing the panel has no say in whether the pick-up button shows.
    o.pick = leveltest::uiObject(world, name + "Pick", panel->parent(), false);
    o.hand = world.createObject(name + "InHand", player);
    o.hand->setActive(false);
    o.entry = leveltest::widget<lp::Button>(world, name + "Entry", panel);
    // An entry that cannot be pressed is what marks the item as not owned; picking the item up
    // makes it interactable.
    o.entry->setInteractable(false);
    items->*house = o.house;
    items->*pick = o.pick;
    items->*hand = o.hand;
    items->*entry = o.entry;
    item[name] = o;
  }

  [[nodiscard]] bool inHouse(const std::string& name) const { return active(item.at(name).house); }
  [[nodiscard]] bool inHand(const std::string& name) const { return active(item.at(name).hand); }
  [[nodiscard]] float timeScale() const { return world.time().timeScale; }
};

} // namespace

// The constructor creates the six house objects switched on, so the five found hidden here were
// hidden by the inventory when it started.
TEST(CarriedItems, onlyTheKeyCanBeFoundAtTheStart) {
  House h;
  EXPECT_TRUE(h.inHouse("key"));
  for (const char* name : {"spear", "axe", "firstaid", "fuse", "bowl"}) EXPECT_FALSE(h.inHouse(name)) << name;
  EXPECT_EQ(game::inventory::instamce.get(), h.items);
}

// Tries the axe in two ways, through its disabled entry and by calling the handler directly. The
// second matters because it bypasses the button, so the refusal has to come from the inventory's
// own check.
TEST(CarriedItems, anItemNotYetOwnedCannotBeTakenAndTheGameStaysPausedWithThePanelOpen) {
  House h;
  h.items->inventorybtn();
  EXPECT_TRUE(LevelScene::active(h.panel));
  EXPECT_EQ(h.timeScale(), 0);
  h.item["axe"].entry->press();
  h.items->axepickbtn(); // even called directly
  EXPECT_FALSE(h.inHand("axe"));
  // The first-aid box is what taking the axe would bring out, so its absence shows that the
  // refused call had no side effect further along.
  EXPECT_FALSE(h.inHouse("firstaid")) << "the chain does not move on";
  EXPECT_TRUE(LevelScene::active(h.panel));
  EXPECT_EQ(h.timeScale(), 0);

  // The torch needs no ownership, so this call succeeds from the same open panel. That also shows
  // the panel can close and the time scale can return to 1, and that the refusals above did not
  // simply meet a stuck panel.
  h.items->maintourch(); // the torch always comes out of the panel
  EXPECT_EQ(h.timeScale(), 1);
  EXPECT_FALSE(LevelScene::active(h.panel));
  h.items->hintbtn();
  EXPECT_TRUE(LevelScene::active(h.hints));
  EXPECT_EQ(h.timeScale(), 0);
  h.items->axehint();
  EXPECT_TRUE(LevelScene::active(h.items->hint4));
}

// The key is played by hand first, because taking it brings out nothing: the spear waits for a
// door, which the test stands in for by switching the spear on. From there each item goes through
// the same pick and take, and the loop checks the world before and after.
TEST(CarriedItems, theChainBringsOutEachItemOnceTheOneBeforeIsTakenInHand) {
  House h;
  h.startPlay();
  // One link of the chain. Pick is the handler for lifting the item from the house, take the one
  // for its entry in the panel; they are member pointers because the handlers' names differ too
  // much to be derived from the item's name.
  struct Step {
    const char* item;
    void (game::inventory::*pick)();
    void (game::inventory::*take)();
    const char* objective;
    const char* next; ///< comes out in the house once this one is in hand
  };
  using I = game::inventory;
  const Step chain[] = {
      {"spear", &I::spearpicking, &I::speackpickbtn, "3", "axe"},
      {"axe", &I::axepicking, &I::axepickbtn, "5", "firstaid"},
      {"firstaid", &I::firstaidpicking, &I::firstaidpickbtn, "7", "fuse"},
      {"fuse", &I::fusepicking, &I::fuseplacebtn, "9", "bowl"},
      {"bowl", &I::bloodbowlpiicking, &I::bloodbowlpanelebtn, "11", nullptr},
  };
  h.items->key1pick();
  EXPECT_FALSE(h.inHouse("key"));
  EXPECT_FALSE(LevelScene::active(h.item["key"].pick));
  EXPECT_TRUE(h.item["key"].entry->interactable());
  h.items->inventorybtn();
  h.items->keybtn1();
  EXPECT_TRUE(h.inHand("key"));
  EXPECT_FALSE(LevelScene::active(h.items->maintorch)) << "the torch goes away";
  EXPECT_FALSE(h.inHouse("spear")) << "the spear waits for the locked door";
  // Without this the spear would still be hidden when the loop begins, and its check that picking
  // removes it from the house would pass without proving anything.
  h.item["spear"].house->setActive(true); // the door opened

  for (const Step& s : chain) {
    SCOPED_TRACE(s.item);
    (h.items->*s.pick)();
    EXPECT_FALSE(h.inHouse(s.item));
    EXPECT_TRUE(h.item[s.item].entry->interactable());
    // The bowl is the last link and has a null next, so this check and its partner after the take
    // are skipped for it.
    if (s.next) {
      EXPECT_FALSE(h.inHouse(s.next)) << "not before this one is taken in hand";
    }
    // Opening the panel pauses the game, which gives the checks after the take something to prove:
    // the time scale must go from 0 back to 1 and the panel must close.
    h.items->inventorybtn();
    (h.items->*s.take)();
    EXPECT_EQ(h.timeScale(), 1);
    EXPECT_FALSE(LevelScene::active(h.panel));
    EXPECT_TRUE(h.inHand(s.item));
    // Only one item may be in the hand. In the axe's step, for instance, the spear was taken one
    // step earlier, so it must have been put away by the axe's take.
    for (const auto& [name, o] : h.item)
      if (name != s.item) {
        EXPECT_FALSE(LevelScene::active(o.hand)) << name << " stays put away";
      }
    if (s.next) {
      EXPECT_TRUE(h.inHouse(s.next));
    }
  }
  // The bowl is still in the hand from the last step, so bringing the torch out has to put it away
  // as well.
  h.items->maintourch();
  EXPECT_TRUE(LevelScene::active(h.items->maintorch));
  for (const auto& [name, o] : h.item) EXPECT_FALSE(LevelScene::active(o.hand)) << name;
}

TEST(CarriedItems, theBatteryDrainsOnlyWhileTheLightIsOnAndARechargeFillsItWhateverIsLeft) {
  House h;
  h.startPlay();
  // A nearly empty bar keeps the test short: at 0.000205 a frame, a full one would need about
  // 4,878 frames, or some 98 seconds of play.
  h.battery.fill->setFillAmount(0.05f);
  h.run(2, 0.02f);
  EXPECT_FLOAT_EQ(h.battery.fill->fillAmount(), 0.05f) << "the light is off";
  h.items->torchon();
  EXPECT_TRUE(h.items->lighton);
  EXPECT_TRUE(LevelScene::active(h.items->tourch));
  EXPECT_TRUE(LevelScene::active(h.battery.panel));
  EXPECT_TRUE(LevelScene::active(h.items->tourchoff));
  EXPECT_FALSE(LevelScene::active(h.items->tourchon));
  // 0.02 s frames take 0.000205 each: 0.05 lasts 244 frames.
  h.run(4.8f, 0.02f);
  // 4.8 s is about 240 frames, which use up 0.0492 and leave roughly 0.0008. The further 0.2 s is
  // about ten frames and runs past the end, so the zero checked next also shows that the bar does
  // not go below empty.
  EXPECT_GT(h.battery.fill->fillAmount(), 0);
  EXPECT_TRUE(LevelScene::active(h.items->maintorch));
  h.run(0.2f, 0.02f);
  EXPECT_FLOAT_EQ(h.battery.fill->fillAmount(), 0);
  EXPECT_FALSE(LevelScene::active(h.items->maintorch)) << "a dead battery takes the torch out of the hand";
  EXPECT_TRUE(LevelScene::active(h.items->tourchon));
  EXPECT_TRUE(h.items->lighton) << "the light and its flag stay as they were";
  EXPECT_TRUE(LevelScene::active(h.items->tourch));

  h.items->batryrecharge();
  EXPECT_FLOAT_EQ(h.battery.fill->fillAmount(), 1);
  EXPECT_FALSE(LevelScene::active(h.items->batrypickbtn));
  // The light must go off before the last run. Its flag outlived the empty battery, so the
  // recharged bar would otherwise drain again, by about 0.01 in that one second.
  h.items->torchoff();
  EXPECT_FALSE(LevelScene::active(h.items->tourch));
  h.run(1, 0.02f);
  EXPECT_FLOAT_EQ(h.battery.fill->fillAmount(), 1);
}

// Calls the drop three ways: with no bowl, with the bowl in hand, and again once it has gone. The
// brother object is the witness, since a drop that counts switches it on.
TEST(CarriedItems, theBowlDropsOnlyFromTheHandAndOnlyOnce) {
  House h;
  h.startPlay();
  lp::SceneObject* dropped = h.world.createObject("BowlAtDrop");
  lp::SceneObject* arrow = h.world.createObject("Arrow");
  lp::SceneObject* dropButton = h.world.createObject("DropButton");
  lp::SceneObject* bro = h.world.createObject("Bro");
  bro->setActive(false);
  lp::SceneObject* cutscene = h.world.createObject("Cutscene");
  cutscene->setActive(false);
  h.items->blodbownatdropplace = dropped;
  h.items->arow = arrow;
  h.items->blooddropbtn = dropButton;
  h.items->bro = bro;
  h.items->ingamecutscene = cutscene;
  h.items->waittime = 2;
  // These two are switched off so that the pick-up and the drop can be seen turning them on. The
  // drop button stays on for the opposite reason: the drop has to remove it.
  dropped->setActive(false);
  arrow->setActive(false);

  h.items->bloodbowldrop();
  EXPECT_FALSE(LevelScene::active(bro)) << "no bowl in hand";
  // Puts the bowl in the house directly, in place of playing the chain up to the fuse, which is
  // what normally brings it out.
  h.item["bowl"].house->setActive(true);
  h.items->bloodbowlpiicking();
  EXPECT_TRUE(LevelScene::active(arrow));
  h.items->inventorybtn();
  h.items->bloodbowlpanelebtn();
  ASSERT_TRUE(h.inHand("bowl"));
  // The entry starts out disabled, so it is enabled here to make visible that the drop disables
  // it.
  h.item["fuse"].entry->setInteractable(true);
  h.items->bloodbowldrop();
  EXPECT_TRUE(LevelScene::active(bro));
  EXPECT_TRUE(LevelScene::active(dropped));
  EXPECT_FALSE(h.inHand("bowl"));
  EXPECT_FALSE(h.item["fuse"].entry->interactable());
  EXPECT_FALSE(LevelScene::active(arrow));
  EXPECT_FALSE(LevelScene::active(dropButton));
  EXPECT_TRUE(LevelScene::active(cutscene));
  // While the cutscene plays, the player's camera and controls are off; both come back when
  // waittime has passed, as the end of the test checks.
  EXPECT_FALSE(LevelScene::active(h.playerCamera));
  EXPECT_FALSE(LevelScene::active(h.hud->controlss));
  // The first drop left this on, so it is reset; otherwise the second call could not be told from
  // one that does nothing.
  bro->setActive(false);
  h.items->bloodbowldrop();
  EXPECT_FALSE(LevelScene::active(bro)) << "the bowl has left the hand";
  h.run(2.1f, 0.02f);
  EXPECT_FALSE(LevelScene::active(cutscene));
  EXPECT_TRUE(LevelScene::active(h.playerCamera));
  EXPECT_TRUE(LevelScene::active(h.hud->controlss));
}

// Needs no inventory: whether the patient can be treated depends on the in-hand object being
// active, so the test switches a plain object on and off in its place.
TEST(CarriedItems, theFirstAidKitInHandTreatsThePatient) {
  ActivityLevel level;
  lp::World& w = level.world;
  lp::SceneObject* kit = w.createObject("KitInHand", level.player);
  kit->setActive(false);
  lp::SceneObject* treat = w.createObject("TreatButton");
  treat->setActive(false);
  lp::SceneObject* hurt = w.createObject("Patient");
  lp::SceneObject* treated = w.createObject("TreatedPatient");
  treated->setActive(false);
  lp::SceneObject* blood = w.createObject("Blood");
  lp::Button* entry = leveltest::widget<lp::Button>(w, "KitEntry", w.createObject("Panel"));
  auto* give = w.createObject("Bed")->addBehaviour<game::firstaidgive>();
  give->firdaidinhand = kit;
  give->firstaidaction = treat;
  give->firstaidbtninpanel = entry;
  give->patient1 = hurt;
  give->patient2 = treated;
  give->bloodparticle = blood;
  // The same collider is handed to the trigger handler twice with only the kit changed in between,
  // so the kit alone decides whether the treat button appears. Calling the handler directly leaves
  // physics out of the test.
  auto* body = level.player->addBehaviour<lp::BoxCollider>();
  give->onTriggerEnter(*body);
  EXPECT_FALSE(LevelScene::active(treat)) << "nothing to treat with";
  kit->setActive(true);
  give->onTriggerEnter(*body);
  EXPECT_TRUE(LevelScene::active(treat));
  // One press settles everything at once: the kit leaves the hand, its entry is disabled, the
  // treated patient replaces the hurt one, and the blood and the button go.
  give->firstaidactionbtnfun();
  EXPECT_FALSE(LevelScene::active(kit));
  EXPECT_FALSE(entry->interactable());
  EXPECT_TRUE(LevelScene::active(treated));
  EXPECT_FALSE(LevelScene::active(hurt));
  EXPECT_FALSE(LevelScene::active(blood));
  EXPECT_FALSE(LevelScene::active(treat));
}
