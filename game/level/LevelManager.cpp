// Level start, the objectives, the countdown and the outcome calls.
#include "game/level/LevelManager.h"

#include "game/audio/AudioManager.h"
#include "game/level/DesignerError.h"
#include "game/level/GameManager.h"
#include "game/level/HUD_PopupManager.h"
#include "game/level/ObjectiveManager.h"
#include "game/level/PlayerSitIn.h"
#include "game/progress/levelmanager.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

namespace game {

void LevelManager::describe(lp::TypeBuilder<LevelManager>& t) {
  t.field("gameManager", &LevelManager::gameManager)
      .field("objectiveManager", &LevelManager::objectiveManager)
      .field("hudPopupManager", &LevelManager::hudPopupManager)
      .field("AudioManager", &LevelManager::AudioManager)
      .field("typr", &LevelManager::typr)
      .field("Player", &LevelManager::Player)
      .field("Playervehicle", &LevelManager::Playervehicle)
      .field("PlayerStartState", &LevelManager::PlayerStartState)
      .field("MovePlayerToTransform", &LevelManager::MovePlayerToTransform)
      .field("PlayerInitialPosition", &LevelManager::PlayerInitialPosition)
      .field("MoveVehicleToTransform", &LevelManager::MoveVehicleToTransform)
      .field("VehicleInitialPosition", &LevelManager::VehicleInitialPosition)
      .field("PlayerCamera", &LevelManager::PlayerCamera)
      .field("VehiclesCamera", &LevelManager::VehiclesCamera)
      .field("EventCamera", &LevelManager::EventCamera)
      .field("LevelStartCutsceneCamera", &LevelManager::LevelStartCutsceneCamera)
      .field("LevelStartCutSceneTime", &LevelManager::LevelStartCutSceneTime)
      .field("UseLevelStartCutscene", &LevelManager::UseLevelStartCutscene)
      .field("LevelDescription", &LevelManager::LevelDescription)
      .field("LDTime", &LevelManager::LDTime)
      .field("UseTimer", &LevelManager::UseTimer)
      .field("isTimeTrial", &LevelManager::isTimeTrial)
      .field("playeraforanim", &LevelManager::playeraforanim)
      .field("LevelMusic", &LevelManager::LevelMusic)
      .op("TaskCompleted", &LevelManager::TaskCompleted)
      .op("Failed", &LevelManager::Failed)
      .op("TaskFailed", &LevelManager::TaskFailed)
      .op("GetObjective", &LevelManager::GetObjective)
      .op("EndCutscene", &LevelManager::EndCutscene)
      .op("SetPlayerState", &LevelManager::SetPlayerState)
      .op("typing", &LevelManager::typing)
      .op("typingoff", &LevelManager::typingoff);
}

// Order matters here: the objective count and list come first, then the player is placed, then the
// first objective is fetched, and the timer text is written last because it reads the
// ObjectiveTimer that GetObjective sets.
void LevelManager::start() {
  instance = this;
  Instance = this;
  if (Player && !Player->activeSelf()) Player->setActive(true);
  LevelName = world().activeSceneName();
  LevelNumber = levelmanager::GetLevel(world().prefs());
  // HUD_PopupManager reads the player's state through this link, and gets -1 until it is set.
  if (present(*this, gameManager, "gameManager")) gameManager->levelManager = this;

  CurrentObjectiveCount = 0;
  ObjectiveCompleted = 0;
  ObjectiveCount =
      present(*this, objectiveManager, "objectiveManager") ? objectiveManager->getObjectivesCount() : 0;

  AllDescriptions.assign(static_cast<size_t>(ObjectiveCount), std::string());
  // A missing objectiveManager gives a count of 0, so this loop never dereferences it.
  for (int i = 0; i < ObjectiveCount; ++i) {
    AllDescriptions[static_cast<size_t>(i)] = objectiveManager->getObjectiveDescription(i);
    des.push_back(AllDescriptions[static_cast<size_t>(i)]);
  }
  if (present(*this, hudPopupManager, "hudPopupManager")) hudPopupManager->setObjectiveList(des, 0);

  setPlayerStartState();
  if (AudioManager) AudioManager->playLevelMusic(LevelMusic);
  GetObjective();
  // Only the cutscene's handle is kept: EndCutscene needs it to stop the routine, and then starts
  // the introduction itself.
  if (UseLevelStartCutscene)
    crtn = startRoutine(cutscene(LevelStartCutSceneTime));
  else
    startRoutine(introduction());
  resetTimerDisplay();
}

void LevelManager::setPlayerStartState() {
  auto place = [](const lp::Ref<lp::SceneObject>& what, const lp::Ref<lp::SceneObject>& where) {
    if (what && where) what->setPositionAndRotation(where->position(), where->rotation());
  };
  // When the level starts in the vehicle, the player's start point is applied to the vehicle,
  // since the player is to be seated in it, and MoveVehicleToTransform is not looked at. Seating
  // is left to PlayerSitIn; this branch itself sets neither PlayerCurrentState nor the minimap.
  if (PlayerStartState == PlayerState::onRide) {
    if (MovePlayerToTransform) place(Playervehicle, PlayerInitialPosition);
    if (!present(*this, Player, "Player") || !present(*this, Playervehicle, "Playervehicle")) return;
    PlayerSitIn* seat = Player->get<PlayerSitIn>();
    if (!seat) {
      designerError(*this,
                    "Player has no EnterExitPlayer to seat it in the vehicle; the player stays on foot");
      return;
    }
    seat->startSitIn(*Playervehicle);
    return;
  }
  if (MovePlayerToTransform) place(Player, PlayerInitialPosition);
  if (MoveVehicleToTransform) place(Playervehicle, VehicleInitialPosition);
  PlayerCurrentState = static_cast<int>(PlayerStartState);
  if (hudPopupManager && PlayerCamera) hudPopupManager->pointMinimapAt(*PlayerCamera);
}

// Loads the objective at index CurrentObjectiveCount and then advances it, so afterwards the
// current objective's index is one less than the count. Each call moves on by one, so an extra
// call skips an objective. Loading also restarts the countdown with the new objective's own time.
void LevelManager::GetObjective() {
  if (!objectiveManager) return;
  ObjectiveName = objectiveManager->getObjectiveName(CurrentObjectiveCount);
  ObjectiveTimer = objectiveManager->getObjectiveTime(CurrentObjectiveCount);
  CurrentObjectiveCount += 1;
}

// ---- countdown -----------------------------------------------------------------------------------------

std::string LevelManager::timerText(int minute, int seconds) {
  // With 2 and 5 the result is " 02 : 05"; with 2 and 45 it is " 02 : 45".
  return " 0" + std::to_string(minute) + (seconds < 10 ? " : 0" : " : ") + std::to_string(seconds);
}

void LevelManager::splitTimer() {
  // 125.7 s gives minute 2 and Seconds 5. Minutes wrap at 60, so 3700 s gives 1 and 40. A last
  // step just below zero, such as -0.02, truncates to 0 and 0.
  minute = static_cast<int>(ObjectiveTimer / 60) % 60;
  Seconds = static_cast<int>(ObjectiveTimer) % 60;
}

void LevelManager::resetTimerDisplay() {
  splitTimer();
  // This first text has no leading zeros, so 125 s reads "2 : 5"; with UseTimer on, update
  // replaces it with the timerText form.
  if (hudPopupManager && present(*hudPopupManager, hudPopupManager->TimeText, "TimeText"))
    hudPopupManager->TimeText->text = std::to_string(minute) + " : " + std::to_string(Seconds);
}

void LevelManager::update() {
  // Looked up until found, so playeraforanim may be set, or gain its controller, after start.
  if (!PlayerAnimator && playeraforanim) PlayerAnimator = playeraforanim->get<lp::AnimationController>();
  if (!UseTimer) return;
  ObjectiveTimer -= world().time().deltaTime;
  splitTimer();
  if (hudPopupManager && hudPopupManager->TimeText)
    hudPopupManager->TimeText->text = timerText(minute, Seconds);
  if (ObjectiveTimer <= 0) {
    // Switching the timer off keeps this branch from reporting the failure again on the next
    // update.
    UseTimer = false;
    // Turns the fetched count into the index of the failed objective: with one completed and the
    // second running, 2 becomes 1. It is set before onFail so that code run by that call sees it.
    CurrentObjectiveCount = ObjectiveCompleted;
    if (present(*this, gameManager, "gameManager")) gameManager->onFail("Time is up");
  }
}

// ---- outcome ---------------------------------------------------------------------------------------------

void LevelManager::TaskCompleted(std::string TaskName) {
  if (TaskName != ObjectiveName) return;
  // The last objective's name stays current after the level is won; a late report of it must not count
  // past the end of the list.
  if (ObjectiveCompleted >= ObjectiveCount) return;
  // With three objectives this counts 1, 2, 3. The first two load the next objective; the third
  // ends the level without calling GetObjective, which would ask for index 3, past the end.
  ObjectiveCompleted += 1;
  if (ObjectiveCompleted == ObjectiveCount) {
    UseTimer = false;
    if (EventCamera) EventCamera->setActive(true);
    if (present(*this, gameManager, "gameManager")) gameManager->onSuccess();
    if (PlayerCamera) PlayerCamera->setActive(false);
    return;
  }
  GetObjective();
  // The list was set to option 0 in start and follows the objective order, so one step forward
  // selects the new objective.
  if (hudPopupManager && hudPopupManager->ObjectiveList)
    hudPopupManager->ObjectiveList->setValue(hudPopupManager->ObjectiveList->value() + 1);
  if (AudioManager) AudioManager->PlaySound(AudioManager->TaskSound);
}

void LevelManager::Failed() {
  UseTimer = false;
  CurrentObjectiveCount = ObjectiveCompleted;
  if (present(*this, gameManager, "gameManager")) gameManager->onFail();
}

void LevelManager::TaskFailed(int FailedTaskNumber) {
  // The caller names the failed objective here, instead of it being taken from ObjectiveCompleted.
  CurrentObjectiveCount = FailedTaskNumber;
  if (present(*this, gameManager, "gameManager")) gameManager->onFail();
}

LP_REGISTER(LevelManager);

} // namespace game
