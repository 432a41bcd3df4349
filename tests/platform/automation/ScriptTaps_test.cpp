// Scripted taps reach the game only the way a finger would: through the event system's hit test.
#include "AutomationTestKit.h"

#include "platform/graphics/Camera.h"

#include <gmock/gmock.h>

namespace lp {
namespace {

using autotest::OnUpdate;
using autotest::ScriptTest;
using autotest::UiBuilder;

// A popup with an OK button over the middle of the screen; OK shows "Done" and counts its clicks.
struct Popup {
  // Builds the popup on the canvas and the button inside the popup, so hiding or locking the popup
  // also affects OK. The cases further down rely on that parent link.
  explicit Popup(World& world) : ui(world) {
    popup = &ui.panel(ui.canvas, "Popup", {0, 0}, {800, 500})->object();
    ok = ui.button(popup, "OK", "OK");
    ok->object().setFileId("okButton");
    done = world.createObject("Done", ui.canvas);
    done->setActive(false);
    // Done starts hidden and is switched on by a binding, the kind of action that names its target
    // and operation, while the click count uses a listener in code. One tap thus proves both
    // routes.
    ok->onClick.bindings.push_back({Ref<EngineObject>(done), "SetActive", true});
    // The listener keeps a pointer to this Popup, so the Popup must stay where it is and outlive
    // the taps made on its button.
    ok->onClick.add([this] { ++clicks; });
  }
  UiBuilder ui;
  SceneObject* popup;
  Button* ok;
  SceneObject* done;
  int clicks = 0;
};

TEST_F(ScriptTest, ATapOnAButtonRunsItsClickActions) {
  Popup p(world);
  // The button is addressed once by path and once by the file id set in Popup. Each tap takes two
  // frames and the expect lines take none, which makes the four frames checked below.
  ScriptRunner r = runner("expect inactive Canvas/Done\ntap Canvas/Popup/OK\nexpect active Canvas/Done\n"
                          "tap #okButton\n");
  EXPECT_EQ(play(r), 0) << r.failure();
  EXPECT_EQ(p.clicks, 2);
  EXPECT_EQ(r.framesRun(), 4u) << "down on one frame, up on the next";
}

TEST_F(ScriptTest, ATapOnALabelReachesTheButtonItBelongsTo) {
  Popup p(world);
  // With the label out of the hit test, the touch lands on the button's own image. The tap must
  // still count, although the script named the label and not the object that was hit.
  p.ok->object().findChild("Label")->get<Text>()->raycastTarget = false;
  ScriptRunner r = runner("tap Canvas/Popup/OK/Label");
  EXPECT_EQ(play(r), 0) << r.failure();
  EXPECT_EQ(p.clicks, 1);
}

// One way to make OK untappable: setUp spoils a freshly built popup, and failure is the message
// without its script name and line.
struct BlockedTap {
  const char* situation;
  std::function<void(Popup&)> setUp;
  const char* failure;
};

TEST_F(ScriptTest, ATapThatAPlayerCouldNotMakeFailsAndSaysWhy) {
  const BlockedTap cases[] = {
      {"not interactable", [](Popup& p) { p.ok->setInteractable(false); },
       "expected to tap Canvas/Popup/OK but its Button is not interactable"},
      {"button disabled", [](Popup& p) { p.ok->setEnabled(false); },
       "expected to tap Canvas/Popup/OK but its Button is disabled"},
      {"group locks it", [](Popup& p) { p.popup->addBehaviour<CanvasGroup>()->interactable = false; },
       "expected to tap Canvas/Popup/OK but its Button is not interactable"},
      {"covered",
       [](Popup& p) {
         // Created after the popup and as large as the screen, so it draws on top and takes the
         // hit at the centre.
         p.ui.panel(p.ui.canvas, "Cover", {0, 0}, {1920, 1080});
       },
       "expected to tap Canvas/Popup/OK but Canvas/Cover is hit first at (960, 540)"},
      {"hidden popup", [](Popup& p) { p.popup->setActive(false); },
       "expected to tap Canvas/Popup/OK but its parent Canvas/Popup is inactive"},
      {"canvas off", [](Popup& p) { p.ui.canvas->get<Canvas>()->setEnabled(false); },
       "expected to tap Canvas/Popup/OK but its canvas Canvas is disabled"},
      {"off screen",
       [](Popup& p) {
         // The button moves 1200 to the right of the centre: 960 + 1200 = 2160, beyond the 1920
         // wide screen, while the height stays at 540.
         p.ok->object().get<RectTransform>()->setAnchoredPosition({1200, 0});
       },
       "expected to tap Canvas/Popup/OK but it is off screen at (2160, 540)"},
      {"takes no hits",
       [](Popup& p) {
         // Both the image and the label must stop taking hits, since a hit on either one would
         // reach the button. What remains at that point is the popup's panel, which the message
         // then names.
         p.ok->object().get<Image>()->raycastTarget = false;
         p.ok->object().findChild("Label")->get<Text>()->raycastTarget = false;
       },
       "expected to tap Canvas/Popup/OK but Canvas/Popup is hit first at (960, 540)"},
  };
  for (const BlockedTap& c : cases) {
    // Each case gets its own world, because setUp leaves the popup broken and a second use would
    // mix two causes.
    World w;
    installUi(w);
    Popup p(w);
    c.setUp(p);
    ScriptRunner r = ScriptRunner::fromText("wait 0.1\ntap Canvas/Popup/OK\n", "t.txt", kDt);
    while (r.beforeFrame(w)) w.frame(kDt);
    EXPECT_EQ(r.exitCode(), 1) << c.situation;
    EXPECT_EQ(r.failure(), std::string("t.txt:2: ") + c.failure) << c.situation;
    EXPECT_EQ(p.clicks, 0) << c.situation;
    EXPECT_EQ(r.framesRun(), 6u) << "a refused tap puts no finger down: " << c.situation;
    EXPECT_TRUE(Input::of(w)->touches().empty()) << c.situation;
  }
}

TEST_F(ScriptTest, TapTextPressesTheTopmostActiveButtonWithThatLabel) {
  UiBuilder ui(world);
  int menuOk = 0, popupOk = 0, plays = 0;
  ui.button(ui.canvas, "MenuOK", "OK", {0, -300})->onClick.add([&] { ++menuOk; });
  ui.button(ui.canvas, "Play", "<color=yellow>Play</color>", {0, 300})->onClick.add([&] { ++plays; });
  // The popup is 400 high around the centre and so reaches 200 up and down, while the menu's
  // buttons sit at -300 and 300. The two OK buttons are therefore told apart by drawing order, not
  // by one covering the other.
  SceneObject* popup = &ui.panel(ui.canvas, "Popup", {0, 0}, {600, 400})->object();
  ui.button(popup, "PopupOK", "OK")->onClick.add([&] { ++popupOk; });

  ScriptRunner first = runner("tap-text OK\ntap-text Play");
  EXPECT_EQ(play(first), 0) << first.failure();
  EXPECT_EQ(popupOk, 1) << "the popup draws over the menu";
  EXPECT_EQ(menuOk, 0);
  EXPECT_EQ(plays, 1) << "the label is read as the player sees it, without colour tags";

  // With the popup hidden, its OK no longer counts as a candidate and the same script line now
  // presses the menu's button.
  popup->setActive(false);
  ScriptRunner second = runner("tap-text OK\ntap-text \"Quit game\"");
  EXPECT_EQ(play(second), 1);
  EXPECT_EQ(menuOk, 1);
  EXPECT_EQ(second.failure(), "t.txt:2: expected an active button reading \"Quit game\" but none reads that");
}

// The script's finger as the game sees it.
struct FingerLog {
  // Both lists grow together, one entry per touch per frame, so the same index describes the same
  // moment.
  std::vector<TouchPhase> phases;
  std::vector<Vec2> positions;
};

TEST_F(ScriptTest, ATapOnA3DObjectTouchesItsPointThroughTheMainCamera) {
  SceneObject* cam = world.createObject("Camera");
  cam->addBehaviour<Camera>();
  SceneObject* coin = world.createObject("Coin");
  coin->setPosition({0, 0, 10});
  SceneObject* behind = world.createObject("Behind");
  behind->setPosition({0, 0, -10});
  FingerLog finger;
  onUpdate([&](OnUpdate&) {
    for (const Touch& t : input->touches()) {
      finger.phases.push_back(t.phase);
      finger.positions.push_back(t.position);
    }
  });

  // The first tap leaves two entries in the log, down and up. The second is refused before any
  // touch is made, so the log must still hold two.
  ScriptRunner r = runner("tap Coin\ntap Behind");
  EXPECT_EQ(play(r), 1);
  ASSERT_EQ(finger.phases.size(), 2u);
  EXPECT_EQ(finger.phases[0], TouchPhase::Began);
  EXPECT_EQ(finger.phases[1], TouchPhase::Ended);
  EXPECT_NEAR(finger.positions[0].x, 960, 0.5f);
  EXPECT_NEAR(finger.positions[0].y, 540, 0.5f);
  EXPECT_EQ(r.failure(), "t.txt:2: expected to tap Behind but it is behind the main camera Camera");

  UiBuilder ui(world);
  // A widget over the centre of the screen lies between the finger and the coin, which projects to
  // that same point.
  ui.panel(ui.canvas, "Hud", {0, 0}, {400, 400});
  ScriptRunner covered = runner("tap Coin");
  EXPECT_EQ(play(covered), 1);
  EXPECT_EQ(covered.failure(),
            "t.txt:1: expected to tap Coin but the widget Canvas/Hud covers it at (960, 540)");

  // The panel still covers the coin here, yet the message speaks of the camera: without a camera
  // there is no screen point at which to look for a covering widget.
  cam->setActive(false);
  ScriptRunner noCamera = runner("tap Coin");
  EXPECT_EQ(play(noCamera), 1);
  EXPECT_EQ(noCamera.failure(), "t.txt:1: expected to tap Coin but no camera shows it");
}

} // namespace
} // namespace lp
