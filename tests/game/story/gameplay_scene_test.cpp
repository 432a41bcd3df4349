// The shipped gameplay scene: thirty level roots in one scene, the selected one switched on and wired
// to the shared HUD and player.
#include "game/audio/AudioManager.h"
#include "game/level/CheckPointSystem.h"
#include "game/level/GameManager.h"
#include "game/level/HUD_PopupManager.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSetup.h"
#include "game/level/ObjectiveManager.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/SceneFile.h"
#include "platform/input/TouchInput.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"
#include "tests/support/ShippedWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kLevels = 30;

std::string levelName(int n) { return (n < 10 ? "Level0" : "Level") + std::to_string(n); }

/// The game's world, as the program makes it, with the gameplay scene loaded for level `key`.
struct Gameplay {
  lp::World world;
  bool loaded = false;
  std::string error;

  explicit Gameplay(int key) {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    lp::test::installShippedWorld(world);
    world.prefs().setInt("key", key);
    world.prefs().setInt("openlevel", key);
    loaded = world.loadSceneNow("Gameplay", &error);
  }
  void run(float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) world.frame(1.0f / 60);
  }
  [[nodiscard]] game::LevelManager* level() const {
    lp::SceneObject* o = world.findWithTag("LevelManager");
    return o ? o->get<game::LevelManager>() : nullptr;
  }
  [[nodiscard]] std::string logText() const {
    std::string all;
    for (const std::string& l : lp::Log::since(0)) all += l + "\n";
    return all;
  }
};

} // namespace

TEST(GameplayScene, everyLevelRootIsAWholeLevelWiredToTheSharedHudAndPlayerAndItsMarkerIsInReach) {
  Gameplay g(1);
  ASSERT_TRUE(g.loaded) << g.error;
  lp::SceneObject* levels = g.world.find("Levels");
  ASSERT_TRUE(levels);
  auto* pick = levels->get<game::lvl>();
  ASSERT_TRUE(pick);
  ASSERT_EQ(pick->lvls.size(), size_t(kLevels));
  for (int n = 1; n <= kLevels; ++n) {
    SCOPED_TRACE(n);
    lp::SceneObject* root = pick->lvls[size_t(n - 1)].get();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), levelName(n)) << "roots in level order";
    EXPECT_EQ(root->tag(), "LevelManager");
    auto* lm = root->get<game::LevelManager>();
    ASSERT_TRUE(lm);
    EXPECT_TRUE(lm->gameManager && lm->hudPopupManager && lm->AudioManager && lm->typr);
    EXPECT_TRUE(lm->Player && lm->PlayerCamera && lm->EventCamera && lm->playeraforanim);
    ASSERT_TRUE(lm->objectiveManager);
    EXPECT_EQ(&lm->objectiveManager->object(), root) << "its own objective list";
    EXPECT_GE(lm->objectiveManager->getObjectivesCount(), 1);
    EXPECT_FALSE(lm->LevelDescription.empty());
    // Something to play beyond the level's own two managers: a checkpoint chain or an activity (a level
    // played at one desk has no chain).
    EXPECT_GT(root->getAllInChildren<lp::SceneBehaviour>(true).size(), 2u);
  }
}

// The panel waits 1.5 s, types a character every 0.05 s and closes after the level's LDTime; a player
// needs a few seconds with the whole text before it goes.
TEST(GameplayScene, everyLevelsDescriptionStaysUpAtLeastThreeSecondsAfterItIsTyped) {
  Gameplay g(1);
  ASSERT_TRUE(g.loaded) << g.error;
  auto* pick = g.world.find("Levels")->get<game::lvl>();
  ASSERT_TRUE(pick);
  for (const auto& root : pick->lvls) {
    ASSERT_TRUE(root);
    auto* lm = root->get<game::LevelManager>();
    ASSERT_TRUE(lm);
    size_t characters = 0;
    for (unsigned char c : lm->LevelDescription) characters += (c & 0xC0) != 0x80;
    const double typedAt = 1.5 + 0.05 * static_cast<double>(characters);
    EXPECT_GE(lm->LDTime, typedAt + 3.0 - 1e-6)
        << root->name() << ": \"" << lm->LevelDescription << "\" is typed by " << typedAt
        << " s, so its LDTime needs at least " << static_cast<int>(std::ceil(typedAt + 3.0 - 1e-6));
  }
}

TEST(GameplayScene, theSelectedLevelIsTheOneLiveLevel) {
  // The first, a middle and the last of the levels built last.
  for (int key : {7, 18, 30}) {
    SCOPED_TRACE("key " + std::to_string(key));
    Gameplay g(key);
    ASSERT_TRUE(g.loaded) << g.error;
    g.run(0.1f);
    const std::string log = g.logText();
    EXPECT_EQ(log.find("is not set"), std::string::npos) << log;
    EXPECT_EQ(log.find("has no"), std::string::npos) << log;

    game::LevelManager* lm = g.level();
    ASSERT_TRUE(lm);
    EXPECT_EQ(lm->object().name(), levelName(key));
    EXPECT_EQ(g.world.findAllWithTag("LevelManager").size(), 1u) << "the other roots stay off";
    EXPECT_EQ(game::LevelManager::instance.get(), lm);
    ASSERT_TRUE(game::GameManager::Instance);
    EXPECT_EQ(game::GameManager::Instance->levelManager.get(), lm);
    EXPECT_EQ(lm->LevelNumber, key);
  }
}

// The persistent sound manager plays the menu music; each level cross-fades to its own track, and the
// menu brings its music back.
TEST(GameplayScene, levelsPlayTheirOwnMusicAndTheMenuItsOwn) {
  struct Case {
    int key;
    const char* track;
  };
  for (Case c : {Case{1, "level_music_loop"}, Case{2, "workout_music_loop"}}) {
    SCOPED_TRACE(c.track);
    lp::Log::reset();
    lp::Log::setQuiet(true);
    lp::World world;
    lp::test::installShippedWorld(world);
    world.prefs().setInt("key", c.key);
    world.prefs().setInt("openlevel", c.key);
    auto run = [&](float seconds) {
      for (int i = 0; i < int(seconds * 60); ++i) world.frame(1.0f / 60);
    };
    ASSERT_TRUE(world.loadSceneNow("Boot"));
    run(0.5f);
    lp::RecordingMixer& mixer = *lp::installAudio(world).recording();
    ASSERT_TRUE(mixer.isPlaying("menu_music_loop"));

    world.loadScene("Gameplay");
    run(2);
    ASSERT_EQ(world.activeSceneName(), "Gameplay");
    EXPECT_TRUE(mixer.isPlaying(c.track));
    EXPECT_FALSE(mixer.isPlaying("menu_music_loop")) << "faded out";

    world.loadScene("Menu");
    run(2);
    EXPECT_TRUE(mixer.isPlaying("menu_music_loop"));
    EXPECT_FALSE(mixer.isPlaying(c.track));
  }

  // Started straight into a level (as the playthroughs are), the HUD's own music source plays it.
  Gameplay g(1);
  ASSERT_TRUE(g.loaded) << g.error;
  g.run(0.5f);
  EXPECT_TRUE(lp::installAudio(g.world).recording()->isPlaying("level_music_loop"));
}

// Level 1's dye takes the screen with its own controls: the walking controls stay away while it runs and
// behind the success popup, also when the dye checkpoint's full time runs out long after the win.
TEST(GameplayScene, theWalkingControlsStayHiddenThroughTheDyeAndBehindTheWin) {
  lp::Log::reset();
  lp::Log::setQuiet(true);
  lp::World world;
  lp::test::installShippedWorld(world);
  constexpr float kDt = 1.0f / 60;
  lp::ScriptRunner runner = lp::ScriptRunner::fromFile(lp::contentPath("playthroughs/level01.txt"), kDt);
  ASSERT_FALSE(runner.finished()) << runner.failure();
  runner.preload(world);
  ASSERT_TRUE(world.loadSceneNow("Gameplay"));
  auto* hud = game::HUD_PopupManager::Instance.get();
  bool sawDye = false;
  while (runner.beforeFrame(world)) {
    world.frame(kDt);
    hud = game::HUD_PopupManager::Instance.get();
    lp::SceneObject* dye = world.findIncludingInactive("Levels/Level01/HairDyeStation/DyeActivity");
    if (dye && dye->activeInHierarchy()) {
      sawDye = true;
      EXPECT_FALSE(hud->PlayerControls->enabled()) << "walking controls over the dye";
    }
  }
  ASSERT_EQ(runner.exitCode(), 0) << runner.failure();
  ASSERT_TRUE(sawDye) << "no dye activity at Levels/Level01/HairDyeStation/DyeActivity";
  ASSERT_TRUE(hud && hud->LevelUpPopup->activeInHierarchy());
  // The dye checkpoint's cutscene ends (its 80 s, or its skip) and hands the controls back.
  lp::SceneObject* dyeCheckpoint = world.findIncludingInactive("Levels/Level01/Checkpoints/Dye");
  ASSERT_TRUE(dyeCheckpoint && dyeCheckpoint->get<game::CheckPointSystem>());
  dyeCheckpoint->get<game::CheckPointSystem>()->sceneskip();
  for (int i = 0; i < 20; ++i) world.frame(0.05f);
  EXPECT_FALSE(hud->PlayerControls->enabled());
  EXPECT_FALSE(hud->PauseButton->object().activeInHierarchy());
  EXPECT_TRUE(hud->LevelUpPopup->activeInHierarchy());
}
