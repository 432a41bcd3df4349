// The HUD's switches and its one-line message.
#include "LevelTestKit.h"

#include "game/level/ControlHints.h"
#include "game/level/ControlPanels.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

using namespace leveltest;

namespace {

struct Shown {
  bool hud, playerControls, vehicleCanvas, pause, volume, coin, joystick;
  friend bool operator==(const Shown&, const Shown&) = default;
};

std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << "hud " << s.hud << " foot " << s.playerControls << " car " << s.vehicleCanvas << " pause "
            << s.pause << " volume " << s.volume << " coin " << s.coin << " joystick " << s.joystick;
}

Shown shown(const LevelScene& l) {
  const auto* h = l.hud;
  return {LevelScene::drawing(h->HUD),           LevelScene::drawing(h->PlayerControls),
          LevelScene::drawing(h->VehicleCanvas), LevelScene::active(h->PauseButton),
          LevelScene::active(h->Equalizar),      LevelScene::active(h->coin1),
          LevelScene::active(h->controlss)};
}

} // namespace

TEST(Hud, hidingAndShowingControlsOnFootRestoresEverything) {
  LevelScene level;
  level.startPlay();
  const Shown before = shown(level);
  EXPECT_EQ(before, (Shown{true, true, false, true, true, true, true}));

  level.hud->onhideControl();
  EXPECT_EQ(shown(level), (Shown{true, false, false, false, false, false, false}))
      << "the HUD canvas keeps drawing";
  EXPECT_TRUE(lp::Input::of(level.world)->mouseFromTouch());

  level.hud->onshowcontrol();
  EXPECT_EQ(shown(level), before);
}

TEST(Hud, inTheVehicleShowingControlsBringsBackOnlyTheDrivingControls) {
  LevelScene level;
  level.startPlay();
  level.lm->SetPlayerState(1);
  level.hud->onhideControl();
  level.hud->onshowcontrol();
  EXPECT_EQ(shown(level), (Shown{true, false, true, false, false, false, false}));
}

TEST(Hud, hidingTheHudStopsOnlyTheCanvases) {
  LevelScene level;
  level.startPlay();
  level.hud->onHideHUD();
  EXPECT_EQ(shown(level), (Shown{false, false, false, true, true, true, true}));
}

TEST(Hud, anUnknownPlayerStateShowsNoControls) {
  LevelScene level;
  level.startPlay();
  level.hud->onHideHUD();
  level.lm->SetPlayerState(5);
  level.hud->onShowHUD();
  EXPECT_EQ(shown(level), (Shown{true, false, false, true, true, true, true}));
}

TEST(Hud, eachMessageSchedulesItsOwnHide) {
  LevelScene level;
  level.world.frame(0.05f);
  const auto& line = level.hud->SpecialMessage;
  level.hud->ShowMessage("Find the key", 3);
  EXPECT_TRUE(LevelScene::active(line));
  level.run(2.0f);
  level.hud->ShowMessage("Open the door", 3);
  EXPECT_EQ(line->text, "Open the door");
  level.run(0.95f);
  EXPECT_TRUE(LevelScene::active(line));
  level.run(0.1f);
  EXPECT_FALSE(LevelScene::active(line)) << "the first hide runs at 3 s";
  level.run(2.5f);
  EXPECT_FALSE(LevelScene::active(line));
}

TEST(Hud, messageWithoutTimeOnlyChangesTheText) {
  LevelScene level;
  level.world.frame(0.05f);
  level.hud->ShowMessage("Quiet");
  EXPECT_EQ(level.hud->SpecialMessage->text, "Quiet");
  EXPECT_FALSE(LevelScene::active(level.hud->SpecialMessage));
}

TEST(Hud, pausingDoesNotDelayAScheduledHide) {
  LevelScene level;
  level.startPlay();
  level.hud->ShowMessage("Hurry", 1);
  level.gm->OnPause();
  level.run(1.1f);
  EXPECT_FALSE(LevelScene::active(level.hud->SpecialMessage));
}

TEST(Hud, objectiveListIsClosedByTheHideButton) {
  LevelScene level;
  level.startPlay();
  level.hud->ObjectiveList->show();
  level.world.frame(0.05f);
  level.hud->PopCanvas->setEnabled(true);
  level.gm->onHideObjective();
  EXPECT_FALSE(level.hud->ObjectiveList->isExpanded());
  EXPECT_FALSE(LevelScene::drawing(level.hud->PopCanvas));
}

// A script that runs on past the level's end (a cutscene checkpoint's full time after an early win, a
// dialogue that finishes behind the popup) must not bring the walking controls back over the outcome.
TEST(Hud, theControlsStayAwayBehindTheOutcomePopupUntilPlayGoesOn) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    LevelScene level;
    level.startPlay();
    level.hud->onhideControl(); // an activity takes the screen
    if (won)
      level.gm->onSuccess();
    else
      level.gm->onFail("Wrong code");
    for (float wait : {0.5f, 2.5f}) {
      level.run(wait);
      level.hud->onshowcontrol();
      level.hud->onShowHUD();
      EXPECT_FALSE(LevelScene::drawing(level.hud->PlayerControls)) << wait;
      EXPECT_FALSE(LevelScene::drawing(level.hud->HUD)) << wait;
      EXPECT_FALSE(LevelScene::active(level.hud->PauseButton)) << wait;
    }
    if (won) continue;
    // A level with a continue button closes the popup and plays on.
    level.hud->LevelFailPopup->setActive(false);
    level.hud->onshowcontrol();
    EXPECT_TRUE(LevelScene::drawing(level.hud->PlayerControls));
    EXPECT_TRUE(LevelScene::active(level.hud->PauseButton));
  }
}

// Labels name the keys once the player shows a keyboard or a mouse, and the on-screen controls otherwise.
TEST(Hud, controlLabelsNameTheKeysAtAKeyboardAndTheButtonsOnATouchScreen) {
  LevelScene level;
  lp::SceneObject* label = level.world.createObject("JumpLabel");
  auto* text = label->addBehaviour<lp::Text>();
  auto* hint = label->addBehaviour<game::ControlHint>();
  hint->touchText = "Jump";
  hint->keyboardText = "Jump\nSpace";
  level.world.frame(0.05f);
  EXPECT_EQ(text->text, "Jump");
  lp::Input* input = lp::Input::of(level.world);
  input->pressKey("w");
  level.world.frame(0.05f);
  EXPECT_EQ(text->text, "Jump\nSpace");
  // A phone's on-screen keyboard sends keys while the name is typed; the next tap shows it is a phone.
  input->touchDown(0, {100, 100});
  level.world.frame(0.05f);
  EXPECT_EQ(text->text, "Jump");
  input->touchUp(0, {100, 100});
  input->mouseMove({300, 200}); // a browser may follow a tap with a mouse move of its own
  level.world.frame(0.05f);
  EXPECT_EQ(text->text, "Jump");
  input->mouseDown();
  level.world.frame(0.05f);
  EXPECT_EQ(text->text, "Jump\nSpace") << "a mouse click means a desk again";
  input->mouseUp();
  input->touchDown(1, {100, 100});
  level.world.frame(0.05f);
  input->pressKey("a");
  level.world.frame(0.05f);
  EXPECT_EQ(text->text, "Jump\nSpace");
}

TEST(Hud, theFirstStepsHintWaitsForPlayThenShowsForItsTime) {
  LevelScene level;
  lp::SceneObject* holder = level.world.createObject("FirstSteps");
  lp::SceneObject* shown = level.world.createObject("Hint", holder);
  auto* hint = holder->addBehaviour<game::HintAfterStart>();
  hint->hint = shown;
  hint->delay = 0.5f;
  hint->duration = 3;
  level.run(1.0f);
  EXPECT_FALSE(shown->activeSelf()) << "not over the description";
  level.startPlay();
  level.run(0.4f);
  EXPECT_FALSE(shown->activeSelf());
  level.run(0.2f);
  EXPECT_TRUE(shown->activeSelf());
  level.run(3.0f);
  EXPECT_FALSE(shown->activeSelf());
  level.gm->OnPause();
  level.gm->OnResume();
  level.run(2.0f);
  EXPECT_FALSE(shown->activeSelf()) << "once per level run";
}

// A checkpoint that opens a board and then shows the controls (its switches run first, the show after)
// must not put the joystick over the board; the show it asked for comes when the board closes.
TEST(Hud, aPanelThatHoldsTheControlsKeepsThemAwayUntilItCloses) {
  LevelScene level;
  level.startPlay();
  lp::SceneObject* board = level.world.createObject("Board");
  board->setActive(false);
  board->addBehaviour<game::HoldsControls>();
  lp::SceneObject* quiz = level.world.createObject("Quiz");
  quiz->setActive(false);
  quiz->addBehaviour<game::HoldsControls>();

  board->setActive(true);
  EXPECT_FALSE(LevelScene::active(level.hud->controlss)) << "the board puts the controls away";
  level.hud->onshowcontrol();
  level.hud->onShowHUD();
  EXPECT_FALSE(LevelScene::active(level.hud->controlss));
  EXPECT_FALSE(LevelScene::drawing(level.hud->PlayerControls));

  quiz->setActive(true); // a second panel over the first
  board->setActive(false);
  EXPECT_FALSE(LevelScene::active(level.hud->controlss)) << "the quiz still holds them";
  quiz->setActive(false);
  EXPECT_TRUE(LevelScene::active(level.hud->controlss)) << "the show asked for under the panels";
  EXPECT_TRUE(LevelScene::drawing(level.hud->PlayerControls));

  // A hide after the last show wins: closing the panel then brings nothing back.
  board->setActive(true);
  level.hud->onshowcontrol();
  level.hud->onhideControl();
  board->setActive(false);
  EXPECT_FALSE(LevelScene::active(level.hud->controlss));

  // A panel destroyed while open holds nothing.
  quiz->setActive(true);
  quiz->destroy();
  level.run(0.1f);
  level.hud->onshowcontrol();
  EXPECT_TRUE(LevelScene::active(level.hud->controlss));
}
