/*
 * Constructing a LevelScene quiets the log, installs the UI, audio, physics and, if asked for,
 * test advertising into its own world, writes two preferences and loads the scene "Level". That
 * load calls back into buildLevel, which creates and wires the objects from the LevelConfig and
 * leaves plain pointers to them in the LevelScene for tests to use directly. Game time moves only
 * as a test steps frames, by run, runTo, startPlay or the world itself. The pointers belong to
 * objects of the loaded level, so they are for use while "Level" is the current scene; loading it
 * again runs the builder again and refills them.
 */
#pragma once
// A small level built in code, as a level scene would hold it: the HUD object tagged "GameManager" with
// GameManager and HUD_PopupManager, the LevelManager with its objectives, the AudioManager, the player, its
// cameras and a car. Scenes are built by functions, so a test can leave the level and load another scene;
// sound clips are tiny WAV files in a content folder of the test's own. The audio and advertising tests
// use the same kit.

#include "tests/support/TempContent.h"

#include "game/ads/AdManager.h"
#include "game/audio/AudioManager.h"
#include "game/level/GameManager.h"
#include "game/level/HUD_PopupManager.h"
#include "game/level/LevelManager.h"
#include "game/level/ObjectiveManager.h"
#include "game/level/PlayerSitIn.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AdsTestService.h"
#include "platform/services/MinimapOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace leveltest {

// ---- content: sound clips ------------------------------------------------------------------------------

/// A content folder of the test's own holding short silent clips, removed again with the object.
class TempContent : public lp::test::TempContent {
public:
  // buildLevel refers to click, win, lose, popup, task and type by these same names, so a clip
  // renamed here must be renamed there too. It uses none of the others.
  TempContent() {
    for (const char* name : {"click", "win", "lose", "popup", "task", "correct", "wrong", "type", "music1",
                             "music2", "s1", "s2", "uiclick"})
      writeWav(name, 0.5, 8000);
  }
};

// ---- scenes built by functions
// -----------------------------------------------------------------------------

/// A scene source whose scenes are functions; a scene without one loads empty. Records every load.
class CodeScenes final : public lp::SceneSource {
public:
  // Looked up at load time, so a test may add or replace a builder after the source has been
  // handed to the world.
  std::map<std::string, std::function<void(lp::World&)>> builders;
  // In load order, with repeats, and including scenes that have no builder.
  std::vector<std::string> loaded;

  // There is nothing to prepare, so the result is just the file name, wrapped and with its type
  // erased. It accepts every name; build then casts the pointer back, so both must agree on
  // std::string.
  std::shared_ptr<const void> prepare(const std::string& file, std::string&) override {
    return std::make_shared<const std::string>(file);
  }
  // Valid only for a pointer that came from prepare above. The name is recorded before the builder
  // runs, so a builder already finds its own load in the list. A missing builder still counts as
  // success, which lets the level flow move on to a menu that no test has built.
  bool build(lp::World& world, const std::shared_ptr<const void>& prepared, std::string&) override {
    const auto& file = *static_cast<const std::string*>(prepared.get());
    loaded.push_back(file);
    if (auto it = builders.find(file); it != builders.end()) it->second(world);
    return true;
  }
  // Refuses every request with a null object and an error naming the template, so a test that
  // needs one fails with a readable reason.
  lp::SceneObject* instantiate(lp::World&, std::string_view name, lp::SceneObject*,
                               std::string& error) override {
    error = "no template " + std::string(name) + " in a test";
    return nullptr;
  }
};

/// Gives `world` scenes by function under the names the level flow loads, and returns them.
inline CodeScenes& useCodeScenes(lp::World& world) {
  // The reference is taken before the pointer is moved into the world. From then on the world owns
  // the source, and the reference lasts only as long as the world keeps it.
  auto source = std::make_unique<CodeScenes>();
  CodeScenes& ref = *source;
  std::vector<lp::SceneEntry> list;
  // Both fields of an entry get the same string, so a builder is keyed by the very name that the
  // level flow loads.
  for (const char* name : {"Level", "Menu", "Loading", "levelselecion", "characterSelection"})
    list.push_back({name, name});
  world.setBuildList(list);
  world.setSceneSource(std::move(source));
  return ref;
}

// ---- stand-ins for behaviours of other parts of the game -------------------------------------------------

/// Stands in for the level-start cutscene behaviour: the level reads only its IsSkipAble.
class LevelStartCutscene : public lp::SceneBehaviour {
public:
  bool IsSkipAble = false;
  static void describe(lp::TypeBuilder<LevelStartCutscene>& t) {
    t.field("IsSkipAble", &LevelStartCutscene::IsSkipAble);
  }
};

/// Stands in for the player's get-in behaviour.
class FakeSeat : public lp::SceneBehaviour, public game::PlayerSitIn {
public:
  // The vehicle of the latest startSitIn call, empty until the first one.
  lp::Ref<lp::SceneObject> seatedIn;
  // Seats the player within the call, with no animation or frames to wait for. The check on the
  // instance lets the seat be used in a world without a LevelManager.
  void startSitIn(lp::SceneObject& vehicle) override {
    seatedIn = &vehicle;
    if (auto* lm = game::LevelManager::instance.get()) lm->PlayerCurrentState = 1;
  }
};

// ---- UI building
// -------------------------------------------------------------------------------------------

inline lp::SceneObject* uiObject(lp::World& w, const std::string& name, lp::SceneObject* parent,
                                 bool active = true) {
  lp::SceneObject* o = w.createObject(name, parent);
  o->addBehaviour<lp::RectTransform>();
  o->setActive(active);
  return o;
}

// Returns the new behaviour rather than its object. A type based on lp::Selectable also gets an
// lp::Image, added first so that it is already there when the widget is attached; a Text gets
// none.
template <class T>
T* widget(lp::World& w, const std::string& name, lp::SceneObject* parent, bool active = true) {
  lp::SceneObject* o = uiObject(w, name, parent, active);
  if constexpr (std::is_base_of_v<lp::Selectable, T>) o->addBehaviour<lp::Image>();
  return o->addBehaviour<T>();
}

// ---- the level -------------------------------------------------------------------------------------------

struct LevelConfig {
  // Each entry is name, description, time and completed status, so the default is one open
  // objective of 90 seconds.
  std::vector<game::Objectives> objectives{{"reach", "Reach the gym", 90, false}};
  bool isTimeTrial = true;
  // startPlay allows no time for a cutscene, so a test that turns this on has to step past it
  // before calling startPlay.
  bool useCutscene = false;
  // Goes to the cutscene camera's behaviour, not to the LevelManager.
  bool skippable = true;
  float cutsceneTime = 5;
  std::string description = "Go";
  // startPlay counts this as seconds when it works out how long to wait for the OK button.
  int LDTime = 2;
  int level = 1;     ///< "key"
  int openlevel = 1; ///< "openlevel"
  game::PlayerState startState = game::PlayerState::onFoot;
  bool seatInCar = true; ///< the player carries a get-in behaviour
  bool withAds = false;  ///< an AdManager on the test advertising service
  // Read only when withAds is true.
  lp::TestAdSettings ads{};
};

/// A level run: build it, then step it with run().
class LevelScene {
public:
  // Declared before the world, so the folder exists before the world is set up and is removed only
  // after the world has been destroyed.
  TempContent content;
  lp::World world;
  // Points at the source owned by the world.
  CodeScenes* scenes = nullptr;
  // buildLevel reads this at every load of "Level", so a change made by a test shows at the next
  // load. The two preferences are written just once, in the constructor.
  LevelConfig config;
  // Stays null unless config.withAds is set, as does ads below.
  lp::TestAdService* adService = nullptr;

  game::GameManager* gm = nullptr;
  game::HUD_PopupManager* hud = nullptr;
  game::LevelManager* lm = nullptr;
  game::ObjectiveManager* om = nullptr;
  game::AudioManager* audio = nullptr;
  game::AdManager* ads = nullptr;
  lp::SceneObject *player = nullptr, *playerCamera = nullptr, *eventCamera = nullptr,
                  *cutsceneCamera = nullptr, *car = nullptr, *car3 = nullptr, *timerPanel = nullptr;

  // The order matters: the services come before the scene whose behaviours use them, and the
  // builder is registered before the load, which would otherwise produce an empty level.
  explicit LevelScene(LevelConfig c = {}) : config(std::move(c)) {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    lp::installUi(world);
    lp::installAudio(world);
    lp::installPhysics(world);
    if (config.withAds) adService = &lp::installTestAds(world, config.ads);
    // Written before the load so that the level's behaviours find both values from their first
    // moment.
    world.prefs().setInt("key", config.level);
    world.prefs().setInt("openlevel", config.openlevel);
    scenes = &useCodeScenes(world);
    // The builder captures this, so the LevelScene has to stay at the address where it was
    // constructed.
    scenes->builders["Level"] = [this](lp::World& w) { buildLevel(w); };
    std::string error;
    // An ASSERT cannot be used in a constructor, so a failed load is reported and the test
    // continues, with the level pointers still null.
    EXPECT_TRUE(world.loadSceneNow("Level", &error)) << error;
  }

  /// Steps `seconds` of frames of `dt`.
  void run(float seconds, float dt = 0.05f) {
    // Rounded rather than cut off, because a float quotient can land just below a whole number and
    // lose a frame. run(3.15f) gives 63 frames of 0.05 s; a time under half of dt gives none.
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) world.frame(dt);
  }
  /// Steps frames of `dt` until the clock reads `t` seconds.
  void runTo(double t, float dt = 0.01f) {
    while (now() < t - 1e-4) world.frame(dt);
  }
  /// Seconds of scaled time since the level started.
  [[nodiscard]] double now() const { return world.time().time; }

  // installAudio is called again as the way to reach the world's audio. The recording mixer is
  // dereferenced unchecked, so it must be the one in use.
  [[nodiscard]] lp::RecordingMixer& mixer() { return *lp::installAudio(world).recording(); }
  [[nodiscard]] size_t played(const std::string& clip) { return mixer().timesPlayed(clip); }

  // Asks for the state in the hierarchy, so an object under a switched-off parent counts as
  // inactive. Null does too, which means that an EXPECT_FALSE also passes for an object that was
  // never created.
  [[nodiscard]] static bool active(const lp::SceneObject* o) { return o && o->activeInHierarchy(); }
  // For a behaviour the owning object is asked; whether the behaviour itself is enabled plays no
  // part.
  template <class T>
  [[nodiscard]] static bool active(const lp::Ref<T>& b) {
    return b && b->object().activeInHierarchy();
  }
  // Needed beside the template because a scene object is asked directly. As a plain function it
  // wins over the template for this type.
  [[nodiscard]] static bool active(const lp::Ref<lp::SceneObject>& o) { return o && o->activeInHierarchy(); }
  // Looks at the canvas's own enabled flag, not at whether its object is active.
  [[nodiscard]] static bool drawing(const lp::Ref<lp::Canvas>& c) { return c && c->enabled(); }

  /// Plays the introduction through and presses OK: the level is in play.
  void startPlay() {
    // With the default LDTime of 2 this is 3.15 s, or 63 frames.
    run(1.05f + static_cast<float>(config.LDTime) + 0.1f);
    EXPECT_TRUE(active(hud->StartOKButton)) << "the OK button shows after the description";
    // The press reaches GameManager through the "StartOK" listener added in buildLevel. No frame
    // is stepped afterwards, so whatever needs one has not happened yet when startPlay returns.
    hud->StartOKButton->press();
  }

private:
  // Runs inside the scene load and sets every level pointer anew. Objects are created before the
  // references to them are filled in, which is why the LevelManager, which refers to nearly
  // everything else, comes late. Widgets made with a final false start hidden, so a test that
  // finds one active knows the game has shown it.
  void buildLevel(lp::World& w) {
    lp::SceneObject* gmObj = w.createObject("GameManager");
    gmObj->setTag("GameManager");
    gm = gmObj->addBehaviour<game::GameManager>();
    hud = gmObj->addBehaviour<game::HUD_PopupManager>();

    // The HUD canvases.
    lp::SceneObject* hudObj = w.createObject("HUD", gmObj);
    hud->HUD = hudObj->addBehaviour<lp::Canvas>();
    timerPanel = uiObject(w, "TimerPanel", hudObj);
    hud->TimeText = widget<lp::Text>(w, "TimeText", timerPanel);
    hud->SpecialMessage = widget<lp::Text>(w, "SpecialMessage", hudObj, false);
    hud->PauseButton = widget<lp::Button>(w, "PauseButton", hudObj);
    hud->Equalizar = widget<lp::Button>(w, "Equalizar", hudObj);
    hud->coin1 = widget<lp::Button>(w, "coin1", hudObj);
    hud->ActionButton = widget<lp::Button>(w, "ActionButton", hudObj, false);
    hud->Minimap = w.createObject("Minimap", hudObj);
    hud->Minimap->addBehaviour<lp::MinimapOverlay>();

    lp::SceneObject* controls = w.createObject("PlayerControls", gmObj);
    hud->PlayerControls = controls->addBehaviour<lp::Canvas>();
    hud->controlss = uiObject(w, "controlss", controls);
    gm->playercontrols = controls;
    lp::SceneObject* vehicleControls = w.createObject("VehicleCanvas", gmObj);
    hud->VehicleCanvas = vehicleControls->addBehaviour<lp::Canvas>();
    hud->SitInCar = widget<lp::Button>(w, "SitInCar", vehicleControls);
    hud->GetOutOfCar = widget<lp::Button>(w, "GetOutOfCar", vehicleControls);
    gm->vcont = uiObject(w, "vcont", gmObj);
    gm->cft = uiObject(w, "cft", gmObj);

    // The popup canvas.
    lp::SceneObject* pop = w.createObject("PopCanvas", gmObj);
    hud->PopCanvas = pop->addBehaviour<lp::Canvas>();
    hud->PausePopup = uiObject(w, "PausePopup", pop, false);
    hud->LevelUpPopup = uiObject(w, "LevelUpPopup", pop, false);
    // The stars are children of the popup, so active() is true for a star only while the popup
    // shows as well.
    gm->star1 = uiObject(w, "star1", hud->LevelUpPopup.get(), false);
    gm->star2 = uiObject(w, "star2", hud->LevelUpPopup.get(), false);
    gm->star3 = uiObject(w, "star3", hud->LevelUpPopup.get(), false);
    hud->LevelFailPopup = uiObject(w, "LevelFailPopup", pop, false);
    // Active in itself and hidden only by its parent, so the text appears together with the popup.
    hud->FailReason = widget<lp::Text>(w, "FailReason", hud->LevelFailPopup.get());
    hud->RateUsPopup = uiObject(w, "RateUsPopup", pop, false);
    hud->rewardpopup = uiObject(w, "rewardpopup", pop, false);
    hud->LD = uiObject(w, "LD", pop, false);
    hud->LevelDescptionT = widget<lp::Text>(w, "LevelDescptionT", hud->LD.get());
    // A child of the canvas rather than of LD, so the button and the description are shown and
    // hidden separately.
    hud->StartOKButton = widget<lp::Button>(w, "StartOKButton", pop, false);
    // The listener is bound by the method's name as a string, so renaming StartOK in GameManager
    // means changing it here too.
    hud->StartOKButton->onClick.add(*gm, "StartOK");
    hud->CutSceneSkip = widget<lp::Button>(w, "CutSceneSkip", pop, false);
    hud->ObjectiveList = widget<lp::Dropdown>(w, "ObjectiveList", pop);

    // Sound.
    lp::SceneObject* audioObj = w.createObject("AudioManager");
    auto* effects = audioObj->addBehaviour<lp::AudioSource>();
    effects->playOnAwake = false;
    audio = audioObj->addBehaviour<game::AudioManager>();
    audio->effectsSource = effects;
    audio->Click = lp::SoundClip("click");
    audio->Win = lp::SoundClip("win");
    audio->Lose = lp::SoundClip("lose");
    audio->popUpSound = lp::SoundClip("popup");
    audio->TaskSound = lp::SoundClip("task");
    gm->AudioManager = audio;
    gm->hudPopupManager = hud;

    // The world: player, cameras, cars.
    player = w.createObject("Player");
    player->setTag("Player");
    if (config.seatInCar) player->addBehaviour<FakeSeat>();
    playerCamera = w.createObject("PlayerCamera");
    // The camera sits on a child, so switching PlayerCamera off takes the camera with it through
    // the hierarchy.
    w.createObject("Eye", playerCamera)->addBehaviour<lp::Camera>();
    eventCamera = w.createObject("EventCamera");
    // The event and cutscene cameras both start switched off, leaving the player's camera as the
    // active one.
    eventCamera->setActive(false);
    cutsceneCamera = w.createObject("CutsceneCamera");
    cutsceneCamera->addBehaviour<LevelStartCutscene>()->IsSkipAble = config.skippable;
    cutsceneCamera->setActive(false);
    car = w.createObject("Car");
    car->setTag("PlayerVehicle");
    // The scene has no ground, so with gravity the car would fall for as long as a test runs.
    car->addBehaviour<lp::RigidBody>()->useGravity = false;
    car3 = w.createObject("ParkedCar"); // a designer slip: no physics body
    gm->carss = car;
    gm->carss3 = car3;

    lp::SceneObject* lmObj = w.createObject("LevelManager");
    lmObj->setTag("LevelManager");
    om = lmObj->addBehaviour<game::ObjectiveManager>();
    om->objectives = config.objectives;
    auto* typing = lmObj->addBehaviour<lp::AudioSource>();
    // This source already has a clip, and starting on its own would add a play of "type" that the
    // game never asked for.
    typing->playOnAwake = false;
    typing->clip = lp::SoundClip("type");
    // The fields below are filled after the behaviour is attached, so while it is being added it
    // sees only their defaults; it can rely on them only from later calls.
    lm = lmObj->addBehaviour<game::LevelManager>();
    lm->typr = typing;
    lm->gameManager = gm;
    lm->objectiveManager = om;
    lm->hudPopupManager = hud;
    lm->AudioManager = audio;
    lm->Player = player;
    lm->Playervehicle = car;
    lm->PlayerStartState = config.startState;
    lm->PlayerCamera = playerCamera;
    lm->EventCamera = eventCamera;
    lm->LevelStartCutsceneCamera = cutsceneCamera;
    lm->LevelStartCutSceneTime = config.cutsceneTime;
    lm->UseLevelStartCutscene = config.useCutscene;
    lm->LevelDescription = config.description;
    lm->LDTime = config.LDTime;
    lm->isTimeTrial = config.isTimeTrial;

    if (config.withAds) {
      lp::SceneObject* adsObj = w.createObject("AdManager");
      ads = adsObj->addBehaviour<game::AdManager>();
      ads->EnableUMP = false;
      // A separate object from hud->rewardpopup, though both lie under the popup canvas.
      ads->RewardPopup = uiObject(w, "RewardPopup", pop, false);
      ads->RewardText = widget<lp::Text>(w, "RewardText", ads->RewardPopup.get());
    }
  }
};

} // namespace leveltest
