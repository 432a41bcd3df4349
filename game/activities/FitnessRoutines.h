#pragma once
// Workouts in which on-screen buttons make one or more characters perform named exercise moves: a
// reaction drill on lit buttons, a gym bar with a timed hold, a jog kept up by tapping and two yoga
// poses. The bars are UI images whose fill is the score (the image keeps it in [0, 1]); gains and drains
// are one hundredth of the frame time plus a constant, so they depend on the frame rate. Each routine
// ends the level once through the GameManager on its designer object.
//
// The drill's surprising fact: a light is credited to the score when it comes on (or, for a button
// pressed for the first time, in the frame after the press), provided the previous credited light was
// answered by a press; the first light of the drill is never credited.

#include "platform/core/SceneBehaviour.h"

#include <vector>

namespace lp {
class AnimationController;
class Button;
class Image;
class Text;
} // namespace lp

namespace game {

class AudioManager;
class LevelManager;

/// The reaction drill: every 6 s one of four exercise buttons lights for 2 s; pressing it makes every
/// trainee perform that exercise. Ten answered lights bring the score to 100, which wins.
class forcePT : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  std::vector<lp::Ref<lp::AnimationController>> anim; ///< one per trainee
  std::vector<lp::Ref<lp::Button>> btns;              ///< 0 sit-ups, 1 push-ups, 2 circles, 3 belly exercise
  lp::Ref<lp::Text> score;
  lp::Ref<lp::SceneObject> GM;        ///< carries the level's GameManager
  lp::Ref<lp::SceneObject> btnsss;    ///< the exercise button panel
  lp::Ref<lp::SceneObject> controlss; ///< the player control panel

  // ---- run-time state ----
  bool IsActiveNot = true; ///< a new light cycle may start
  bool a = true;           ///< a light was credited and not yet answered by a press
  bool b = false;
  int countt = 0; ///< presses counted
  int scorevalue = 0;

  static constexpr int kButtons = 4;
  static constexpr float kDark = 4;
  static constexpr float kLit = 2;
  static constexpr int kPerLight = 10;
  static constexpr int kWinScore = 100;

  static void describe(lp::TypeBuilder<forcePT>& t);

  void start() override;
  void update() override;

  // ---- buttons ----
  void situpss();
  void pushups();
  void circless();
  void bellys();

  [[nodiscard]] bool won() const { return m_won; }

private:
  lp::TimedRoutine lightCycle();
  void press(int button, const char* trigger);
  void setClickable(int button, bool on);
  void showScore();

  bool m_won = false;
};

/// The gym: four exercise buttons fill the bar; then the hold, a countdown that wins when it runs out
/// unless the hold button is let go before. The bar has no failure of its own.
class gyn : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::Image> Mask;
  lp::Ref<lp::SceneObject> myplayer; ///< the exercising character, with its AnimationController
  lp::Ref<lp::SceneObject> btn;      ///< the hold button
  lp::Ref<lp::SceneObject> btn1;     ///< the exercise buttons' panel
  lp::Ref<lp::SceneObject> weighlong;
  lp::Ref<lp::Text> timeText;
  float timeRemaining = 10;
  lp::Ref<lp::SceneObject> GM; ///< carries the level's GameManager
  lp::Ref<game::AudioManager> AM;
  lp::Ref<game::LevelManager> LM;

  // ---- run-time state ----
  bool timerIsRunning = false;
  bool a = false; ///< the countdown text is shown
  bool c = true;  ///< the fade is still to play
  bool d = false; ///< the win sound was played

  static constexpr float kStartFill = 0.3f;
  static constexpr float kGain = 0.01f;
  static constexpr float kDrain = 0.00005f;
  static constexpr float kFullAt = 0.95f;
  static constexpr float kFade = 1;

  static void describe(lp::TypeBuilder<gyn>& t);

  void start() override;
  void update() override;

  // ---- buttons ----
  void gym1();
  void gym2();
  void gym3();
  void gym4();
  void gym5();
  void gym5fail();

private:
  void exercise(const char* trigger);
  void setTrigger(const char* trigger);
  lp::TimedRoutine fade();
};

/// Jogging with three companions: every tap fills the bar and makes all four do the next move, which
/// alternates between "yoga" and "yoga1". Full wins, empty loses.
class joging : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::Image> Mask;
  lp::Ref<lp::SceneObject> myPlayer, y1, y2, y3; ///< each with its AnimationController
  lp::Ref<lp::SceneObject> GM;                   ///< carries the level's GameManager
  lp::Ref<game::AudioManager> AM;

  // ---- run-time state ----
  bool a = true;  ///< the next tap plays "yoga"; "yoga1" when false
  bool d = false; ///< the lose sound was played
  bool e = false; ///< the win sound was played

  static constexpr float kStartFill = 0.3f;
  static constexpr float kGain = 0.01f;
  static constexpr float kDrain = 0.00005f;
  static constexpr double kWinAt = 0.95;

  static void describe(lp::TypeBuilder<joging>& t);

  void start() override;
  void update() override;

  void btn();

  [[nodiscard]] bool decided() const { return m_won || m_lost; }

private:
  void setTriggers(const char* trigger);

  bool m_won = false, m_lost = false;
};

/// Two yoga poses in turn; the second wins the level 4 s after it is pressed.
class yogamoves : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::SceneObject> dummy; ///< the yoga character, with its AnimationController
  lp::Ref<lp::Button> d1, d2;
  lp::Ref<lp::SceneObject> btnnext; ///< the second button's object
  lp::Ref<lp::SceneObject> yogacam;
  lp::Ref<lp::SceneObject> yogasystem;   ///< the yoga panel
  lp::Ref<lp::SceneObject> realcontrols; ///< the player controls panel
  lp::Ref<lp::SceneObject> gm;           ///< carries the level's GameManager

  static constexpr float kNextPoseDelay = 3;
  static constexpr float kWinDelay = 4;

  static void describe(lp::TypeBuilder<yogamoves>& t);

  void start() override;

  void btn();
  void btn1();

private:
  lp::TimedRoutine nextPose();
  lp::TimedRoutine finish();
};

} // namespace game
