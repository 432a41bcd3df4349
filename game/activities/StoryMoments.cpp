#include "game/activities/StoryMoments.h"

#include "game/activities/ActivityRefs.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelStartCutscene.h"
#include "game/progress/PrefsKeys.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefsStore.h"

namespace game {

// ---- the lesson ----------------------------------------------------------------------------------------

void Lvl3scr::describe(lp::TypeBuilder<Lvl3scr>& t) {
  t.field("teacher", &Lvl3scr::teacher)
      .field("quizgame", &Lvl3scr::quizgame)
      .field("cam", &Lvl3scr::cam)
      .op("startg", &Lvl3scr::startg);
}

void Lvl3scr::start() { startNamedRoutine("startg", startg()); }

lp::TimedRoutine Lvl3scr::startg() {
  co_await lp::wait::seconds(kTalkTime);
  if (auto* talk = activity::on<lp::AnimationController>(*this, teacher, "teacher", "AnimationController"))
    talk->setEnabled(false);
  activity::setActive(*this, quizgame, "quizgame", true);
  if (auto* shot = activity::on<LevelStartCutscene>(*this, cam, "cam", "LevelStartCutscene"))
    shot->setEnabled(true);
}

// ---- the market stall ------------------------------------------------------------------------------------

void shopping::describe(lp::TypeBuilder<shopping>& t) {
  t.field("buypopup", &shopping::buypopup)
      .field("p1", &shopping::p1)
      .field("p2", &shopping::p2)
      .field("bag", &shopping::bag)
      .field("ObjectiveName", &shopping::ObjectiveName)
      .op("yesbtn", &shopping::yesbtn)
      .op("nobtn", &shopping::nobtn);
}

void shopping::onTriggerEnter(lp::Collider& other) {
  if (other.object().compareTag("Player")) activity::setActive(*this, buypopup, "buypopup", true);
}

void shopping::yesbtn() {
  // The money is the saved balance, which the money labels of the HUD mirror every frame.
  lp::PrefsStore& prefs = world().prefs();
  const int money = prefs.getInt(keys::kMoney, 0);
  if (money < kPrice) return;
  a += 1;
  prefs.setInt(keys::kMoney, money - kPrice);
  hideOffer();
}

void shopping::nobtn() { hideOffer(); }

void shopping::hideOffer() {
  activity::setActive(*this, buypopup, "buypopup", false);
  activity::setActive(*this, p1, "p1", false);
  activity::setActive(*this, p2, "p2", false);
}

void shopping::update() {
  if (a != kPurchases) return;
  activity::setActive(*this, bag, "bag", true);
  // Reported every frame while it holds; the level counts an objective once.
  if (LevelManager* lm = LevelManager::instance.get()) lm->TaskCompleted(ObjectiveName);
}

LP_REGISTER(Lvl3scr);
LP_REGISTER(shopping);

} // namespace game
