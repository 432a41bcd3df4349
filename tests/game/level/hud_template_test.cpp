// The shipped level HUD template: it loads, and a level built on it starts, plays and pauses through its
// own buttons.
#include "LevelTestKit.h"

#include "platform/data/SceneFile.h"
#include "platform/ui/Slider.h"

using namespace leveltest;

namespace {

// Loads the level_hud template into a fresh world and works it through the template's own buttons,
// in most tests with a small level added. The order matters: prepare installs the services and
// preferences, instantiate builds the HUD, and addLevel then links a LevelManager to the managers
// on its root; the frames after that run the introduction up to the OK button. Objects are looked
// up by path, so renaming one in the template breaks these tests, and buttonAt gives nullptr when
// the object or its Button is missing.
lp::Button* buttonAt(lp::SceneObject& root, std::string_view path) {
  lp::SceneObject* o = root.findChild(path);
  return o ? o->get<lp::Button>() : nullptr;
}

/// A world that can load the shipped HUD, with level `level` chosen and open.
void prepare(lp::World& world, int level) {
  // The log is shared by all worlds, so it is emptied here; the later searches from entry 0 then
  // cover just the current test.
  lp::Log::reset();
  lp::Log::setQuiet(true);
  lp::installUi(world);
  lp::installAudio(world);
  lp::installSceneFiles(world);
  // The level chosen is also the one stored as open, so winning it must open the next: 2 becomes 3
  // in the first test.
  world.prefs().setInt("key", level);
  world.prefs().setInt("openlevel", level);
}

/// Gives the shipped HUD at `root` a level of one objective, to reach the gym.
game::LevelManager* addLevel(lp::World& world, lp::SceneObject& root) {
  auto* gm = root.get<game::GameManager>();
  auto* hud = root.get<game::HUD_PopupManager>();
  lp::SceneObject* lmObj = world.createObject("LevelManager");
  lmObj->setTag("LevelManager");
  auto* om = lmObj->addBehaviour<game::ObjectiveManager>();
  // "reach" is the name TaskCompleted must be given, the second text fills the objective list, and
  // 90 s shows as "1 : 30".
  om->objectives = {{"reach", "Reach the gym", 90, false}};
  auto* lm = lmObj->addBehaviour<game::LevelManager>();
  lm->gameManager = gm;
  lm->objectiveManager = om;
  lm->hudPopupManager = hud;
  lm->AudioManager = gm->AudioManager;
  lm->LevelDescription = "Walk to the gym.";
  // A short description time: the panel opens after about 1 s and stays 1 s, so OK comes up a
  // little after 2 s.
  lm->LDTime = 1;
  lm->PlayerCamera = world.createObject("PlayerCamera");
  return lm;
}

/// The shipped HUD with that level, played up to its first playing frame; nullptr when it would not start.
lp::SceneObject* playingHud(lp::World& world) {
  prepare(world, 4);
  lp::SceneObject* root = world.instantiate("level_hud");
  if (!root) return nullptr;
  addLevel(world, *root);
  auto* hud = root->get<game::HUD_PopupManager>();
  // At most 50 frames of 0.05 s, or 2.5 s, which covers the introduction of just over 2 s. The
  // limit turns a level that never offers OK into a nullptr instead of an endless loop.
  for (int i = 0; i < 50 && !LevelScene::active(hud->StartOKButton); ++i) world.frame(0.05f);
  if (!LevelScene::active(hud->StartOKButton)) return nullptr;
  hud->StartOKButton->press();
  world.frame(0.05f);
  return root;
}

} // namespace

TEST(HudTemplate, aLevelOnTheShippedHudStartsPausesAndWins) {
  lp::World world;
  prepare(world, 2);

  lp::SceneObject* root = world.instantiate("level_hud");
  // The last log line is read just when the load fails, to help show the reason.
  ASSERT_TRUE(root) << lp::Log::since(0).back();
  EXPECT_EQ(root->tag(), "GameManager");
  auto* gm = root->get<game::GameManager>();
  auto* hud = root->get<game::HUD_PopupManager>();
  ASSERT_TRUE(gm && hud);
  EXPECT_EQ(gm->hudPopupManager.get(), hud);
  // Each reference is paired with its field name, so a lost link in the template is reported by
  // name, and EXPECT lets the rest of the list still be checked.
  const std::pair<const char*, bool> wired[] = {
      {"HUD", bool(hud->HUD)},
      {"PlayerControls", bool(hud->PlayerControls)},
      {"VehicleCanvas", bool(hud->VehicleCanvas)},
      {"PopCanvas", bool(hud->PopCanvas)},
      {"TimeText", bool(hud->TimeText)},
      {"SpecialMessage", bool(hud->SpecialMessage)},
      {"PauseButton", bool(hud->PauseButton)},
      {"Equalizar", bool(hud->Equalizar)},
      {"coin1", bool(hud->coin1)},
      {"StartOKButton", bool(hud->StartOKButton)},
      {"LevelDescptionT", bool(hud->LevelDescptionT)},
      {"LD", bool(hud->LD)},
      {"ObjectiveList", bool(hud->ObjectiveList)},
      {"CutSceneSkip", bool(hud->CutSceneSkip)},
      {"PausePopup", bool(hud->PausePopup)},
      {"LevelUpPopup", bool(hud->LevelUpPopup)},
      {"LevelFailPopup", bool(hud->LevelFailPopup)},
      {"FailReason", bool(hud->FailReason)},
      {"RateUsPopup", bool(hud->RateUsPopup)},
      {"rewardpopup", bool(hud->rewardpopup)},
      {"controlss", bool(hud->controlss)},
      {"Minimap", bool(hud->Minimap)},
      {"SitInCar", bool(hud->SitInCar)},
      {"GetOutOfCar", bool(hud->GetOutOfCar)},
      {"ActionButton", bool(hud->ActionButton)},
      {"AudioManager", bool(gm->AudioManager)},
      {"playercontrols", bool(gm->playercontrols)},
      {"vcont", bool(gm->vcont)},
      {"cft", bool(gm->cft)},
      {"motorhealth", bool(gm->motorhealth)},
      {"grassbar", bool(gm->grassbar)},
      {"messeagebtn", bool(gm->messeagebtn)},
  };
  for (const auto& [field, set] : wired) EXPECT_TRUE(set) << field << " is wired";
  for (const auto& star : {gm->star1, gm->star2, gm->star3}) EXPECT_FALSE(LevelScene::active(star));

  game::LevelManager* lm = addLevel(world, *root);

  auto run = [&](float seconds) {
    // Rounded because a float quotient can land just under a whole number, and truncating would
    // then lose a frame; 2.2 s gives 44 frames.
    for (int i = 0; i < int(std::lround(seconds / 0.05f)); ++i) world.frame(0.05f);
  };
  run(0.1f);
  EXPECT_FALSE(hud->HUD->enabled());
  EXPECT_EQ(hud->TimeText->text, "1 : 30");
  EXPECT_EQ(hud->ObjectiveList->options, std::vector<std::string>{"Reach the gym"});
  run(2.2f);
  ASSERT_TRUE(LevelScene::active(hud->StartOKButton));

  hud->StartOKButton->press();
  EXPECT_TRUE(hud->HUD->enabled());
  EXPECT_TRUE(lm->UseTimer);

  hud->PauseButton->press();
  EXPECT_TRUE(LevelScene::active(hud->PausePopup));
  buttonAt(*hud->PausePopup, "Panel/Resume")->press();
  EXPECT_FALSE(LevelScene::active(hud->PausePopup));
  EXPECT_TRUE(lm->UseTimer);

  // With 70 of the 90 s left the win earns the third star, checked below.
  lm->ObjectiveTimer = 70;
  lm->TaskCompleted("reach");
  run(1.1f);
  EXPECT_TRUE(LevelScene::active(hud->LevelUpPopup));
  EXPECT_TRUE(LevelScene::active(gm->star3));
  EXPECT_EQ(world.prefs().getInt("openlevel"), 3);
  ASSERT_TRUE(buttonAt(*hud->LevelUpPopup, "Panel/Next"));
  EXPECT_FALSE(lp::Log::containsSince(0, "is not set")) << "no designer error in the shipped HUD";
}

TEST(HudTemplate, theSuccessPopupShowsTheNewScoreFromTheFrameItOpens) {
  lp::World world;
  prepare(world, 5);
  // Stored before the HUD is built, so 30 is the old score that the popup must not show; the win
  // adds 10.
  world.prefs().setInt("scoreAmount", 30);
  lp::SceneObject* root = world.instantiate("level_hud");
  ASSERT_TRUE(root);
  auto* gm = root->get<game::GameManager>();
  auto* hud = root->get<game::HUD_PopupManager>();
  ASSERT_TRUE(gm && hud && hud->LevelUpPopup);
  lp::SceneObject* amount = hud->LevelUpPopup->findChild("Panel/Score/Amount");
  ASSERT_TRUE(amount);
  world.frame(0.05f);

  gm->onSuccess();
  // The loop stops at the first frame with the popup up, so the text is read before a later frame
  // could correct it. It gives up after 100 frames, or 5 s.
  int frames = 0;
  while (!LevelScene::active(hud->LevelUpPopup) && frames++ < 100) world.frame(0.05f);
  ASSERT_TRUE(LevelScene::active(hud->LevelUpPopup));
  EXPECT_EQ(amount->get<lp::Text>()->text, "40") << "the popup never shows the score before the win";
  EXPECT_EQ(world.prefs().getInt("scoreAmount"), 40);
}

TEST(HudTemplate, theShopButtonIsUpOnlyWithTheControlsAndClosingTheShopGivesTheHudBack) {
  lp::World world;
  lp::SceneObject* root = playingHud(world);
  ASSERT_TRUE(root);
  auto* hud = root->get<game::HUD_PopupManager>();
  lp::SceneObject* shopButton = root->findChild("HUD/ShopButton");
  lp::SceneObject* timer = root->findChild("HUD/TimerPanel");
  lp::SceneObject* shop = root->findChild("ShopCanvas/DressShop");
  ASSERT_TRUE(hud && shopButton && timer && shop);
  auto step = [&] { world.frame(0.05f); };
  ASSERT_TRUE(hud->controlsShown());
  ASSERT_TRUE(shopButton->activeInHierarchy());

  // A close-up or a cutscene puts the controls away, and the Shop button with them.
  hud->onhideControl();
  step();
  EXPECT_FALSE(shopButton->activeSelf());
  hud->onshowcontrol();
  step();
  EXPECT_TRUE(shopButton->activeSelf());

  // A panel that holds the controls (a tap bar, a quiz) keeps the button away even if a show is asked for.
  lp::SceneObject* panel = world.createObject("TapBar");
  hud->holdControls(*panel);
  hud->onshowcontrol();
  step();
  EXPECT_FALSE(shopButton->activeSelf());
  // The show asked for during the hold takes effect on release, with no further call.
  hud->releaseControls(*panel);
  step();
  EXPECT_TRUE(shopButton->activeSelf());

  shopButton->get<lp::Button>()->press();
  step();
  EXPECT_TRUE(shop->activeInHierarchy());
  // The shop stops game time through the scale, so closing it must set the scale back to 1 or the
  // level would stay frozen.
  EXPECT_EQ(world.time().timeScale, 0.0f);
  EXPECT_FALSE(hud->PauseButton->object().activeSelf());
  EXPECT_FALSE(hud->controlss->activeInHierarchy());
  EXPECT_FALSE(timer->activeSelf());

  root->findChild("ShopCanvas/DressShop/Select")->get<lp::Button>()->press();
  step();
  EXPECT_FALSE(shop->activeInHierarchy());
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_TRUE(timer->activeSelf()) << "the countdown comes back with the rest of the HUD";
  EXPECT_TRUE(hud->PauseButton->object().activeSelf());
  EXPECT_TRUE(hud->controlss->activeInHierarchy());
  EXPECT_TRUE(shopButton->activeSelf());

  // Its close button leaves without choosing, and gives back the same.
  shopButton->get<lp::Button>()->press();
  step();
  ASSERT_TRUE(shop->activeInHierarchy());
  root->findChild("ShopCanvas/DressShop/Close")->get<lp::Button>()->press();
  step();
  EXPECT_FALSE(shop->activeInHierarchy());
  EXPECT_EQ(world.time().timeScale, 1.0f);
  EXPECT_TRUE(timer->activeSelf());
  EXPECT_TRUE(hud->controlss->activeInHierarchy());
  EXPECT_TRUE(shopButton->activeSelf());
  EXPECT_FALSE(lp::Log::containsSince(0, "is not set")) << "no designer error in the shipped HUD";
}

TEST(HudTemplate, thePausePopupsVolumeCardSetsTheVolumeAndLeavesThePauseAsItWas) {
  lp::World world;
  lp::SceneObject* root = playingHud(world);
  ASSERT_TRUE(root);
  auto* gm = root->get<game::GameManager>();
  auto* hud = root->get<game::HUD_PopupManager>();
  lp::SceneObject* card = root->findChild("PopCanvas/PausePopup/VolumeCard");
  ASSERT_TRUE(gm && hud && card);
  gm->OnPause();
  buttonAt(*hud->PausePopup, "Panel/Volume")->press();
  EXPECT_TRUE(card->activeInHierarchy());
  auto* slider = card->findChild("Panel/Slider")->get<lp::Slider>();
  // Nothing has stored GlobalVolume in this world, so the slider shows its default.
  EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "a first run hears half volume";
  slider->setValue(0.8f);
  // installAudio is called again here to reach the world's audio, already installed by prepare. No
  // frame runs after setValue, so the volume and the preference must both change within that call.
  EXPECT_FLOAT_EQ(lp::installAudio(world).masterVolume(), 0.8f);
  EXPECT_FLOAT_EQ(world.prefs().getFloat("GlobalVolume"), 0.8f);
  buttonAt(*card, "Panel/Done")->press();
  EXPECT_FALSE(card->activeInHierarchy());
  EXPECT_TRUE(LevelScene::active(hud->PausePopup));
  // Closing the card must not count as resuming: the controls stay away until Resume is pressed.
  EXPECT_FALSE(hud->controlsShown());
  buttonAt(*hud->PausePopup, "Panel/Resume")->press();
  EXPECT_TRUE(hud->controlsShown());
  EXPECT_FALSE(lp::Log::containsSince(0, "is not set")) << "no designer error in the shipped HUD";
}
