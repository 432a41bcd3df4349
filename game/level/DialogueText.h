#pragma once
// Text typed out letter by letter: the dialogue box that types its sentences one after another and
// waits for the player to continue, and a label that types its own text each time it is switched on.

#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {
class Text;
}

namespace game {

class newdialogue : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::Text> textDisplay;
  std::vector<std::string> sentences;
  float typespeed = 0; ///< seconds after each typed character
  lp::Ref<lp::SceneObject> continuebutton;
  lp::Ref<lp::SceneObject> exitButton;
  lp::Ref<lp::SceneObject> system;   ///< the dialogue box
  lp::Ref<lp::SceneObject> sprint;   ///< hidden while the dialogue is open
  lp::Ref<lp::SceneObject> pausebtn; ///< hidden while the dialogue is open
  lp::Ref<lp::SceneObject> gm;       ///< carries the HUD
  lp::Ref<lp::SceneObject> dialobj;  ///< the dialogue's trigger object, switched off on exit

  // ---- run-time state ----
  int index = 0; ///< the sentence being shown
  int count = 0; ///< sentences reached so far

  static void describe(lp::TypeBuilder<newdialogue>& t);

  void start() override;
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;

  // ---- bound to the dialogue's buttons ----
  void nextsentence();
  void exitdialogue();
  void charstop() {}
  void charresume() {}

private:
  [[nodiscard]] bool hasSentences();
  lp::TimedRoutine Type();
};

class typewriter : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Text> txt; ///< its own label, taken when enabled
  std::string story;     ///< the text to type, taken from the label the first time it is enabled

  static void describe(lp::TypeBuilder<typewriter>& t);

  void onEnable() override;
  void onDisable() override;
  lp::TimedRoutine PlayText();

private:
  bool m_haveStory = false;
};

} // namespace game
