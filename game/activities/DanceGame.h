#pragma once
// The dance-off: four dance buttons, one lit at a time. Every 4 s (the first after 3 s) a new one lights;
// pressing the lit one scores, pressing another or letting the lit one go by costs one of the three
// lives. Ten hits win, no lives left loses, and the first of the two is the only outcome reported.

#include "platform/core/SceneBehaviour.h"

#include <vector>

namespace lp {
class AnimationController;
class Button;
class Text;
} // namespace lp

namespace game {

class AudioManager;

class Lvl7scr : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::SceneObject> gamemanager;       ///< unset: the scene's GameManager and HUD
  lp::Ref<AudioManager> AM;                   ///< unset: the level's AudioManager
  std::vector<lp::Ref<lp::Button>> buttons;   ///< dance0 to dance3
  std::vector<lp::Ref<lp::Text>> livesnscore; ///< the lives label, then the score label
  lp::Ref<lp::AnimationController> playeranimator;

  // ---- run-time state ----
  int lives = 3;
  int score = 0;
  int currentval = 0; ///< the lit button
  bool canpress = false;
  bool runonce = false; ///< the outcome has been reported

  static constexpr float kFirstLight = 3;
  static constexpr float kLightEvery = 4;
  static constexpr float kDimAlpha = 120.0f / 255.0f;
  static constexpr int kLives = 3;
  static constexpr int kWinningScore = 10;

  static void describe(lp::TypeBuilder<Lvl7scr>& t);
  void start() override;
  void update() override;

  void chooserand();
  void dance0() { press(0); }
  void dance1() { press(1); }
  void dance2() { press(2); }
  void dance3() { press(3); }

private:
  void press(int number);
  void dimAll();
  void setAlpha(int number, float alpha);
  void playSound(bool right);
};

} // namespace game
