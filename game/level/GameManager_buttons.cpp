// The level's buttons: OK after the description, pause and resume, and the ways out of the level.
#include "game/ads/AdManager.h"
#include "game/audio/AudioManager.h"
#include "game/level/DesignerError.h"
#include "game/level/GameManager.h"
#include "game/level/HUD_PopupManager.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerState.h"
#include "game/progress/PrefsKeys.h"
#include "game/progress/StorePages.h"
#include "game/progress/levelmanager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

namespace game {

// Begins play after the description. A missing HUD skips only the display steps, but without a
// levelManager the method ends before the timer is touched.
void GameManager::StartOK() {
  world().time().timeScale = 1;
  HUD_PopupManager* hud = hudPopupManager.get();
  if (hud) {
    if (hud->StartOKButton) hud->StartOKButton->object().setActive(false);
    if (hud->PopCanvas) hud->PopCanvas->setEnabled(false);
  }
  const bool haveLevel = present(*this, levelManager, "levelManager");
  // haveLevel has to come before the state is read, as levelManager may be unset.
  if (hud && haveLevel && levelManager->PlayerCurrentState == static_cast<int>(PlayerState::onRide) &&
      hud->VehicleCanvas)
    hud->VehicleCanvas->object().setActive(true);
  if (hud) hud->onShowHUD();
  playClick();
  if (!haveLevel) return;
  if (!levelManager->isTimeTrial) {
    // The label's parent is switched off rather than the label, so whatever else hangs under that
    // parent disappears with it.
    if (hud && hud->TimeText && hud->TimeText->object().parent())
      hud->TimeText->object().parent()->setActive(false);
  } else {
    // The countdown of a time trial is switched on here, once the player has accepted the
    // description.
    levelManager->UseTimer = true;
  }
}

// Pausing leaves the time scale running: the world goes on behind the popup with the vehicles braked.
void GameManager::OnPause() {
  // Asked for on each pause. The xyz flag is neither read nor set, so pausing does not use up the
  // one end-of-level advertisement.
  if (AdManager* ads = AdManager::live(*this)) ads->ShowRewardedInterstitial("Coins", 100);
  setDrag(carss, 10);
  setDrag(carss2, 10);
  setDrag(carss3, 10);
  if (HUD_PopupManager* hud = hudPopupManager.get()) {
    if (hud->PopCanvas) hud->PopCanvas->setEnabled(true);
    hud->onHideHUD();
    setActive(hud->PausePopup, true);
  }
  if (AudioManager) AudioManager->PlaySound(AudioManager->popUpSound);
  // With the time scale left running, the countdown has to be stopped separately.
  if (present(*this, levelManager, "levelManager")) levelManager->UseTimer = false;
  setActive(playercontrols, false);
  // A paused game is often a game about to be closed from outside.
  world().prefs().flush();
}

void GameManager::OnResume() {
  world().time().timeScale = 1;
  // Drag goes to 0, not to a remembered value. This also releases the brake that a failure puts on
  // carss2 and carss3.
  setDrag(carss, 0);
  setDrag(carss2, 0);
  setDrag(carss3, 0);
  setActive(playercontrols, true);
  playClick();
  if (HUD_PopupManager* hud = hudPopupManager.get()) {
    if (hud->PopCanvas) hud->PopCanvas->setEnabled(false);
    hud->onShowHUD();
    setActive(hud->PausePopup, false);
  }
  // Only a time trial gets its countdown back; in an untimed level UseTimer stays false, as
  // OnPause left it.
  if (present(*this, levelManager, "levelManager") && levelManager->isTimeTrial)
    levelManager->UseTimer = true;
  setActive(vcont, true);
}

// ---- leaving the level ------------------------------------------------------------------------------------

void GameManager::onReload() {
  playClick();
  // The scene name comes from the levelManager; without one the button clicks, the error is logged
  // and the level stays as it is.
  if (present(*this, levelManager, "levelManager")) world().loadScene(levelManager->LevelName);
}

void GameManager::onHome() {
  playClick();
  world().loadScene("Menu");
}

// Does the same as onHome under its own registered name, so a change to the way home belongs in
// both.
void GameManager::onHomeSuccess() {
  playClick();
  world().loadScene("Menu");
}

// After the last level the game starts again at level 1; the test is 30 or more, not above 30.
void GameManager::onNextLevel() {
  playClick();
  lp::PrefsStore& prefs = world().prefs();
  // The test reads the saved selection, while the next number comes from the running level. With
  // both at 29, setLevel is given 30; with 30 saved, the selection returns to 1.
  if (prefs.getInt(keys::kSelectedLevel) >= 30) {
    prefs.setInt(keys::kSelectedLevel, 1);
  } else if (present(*this, levelManager, "levelManager")) {
    levelmanager::setLevel(prefs, levelManager->LevelNumber + 1);
    lp::log("key" + std::to_string(prefs.getInt(keys::kSelectedLevel)));
  }
  // Loaded last, after the selection is written. If levelManager is missing, the scene still
  // changes and the saved selection stays as it was.
  world().loadScene("Loading");
}

// ---- popups ----------------------------------------------------------------------------------------------

void GameManager::onRateUs() {
  playClick();
  openStorePage(*this, kRateUsAddress);
}

void GameManager::OnRateUsLater() {
  playClick();
  if (hudPopupManager) setActive(hudPopupManager->RateUsPopup, false);
}

// Also called by onSuccess when the level number leaves 1 after division by 3: levels 1, 4, 7 and
// so on.
void GameManager::showRateUs() {
  if (hudPopupManager) setActive(hudPopupManager->RateUsPopup, true);
}

void GameManager::rewardclose() {
  if (hudPopupManager) setActive(hudPopupManager->rewardpopup, false);
}

// Only places the request with the ad manager; no level is changed here.
void GameManager::onVideoSkip() {
  playClick();
  if (AdManager* ads = AdManager::live(*this)) ads->ShowRewardAd("LevelSkip", 0);
}

void GameManager::givereward2x() {
  if (AdManager* ads = AdManager::live(*this)) ads->ShowRewardAd("Coins", 200);
}

void GameManager::onHideObjective() {
  if (!hudPopupManager) return;
  if (hudPopupManager->PopCanvas) hudPopupManager->PopCanvas->setEnabled(false);
  if (hudPopupManager->ObjectiveList) hudPopupManager->ObjectiveList->hide();
}

void GameManager::popmesseage() {
  if (!present(*this, messeagebtn, "messeagebtn")) return;
  messeagebtn->setActive(true);
  // A badge without a controller is logged, yet it still shows and is still put away later.
  if (auto* anim = messeagebtn->get<lp::AnimationController>())
    anim->setTrigger("pop");
  else
    designerError(*this, "messeagebtn has no animation controller");
  startRoutine(hideMessageBadge());
}

lp::TimedRoutine GameManager::hideMessageBadge() {
  co_await lp::wait::seconds(6);
  // Goes through setActive because the badge may no longer exist after the six seconds.
  setActive(messeagebtn, false);
}

} // namespace game
