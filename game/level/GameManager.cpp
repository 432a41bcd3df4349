// The level's outcome: success, failure, stars and score.
#include "game/level/GameManager.h"

#include "game/ads/AdManager.h"
#include "game/audio/AudioManager.h"
#include "game/level/DesignerError.h"
#include "game/level/HUD_PopupManager.h"
#include "game/level/LevelManager.h"
#include "game/progress/PrefsKeys.h"
#include "game/progress/levelmanager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Canvas.h"

namespace game {

void GameManager::describe(lp::TypeBuilder<GameManager>& t) {
  t.field("hudPopupManager", &GameManager::hudPopupManager)
      .field("AudioManager", &GameManager::AudioManager)
      .field("carss", &GameManager::carss)
      .field("carss2", &GameManager::carss2)
      .field("carss3", &GameManager::carss3)
      .field("playercontrols", &GameManager::playercontrols)
      .field("star1", &GameManager::star1)
      .field("star2", &GameManager::star2)
      .field("star3", &GameManager::star3)
      .field("vcont", &GameManager::vcont)
      .field("cft", &GameManager::cft)
      .field("motorhealth", &GameManager::motorhealth)
      .field("grassbar", &GameManager::grassbar)
      .field("messeagebtn", &GameManager::messeagebtn)
      .op("onSuccess", &GameManager::onSuccess)
      .op("onFail", static_cast<void (GameManager::*)()>(&GameManager::onFail))
      .op("StartOK", &GameManager::StartOK)
      .op("OnPause", &GameManager::OnPause)
      .op("OnResume", &GameManager::OnResume)
      .op("onReload", &GameManager::onReload)
      .op("onHome", &GameManager::onHome)
      .op("onHomeSuccess", &GameManager::onHomeSuccess)
      .op("onNextLevel", &GameManager::onNextLevel)
      .op("onRateUs", &GameManager::onRateUs)
      .op("OnRateUsLater", &GameManager::OnRateUsLater)
      .op("showRateUs", &GameManager::showRateUs)
      .op("rewardclose", &GameManager::rewardclose)
      .op("onVideoSkip", &GameManager::onVideoSkip)
      .op("givereward2x", &GameManager::givereward2x)
      .op("onHideObjective", &GameManager::onHideObjective)
      .op("popmesseage", &GameManager::popmesseage);
}

void GameManager::start() {
  score = world().prefs().getInt(keys::kScore, 0);
  lp::log(std::to_string(score));
  world().time().timeScale = 1;
  world().time().orientation = lp::ScreenOrientation::LandscapeLeft;
  Instance = this;
}

void GameManager::update() {
  world().time().targetFrameRate = 300;
  const lp::Input* input = lp::Input::of(world());
  if (input && input->developerKeys) {
    if (input->getKeyUp("0"))
      onFail();
    else if (input->getKeyUp("1"))
      onSuccess();
  }
}

// ---- outcome -------------------------------------------------------------------------------------------

void GameManager::onSuccess() {
  if (m_successStarted) return;
  if (!xyz) {
    if (AdManager* ads = AdManager::live(*this)) ads->ShowRewardedInterstitial("Coins", 200);
    if (present(*this, levelManager, "levelManager") && levelManager->LevelNumber % 3 == 1) showRateUs();
    xyz = true;
  }
  m_successStarted = true;
  // Every way of winning (the last objective, an activity, a trigger) comes through here, so the win
  // sound is played here rather than by each caller.
  if (AudioManager) AudioManager->PlaySound(AudioManager->Win);
  // A level an activity wins directly would otherwise keep counting down behind the success popup and
  // fail itself when the last objective's time runs out.
  if (LevelManager* lm = levelManager.get()) lm->UseTimer = false;
  startRoutine(success());
}

void GameManager::onFail() { onFail({}); }

void GameManager::dropPendingFailure() {
  stopRoutine(kFailureRoutine);
  // The stopped routines never reach their count-down: a continued level has no popup pending.
  m_failuresPending = 0;
}

void GameManager::onFail(std::string_view reason) {
  failReason = std::string(reason);
  // Activities that keep reporting a failure every frame must not restart the sound each frame; a new
  // failure after the jingle has finished (a level with a continue button) is heard again.
  const double now = world().time().time;
  if (AudioManager && (m_loseSoundAt < 0 || now - m_loseSoundAt >= kLoseSoundGap)) {
    AudioManager->PlaySound(AudioManager->Lose);
    m_loseSoundAt = now;
  }
  if (!xyz) {
    if (AdManager* ads = AdManager::live(*this)) ads->Show_Interstitial();
    xyz = true;
  }
  startNamedRoutine(kFailureRoutine, failure());
}

int GameManager::starsFor(bool isTimeTrial, float t) {
  if (!isTimeTrial) return 3;
  if (t < 30) return 1;
  if (t > 40 && t < 50) return 2;
  if (t > 60 && t < 80) return 3;
  return 0;
}

lp::TimedRoutine GameManager::success() {
  if (hudPopupManager) hudPopupManager->onHideHUD();
  setActive(motorhealth, false);
  setActive(grassbar, false);
  if (present(*this, levelManager, "levelManager"))
    levelmanager::UpdateLevel(world().prefs(), levelManager->LevelNumber + 1);
  // The unlock is what a player would miss most after a crash: it is saved now, not at the next due save.
  world().prefs().flush();

  co_await lp::wait::seconds(1);
  setActive(vcont, false);
  setActive(cft, false);
  // The score is added before the popup opens: its label reads the saved score as it appears.
  score += 10;
  world().prefs().setInt(keys::kScore, score);
  world().prefs().flush();
  if (hudPopupManager) {
    setActive(hudPopupManager->LevelUpPopup, true);
    if (hudPopupManager->PopCanvas) hudPopupManager->PopCanvas->setEnabled(true);
  }

  LevelManager* lm = LevelManager::instance.get();
  if (!lm) {
    designerError(*this, "no LevelManager has started; no stars are shown");
    co_return;
  }
  const int stars = starsFor(lm->isTimeTrial, lm->ObjectiveTimer);
  if (stars >= 1) setActive(star1, true);
  if (stars >= 2) setActive(star2, true);
  if (stars >= 3) setActive(star3, true);
}

bool GameManager::outcomeShowing() const {
  if (m_successStarted || m_failuresPending > 0) return true;
  return hudPopupManager && hudPopupManager->LevelFailPopup &&
         hudPopupManager->LevelFailPopup->activeInHierarchy();
}

lp::TimedRoutine GameManager::failure() {
  setDrag(carss2, 10);
  setDrag(carss3, 10);
  if (hudPopupManager) hudPopupManager->onHideHUD();
  // What the level changed before it was lost is saved now.
  world().prefs().flush();
  ++m_failuresPending;
  co_await lp::wait::seconds(2);
  --m_failuresPending;
  if (hudPopupManager) {
    if (lp::Text* why = hudPopupManager->FailReason.get())
      why->text = failReason.empty() ? std::string("Level failed") : failReason;
    setActive(hudPopupManager->LevelFailPopup, true);
    if (hudPopupManager->PopCanvas) hudPopupManager->PopCanvas->setEnabled(true);
  }
}

// ---- helpers -------------------------------------------------------------------------------------------

void GameManager::playClick() {
  if (AudioManager) AudioManager->PlaySound(AudioManager->Click);
}

// A level with fewer than three vehicles leaves the others unset; those are skipped.
void GameManager::setDrag(const lp::Ref<lp::SceneObject>& car, float drag) {
  if (!car) return;
  if (lp::RigidBody* body = car->get<lp::RigidBody>())
    body->drag = drag;
  else
    designerError(*this, car->name() + " has no physics body to brake");
}

void GameManager::setActive(const lp::Ref<lp::SceneObject>& obj, bool active) {
  if (obj) obj->setActive(active);
}

LP_REGISTER(GameManager);

} // namespace game
