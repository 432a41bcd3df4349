#pragma once
// One-purpose scripts of the school and market levels: the teacher's talk that leads into the maths
// quiz, and the market stall where the player buys the shopping with the money earned in earlier levels.

#include "platform/core/SceneBehaviour.h"

#include <string>

namespace game {

/// The lesson before the quiz: the teacher talks for 12 seconds, then stops, the quiz comes up and the
/// camera moves in with the level's cutscene motion.
class Lvl3scr : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> teacher;  ///< carries the AnimationController of the talk
  lp::Ref<lp::SceneObject> quizgame; ///< the quiz panel
  lp::Ref<lp::SceneObject> cam;      ///< carries a LevelStartCutscene, switched on for the quiz

  static constexpr float kTalkTime = 12;

  static void describe(lp::TypeBuilder<Lvl3scr>& t);
  void start() override;

private:
  lp::TimedRoutine startg();
};

/// A stall that sells one item at a time for 20 of the money ("MoneyAmount"); the third purchase fills
/// the bag and completes the objective. A purchase the player cannot afford is refused and leaves the
/// offer open.
class shopping : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::SceneObject> buypopup; ///< the offer: "Buy it for 20?"
  lp::Ref<lp::SceneObject> p1, p2;   ///< hidden with the offer
  lp::Ref<lp::SceneObject> bag;      ///< the full bag, shown after the third purchase
  std::string ObjectiveName = "3";

  // ---- run-time state ----
  int a = 0; ///< purchases made

  static constexpr int kPrice = 20;
  static constexpr int kPurchases = 3;

  static void describe(lp::TypeBuilder<shopping>& t);
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;

  void yesbtn();
  void nobtn();

private:
  void hideOffer();
};

} // namespace game
