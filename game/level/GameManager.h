#pragma once
// What the player sees when a level ends, and the level's buttons: success once per level run (score,
// the next level unlocked, stars), failure as often as it is reported (the retry popup), one end-of-level
// advertisement per run, pause and resume with the vehicles braked, the OK button after the description,
// and the ways out: retry, home, next level.

#include "platform/core/SceneBehaviour.h"

#include <string>
#include <string_view>

namespace game {

class AudioManager;
class HUD_PopupManager;
class LevelManager;

class GameManager : public lp::SceneBehaviour {
public:
  static inline lp::Ref<GameManager> Instance;

  // ---- designer data ----
  lp::Ref<HUD_PopupManager> hudPopupManager;
  lp::Ref<game::AudioManager> AudioManager;
  lp::Ref<lp::SceneObject> carss, carss2, carss3; ///< vehicles braked by raising their drag
  lp::Ref<lp::SceneObject> playercontrols;
  lp::Ref<lp::SceneObject> star1, star2, star3;
  lp::Ref<lp::SceneObject> vcont;
  lp::Ref<lp::SceneObject> cft;
  lp::Ref<lp::SceneObject> motorhealth;
  lp::Ref<lp::SceneObject> grassbar;
  lp::Ref<lp::SceneObject> messeagebtn;

  // ---- run-time state ----
  lp::Ref<LevelManager> levelManager; ///< handed over by LevelManager before its first frame
  int score = 0;
  bool xyz = false; ///< an end-of-level advertisement was requested in this level run
  std::string failReason; ///< what the fail popup says; empty shows the plain "Level failed"

  static void describe(lp::TypeBuilder<GameManager>& t);

  void start() override;
  void update() override;

  // ---- outcome ----
  void onSuccess();
  void onFail();
  /// A failure that says why ("Time is up", "You were caught"): the fail popup shows the reason.
  void onFail(std::string_view reason);
  /// Calls off the fail popups still waiting to come up: a level that lets the player continue after a
  /// failure closes the popup at once, and one still pending must not come back over the game.
  void dropPendingFailure();

  // ---- buttons ----
  void StartOK();
  void OnPause();
  void OnResume();
  void onReload();
  void onHome();
  void onHomeSuccess();
  void onNextLevel();
  void onRateUs();
  void OnRateUsLater();
  void showRateUs();
  void rewardclose();
  void onVideoSkip();
  void givereward2x();
  void onHideObjective();
  void popmesseage();

  /// True from a success on, and from a failure until its popup is closed (a level with a continue
  /// button plays on then): the player's controls stay away behind the outcome.
  [[nodiscard]] bool outcomeShowing() const;

  /// How many stars a finished level earns: untimed levels three, timed ones by the time left.
  [[nodiscard]] static int starsFor(bool isTimeTrial, float timeLeft);

private:
  lp::TimedRoutine success();
  lp::TimedRoutine failure();
  lp::TimedRoutine hideMessageBadge();
  void playClick();
  void setDrag(const lp::Ref<lp::SceneObject>& car, float drag);
  void setActive(const lp::Ref<lp::SceneObject>& obj, bool active);

  static constexpr std::string_view kFailureRoutine = "failure";
  bool m_successStarted = false;
  int m_failuresPending = 0; ///< failure routines waiting to show their popup
  double m_loseSoundAt = -1; ///< when the lose sound last started, in scaled seconds
  static constexpr double kLoseSoundGap = 2.0;
};

} // namespace game
