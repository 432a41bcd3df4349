// The shipped level HUD template: it loads, and a level built on it starts, plays and pauses through its
// own buttons.
#include "LevelTestKit.h"

#include "platform/data/SceneFile.h"

using namespace leveltest;

namespace {

lp::Button* buttonAt(lp::SceneObject& root, std::string_view path) {
  lp::SceneObject* o = root.findChild(path);
  return o ? o->get<lp::Button>() : nullptr;
}

/// A world that can load the shipped HUD, with level `level` chosen and open.
void prepare(lp::World& world, int level) {
  lp::Log::reset();
  lp::Log::setQuiet(true);
  lp::installUi(world);
  lp::installAudio(world);
  lp::installSceneFiles(world);
  world.prefs().setInt("key", level);
  world.prefs().setInt("openlevel", level);
}

} // namespace

TEST(HudTemplate, aLevelOnTheShippedHudStartsPausesAndWins) {
  lp::World world;
  prepare(world, 2);

  lp::SceneObject* root = world.instantiate("level_hud");
  ASSERT_TRUE(root) << lp::Log::since(0).back();
  EXPECT_EQ(root->tag(), "GameManager");
  auto* gm = root->get<game::GameManager>();
  auto* hud = root->get<game::HUD_PopupManager>();
  ASSERT_TRUE(gm && hud);
  EXPECT_EQ(gm->hudPopupManager.get(), hud);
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

  lp::SceneObject* lmObj = world.createObject("LevelManager");
  lmObj->setTag("LevelManager");
  auto* om = lmObj->addBehaviour<game::ObjectiveManager>();
  om->objectives = {{"reach", "Reach the gym", 90, false}};
  auto* lm = lmObj->addBehaviour<game::LevelManager>();
  lm->gameManager = gm;
  lm->objectiveManager = om;
  lm->hudPopupManager = hud;
  lm->AudioManager = gm->AudioManager;
  lm->LevelDescription = "Walk to the gym.";
  lm->LDTime = 1;
  lm->PlayerCamera = world.createObject("PlayerCamera");

  auto run = [&](float seconds) {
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
  int frames = 0;
  while (!LevelScene::active(hud->LevelUpPopup) && frames++ < 100) world.frame(0.05f);
  ASSERT_TRUE(LevelScene::active(hud->LevelUpPopup));
  EXPECT_EQ(amount->get<lp::Text>()->text, "40") << "the popup never shows the score before the win";
  EXPECT_EQ(world.prefs().getInt("scoreAmount"), 40);
}
