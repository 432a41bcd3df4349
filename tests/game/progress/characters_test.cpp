/*
 * Checks name entry, the character screen and the in-level character code by what they save and
 * what they show. The front-end tests open a scene, run a frame and press its buttons by path,
 * while the in-level tests build a few objects in code and run the component under test on them.
 * Preferences link the stages: the name saved in the menu is shown when the menu opens again, and
 * the number under "char" decides which body, rig or costume a level uses. Looped in-level cases
 * share one world, so each destroys its objects and runs a frame before the next begins.
 */
#include "FrontEndWorld.h"

#include "game/progress/AvatarManager.h"
#include "game/progress/InLevelCharacter.h"
#include "game/progress/InLevelShop.h"
#include "game/progress/nameenter.h"
#include "platform/animation/AnimationController.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/services/MinimapOverlay.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenKeyboard.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <string>
#include <vector>

using namespace progresstest;

namespace {

using Characters = FrontEnd;

const std::string kNameText = "Canvas/CharacterSelection/NameField/Text";
// Runs parallel to kNames: one index picks a character's camera, its Pick and PlayAs buttons and
// its number under "char", as with Leo at 2. Reordering one array without the other breaks the
// preview test.
const std::string kCams[] = {"BoyCam", "GirlCam", "LeoCam", "ZoeCam"};
const std::string kNames[] = {"Sam", "Maya", "Leo", "Zoe"};

} // namespace

// ---- name entry -------------------------------------------------------------------------------------------

TEST_F(Characters, typedNameIsShownAfterALabelAndSavedOnItsOwn) {
  open("Menu");
  frames(1);
  press("Canvas/PlayPanel/Play");
  press("Canvas/CharacterSelection/NameField");
  game::nameenter* entry = get<game::nameenter>("MenuManager");
  // The keyboard is there only once the name field has been pressed. The assertion stops the test
  // before the null pointer would be used.
  ASSERT_TRUE(entry && entry->keyboard);
  entry->keyboard->type("Ava");
  frames(2);
  EXPECT_EQ(get<lp::Text>(kNameText)->text, "Name"); // still typing
  entry->keyboard->submit();
  frames(1);
  EXPECT_EQ(get<lp::Text>(kNameText)->text, "Name: Ava");
  EXPECT_EQ(entry->keyboard, nullptr);

  // Next saves the name at once, which is why the preference is read before a frame is run. The
  // scene change is only seen after the next frame.
  press("Canvas/CharacterSelection/Next");
  EXPECT_EQ(prefs().getString("Name"), "Ava");
  frames(1);
  EXPECT_EQ(scene(), "characterSelection");

  // Opening the menu again shows that the name comes back from the preferences, and without the
  // "Name: " label that the entry field puts before it.
  open("Menu");
  frames(1);
  EXPECT_EQ(get<lp::Text>("Canvas/CharacterSelection/Saved")->text, "Ava");
}

TEST_F(Characters, withNoNameTypedTheEarlierNameIsKeptAndTheFieldsWordIsNeverSaved) {
  open("Menu");
  frames(1);
  press("Canvas/CharacterSelection/Next");
  // The "unset" default tells a stored empty string from a missing key, so this proves that Next
  // wrote an empty name and not the placeholder "Name".
  EXPECT_EQ(prefs().getString("Name", "unset"), "");
  frames(1);

  prefs().setString("Name", "Namir");
  open("Menu");
  frames(1);
  press("Canvas/CharacterSelection/Next");
  EXPECT_EQ(prefs().getString("Name"), "Namir") << "a name that begins with the word is kept whole";
}

TEST_F(Characters, aNameFromAnOlderSaveIsReadWithoutTheJoinedWord) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  // The joined word is cut only from the front: "NameAva" becomes "Ava", "Name" alone becomes
  // empty, and "Zoe" has nothing to cut.
  for (Case c : {Case{"NameAva", "Ava"}, Case{"Name", ""}, Case{"Zoe", "Zoe"}}) {
    // Each round's Next press saves a name, so this key is cleared first to let every case start
    // as an older save that has only "Name".
    prefs().deleteKey("NamePlain");
    prefs().setString("Name", c.stored);
    open("Menu");
    frames(1);
    EXPECT_EQ(get<lp::Text>("Canvas/CharacterSelection/Saved")->text, c.shown) << c.stored;
    press("Canvas/CharacterSelection/Next");
    EXPECT_EQ(prefs().getString("Name"), c.shown) << c.stored << " is stored without the word";
    frames(1);
  }
}

// ---- the character screen ---------------------------------------------------------------------------------

TEST_F(Characters, eachNameShowsItsOwnPreviewAndPlayButtonOnly) {
  open("characterSelection");
  frames(1);
  // Going back to 1 after 3 checks that a later character's preview is hidden again on a return to
  // an earlier one. It also leaves Maya picked for the animation check after the loop.
  for (int pick : {0, 1, 2, 3, 1}) {
    press("Canvas/Pick" + kNames[pick]);
    frames(1);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(activeAt(kCams[i]), i == pick) << kNames[pick] << " shows " << kCams[i];
      EXPECT_EQ(activeAt("Canvas/PlayAs" + kNames[i]), i == pick) << kNames[pick] << " shows " << kNames[i];
    }
  }
  frames(10);
  EXPECT_EQ(get<lp::AnimationController>("Maya")->currentStateName(), "Wave");
}

TEST_F(Characters, choosingACharacterStoresItAndOpensLevelSelectionTwoSecondsLater) {
  open("characterSelection");
  frames(1);
  press("Canvas/PickLeo");
  press("Canvas/PlayAsLeo");
  EXPECT_EQ(prefs().getInt("char", -1), 2);
  frames(1);
  EXPECT_TRUE(activeAt("Canvas/ChoiceMade"));
  EXPECT_FALSE(activeAt("Canvas/Header/Title")) << "the choice line takes the title's place in the header";
  // Brackets the two-second delay. One frame plus 114 is 115 frames, about 1.92 seconds, and the 9
  // frames of the next call bring it to 124, about 2.07 seconds.
  play(1.9f);
  EXPECT_EQ(scene(), "characterSelection");
  play(0.15f);
  EXPECT_EQ(scene(), "levleselect");
}

TEST_F(Characters, skipLeadsToLevelSelectionWithoutAChoice) {
  open("characterSelection");
  frames(1);
  press("Canvas/Header/Skip");
  frames(1);
  // This is a different scene name from the "levleselect" that a choice leads to. Both spellings
  // are the names the scenes are opened by, so they must match exactly.
  EXPECT_EQ(scene(), "levelselecion");
  EXPECT_FALSE(prefs().hasKey("char"));
}

TEST_F(Characters, tabsSlideThePageOutAndBackWithTheChosenContents) {
  open("characterSelection");
  frames(1);
  const std::string page = "Canvas/AvatarArea/Page";
  EXPECT_TRUE(activeAt(page + "/StyleContents"));
  EXPECT_FALSE(activeAt(page + "/OutfitContents"));

  get<lp::Toggle>("Canvas/AvatarArea/Tabs/OutfitTab")->setIsOn(true);
  // By 0.3 seconds the contents have already been swapped, but the page needs the further 1.1
  // seconds before it is expected back at its resting position.
  play(0.3f);
  EXPECT_FALSE(activeAt(page + "/StyleContents"));
  EXPECT_TRUE(activeAt(page + "/OutfitContents"));
  play(1.1f);
  EXPECT_EQ(get<lp::RectTransform>(page)->anchoredPosition(), lp::Vec2(0, 0));

  press(page + "/OutfitContents/Outfit2");
  // The stored outfit number counts from zero, so the second outfit is saved as 1.
  EXPECT_EQ(prefs().getInt("Player"), 1);

  // A tab that is off only slides the page out, where it stays.
  game::AvatarManager* tabs = get<game::AvatarManager>("CharacterChoice");
  // Calls the handler for the first tab while the outfit tab is the one switched on. The outfit
  // contents must therefore stay active even though the page moves away.
  tabs->TabChange(0);
  play(1.5f);
  EXPECT_EQ(get<lp::RectTransform>(page)->anchoredPosition(), game::AvatarManager::kPageOut);
  EXPECT_TRUE(activeAt(page + "/OutfitContents"));

  size_t mark = lp::Log::mark();
  // The bad index is passed twice to show that the same problem is logged only once.
  tabs->TabChange(9);
  tabs->TabChange(9);
  EXPECT_EQ(lp::Log::countSince(mark, "no tab toggle 9"), 1u);
}

// ---- the chosen character inside a level ------------------------------------------------------------------

namespace {

// One row gives the saved choice and the level's override, then the bodies and rigs expected from
// them. Rigs are compared by description name, so an empty string means the controller kept its
// blank description.
struct CharacterCase {
  const char* what;
  int stored; // under "char"; -1 for nothing stored
  bool useMyKey;
  int key;
  std::vector<bool> shown; // players 0 to 3 afterwards
  const char* playerRig;   // "" when left alone
  const char* companionRig;
};

} // namespace

TEST_F(Characters, levelShowsTheChosenCharacterWithItsCompanion) {
  // No stored choice acts as number 0: bodies 0 and 3 appear, with the boy rig on the player and
  // the girl rig on the companion. Number 1 shows bodies 1 and 2 and swaps the rigs. With UseMyKey
  // set, key 2 wins over the stored 1 and only body 2 appears.
  const CharacterCase cases[] = {
      {"nothing chosen", -1, false, 0, {true, false, false, true}, "boy", "girl"},
      {"the girl", 1, false, 0, {false, true, true, false}, "girl", "boy"},
      {"an extra character", 3, false, 0, {false, false, false, true}, "", ""},
      {"the level's own character", 1, true, 2, {false, false, true, false}, "", ""},
      {"a number past the list", 9, false, 0, {false, false, false, false}, "", ""},
  };
  for (const CharacterCase& c : cases) {
    prefs().deleteAll();
    if (c.stored >= 0) prefs().setInt("char", c.stored);
    size_t mark = lp::Log::mark();
    // The component's fields are filled before endConstruction because the results are checked
    // right after it, with no frame run in between.
    world->beginConstruction();
    lp::SceneObject* level = world->createObject("Level");
    auto* cs = world->createObject("Characters", level)->addBehaviour<game::characterselection>();
    for (int i = 0; i < 4; ++i) {
      lp::SceneObject* p = world->createObject("Body" + std::to_string(i), level);
      // Every body starts hidden, so one found active afterwards must have been switched on by the
      // component.
      p->setActive(false);
      cs->players.push_back(p);
    }
    cs->character = world->createObject("Player", level)->addBehaviour<lp::AnimationController>();
    cs->aicharacter = world->createObject("Companion", level)->addBehaviour<lp::AnimationController>();
    cs->boy.name = "boy";
    cs->girl.name = "girl";
    cs->UseMyKey = c.useMyKey;
    cs->key = c.key;
    world->endConstruction();

    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(cs->players[i]->activeSelf(), c.shown[i]) << c.what << ": body " << i;
    EXPECT_EQ(cs->character->description.name, c.playerRig) << c.what;
    EXPECT_EQ(cs->aicharacter->description.name, c.companionRig) << c.what;
    if (c.stored == 9) {
      EXPECT_EQ(lp::Log::countSince(mark, "players has no entry 9"), 1u);
    }
    level->destroy();
    frames(1);
  }
}

TEST_F(Characters, costumeDressesOnlyTheMainCharacters) {
  struct Case {
    int stored;
    bool useMyKey;
    bool dressed;
  };
  // An unset choice and number 2 are dressed, while number 3 is not. UseMyKey prevents the costume
  // even for number 0, which would otherwise be a main character.
  const Case cases[] = {{-1, false, true}, {2, false, true}, {3, false, false}, {0, true, false}};
  for (const Case& c : cases) {
    prefs().deleteAll();
    if (c.stored >= 0) prefs().setInt("char", c.stored);
    lp::SceneObject* body = world->createObject("Body");
    auto* torso = world->createObject("Torso", body)->addBehaviour<lp::MeshRenderer>();
    world->createObject("Legs", body)->addBehaviour<lp::MeshRenderer>();
    lp::SceneObject* player = world->createObject("PlayerRoot");
    player->setTag("Player");
    auto* point = world->createObject("Costume")->addBehaviour<game::characterselectpoint>();
    point->players = body;
    point->UseMyKey = c.useMyKey;
    point->changecostume1 = {lp::Color(1, 0, 0, 1), "textures/uniform.png"};
    // The fields are assigned after the component is added, so the costume can only be applied in
    // this frame.
    frames(1);
    EXPECT_EQ(torso->mainTexture() == "textures/uniform.png", c.dressed) << c.stored;
    // The test never assigns this field, so the component must have found the object by its
    // "Player" tag.
    EXPECT_EQ(point->player.get(), player);
    body->destroy();
    player->destroy();
    point->object().destroy();
    frames(1);
  }
}

TEST_F(Characters, inLevelShopHoldsTheGameStillAndClosingGivesBackExactlyWhatItHid) {
  // Each case: whether the countdown is up (a timed level or not) and the time scale before the shop.
  const struct {
    bool timerUp;
    float timeScale;
  } cases[] = {{true, 1.0f}, {false, 1.0f}, {true, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "timer up " << c.timerUp << ", time scale " << c.timeScale);
    lp::SceneObject* hud = world->createObject("HUD");
    auto* shop = hud->addBehaviour<game::charactercanvon>();
    auto make = [&](const char* name) { return lp::Ref<lp::SceneObject>(world->createObject(name, hud)); };
    shop->panel = make("Panel");
    shop->panel->setActive(false);
    shop->popoupcanv = make("PopupCanvas");
    shop->timee = make("Timer");
    // With the timer hidden beforehand, closing the shop must leave it hidden. Code that simply
    // switched everything back on would fail this case.
    shop->timee->setActive(c.timerUp);
    shop->pausebtn = make("Pause");
    shop->taskk = make("Task");
    shop->myshopbtn = make("ShopButton");
    shop->coinimage = make("Coins");
    world->time().timeScale = c.timeScale;
    frames(1);

    shop->shopbtn();
    EXPECT_EQ(world->time().timeScale, 0.0f);
    EXPECT_TRUE(shop->panel->activeSelf());
    for (auto* o :
         {&shop->timee, &shop->pausebtn, &shop->taskk, &shop->myshopbtn, &shop->coinimage, &shop->popoupcanv})
      EXPECT_FALSE((*o)->activeSelf()) << (*o)->name();
    frames(3); // the open shop keeps its button away
    EXPECT_FALSE(shop->myshopbtn->activeSelf());
    // If this press saved the state again, closing would restore a time scale of 0 and leave the
    // hidden controls hidden.
    shop->shopbtn(); // a second press while open must not take the hidden state as the state to restore

    shop->slectbtnfn();
    EXPECT_EQ(world->time().timeScale, c.timeScale);
    EXPECT_FALSE(shop->panel->activeSelf());
    EXPECT_EQ(shop->timee->activeSelf(), c.timerUp) << "the countdown is back as it was";
    for (auto* o : {&shop->pausebtn, &shop->taskk, &shop->myshopbtn, &shop->coinimage, &shop->popoupcanv})
      EXPECT_TRUE((*o)->activeSelf()) << (*o)->name();
    hud->destroy();
    // The world outlives the case, so its time scale is put back before the closing frame and the
    // next round.
    world->time().timeScale = 1;
    frames(1);
  }
}

TEST_F(Characters, minimapFollowsTheCarWhileDrivingAndThePlayerOnFoot) {
  lp::SceneObject* player = world->createObject("Player");
  player->setTag("Player");
  auto* map = world->createObject("Minimap")->addBehaviour<lp::MinimapOverlay>();
  map->target = player;
  auto* changer = world->createObject("Changer")->addBehaviour<game::playerchanger>();
  changer->navigation = map;
  frames(1);

  size_t mark = lp::Log::mark();
  // Without a tagged car the map keeps its target, and the log line names the tag that was looked
  // for.
  changer->incar(); // no car in this level
  EXPECT_EQ(map->target.get(), player);
  EXPECT_EQ(lp::Log::countSince(mark, "PlayerVehicle"), 1u);

  lp::SceneObject* car = world->createObject("Car");
  car->setTag("PlayerVehicle");
  // The car was created after the failed call, so this passes only if incar looks for the tag
  // again instead of remembering the earlier miss.
  changer->incar();
  EXPECT_EQ(map->target.get(), car);
  changer->outcar();
  EXPECT_EQ(map->target.get(), player);
}

TEST_F(Characters, enteringTheSwapPlaceTurnsTheStudentIntoTheRunner) {
  lp::SceneObject* student = world->createObject("Student");
  lp::SceneObject* runner = world->createObject("Runner");
  runner->setActive(false);
  auto* swap = world->createObject("SwapPlace")->addBehaviour<game::avatarswap>();
  swap->student = student;
  swap->runner = runner;
  swap->character = runner->addBehaviour<lp::AnimationController>();
  swap->boss.name = "boss";
  auto* visitor = world->createObject("Visitor")->addBehaviour<lp::BoxCollider>();
  frames(1);
  // The handler is called directly, so no physics contact is needed. The visitor has no tag, which
  // means the swap does not depend on one.
  swap->onTriggerEnter(*visitor);
  EXPECT_FALSE(student->activeSelf());
  EXPECT_TRUE(runner->activeSelf());
  EXPECT_EQ(swap->character->description.name, "boss");
}
