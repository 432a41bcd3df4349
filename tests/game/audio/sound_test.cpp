// The persistent sound manager, its volumes and music, and the level's sound effects.
#include "game/level/LevelTestKit.h"

#include "game/audio/SoundManager.h"
#include "game/audio/VolumeButtons.h"
#include "game/audio/cutscenemusic.h"
#include "platform/ui/Slider.h"

using namespace leveltest;

namespace {

/// The menu's sound manager: its object is a canvas whose first child is the settings panel with the sliders.
game::SoundManager* buildSoundManager(lp::World& w) {
  lp::SceneObject* obj = w.createObject("SoundManager");
  auto* sm = obj->addBehaviour<game::SoundManager>();
  sm->clip1 = lp::SoundClip("music1");
  sm->clip2 = lp::SoundClip("music2");
  sm->s1 = lp::SoundClip("s1");
  obj->addBehaviour<lp::Canvas>();
  // Must remain the manager's first child, because settingsPanelSlidesInAndOut finds the panel
  // through child(0).
  lp::SceneObject* panel = uiObject(w, "Panel", obj);
  // Starts in the closed position, off to the side, so a slide in has a distance to cover.
  panel->get<lp::RectTransform>()->setAnchoredPosition({game::SoundManager::kPanelHiddenX, 0});
  auto slider = [&](const char* name, const char* op) {
    auto* s = widget<lp::Slider>(w, name, panel);
    // The slider calls the manager's method by name, so moving a slider in a test goes the same
    // way as a player's finger: slider, manager, then volume and store.
    s->onValueChanged.add(*sm, op);
    return s;
  };
  sm->globalVolSlider = slider("Master", "GlobalVolumeChanged");
  sm->globalMusicVolSlider = slider("Music", "GlobalMusicVolumeChanged");
  sm->globalSoundVolSlider = slider("Sounds", "GlobalSoundVolumeChanged");
  return sm;
}

struct Menu {
  TempContent content;
  std::unique_ptr<lp::World> world;
  CodeScenes* scenes = nullptr;

  explicit Menu(std::unique_ptr<lp::PrefsStore> prefs = nullptr) : world(std::make_unique<lp::World>()) {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    // A given store has to be in place before the scene loads, because the manager takes its
    // volumes from it at start. With null the world keeps the store it was made with.
    if (prefs) world->setPrefs(std::move(prefs));
    lp::installUi(*world);
    lp::installAudio(*world);
    scenes = &useCodeScenes(*world);
    scenes->builders["Menu"] = [](lp::World& w) { buildSoundManager(w); };
    EXPECT_TRUE(world->loadSceneNow("Menu"));
    world->frame(0.05f);
  }
  // Looked up at each call instead of being kept from the constructor, so a test sees whichever
  // manager is live after a scene change.
  [[nodiscard]] game::SoundManager* manager() const { return game::SoundManager::live(*world); }
  // Asks again for the audio the constructor installed on this world; mixer() goes through it to
  // reach the record of what was played.
  [[nodiscard]] lp::Audio& audio() const { return lp::installAudio(*world); }
  [[nodiscard]] lp::RecordingMixer& mixer() const { return *audio().recording(); }
  void run(float seconds) {
    for (int i = 0; i < int(std::lround(seconds / 0.05f)); ++i) world->frame(0.05f);
  }
};

} // namespace

TEST(Sound, firstRunStoresHalfVolumesAndShowsThemOnTheSliders) {
  Menu menu;
  game::SoundManager* sm = menu.manager();
  ASSERT_TRUE(sm);
  const lp::PrefsStore& prefs = menu.world->prefs();
  // The fallback of -1 makes a key that was never stored fail the check. Each half volume must
  // really be written, not just assumed on reading.
  for (const char* key : {"GlobalVolume", "GlobalMusicVolume", "GlobalSoundsVolume"})
    EXPECT_FLOAT_EQ(prefs.getFloat(key, -1), 0.5f) << key;
  EXPECT_FLOAT_EQ(sm->globalVolSlider->value(), 0.5f);
  EXPECT_FLOAT_EQ(sm->globalMusicVolSlider->value(), 0.5f);
  EXPECT_FLOAT_EQ(sm->globalSoundVolSlider->value(), 0.5f);
  EXPECT_FLOAT_EQ(menu.audio().masterVolume(), 0.5f);
  EXPECT_FLOAT_EQ(menu.audio().groupVolume(lp::AudioGroup::Music), 0.5f);
  EXPECT_FLOAT_EQ(menu.audio().groupVolume(lp::AudioGroup::Effects), 0.5f);
  EXPECT_EQ(sm->object().tag(), "Equalizer");
  EXPECT_TRUE(sm->object().persistent());
  EXPECT_TRUE(lp::Log::containsSince(0, "New Equalizer"));
  EXPECT_TRUE(menu.mixer().isPlaying("music1"));
}

TEST(Sound, volumesAreRememberedAcrossARestart) {
  TempContent folder;
  const std::string file = (folder.dir() / "prefs.json").string();
  {
    // The inner scope destroys the first world before the file is opened again, so the second one
    // can know the volumes only from the file.
    Menu first(std::make_unique<lp::PrefsStore>(lp::PrefsStore::openFile(file)));
    // setValue notifies its listeners, so the manager both applies the new volume and stores it.
    first.manager()->globalMusicVolSlider->setValue(0.2f);
    first.manager()->globalVolSlider->setValue(0.9f);
    EXPECT_FLOAT_EQ(first.audio().groupVolume(lp::AudioGroup::Music), 0.2f);
    first.run(0.6f); // a change reaches the file within half a second
  }
  Menu again(std::make_unique<lp::PrefsStore>(lp::PrefsStore::openFile(file)));
  EXPECT_FLOAT_EQ(again.audio().groupVolume(lp::AudioGroup::Music), 0.2f);
  EXPECT_FLOAT_EQ(again.audio().masterVolume(), 0.9f);
  // This slider was never moved, so it must come back at its first-run value.
  EXPECT_FLOAT_EQ(again.audio().groupVolume(lp::AudioGroup::Effects), 0.5f);
  EXPECT_FLOAT_EQ(again.manager()->globalMusicVolSlider->value(), 0.2f);
}

TEST(Sound, loadingTheMenuAgainKeepsOneManagerAndItsMusic) {
  Menu menu;
  game::SoundManager* first = menu.manager();
  // Each load runs the builder again and so creates another manager, which has to give way to the
  // first.
  menu.world->loadScene("Menu");
  menu.run(0.2f);
  menu.world->loadScene("Menu");
  menu.run(0.2f);
  EXPECT_EQ(menu.world->findAllBehaviours<game::SoundManager>(true).size(), 1u);
  EXPECT_EQ(menu.manager(), first);
  // A count of one shows that the music played on through both loads; isPlaying alone would also
  // pass if it had been restarted.
  EXPECT_EQ(menu.mixer().timesPlayed("music1"), 1u);
  EXPECT_TRUE(menu.mixer().isPlaying("music1"));
  EXPECT_TRUE(lp::Log::containsSince(0, "SoundManager SoundManager"));
}

TEST(Sound, aVolumeMissingOnItsOwnPlaysAtHalf) {
  auto prefs = std::make_unique<lp::PrefsStore>(lp::PrefsStore::inMemory());
  prefs->setFloat("GlobalVolume", 0.8f); // an older save that only kept the master volume
  // One stored key must not make this count as a complete save: the two missing volumes need their
  // own default, or music and effects could start silent.
  Menu menu(std::move(prefs));
  EXPECT_FLOAT_EQ(menu.audio().masterVolume(), 0.8f);
  EXPECT_FLOAT_EQ(menu.audio().groupVolume(lp::AudioGroup::Music), 0.5f);
  EXPECT_FLOAT_EQ(menu.audio().groupVolume(lp::AudioGroup::Effects), 0.5f);
  EXPECT_FLOAT_EQ(menu.manager()->globalSoundVolSlider->value(), 0.5f);
}

// A second sound manager placed inside another scene's canvas goes; the canvas must not follow the player
// into every later scene.
TEST(Sound, aSecondManagerInsideAnotherCanvasLeavesThatCanvasToItsScene) {
  Menu menu;
  menu.scenes->builders["Loading"] = [](lp::World& w) {
    lp::SceneObject* canvas = w.createObject("ShopCanvas");
    canvas->addBehaviour<lp::Canvas>();
    // The manager is built as a root and then moved under ShopCanvas. Keeping it alive across
    // scenes would mean keeping its root, which is now the shop's canvas.
    buildSoundManager(w)->object().setParent(canvas, false);
  };
  menu.world->loadScene("Loading");
  menu.run(0.2f);
  lp::SceneObject* shopCanvas = menu.world->find("ShopCanvas");
  ASSERT_TRUE(shopCanvas);
  EXPECT_FALSE(shopCanvas->persistent());
  menu.world->loadScene("Menu");
  menu.run(0.2f);
  // Gone with its scene. Had the second manager marked its root as persistent, the canvas would
  // still be found here.
  EXPECT_FALSE(menu.world->find("ShopCanvas"));
  EXPECT_EQ(menu.world->findAllBehaviours<game::SoundManager>(true).size(), 1u);
}

TEST(Sound, theSecondTrackFadesInAsTheFirstFadesOut) {
  Menu menu;
  menu.run(1.2f);
  menu.manager()->playMusic2();
  // Half a second into the change both tracks are heard; after 0.7 s more, 1.2 s in all, only the
  // second is left.
  menu.run(0.5f);
  EXPECT_TRUE(menu.mixer().isPlaying("music1"));
  EXPECT_TRUE(menu.mixer().isPlaying("music2"));
  menu.run(0.7f);
  EXPECT_FALSE(menu.mixer().isPlaying("music1"));
  EXPECT_TRUE(menu.mixer().isPlaying("music2"));
  // The last entry is the sound started most recently, here the second track, which must loop and
  // follow the music volume and not the effects volume.
  const auto& played = menu.mixer().played();
  EXPECT_EQ(played.back().group, lp::AudioGroup::Music);
  EXPECT_TRUE(played.back().loop);
}

TEST(Sound, settingsPanelSlidesInAndOut) {
  Menu menu;
  lp::SceneObject* settings = menu.world->createObject("Settings");
  // The Equalizer is given no reference to the manager, so EqSetting() has to find the live one
  // and its panel by itself.
  auto* eq = settings->addBehaviour<game::Equalizer>();
  auto* panel = menu.manager()->object().child(0)->get<lp::RectTransform>();
  eq->EqSetting();
  menu.run(1.1f);
  EXPECT_EQ(panel->anchoredPosition(), lp::Vec2(0, 0));
  // Called as the panel's way out: it also slides the panel back to the hidden position, which is
  // what this half of the test checks.
  menu.manager()->saveAudioSetting();
  menu.run(1.1f);
  EXPECT_EQ(panel->anchoredPosition(), lp::Vec2(game::SoundManager::kPanelHiddenX, 0));
}

TEST(Sound, effectSlotsOverlapAndAnEmptySlotIsSilent) {
  LevelScene level;
  level.world.frame(0.05f);
  level.audio->PlaySound(level.audio->Win);
  level.audio->PlaySound(level.audio->TaskSound);
  level.audio->PlaySound(level.audio->correct); // left empty
  EXPECT_TRUE(level.mixer().isPlaying("win"));
  EXPECT_TRUE(level.mixer().isPlaying("task"));
  // Counts every sound started, so the empty slot must not leave an entry at all, not even one
  // without a name.
  EXPECT_EQ(level.mixer().played().size(), 2u);
  EXPECT_EQ(game::AudioManager::instance.get(), level.audio);
}

// No frame runs between the first two calls, so they share one. The limit holds for each slot and
// not for all sounds together: the test above hears win and task in the same frame.
TEST(Sound, aSlotAskedForTwiceInOneFrameIsHeardOnceAndAgainInTheNextFrame) {
  LevelScene level;
  level.world.frame(0.05f);
  level.audio->PlaySound(level.audio->Win); // the activity's own win ...
  level.audio->PlaySound(level.audio->Win); // ... and the level's, in the same frame
  EXPECT_EQ(level.played("win"), 1u);
  level.world.frame(0.05f);
  level.audio->PlaySound(level.audio->Win);
  EXPECT_EQ(level.played("win"), 2u) << "a later frame plays it again";
}

TEST(Sound, clickButtonsPlayThroughTheSoundManagerOrStaySilent) {
  Menu menu;
  lp::SceneObject* canvas = menu.world->createObject("Canvas");
  canvas->addBehaviour<lp::Canvas>();
  auto* button = widget<lp::Button>(*menu.world, "Play", canvas);
  button->object().addBehaviour<game::UIClickSound>()->UIsound = lp::SoundClip("uiclick");
  // One frame passes before the press, so the newly added click behaviour has started by then.
  menu.world->frame(0.05f);
  button->press();
  EXPECT_EQ(menu.mixer().timesPlayed("uiclick"), 1u);

  // Without a manager the press must do nothing at all: it records no sound and doesn't fail.
  LevelScene level; // a scene reached without the sound manager
  auto* levelButton = widget<lp::Button>(level.world, "Play", &level.hud->object());
  levelButton->object().addBehaviour<game::UIClickSound>()->UIsound = lp::SoundClip("uiclick");
  level.world.frame(0.05f);
  levelButton->press();
  EXPECT_EQ(level.played("uiclick"), 0u);
}

namespace {

/// An in-level volume panel, closed, on a level that plays.
game::volumepopup* volumePanel(LevelScene& level) {
  // Play has to begin first, so that the controls are up and there is something for the panel to
  // take away.
  level.startPlay();
  auto* popup = level.world.createObject("VolumeButton")->addBehaviour<game::volumepopup>();
  // Despite its name, gm receives the HUD's object here and not the level manager's.
  popup->gm = &level.hud->object();
  // The popup's volume slider is left unset, so showvolume() and savevolume() must also work
  // without one.
  popup->volumeset = uiObject(level.world, "VolumePanel", &level.hud->object(), false);
  return popup;
}

} // namespace

TEST(Sound, inLevelVolumePanelTakesTheControlsAwayWhileOpen) {
  LevelScene level;
  game::volumepopup* popup = volumePanel(level);
  lp::SceneObject* panel = popup->volumeset.get();
  popup->showvolume();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(LevelScene::active(level.hud->PauseButton));
  popup->savevolume();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(LevelScene::active(level.hud->PauseButton));
  EXPECT_TRUE(LevelScene::drawing(level.hud->PlayerControls));
}

TEST(Sound, inLevelVolumeSliderSetsWhatIsHeardAndSavesItLikeTheSettingsPanel) {
  Menu menu;
  lp::World& w = *menu.world;
  // Written straight to the store, past every slider, so the 0.7 seen on opening can only have
  // been read from there.
  w.prefs().setFloat("GlobalVolume", 0.7f);
  lp::SceneObject* card = uiObject(w, "VolumeCard", nullptr, false);
  auto* slider = widget<lp::Slider>(w, "Slider", card);
  // A value that differs from the stored one, so the check after opening fails unless showvolume()
  // refreshes the slider.
  slider->setValueWithoutNotify(0.1f);
  auto* popup = w.createObject("Volume")->addBehaviour<game::volumepopup>();
  popup->gm = w.createObject("NoHud"); // the menu has no HUD: only the panel and the volume matter here
  popup->volumeset = card;
  popup->volume = slider;
  slider->onValueChanged.add(*popup, "volumeChanged");

  popup->showvolume();
  EXPECT_FLOAT_EQ(slider->value(), 0.7f) << "the card opens on the stored volume";
  // One move has to reach three places: the volume heard, the stored key and the settings panel's
  // own slider. The music volume stays at 0.5.
  slider->setValue(0.2f);
  EXPECT_FLOAT_EQ(menu.audio().masterVolume(), 0.2f);
  EXPECT_FLOAT_EQ(w.prefs().getFloat("GlobalVolume"), 0.2f);
  EXPECT_FLOAT_EQ(menu.manager()->globalVolSlider->value(), 0.2f) << "the settings panel shows it too";
  EXPECT_FLOAT_EQ(w.prefs().getFloat("GlobalMusicVolume"), 0.5f) << "only the master volume moves";

  // And the other way: the settings panel moved meanwhile, the card opens on its value.
  menu.manager()->globalVolSlider->setValue(0.9f);
  // The card reads the stored volume when it opens, so it is closed and shown again to pick up
  // 0.9.
  popup->savevolume();
  popup->showvolume();
  EXPECT_FLOAT_EQ(slider->value(), 0.9f);

  // A level started on its own, without the sound manager, still hears and keeps the change.
  LevelScene level;
  auto* alone = level.world.createObject("Volume")->addBehaviour<game::volumepopup>();
  alone->gm = &level.hud->object();
  alone->volumeset = uiObject(level.world, "Card", &level.hud->object(), false);
  alone->volume = widget<lp::Slider>(level.world, "Slider", alone->volumeset.get());
  alone->volume->onValueChanged.add(*alone, "volumeChanged");
  alone->showvolume();
  // With no manager in this world to pass the change on to, the popup must set the master volume
  // and store it on its own.
  alone->volume->setValue(0.3f);
  EXPECT_FLOAT_EQ(lp::installAudio(level.world).masterVolume(), 0.3f);
  EXPECT_FLOAT_EQ(level.world.prefs().getFloat("GlobalVolume"), 0.3f);
}

TEST(Sound, volumePanelOpenedFromThePausePopupLeavesTheControlsAwayUntilResume) {
  LevelScene level;
  game::volumepopup* popup = volumePanel(level);
  lp::SceneObject* panel = popup->volumeset.get();
  level.gm->OnPause();
  // The rest of the test rests on this: if the pause had not taken the controls away, finding them
  // absent after the card closes would prove nothing.
  ASSERT_FALSE(level.hud->controlsShown());
  popup->showvolume();
  popup->savevolume();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(level.hud->controlsShown())
      << "closing the card must not bring the controls up under the pause";
  // Only leaving the pause brings the controls and the pause button back. The card must restore
  // what it found on opening, not switch the controls on regardless.
  level.gm->OnResume();
  EXPECT_TRUE(level.hud->controlsShown());
  EXPECT_TRUE(LevelScene::active(level.hud->PauseButton));
}

TEST(Sound, cutsceneMusicTurnsTheSourceAlmostSilent) {
  LevelScene level;
  lp::SceneObject* music = level.world.createObject("Music");
  auto* source = music->addBehaviour<lp::AudioSource>();
  source->playOnAwake = false;
  lp::SceneObject* cut = level.world.createObject("Cut");
  // Held inactive so that the untouched volume of 1 can be checked before the cutscene begins.
  cut->setActive(false);
  auto* cm = cut->addBehaviour<game::cutscenemusic>();
  // Here gm is the object that carries the music source, and the behaviour finds the AudioSource
  // on it.
  cm->gm = music;
  EXPECT_FLOAT_EQ(source->volume, 1);
  // Activating the object is all it takes; no method is called. The source drops from 1 to 0.01,
  // the value vl2 holds, so the music is turned down and not stopped.
  cut->setActive(true);
  EXPECT_FLOAT_EQ(source->volume, 0.01f);
  EXPECT_FLOAT_EQ(cm->vl2, 0.01f);
}
