// The workouts: the reaction drill's lights and score, the gym's hold, the jog kept up by tapping and the
// two yoga poses; each ends the level once.
#include "ActivityKit.h"

#include "game/activities/FitnessRoutines.h"
#include "platform/ui/Text.h"

using namespace activitytest;
using leveltest::LevelScene;

namespace {

// Plain pointers into objects made in the level's world, so a Drill must not be used after its
// ActivityLevel has gone.
struct Drill {
  game::forcePT* drill = nullptr;
  std::vector<lp::Button*> buttons;
  lp::AnimationController* trainee = nullptr;
  lp::Text* score = nullptr;
  lp::SceneObject* panel = nullptr;
};

// Wires the drill the way a scene would. The position in `buttons` is the link between a button
// and its exercise: the tests use the lit index to pick the trigger name, so the button order here
// and their trigger list must stay in step.
Drill buildDrill(ActivityLevel& level) {
  lp::World& w = level.world;
  Drill d;
  BarPanel p = barPanel(w);
  d.panel = p.panel;
  d.score = leveltest::widget<lp::Text>(w, "Score", p.panel);
  lp::SceneObject* trainee = w.createObject("Trainee");
  d.trainee = animatedDummy(*trainee, {"situps", "push", "circle", "Belly"});
  lp::SceneObject* holder = w.createObject("Drill");
  d.drill = holder->addBehaviour<game::forcePT>();
  // These names serve twice, as the widget's name and as the method bound to its click. They
  // differ from the animator's trigger names, so index 0 presses "situpss" but is expected to set
  // "situps".
  const char* ops[] = {"situpss", "pushups", "circless", "bellys"};
  for (const char* op : ops) {
    lp::Button* b = leveltest::widget<lp::Button>(w, op, p.panel);
    // Every button starts dark, otherwise lit() would report one before the drill had chosen any.
    b->setInteractable(false);
    b->onClick.add(*d.drill, op);
    d.buttons.push_back(b);
    d.drill->btns.push_back(b);
  }
  d.drill->anim = {d.trainee};
  d.drill->score = d.score;
  d.drill->GM = &level.gm->object();
  d.drill->btnsss = p.panel;
  d.drill->controlss = level.hud->controlss;
  return d;
}

/// The lit button, or -1.
int lit(const Drill& d) {
  // Returns the lowest lit index, so a second lit button would go unnoticed here; the first test
  // checks every button for that reason.
  for (size_t i = 0; i < d.buttons.size(); ++i)
    if (d.buttons[i]->interactable()) return static_cast<int>(i);
  return -1;
}

/// Runs until a button lights (at most `limit` seconds); returns it or -1.
int untilLit(ActivityLevel& level, const Drill& d, double limit = 7) {
  // The check comes before the frame, so a button that is already lit is returned without any time
  // passing. Callers that want the next light must run untilDark first. The default limit of 7
  // seconds leaves room for the four dark ones.
  const double t0 = level.now();
  while (level.now() - t0 < limit) {
    if (lit(d) >= 0) return lit(d);
    level.world.frame(0.01f);
  }
  return -1;
}

// Returns at once when nothing is lit. It has no time limit, so a light that never went out would
// hang the test.
void untilDark(ActivityLevel& level, const Drill& d) {
  while (lit(d) >= 0) level.world.frame(0.01f);
}

} // namespace

TEST(ReactionDrill, eachLightFollowsFourDarkSecondsLastsTwoAndOnlyTheLitButtonTakesAPress) {
  ActivityLevel level;
  Drill d = buildDrill(level);
  double darkFrom = level.now();
  for (int light = 0; light < 3; ++light) {
    const int on = untilLit(level, d);
    ASSERT_GE(on, 0);
    // The margin of 0.03 is three of the 0.01 second frames that the helpers step by.
    EXPECT_NEAR(level.now() - darkFrom, 4.0, 0.03) << "light " << light;
    const double litFrom = level.now();
    for (size_t i = 0; i < d.buttons.size(); ++i)
      EXPECT_EQ(d.buttons[i]->interactable(), static_cast<int>(i) == on);
    untilDark(level, d);
    EXPECT_NEAR(level.now() - litFrom, 2.0, 0.03);
    // Restarts the measurement at the moment the light goes out, so each round times its own dark
    // gap and no error builds up over the three rounds.
    darkFrom = level.now();
  }
  // A dark button's press does nothing at all.
  d.buttons[0]->press();
  EXPECT_EQ(d.drill->countt, 0);
  EXPECT_FALSE(d.trainee->getBool("situps"));
}

TEST(ReactionDrill, onlyAnsweredLightsScoreAndTheTraineesDoTheExercise) {
  ActivityLevel level;
  Drill d = buildDrill(level);
  // The first light is never credited, and an unanswered one adds nothing.
  untilLit(level, d);
  untilDark(level, d);
  untilLit(level, d);
  EXPECT_EQ(d.drill->scorevalue, 0);
  untilDark(level, d);

  const char* triggers[] = {"situps", "push", "circle", "Belly"};
  int presses = 0;
  for (int light = 0; light < 4; ++light) {
    const int on = untilLit(level, d);
    ASSERT_GE(on, 0);
    d.buttons[on]->press();
    ++presses;
    EXPECT_TRUE(d.trainee->getBool(triggers[on]));
    // Clearing the trigger by hand is what gives the next check its meaning: if the second press
    // played the exercise again, the trigger would be set once more.
    d.trainee->resetTrigger(triggers[on]);
    d.buttons[on]->press(); // a second press of the same light plays nothing more
    EXPECT_FALSE(d.trainee->getBool(triggers[on]));
    untilDark(level, d);
    // One press earns one credit of 10, taken by the following light at the latest.
    untilLit(level, d);
    // untilLit stops in the very frame that lights the button, so one further frame lets the
    // credit reach both the value and the text. Each round uses two lights but presses only one:
    // after the third press six lights have come up in this loop and the score is 30.
    level.world.frame(0.01f);
    EXPECT_EQ(d.drill->scorevalue, 10 * presses) << "after press " << presses;
    EXPECT_EQ(d.score->text, std::to_string(10 * presses));
    untilDark(level, d);
  }
  // A light left unanswered blocks credit for the next one until a lit button is pressed.
  untilLit(level, d);
  untilDark(level, d);
  untilLit(level, d);
  level.world.frame(0.01f);
  // Four presses have left the score at 40, and it has to stay there through both of these lights.
  EXPECT_EQ(d.drill->scorevalue, 10 * presses);
}

TEST(ReactionDrill, aScoreOfOneHundredWinsOnceAndPutsTheButtonsAway) {
  ActivityLevel level;
  Drill d = buildDrill(level);
  const size_t mark = lp::Log::mark();
  // A win takes ten credits of 10 and the first light earns none, so 14 lights leave a little
  // slack while still ending the loop if the score stalls.
  for (int light = 0; light < 14 && !d.drill->won(); ++light) {
    const int on = untilLit(level, d);
    level.run(0.3f, 0.01f); // a player's reaction time
    // The win can arrive during the reaction time and hide the panel with its buttons, and
    // untilLit can give -1, so both are checked before pressing.
    if (on >= 0 && d.buttons[on]->object().activeInHierarchy()) d.buttons[on]->press();
    untilDark(level, d);
  }
  ASSERT_TRUE(d.drill->won()) << d.drill->scorevalue;
  EXPECT_EQ(d.score->text, "100");
  EXPECT_FALSE(LevelScene::active(d.panel));
  // With four dark and two lit seconds to a light, 20 seconds bring about three more, enough for a
  // repeated win to show up in the log.
  level.run(20); // the lights go on behind the win
  EXPECT_EQ(linesSince(mark, "Mission Clear"), 1u);
  EXPECT_TRUE(level.unlocked());
}

namespace {

struct Gym {
  game::gyn* gym = nullptr;
  BarPanel bar;
  lp::SceneObject *holdButton = nullptr, *exercises = nullptr, *weight = nullptr, *eventCamera = nullptr;
  lp::Text* time = nullptr;
  lp::AnimationController* athlete = nullptr;
};

Gym buildGym(ActivityLevel& level) {
  lp::World& w = level.world;
  Gym g;
  g.bar = barPanel(w);
  g.holdButton = leveltest::uiObject(w, "Hold", g.bar.panel);
  g.exercises = leveltest::uiObject(w, "Exercises", g.bar.panel);
  g.time = leveltest::widget<lp::Text>(w, "Time", g.bar.panel);
  g.weight = w.createObject("LongWeight");
  g.weight->setActive(false);
  lp::SceneObject* athlete = w.createObject("Athlete");
  g.athlete = animatedDummy(*athlete, {"gym1", "gym2", "gym3", "gym4", "gym5", "Idle"});
  g.gym = w.createObject("Gym")->addBehaviour<game::gyn>();
  g.gym->Mask = g.bar.fill;
  g.gym->myplayer = athlete;
  g.gym->btn = g.holdButton;
  g.gym->btn1 = g.exercises;
  g.gym->weighlong = g.weight;
  g.gym->timeText = g.time;
  g.gym->GM = &level.gm->object();
  g.gym->AM = level.audio;
  g.gym->LM = level.lm;
  // The frame runs after all the references are set, so the gym does its first work with them in
  // place. Tests read the bar straight after this call.
  level.world.frame(0.02f);
  return g;
}

} // namespace

TEST(GymHold, holdingUntilTheCountdownEndsWinsOnceAndLettingGoAfterwardsDoesNothing) {
  ActivityLevel level;
  level.startPlay();
  Gym g = buildGym(level);
  EXPECT_NEAR(g.bar.fill->fillAmount(), 0.3f, 0.01f);
  g.gym->gym5();
  level.run(5, 0.02f);
  EXPECT_FALSE(level.reported());
  EXPECT_EQ(g.time->text.size(), 4u) << g.time->text; // two decimals, as "4.98"
  // Together with the first wait this makes 10.2 seconds. The text still had a single digit before
  // the point at five seconds, and the countdown must be over by now.
  level.run(5.2f, 0.02f);
  EXPECT_TRUE(level.reported());
  // An exact comparison: the last frame may overshoot the end, but the remaining time must settle
  // on 0 and not go below it.
  EXPECT_EQ(g.gym->timeRemaining, 0);
  EXPECT_TRUE(LevelScene::active(level.eventCamera));
  g.gym->gym5fail();
  // Gives a late loss three seconds to appear before the popup is ruled out.
  level.run(3);
  EXPECT_TRUE(level.unlocked());
  EXPECT_FALSE(level.failPopup());
  EXPECT_EQ(level.played("win"), 1u);
}

TEST(GymHold, lettingGoDuringTheCountdownLosesWithTheReason) {
  ActivityLevel level;
  level.startPlay();
  Gym g = buildGym(level);
  g.gym->gym5();
  level.run(4, 0.02f);
  g.gym->gym5fail();
  level.run(3);
  EXPECT_TRUE(level.failPopup());
  EXPECT_EQ(level.hud->FailReason->text, "You let go too early");
  EXPECT_FALSE(LevelScene::active(g.holdButton));
  EXPECT_FALSE(LevelScene::active(&g.time->object()));
  EXPECT_EQ(level.played("lose"), 1u);
}

TEST(GymHold, exercisesFillTheBarAndTheHeavyWeightFadesInOnlyOnce) {
  ActivityLevel level;
  level.startPlay();
  Gym g = buildGym(level);
  const float before = g.bar.fill->fillAmount();
  g.gym->gym1();
  // The bar must move within the call itself, since no frame runs between the tap and this check.
  EXPECT_GT(g.bar.fill->fillAmount(), before + 0.009f);
  EXPECT_TRUE(g.athlete->getBool("gym1"));
  g.gym->gym3();
  EXPECT_TRUE(LevelScene::active(g.weight));
  EXPECT_FALSE(g.gym->c);
  // Hidden by hand so that the second gym3 has to show the weight again, although `c` is already
  // false by then.
  g.weight->setActive(false);
  g.gym->gym3();
  EXPECT_TRUE(LevelScene::active(g.weight));
  // Tapping the bar full puts the exercise buttons away; an empty bar loses nothing.
  for (int i = 0; i < 80; ++i) g.gym->gym2();
  // At the 0.009 that gym1 is required to exceed, 80 taps would add 0.72 to the opening 0.3 and
  // reach 1.02, past full. The frame afterwards lets the gym react to the full bar.
  level.world.frame(0.02f);
  EXPECT_FALSE(LevelScene::active(g.exercises));
  EXPECT_TRUE(g.athlete->getBool("Idle"));
  g.bar.fill->setFillAmount(0);
  level.run(3);
  EXPECT_FALSE(level.reported());
}

namespace {

struct Jog {
  game::joging* jog = nullptr;
  BarPanel bar;
  std::vector<lp::AnimationController*> runners;
};

Jog buildJog(ActivityLevel& level) {
  lp::World& w = level.world;
  Jog j;
  j.bar = barPanel(w);
  j.jog = w.createObject("Jog")->addBehaviour<game::joging>();
  // Pointers to the four fields let one loop create and assign the runners, with myPlayer's first
  // in `runners`.
  lp::Ref<lp::SceneObject>* slots[] = {&j.jog->myPlayer, &j.jog->y1, &j.jog->y2, &j.jog->y3};
  for (lp::Ref<lp::SceneObject>* slot : slots) {
    lp::SceneObject* runner = w.createObject("Runner");
    j.runners.push_back(animatedDummy(*runner, {"yoga", "yoga1", "Idle"}));
    *slot = runner;
  }
  j.jog->Mask = j.bar.fill;
  j.jog->GM = &level.gm->object();
  j.jog->AM = level.audio;
  j.bar.tapButton->onClick.add(*j.jog, "btn");
  return j;
}

} // namespace

TEST(Jogging, leftAloneTheBarEmptiesInAboutTwentyThreeSecondsAtSixtyFramesAndLosesOnce) {
  ActivityLevel level;
  level.startPlay();
  Jog j = buildJog(level);
  // The fixed part of the drain is taken per frame, so the result depends on the frame rate. At 60
  // frames a second 0.3 / 0.0002167 gives about 1385 frames, or 23.1 seconds; at 30 the same sum
  // gives about 783 frames, or 26.1 seconds. The loop's cap of 40 seconds ends it if the bar never
  // empties.
  const double t0 = level.now();
  while (!j.jog->decided() && level.now() - t0 < 40) level.world.frame(1.0f / 60);
  // 0.3 / (1/60 / 100 + 0.00005) frames.
  EXPECT_NEAR(level.now() - t0, 23.1, 0.3);
  level.run(5, 1.0f / 60);
  EXPECT_TRUE(level.failPopup());
  EXPECT_EQ(level.hud->FailReason->text, "You ran out of breath");
  EXPECT_EQ(level.played("lose"), 1u);
  EXPECT_FALSE(level.unlocked());
}

TEST(Jogging, tapsAlternateTheMovesForAllFourAndAFullBarWinsOnce) {
  ActivityLevel level;
  level.startPlay();
  Jog j = buildJog(level);
  j.bar.tapButton->press();
  for (lp::AnimationController* r : j.runners) {
    EXPECT_TRUE(r->getBool("yoga"));
    EXPECT_FALSE(r->getBool("yoga1"));
    r->resetTrigger("yoga");
  }
  j.bar.tapButton->press();
  for (lp::AnimationController* r : j.runners) EXPECT_TRUE(r->getBool("yoga1"));
  // One frame follows each tap so the drain works against the taps and the jog can notice a full
  // bar. The loop stops as soon as the outcome is decided.
  for (int i = 0; i < 80 && !j.jog->decided(); ++i) {
    j.bar.tapButton->press();
    level.world.frame(1.0f / 60);
  }
  ASSERT_TRUE(j.jog->decided());
  level.run(3, 1.0f / 60);
  EXPECT_TRUE(level.unlocked());
  EXPECT_EQ(level.played("win"), 1u);
  EXPECT_FALSE(level.failPopup());
}

TEST(Yoga, theSecondPoseWinsFourSecondsAfterItsButton) {
  ActivityLevel level;
  level.startPlay();
  lp::World& w = level.world;
  BarPanel p = barPanel(w);
  auto* first = leveltest::widget<lp::Button>(w, "Pose1", p.panel);
  auto* second = leveltest::widget<lp::Button>(w, "Pose2", p.panel, false);
  lp::SceneObject* cam = w.createObject("YogaCam");
  // Switched off first, so finding it active after one frame proves that the yoga behaviour turned
  // it on.
  cam->setActive(false);
  lp::SceneObject* dummy = w.createObject("Yogi");
  lp::AnimationController* yogi = animatedDummy(*dummy, {"yoga1"});
  auto* yoga = w.createObject("Yoga")->addBehaviour<game::yogamoves>();
  yoga->dummy = dummy;
  yoga->d1 = first;
  yoga->d2 = second;
  yoga->btnnext = &second->object();
  yoga->yogacam = cam;
  yoga->yogasystem = p.panel;
  yoga->realcontrols = level.hud->controlss;
  yoga->gm = &level.gm->object();
  first->onClick.add(*yoga, "btn");
  second->onClick.add(*yoga, "btn1");
  level.world.frame(0.02f);
  EXPECT_TRUE(LevelScene::active(cam));

  first->press();
  EXPECT_TRUE(yogi->getBool("yoga1"));
  EXPECT_FALSE(first->interactable());
  level.run(3.05f, 0.01f);
  EXPECT_TRUE(LevelScene::active(&second->object()));
  EXPECT_FALSE(LevelScene::active(cam));
  second->press();
  // The two waits bracket the four seconds counted from the second press: nothing at 3.9, the win
  // by 4.05.
  level.run(3.9f, 0.01f);
  EXPECT_FALSE(level.reported());
  level.run(0.15f, 0.01f);
  EXPECT_TRUE(level.reported());
  EXPECT_FALSE(LevelScene::active(p.panel));
}
