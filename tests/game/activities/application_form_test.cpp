// The passport desk: one decision, its result shown for a second, then the level's outcome.
#include "ActivityKit.h"

#include "game/activities/ApplicationForm.h"
#include "platform/physics/Collider.h"

using namespace activitytest;
using leveltest::LevelScene;

namespace {

// Plays the passport desk from the applicant's arrival to the level's outcome, once for each
// decision. buildDesk() creates the screen, its marks and buttons and the camera, wires them into
// the behaviour and only then starts play, so the desk is complete when the level begins. The
// tests then call the trigger and decision methods directly and step time to see the result stay
// up before the level reports. A last test covers the checklist button, whose presses each start a
// timer of their own.
struct Desk {
  game::passportapplication* desk = nullptr;
  lp::SceneObject *screen, *form, *camera, *accept, *reject, *accepted, *rejected, *approve, *turnDown;
  lp::Collider* applicant = nullptr;
};

Desk buildDesk(ActivityLevel& level) {
  lp::World& w = level.world;
  Desk d;
  d.screen = w.createObject("ApplicationScreen");
  d.form = w.createObject("Form", d.screen);
  d.accept = w.createObject("ApprovedStamp", d.screen);
  d.reject = w.createObject("RejectedStamp", d.screen);
  d.accepted = w.createObject("Approved", d.screen);
  d.rejected = w.createObject("Rejected", d.screen);
  d.approve = w.createObject("Approve", d.screen);
  d.turnDown = w.createObject("Reject", d.screen);
  d.camera = w.createObject("DeskCamera");
  // What the desk should bring up starts hidden, so a later active check proves the desk showed
  // it. The form and the two buttons stay on because a decision has to remove them.
  for (lp::SceneObject* o : {d.screen, d.accept, d.reject, d.accepted, d.rejected, d.camera})
    o->setActive(false);
  d.desk = w.createObject("Desk")->addBehaviour<game::passportapplication>();
  d.desk->passsystem = d.screen;
  d.desk->curpass = d.form;
  d.desk->passcam = d.camera;
  d.desk->accept = d.accept;
  d.desk->reject = d.reject;
  d.desk->passaccept = d.accepted;
  d.desk->passreject = d.rejected;
  d.desk->button1 = d.approve;
  d.desk->button2 = d.turnDown;
  d.desk->gm = &level.gm->object();
  d.applicant = w.createObject("Applicant")->addBehaviour<lp::BoxCollider>();
  level.startPlay();
  return d;
}

} // namespace

TEST(PassportDesk, eachDecisionShowsItsMarkForASecondThenEndsTheLevel) {
  for (const bool approve : {true, false}) {
    SCOPED_TRACE(approve ? "approved" : "rejected");
    ActivityLevel level;
    Desk d = buildDesk(level);
    EXPECT_TRUE(LevelScene::active(d.camera));
    EXPECT_FALSE(LevelScene::active(level.hud->controlss)) << "the controls stay put away after OK";
    d.desk->onTriggerEnter(*d.applicant);
    ASSERT_TRUE(LevelScene::active(d.screen));

    approve ? d.desk->pass() : d.desk->failed();
    EXPECT_FALSE(LevelScene::active(d.approve));
    EXPECT_FALSE(LevelScene::active(d.turnDown));
    EXPECT_FALSE(LevelScene::active(d.form));
    EXPECT_EQ(LevelScene::active(d.accept), approve);
    EXPECT_EQ(LevelScene::active(d.accepted), approve);
    EXPECT_EQ(LevelScene::active(d.reject), !approve);
    EXPECT_EQ(LevelScene::active(d.rejected), !approve);
    // The steps of 0.9 and 0.2 seconds put the checks at 0.9 and 1.1, on both sides of the
    // one-second display.
    level.run(0.9f);
    EXPECT_FALSE(level.reported()) << "the result shows for a second first";
    EXPECT_TRUE(LevelScene::active(d.screen));
    level.run(0.2f);
    EXPECT_TRUE(level.reported());
    EXPECT_FALSE(LevelScene::active(d.screen));
    // The unlock or the fail popup comes later than the report, so extra time runs before either
    // is checked.
    level.run(2.5f);
    EXPECT_EQ(level.unlocked(), approve);
    EXPECT_EQ(level.failPopup(), !approve);
    if (!approve) {
      EXPECT_EQ(level.hud->FailReason->text, "Wrong decision");
    }
  }
}

TEST(PassportDesk, steppingUpAgainReopensTheApplication) {
  ActivityLevel level;
  Desk d = buildDesk(level);
  d.desk->onTriggerEnter(*d.applicant);
  // Hiding the screen by hand leaves the application undecided, and the next arrival must bring it
  // back.
  d.screen->setActive(false);
  d.desk->onTriggerEnter(*d.applicant);
  EXPECT_TRUE(LevelScene::active(d.screen));
}

TEST(PassportDesk, aSecondPressOfTheChecklistButtonStartsASecondTimerButTheFirstOneHidesIt) {
  ActivityLevel level;
  lp::SceneObject* list = level.world.createObject("Checklist");
  list->setActive(false);
  auto* button = level.world.createObject("ChecklistButton")->addBehaviour<game::dropdown1>();
  button->dropdown = list;
  const double t0 = level.now();
  button->call("Dropdown");
  level.runTo(t0 + 2);
  // The presses at 0 and 2 seconds start timers that end at about 4 and 6. The list is gone at 4.1
  // although the second press is only 2.1 seconds old, and the later timer must leave it hidden.
  button->call("Dropdown");
  level.runTo(t0 + 3.9);
  EXPECT_TRUE(LevelScene::active(list));
  level.runTo(t0 + 4.1);
  EXPECT_FALSE(LevelScene::active(list)) << "the first timer hides it";
  level.runTo(t0 + 6.1);
  EXPECT_FALSE(LevelScene::active(list));
}
