// The teacher's talk before the quiz and the market stall that sells for 20 of the money.
#include "ActivityKit.h"

#include "game/activities/StoryMoments.h"
#include "game/level/LevelStartCutscene.h"
#include "platform/physics/Collider.h"

using namespace activitytest;
using leveltest::LevelScene;

// Runs the lesson up to 0.1 s before the twelfth second and then 0.1 s past it, so the switch must
// fall inside that short window. Three effects are checked on both sides: the teacher's animation
// stops, the quiz appears and the camera script is enabled.
TEST(Lesson, theTeacherTalksForTwelveSecondsThenTheQuizComesUpAndTheCameraMovesIn) {
  ActivityLevel level;
  lp::World& w = level.world;
  lp::SceneObject* teacherObj = w.createObject("Teacher");
  lp::AnimationController* talk = animatedDummy(*teacherObj, {});
  lp::SceneObject* quiz = w.createObject("Quiz");
  // The quiz starts hidden and the camera script disabled, so when both are found on later only
  // the lesson can have done it.
  quiz->setActive(false);
  lp::SceneObject* cam = w.createObject("LessonCamera");
  auto* shot = cam->addBehaviour<game::LevelStartCutscene>();
  shot->setEnabled(false);
  auto* lesson = w.createObject("Lesson")->addBehaviour<game::Lvl3scr>();
  lesson->teacher = teacherObj;
  lesson->quizgame = quiz;
  lesson->cam = cam;

  // runTo takes a time on the level's clock, so the limits are counted from the moment the setup
  // is done.
  const double start = level.now();
  level.runTo(start + 11.9);
  EXPECT_TRUE(talk->enabled());
  EXPECT_FALSE(LevelScene::active(quiz));
  EXPECT_FALSE(shot->enabled());
  level.runTo(start + 12.1);
  EXPECT_FALSE(talk->enabled());
  EXPECT_TRUE(LevelScene::active(quiz));
  EXPECT_TRUE(shot->enabled());
}

namespace {

struct Stall {
  game::shopping* stall = nullptr;
  lp::SceneObject *offer = nullptr, *p1 = nullptr, *p2 = nullptr, *bag = nullptr;
  lp::Collider* player = nullptr;
};

// Wires a stall in code. The popup and the bag start hidden, while the price and picture stay
// shown, and the player's collider goes on the level's own player object because the stall answers
// to that one only.
Stall buildStall(ActivityLevel& level) {
  lp::World& w = level.world;
  Stall s;
  s.offer = w.createObject("BuyPopup");
  s.p1 = w.createObject("Price");
  s.p2 = w.createObject("Picture");
  s.bag = w.createObject("Bag");
  for (lp::SceneObject* o : {s.offer, s.bag}) o->setActive(false);
  s.stall = w.createObject("Stall")->addBehaviour<game::shopping>();
  s.stall->buypopup = s.offer;
  s.stall->p1 = s.p1;
  s.stall->p2 = s.p2;
  s.stall->bag = s.bag;
  s.stall->ObjectiveName = "reach";
  s.player = level.player->addBehaviour<lp::BoxCollider>();
  return s;
}

} // namespace

// Starts with 70 so that three purchases leave 50, 30 and then 10.
TEST(Shopping, threePurchasesOfTwentyFillTheBagAndCompleteTheObjective) {
  ActivityLevel level;
  level.startPlay();
  level.world.prefs().setInt("MoneyAmount", 70);
  Stall s = buildStall(level);
  for (int buy = 0; buy < 3; ++buy) {
    SCOPED_TRACE(buy);
    // Checked at the top of each round, so the bag is seen hidden after zero, one and two
    // purchases.
    EXPECT_FALSE(LevelScene::active(s.bag));
    // Each purchase hides the price and picture, so both are shown again here; otherwise the
    // checks below would pass from the second round on without testing anything.
    s.p1->setActive(true);
    s.p2->setActive(true);
    // The handler is called directly, so no physics step is needed to open the offer.
    s.stall->onTriggerEnter(*s.player);
    EXPECT_TRUE(LevelScene::active(s.offer));
    s.stall->yesbtn();
    EXPECT_EQ(level.world.prefs().getInt("MoneyAmount"), 70 - 20 * (buy + 1));
    EXPECT_FALSE(LevelScene::active(s.offer));
    EXPECT_FALSE(LevelScene::active(s.p1));
    EXPECT_FALSE(LevelScene::active(s.p2));
    level.world.frame(0.02f);
  }
  EXPECT_TRUE(LevelScene::active(s.bag));
  level.run(1.5f);
  EXPECT_TRUE(level.unlocked()) << "the only objective is done";
}

// 19 is one short of the price of 20, the largest whole amount that must be refused.
TEST(Shopping, aPurchaseThePlayerCannotAffordIsRefusedAndTheOfferStaysOpen) {
  ActivityLevel level;
  level.world.prefs().setInt("MoneyAmount", 19);
  Stall s = buildStall(level);
  s.stall->onTriggerEnter(*level.world.createObject("Cart")->addBehaviour<lp::BoxCollider>());
  EXPECT_FALSE(LevelScene::active(s.offer)) << "only the player opens the offer";
  s.stall->onTriggerEnter(*s.player);
  s.stall->yesbtn();
  EXPECT_TRUE(LevelScene::active(s.offer));
  EXPECT_EQ(s.stall->a, 0);
  EXPECT_EQ(level.world.prefs().getInt("MoneyAmount"), 19);
  s.stall->nobtn();
  EXPECT_FALSE(LevelScene::active(s.offer));
}

// The controls mobc keeps on: put away at the start, back 0.1 s later, and back again within 0.1 s of
// anything hiding them. A frozen game (a pause sets the time scale to 0) never lets the 0.1 s pass, so a
// call back begun on each of its frames would pile up; only one is ever waiting.
TEST(KeptControls, comeBackATenthOfASecondAfterBeingPutAwayAndWaitOnlyOnceWhileTimeIsFrozen) {
  ActivityLevel level;
  lp::World& w = level.world;
  lp::SceneObject* controls = w.createObject("MobileControls");
  auto* keep = w.createObject("KeepControls")->addBehaviour<game::mobc>();
  keep->mobcontrols = controls;

  w.frame(0.02f);
  EXPECT_FALSE(LevelScene::active(controls));
  // 0.15 s in steps of 0.01 s passes the 0.1 s wait with some room to spare.
  level.run(0.15f, 0.01f);
  EXPECT_TRUE(LevelScene::active(controls));

  controls->setActive(false);
  level.run(0.12f, 0.01f);
  EXPECT_TRUE(LevelScene::active(controls));

  // Counted before the freeze, as the baseline that 600 frozen frames must not exceed.
  const size_t before = w.routines().runningCount();
  w.time().timeScale = 0;
  for (int i = 0; i < 600; ++i) w.frame(1.0f / 60);
  EXPECT_LE(w.routines().runningCount(), before);
  w.time().timeScale = 1;
  // Hiding the controls once more after the freeze shows that the waiting call back still works
  // when time runs again.
  controls->setActive(false);
  level.run(0.12f, 0.01f);
  EXPECT_TRUE(LevelScene::active(controls));
}
