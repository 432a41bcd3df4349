// Scene switching: what survives a load, what reads null after it, and asynchronous loads.
#include "CoreTestKit.h"

#include <memory>
#include <string>
#include <vector>

using namespace lp;
using coretest::FakeScenes;
using coretest::journal;
using coretest::journalOf;
using coretest::note;
using coretest::Probe;

namespace {

using Lines = std::vector<std::string>;

// The persistent sound manager: the first one keeps itself across loads, any later one removes itself.
class SoundManager : public SceneBehaviour {
public:
  // Being static, this outlives a scene load and also a whole test, so the fixture's SetUp resets
  // it before every test.
  static inline Ref<SoundManager> instance;
  int beats = 0, bars = 0;
  // The first manager finds instance empty, claims it and marks its object persistent. A later one
  // finds another manager there, destroys its own object and returns before it can overwrite
  // instance or become persistent.
  void awake() override {
    note(name() + " awake");
    if (instance && instance.get() != this) {
      object().destroy();
      return;
    }
    instance = this;
    object().setPersistent(true);
  }
  // Beats and bars both count from this moment and not from awake: with a start at 0.25 s the
  // first beat falls at 0.5 s and the first bar at 1.25 s.
  void start() override {
    note(name() + " start");
    scheduleRepeating("Beat", 0.25f, 0.25f);
    startRoutine(countBars());
  }
  void update() override { note(name() + " update"); }
  void onDestroy() override { note(name() + " destroyed"); }
  void Beat() { ++beats; }
  // scheduleRepeating in start finds the method by this string, so the two spellings must stay the
  // same.
  static void describe(TypeBuilder<SoundManager>& t) { t.op("Beat", &SoundManager::Beat); }

private:
  // Endless on purpose: the routine is suspended at each co_await, and a bar counts only after its
  // full second has passed.
  TimedRoutine countBars() {
    for (;;) {
      co_await wait::seconds(1.0f);
      ++bars;
    }
  }
};

// The level framework's singleton, reached by other scripts through its static field.
class LevelManager : public SceneBehaviour {
public:
  static inline Ref<LevelManager> Instance;
  void awake() override { Instance = this; }
};

class Scenes : public coretest::CoreTest {
protected:
  // The statics are cleared before any scene is built. An instance left from an earlier test could
  // make the first SoundManager take itself for a duplicate.
  void SetUp() override {
    CoreTest::SetUp();
    SoundManager::instance.reset();
    LevelManager::Instance.reset();
    auto source = std::make_unique<FakeScenes>();
    // The raw pointer is taken here because source is empty once it has been moved into the world
    // below.
    scenes = source.get();
    scenes->files["scenes/Menu.json"] = [](World& w) {
      SceneObject* eq = w.createObject("Equalizer");
      eq->setTag("Equalizer");
      // Music has no behaviour of its own. It is there to show that a child survives together with
      // its persistent parent.
      w.createObject("Music", eq);
      eq->addBehaviour<SoundManager>();
      w.createObject("Canvas")->addBehaviour<Probe>();
    };
    scenes->files["scenes/Level1.json"] = [](World& w) {
      SceneObject* eq = w.createObject("Equalizer");
      eq->setTag("Equalizer");
      eq->addBehaviour<SoundManager>();
      w.createObject("LevelManager")->addBehaviour<LevelManager>();
      w.createObject("Level")->addBehaviour<Probe>();
    };
    scenes->files["scenes/Loading.json"] = [](World& w) {
      w.createObject("LoadingBar")->addBehaviour<Probe>();
    };
    world.setSceneSource(std::move(source));
    // Broken is in the build list but has no entry in files, so its name is known and the load
    // fails on the path instead. A name like Level99 fails already at the list.
    world.setBuildList({{"Menu", "scenes/Menu.json"},
                        {"Level1", "scenes/Level1.json"},
                        {"Loading", "scenes/Loading.json"},
                        {"Broken", "scenes/Broken.json"}});
  }
  // ASSERT_TRUE leaves just this helper when a load fails; the calling test still runs on, with
  // the failure recorded.
  void load(const char* name) {
    std::string error;
    ASSERT_TRUE(world.loadSceneNow(name, &error)) << error;
  }
  FakeScenes* scenes = nullptr;
};

TEST_F(Scenes, soundManagerAndItsChildrenOutliveTheMenu) {
  load("Menu");
  Ref<SceneObject> canvas = world.find("Canvas");
  Ref<SceneObject> music = world.find("Equalizer/Music");
  frames(4); // started at 0.25 s, now 1 s
  SoundManager* sound = SoundManager::instance.get();
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->beats, 3);
  EXPECT_EQ(sound->bars, 0);

  load("Level1");
  EXPECT_EQ(world.activeSceneName(), "Level1");
  EXPECT_FALSE(canvas);
  EXPECT_EQ(journalOf("Canvas.onDestroy").size(), 1u);
  // The reference taken before the load must still lead to the same object, and the path lookup on
  // the next line must agree, so Music was neither rebuilt nor detached.
  EXPECT_TRUE(music);
  EXPECT_EQ(world.find("Equalizer/Music"), music.get());
  EXPECT_EQ(SoundManager::instance.get(), sound);

  frames(4);
  EXPECT_EQ(sound->beats, 7) << "its repeating call goes on in the new scene";
  EXPECT_EQ(sound->bars, 1) << "and so does its routine";
  EXPECT_EQ(journalOf("Equalizer destroyed").size(), 1u) << "only the new scene's duplicate went";
}

TEST_F(Scenes, secondSoundManagerRemovesItselfBeforeItsFirstFrame) {
  load("Menu");
  frames(1);
  Ref<SceneObject> first = world.findWithTag("Equalizer");
  // Clearing drops the first manager's own awake and start lines. Both objects are named
  // Equalizer, so the journal could not tell them apart otherwise.
  journal().clear();

  load("Level1");
  // Checked before any frame runs: the duplicate wakes and is destroyed within the load itself.
  EXPECT_EQ(journalOf("Equalizer"), (Lines{"Equalizer awake", "Equalizer destroyed"}));
  frames(2);
  EXPECT_EQ(world.findAllWithTag("Equalizer"), std::vector<SceneObject*>{first.get()});
  EXPECT_EQ(journalOf("Equalizer start").size(), 0u) << "the duplicate never starts a second soundtrack";
  EXPECT_EQ(journalOf("Equalizer update").size(), 2u) << "only the first one plays on";
}

// No frame runs between the two loads, so the manager's start is still pending when its scene
// goes. It must be carried over and run once, at 0.25 s; three more frames then give three beats.
TEST_F(Scenes, persistentObjectStartsEvenIfTheSceneChangesBeforeItsFirstFrame) {
  load("Menu");
  load("Level1");
  frames(1);
  EXPECT_EQ(journalOf("Equalizer start").size(), 1u);
  frames(3);
  EXPECT_EQ(SoundManager::instance->beats, 3);
}

// The roles are swapped here: Level1 is loaded first, so its SoundManager is the persistent one
// and Menu's is the duplicate. LevelManager never asks to persist and goes with its scene, and the
// static Ref must then read null instead of dangling.
TEST_F(Scenes, staticInstanceReadsNullOnceItsSceneIsGone) {
  load("Level1");
  frames(1);
  ASSERT_TRUE(LevelManager::Instance);
  EXPECT_EQ(&LevelManager::Instance->object(), world.find("LevelManager"));

  load("Menu");
  EXPECT_FALSE(LevelManager::Instance);
  EXPECT_EQ(LevelManager::Instance.get(), nullptr);
  EXPECT_TRUE(SoundManager::instance) << "the persistent one still answers";
}

TEST_F(Scenes, loadRequestedDuringAFrameSwitchesAtItsEnd) {
  world.time().fixedDeltaTime = 0; // no physics steps in this journal
  load("Loading");
  // The request is made in the middle of update. The lateUpdate line that follows in the journal
  // shows that the old scene still finishes its frame.
  world.find("LoadingBar")->get<Probe>()->onUpdate = [](Probe& p) { p.world().loadScene("Level1"); };
  journal().clear();

  world.frame(0.1f);
  // The old scene is disabled and destroyed before anything in the new one wakes. LevelManager
  // wakes too but writes no journal line.
  EXPECT_EQ(journal(),
            (Lines{"LoadingBar.start", "LoadingBar.update", "LoadingBar.lateUpdate", "LoadingBar.onDisable",
                   "LoadingBar.onDestroy", "Equalizer awake", "Level.awake", "Level.onEnable"}));
  EXPECT_EQ(world.activeSceneName(), "Level1");
  EXPECT_TRUE(world.sceneSwitchedThisFrame()) << "woken, not started: a window draws nothing of it yet";

  journal().clear();
  world.frame(0.1f);
  // The new scene's start waits for the following frame, where update and lateUpdate come right
  // after it. The switched flag drops in that same frame.
  EXPECT_EQ(journalOf("Level."), (Lines{"Level.start", "Level.update", "Level.lateUpdate"}));
  EXPECT_FALSE(world.sceneSwitchedThisFrame());
}

TEST_F(Scenes, asyncLoadMovesTheBarAndWaitsUntilAllowed) {
  load("Loading");
  std::shared_ptr<AsyncLoad> loading = world.loadSceneAsync("Level1");
  // Set before the first frame, so the load cannot switch scenes by itself when it is ready.
  loading->allowActivation = false;
  EXPECT_EQ(loading->sceneName(), "Level1");

  struct Expect {
    float progress;
    bool done;
    const char* scene;
  };
  // Progress rises to 0.9 and stays there while activation is held back; 1.0 appears together with
  // the switch. This local name hides the frames() helper, so the loop calls world.frame directly.
  const std::vector<Expect> frames{
      {0.3f, false, "Loading"}, {0.9f, false, "Loading"}, {0.9f, false, "Loading"},
      {0.9f, false, "Loading"}, {1.0f, true, "Level1"},   {1.0f, true, "Level1"},
  };
  EXPECT_EQ(loading->progress(), 0.0f);
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    // Index 4 is the fifth frame, so frames 3 and 4 have already shown the load waiting at 0.9.
    if (i == 4) loading->allowActivation = true;
    world.frame(0.1f);
    EXPECT_FLOAT_EQ(loading->progress(), frames[i].progress);
    EXPECT_EQ(loading->isDone(), frames[i].done);
    EXPECT_EQ(world.activeSceneName(), frames[i].scene);
  }
  EXPECT_EQ(loading->error(), "");
  // Five and not four: the loading bar still updates in the fifth frame, as the switch comes at
  // its end. The sixth frame belongs to Level1.
  EXPECT_EQ(journalOf("LoadingBar.update").size(), 5u) << "the loading screen ran while it waited";
  EXPECT_TRUE(LevelManager::Instance);
}

// Two kinds of failure go through the load calls: a name that is not in the build list, and a
// listed scene whose file cannot be loaded. Neither may tear down Menu, so the checks near the end
// look at the same Canvas made at the top.
TEST_F(Scenes, unknownSceneIsAnErrorAndTheCurrentSceneStays) {
  load("Menu");
  Ref<SceneObject> canvas = world.find("Canvas");

  std::string error;
  EXPECT_FALSE(world.loadSceneNow("Level99", &error));
  EXPECT_NE(error.find("Level99"), std::string::npos) << error;
  EXPECT_EQ(world.lastLoadError(), error);

  EXPECT_FALSE(world.loadSceneNow("Broken", &error));
  EXPECT_NE(error.find("scenes/Broken.json"), std::string::npos) << error;

  // This call hands back no error, so the log is where the failure shows, and it is there without
  // running a frame.
  world.loadScene("Level99");
  EXPECT_TRUE(logged("Level99"));

  std::shared_ptr<AsyncLoad> async = world.loadSceneAsync("Level99");
  // An unknown name is settled at once, before any frame. A listed scene with a broken file,
  // tested next, gets a few frames to fail.
  EXPECT_TRUE(async->isDone());
  EXPECT_NE(async->error().find("Level99"), std::string::npos);

  std::shared_ptr<AsyncLoad> broken = world.loadSceneAsync("Broken");
  frames(3);
  EXPECT_TRUE(broken->isDone());
  EXPECT_NE(broken->error().find("scenes/Broken.json"), std::string::npos);
  // isDone also turns true on failure, so a caller must look at error() as well; progress stays
  // below 1 here.
  EXPECT_LT(broken->progress(), 1.0f);

  EXPECT_EQ(world.activeSceneName(), "Menu");
  EXPECT_TRUE(canvas);

  load("Level1");
  EXPECT_EQ(world.lastLoadError(), "") << "a good load clears the last error";
}

} // namespace
