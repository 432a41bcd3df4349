#pragma once
// One play-through of a level: it records the level, feeds the objectives one by one with their own
// countdown, puts the player in the start state, runs the introduction (an optional cutscene, the typed
// description, the OK button) and hands the outcome to GameManager.

#include "game/level/PlayerState.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {
class AnimationController;
class AudioSource;
} // namespace lp

namespace game {

class AudioManager;
class GameManager;
class HUD_PopupManager;
class ObjectiveManager;

class LevelManager : public lp::SceneBehaviour {
public:
  // Both names are used by the level scripts.
  static inline lp::Ref<LevelManager> instance;
  static inline lp::Ref<LevelManager> Instance;

  // ---- designer data ----
  lp::Ref<GameManager> gameManager;
  lp::Ref<ObjectiveManager> objectiveManager;
  lp::Ref<HUD_PopupManager> hudPopupManager;
  lp::Ref<game::AudioManager> AudioManager;
  lp::Ref<lp::AudioSource> typr; ///< the typing sound
  lp::Ref<lp::SceneObject> Player;
  lp::Ref<lp::SceneObject> Playervehicle;
  PlayerState PlayerStartState = PlayerState::onFoot;
  bool MovePlayerToTransform = false;
  lp::Ref<lp::SceneObject> PlayerInitialPosition;
  bool MoveVehicleToTransform = false;
  lp::Ref<lp::SceneObject> VehicleInitialPosition;
  lp::Ref<lp::SceneObject> PlayerCamera;
  lp::Ref<lp::SceneObject> VehiclesCamera;
  lp::Ref<lp::SceneObject> EventCamera;
  lp::Ref<lp::SceneObject> LevelStartCutsceneCamera;
  float LevelStartCutSceneTime = 0;
  bool UseLevelStartCutscene = false;
  std::string LevelDescription;
  int LDTime = 0;
  bool UseTimer = false;
  bool isTimeTrial = true;
  lp::Ref<lp::SceneObject> playeraforanim;
  lp::SoundClip LevelMusic; ///< the level's own music; empty plays the HUD's level track

  // ---- run-time state ----
  std::string LevelName;
  int LevelNumber = 0;
  int PlayerCurrentState = 0; ///< a PlayerState value
  lp::Ref<lp::AnimationController> PlayerAnimator;
  int ObjectiveCount = 0;
  int CurrentObjectiveCount = -1; ///< objectives fetched so far; on failure, the failed one
  int ObjectiveCompleted = 0;
  std::string ObjectiveName;
  float ObjectiveTimer = 0;
  int minute = 0;
  int Seconds = 0;
  std::vector<std::string> AllDescriptions;
  std::vector<std::string> des;
  lp::RoutineHandle crtn;
  std::string currentText;

  static void describe(lp::TypeBuilder<LevelManager>& t);

  void start() override;
  void update() override;

  // ---- objectives and outcome ----
  /// Completes the current objective when `TaskName` is its name; any other name is ignored.
  void TaskCompleted(std::string TaskName);
  void Failed();
  void TaskFailed(int FailedTaskNumber);
  void GetObjective();

  // ---- introduction ----
  void EndCutscene();
  void typing();
  void typingoff();

  // ---- player state ----
  void SetPlayerState(int ps) { PlayerCurrentState = ps; }
  [[nodiscard]] int getPlayerState() const { return PlayerCurrentState; }
  [[nodiscard]] int getLevelNumber() const { return LevelNumber; }

  /// The countdown text: " 0" + minutes + " : " (or " : 0" below 10 s) + seconds.
  [[nodiscard]] static std::string timerText(int minute, int seconds);

private:
  void setPlayerStartState();
  void resetTimerDisplay();
  void splitTimer();
  lp::TimedRoutine cutscene(float time);
  lp::TimedRoutine introduction();
  lp::TimedRoutine typeDescription();
};

} // namespace game
