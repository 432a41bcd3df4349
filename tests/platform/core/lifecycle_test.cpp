// The order in which behaviours hear about their life: awake, onEnable, start, the frame calls, onDisable.
#include "CoreTestKit.h"

#include <string>
#include <vector>

using namespace lp;
using coretest::journal;
using coretest::journalOf;
using coretest::note;
using coretest::Probe;

namespace {

using Lines = std::vector<std::string>;

// Behaviours write a line to a shared journal whenever one of their hooks is called, and the tests
// compare that journal with the exact order they expect. Adding a behaviour to an active object
// wakes and enables it at once, while start waits for a frame. Between beginConstruction and
// endConstruction waking is held back, so a scene can be wired up first. Activity, enabling and
// reparenting decide who hears onEnable and onDisable. The last tests record one whole frame, with
// systems, routines, a scheduled call and a queued destroy taking their turns.
class Lifecycle : public coretest::CoreTest {};

// A class is put on a frame call's list only if it, or a base between it and SceneBehaviour, overrides it.
class Idle : public SceneBehaviour {};
class Ticker : public SceneBehaviour {
public:
  // The body is empty on purpose: having the override is what puts the class on the update list,
  // whatever it does.
  void update() override {}
};
class TickerKind : public Ticker {};
// These checks run at compile time. The mask has one bit for each frame hook a class overrides, so
// a class that overrides none has the mask 0.
static_assert(hookMaskOf<Idle>() == 0, "a behaviour without frame hooks is visited by no frame call");
static_assert(hookMaskOf<Ticker>() == kHookUpdate);
static_assert(hookMaskOf<TickerKind>() == kHookUpdate, "an override in a base class counts");
static_assert(hookMaskOf<Probe>() == (kHookUpdate | kHookFixedUpdate | kHookLateUpdate));

TEST_F(Lifecycle, newBehaviourWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  SceneObject* door = world.createObject("Door");
  door->addBehaviour<Probe>();
  // Both lines are written inside addBehaviour, before any frame has run.
  EXPECT_EQ(journal(), (Lines{"Door.awake", "Door.onEnable"}));

  world.frame(0.02f); // exactly one fixed step
  EXPECT_EQ(journal(), (Lines{"Door.awake", "Door.onEnable", "Door.start", "Door.fixedUpdate", "Door.update",
                              "Door.lateUpdate"}));

  journal().clear();
  world.frame(0.02f);
  EXPECT_EQ(journal(), (Lines{"Door.fixedUpdate", "Door.update", "Door.lateUpdate"})) << "start runs once";
}

TEST_F(Lifecycle, behaviourAddedDuringAFrameStartsNextFrame) {
  spawn<Probe>("Spawner", [&](Probe& p) {
    p.onUpdate = [&](Probe&) {
      // The check on the frame number makes exactly one coin. Without it every frame would add
      // another and the journal would not match.
      if (world.time().frameCount == 1) world.createObject("Coin")->addBehaviour<Probe>();
    };
  });
  world.frame(0.02f);
  EXPECT_EQ(journalOf("Coin"), (Lines{"Coin.awake", "Coin.onEnable"}))
      << "no start or update in its first frame";

  world.frame(0.02f);
  EXPECT_EQ(journalOf("Coin"), (Lines{"Coin.awake", "Coin.onEnable", "Coin.start", "Coin.fixedUpdate",
                                      "Coin.update", "Coin.lateUpdate"}));
}

// A level script that shows its popup from one of its hooks.
class PopupShower : public SceneBehaviour {
public:
  // A Ref reads null once the popup is destroyed, so showIf can test it before use.
  Ref<SceneObject> popup;
  // Holds the name of the one hook that should show the popup. While it is empty no hook does.
  std::string when;
  void awake() override { showIf("awake"); }
  void start() override { showIf("start"); }
  void update() override { showIf("update"); }

private:
  void showIf(const char* hook) {
    if (when == hook && popup) popup->setActive(true);
  }
};

// The popup is created before the level, so a pass in creation order has already gone by it when
// the level switches it on. Shown in awake or start, it must still start in frame 1. Shown in
// update, the starts of frame 1 are over and it has to wait for frame 2.
TEST_F(Lifecycle, popupShownDuringAwakeOrStartStartsInTheSameFrame) {
  struct Case {
    const char* shownIn;
    uint64_t popupStartFrame;
  };
  for (Case c : {Case{"awake", 1}, Case{"start", 1}, Case{"update", 2}}) {
    SCOPED_TRACE(c.shownIn);
    World w;
    journal().clear();
    // The level must not wake before its popup and when are set below. Outside a batch
    // addBehaviour would wake it at once, with when still empty, and the "awake" case would show
    // nothing.
    w.beginConstruction();
    SceneObject* popup = w.createObject("Popup");
    popup->setActive(false);
    popup->addBehaviour<Probe>()->onStart = [](Probe& p) {
      note("started in frame " + std::to_string(p.world().time().frameCount));
    };
    auto* level = w.createObject("Level")->addBehaviour<PopupShower>();
    level->popup = popup;
    level->when = c.shownIn;
    w.endConstruction();

    w.frame(0.1f);
    w.frame(0.1f);
    EXPECT_EQ(journalOf("started"), Lines{"started in frame " + std::to_string(c.popupStartFrame)});
    EXPECT_EQ(journalOf("Popup.awake").size(), 1u);
  }
}

TEST_F(Lifecycle, disabledBehaviourWakesButGetsNoOtherCallsUntilEnabled) {
  // The setup has to switch the torch off before it is enabled for the first time, or the journal
  // would also hold an onEnable.
  Probe* p = spawn<Probe>("Torch", [](Probe& t) { t.setEnabled(false); });
  frames(3, 0.02f);
  EXPECT_EQ(journal(), Lines{"Torch.awake"});

  journal().clear();
  // onEnable is called from inside setEnabled, but start still waits for the next frame.
  p->setEnabled(true);
  EXPECT_EQ(journal(), Lines{"Torch.onEnable"});
  world.frame(0.02f);
  EXPECT_EQ(journal(), (Lines{"Torch.onEnable", "Torch.start", "Torch.fixedUpdate", "Torch.update",
                              "Torch.lateUpdate"}));

  journal().clear();
  p->setEnabled(false);
  p->setEnabled(false);
  world.frame(0.02f);
  EXPECT_EQ(journal(), Lines{"Torch.onDisable"}) << "disabling twice is one onDisable and then silence";
}

TEST_F(Lifecycle, deactivatingAParentDisablesItsActiveChildrenOnly) {
  SceneObject* shop = world.createObject("Shop");
  SceneObject* panel = world.createObject("Panel", shop);
  SceneObject* buy = world.createObject("Buy", panel);
  SceneObject* hidden = world.createObject("Hidden", shop);
  hidden->setActive(false);
  add<Probe>(panel);
  add<Probe>(buy);
  add<Probe>(hidden);
  // If switching the shop off or on reached this probe too, a second Buy.onDisable or Buy.onEnable
  // would show up in the lists below.
  add<Probe>(buy, [](Probe& p) { p.setEnabled(false); }); // a second, switched-off probe
  world.frame(0.1f);
  journal().clear();

  shop->setActive(false);
  // The parent hears it before its child. Hidden was off already, so nothing changes for it.
  EXPECT_EQ(journal(), (Lines{"Panel.onDisable", "Buy.onDisable"}));
  EXPECT_FALSE(buy->activeInHierarchy());
  // The object's own switch is untouched by its parent's. That is how it comes back when the shop
  // does, while Hidden stays off.
  EXPECT_TRUE(buy->activeSelf());
  world.frame(0.1f);
  EXPECT_EQ(journal().size(), 2u) << "nothing under an inactive parent gets frame calls";

  journal().clear();
  shop->setActive(true);
  // Coming back calls onEnable alone; awake has had its one call.
  EXPECT_EQ(journal(), (Lines{"Panel.onEnable", "Buy.onEnable"}));
  EXPECT_FALSE(hidden->activeInHierarchy());
  EXPECT_TRUE(journalOf("Hidden").empty()) << "an object hidden on its own never woke";

  journal().clear();
  // This is the first time the object is active in the hierarchy, so awake comes now, just before
  // onEnable.
  hidden->setActive(true);
  EXPECT_EQ(journal(), (Lines{"Hidden.awake", "Hidden.onEnable"}));
}

TEST_F(Lifecycle, reparentingUnderAnInactiveObjectDisables) {
  SceneObject* closed = world.createObject("ClosedDrawer");
  closed->setActive(false);
  SceneObject* key = world.createObject("Key");
  add<Probe>(key);
  journal().clear();

  // Moving the key does not touch its own switch. Its new parent is inactive, and that alone
  // disables it; as a root again it is enabled, with no second awake.
  key->setParent(closed);
  EXPECT_EQ(journal(), Lines{"Key.onDisable"});
  key->setParent(nullptr);
  EXPECT_EQ(journal(), (Lines{"Key.onDisable", "Key.onEnable"}));
}

// A manager that reads a reference to an object made after it in the scene.
class Manager : public SceneBehaviour {
public:
  Ref<SceneObject> hud;
  void awake() override { note(object().name() + " sees " + (hud ? hud->name() : std::string("nothing"))); }
};

TEST_F(Lifecycle, sceneBatchWakesInCreationOrderOnceItCloses) {
  world.beginConstruction();
  auto* game = world.createObject("GameManager")->addBehaviour<Manager>();
  world.createObject("LevelManager")->addBehaviour<Probe>();
  // Batches nest, and only the end of the outermost one wakes anything.
  world.beginConstruction(); // a template built inside the scene
  SceneObject* hud = world.createObject("HUD");
  hud->addBehaviour<Probe>();
  world.endConstruction();
  EXPECT_TRUE(journal().empty()) << "the inner batch closing does not wake anything";
  // Set after the manager was added but before the outer batch closes, so its awake already sees
  // the HUD.
  game->hud = hud;
  SceneObject* offscreen = world.createObject("Offscreen");
  offscreen->addBehaviour<Probe>();
  offscreen->setActive(false);
  SceneObject* overridden = world.createObject("Overridden"); // a template override switches it off and on
  overridden->addBehaviour<Probe>();
  // Switching off and on inside the batch leaves no trace: only the state at the end counts,
  // giving one awake and one onEnable.
  overridden->setActive(false);
  overridden->setActive(true);
  EXPECT_TRUE(journal().empty());
  world.endConstruction();

  // HUD was built in the inner batch but still wakes in its place by creation, after LevelManager.
  EXPECT_EQ(journal(), (Lines{"GameManager sees HUD", "LevelManager.awake", "LevelManager.onEnable",
                              "HUD.awake", "HUD.onEnable", "Overridden.awake", "Overridden.onEnable"}));
  world.frame(0.1f);
  EXPECT_EQ(journalOf("Offscreen"), Lines{});
}

// Records the frame's phases as the engine systems see them.
class PhaseSystem : public WorldSystem {
public:
  void beginFrame(World&) override { note("system.beginFrame"); }
  void fixedStep(World&) override { note("system.fixedStep"); }
  void afterUpdate(World&) override { note("system.afterUpdate"); }
  void afterLateUpdate(World&) override { note("system.afterLateUpdate"); }
  void endFrame(World&) override { note("system.endFrame"); }
};

class Phases : public SceneBehaviour {
public:
  void start() override {
    note("start");
    // The routine runs straight to its first wait, so it writes nothing in the frame that starts
    // it.
    startRoutine(everyFrame());
    scheduleCall("Ping", 0.0f);
  }
  void fixedUpdate() override { note("fixedUpdate"); }
  void update() override { note("update"); }
  void lateUpdate() override {
    note("lateUpdate");
    // Queued in lateUpdate of frame 2, so onDisable and onDestroy appear later in that same frame.
    if (world().time().frameCount == 2) object().destroy();
  }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void ping() { note("scheduled call"); }
  // Links the name given to scheduleCall in start to the method. The two strings have to match.
  static void describe(TypeBuilder<Phases>& t) { t.op("Ping", &Phases::ping); }

private:
  // It loops for ever and relies on the object's destruction to end it. Each round writes two
  // lines in one frame, one after update and one at the end.
  TimedRoutine everyFrame() {
    for (;;) {
      co_await wait::nextFrame();
      note("routine");
      co_await wait::endOfFrame();
      note("end of frame");
    }
  }
};

TEST_F(Lifecycle, oneFrameRunsItsPhasesInOrder) {
  world.addSystem<PhaseSystem>();
  world.createObject("Level")->addBehaviour<Phases>();
  world.frame(0.02f);
  // Throws away the first frame with its start and scheduled call, leaving frame 2 alone to
  // compare.
  journal().clear();

  world.frame(0.02f);
  // The routine still gets its end of frame before the queued destroy is carried out, and the
  // systems' endFrame comes after both.
  EXPECT_EQ(journal(), (Lines{"system.beginFrame", "fixedUpdate", "system.fixedStep", "update", "routine",
                              "system.afterUpdate", "lateUpdate", "system.afterLateUpdate", "end of frame",
                              "onDisable", "onDestroy", "system.endFrame"}));
}

TEST_F(Lifecycle, firstFrameStartsBeforeFixedStepsAndScheduledCallsFollowRoutines) {
  world.createObject("Level")->addBehaviour<Phases>();
  world.frame(0.02f);
  // A delay of 0 s still falls due in the frame that scheduled it, after update and before
  // lateUpdate.
  EXPECT_EQ(journal(), (Lines{"start", "fixedUpdate", "update", "scheduled call", "lateUpdate"}));
}

} // namespace
