// The tap exercises: the bar drains every frame and taps fill it; the outcome is decided once and
// reported to the level a fixed time later.
#include "ActivityKit.h"

#include "game/activities/TapExercises.h"
#include "platform/physics/RigidBody.h"

#include <cmath>
#include <functional>
#include <map>

using namespace activitytest;
using leveltest::LevelScene;

namespace {

/// One tap activity built in code, read through what it shows.
struct TapRig {
  BarPanel bar;
  // Type-erased because the gym, castle and held-body activities are different classes. The
  // closure keeps a plain pointer to the behaviour, so it may be called only while the level that
  // owns the behaviour exists.
  std::function<bool()> decided;
  lp::SceneObject* station = nullptr;
};

// Adds what only the gym tests look at; the shared tests see just the TapRig part.
struct GymRig : TapRig {
  game::GymExercise* gym = nullptr;
  lp::SceneObject *curbt = nullptr, *btnext = nullptr, *btnext2 = nullptr, *camera = nullptr;
  lp::AnimationController* dummy = nullptr;
};

// T is one of the four gymcontrols classes. It must derive from GymExercise, since the result is
// kept through a pointer to that base.
template <class T>
GymRig buildGym(ActivityLevel& level) {
  lp::World& w = level.world;
  GymRig r;
  r.bar = barPanel(w);
  r.curbt = leveltest::uiObject(w, "Lift", r.bar.panel);
  r.btnext = leveltest::uiObject(w, "Lift2", r.bar.panel, false);
  r.btnext2 = leveltest::uiObject(w, "Lift3", r.bar.panel, false);
  r.camera = w.createObject("GymCamera");
  r.camera->setActive(false);
  lp::SceneObject* dummy = w.createObject("Dummy");
  // The dummy knows the triggers of all four variants, so one builder serves each of them and a
  // test can also check that a variant left the others' triggers alone.
  r.dummy = animatedDummy(*dummy, {"ex1", "ex2", "ex3", "ex4", "idle", "idle2"});

  r.station = w.createObject("Exercise");
  auto* gym = r.station->addBehaviour<T>();
  gym->gm = &level.gm->object();
  gym->gm2 = &level.gm->object();
  gym->Mask = r.bar.fill;
  gym->bar = r.bar.panel;
  gym->curbt = r.curbt;
  gym->btnext = r.btnext;
  gym->btnext2 = r.btnext2;
  gym->birthcamera = r.camera;
  gym->dummy = dummy;
  // The button is bound to the handler by its name, so tapButton->press() takes the same route as
  // a tap in the game.
  r.bar.tapButton->onClick.add(*gym, "btn1");
  r.gym = gym;
  r.decided = [gym] { return gym->decided(); };
  return r;
}

struct CastleRig : TapRig {
  game::tapcontrols* castle = nullptr;
  lp::SceneObject *half = nullptr, *half2 = nullptr, *full = nullptr, *camera = nullptr;
};

CastleRig buildCastle(ActivityLevel& level) {
  lp::World& w = level.world;
  CastleRig r;
  r.bar = barPanel(w);
  r.half = w.createObject("CastleHalf");
  r.half2 = w.createObject("CastleHalf2");
  r.full = w.createObject("CastleFull");
  r.camera = w.createObject("BuildCamera");
  // The stages and the camera start hidden, so whatever is later found active was shown by the
  // castle activity.
  for (lp::SceneObject* o : {r.half, r.half2, r.full, r.camera}) o->setActive(false);
  r.station = w.createObject("Castle");
  auto* castle = r.station->addBehaviour<game::tapcontrols>();
  castle->Mask = r.bar.fill;
  castle->gm = &level.gm->object();
  castle->bar = r.bar.panel;
  castle->castlehalf = r.half;
  castle->castlehalf2 = r.half2;
  castle->castlefull = r.full;
  castle->buildcam = r.camera;
  r.bar.tapButton->onClick.add(*castle, "btn1");
  r.castle = castle;
  r.decided = [castle] { return castle->decided(); };
  return r;
}

struct BodyRig : TapRig {
  lp::RigidBody* body = nullptr;
};

// Builds the held-body activity. It is given a body in place of the game manager that the other
// builders pass, which fits its outcome: letting go of the body reports nothing to the level.
BodyRig buildBody(ActivityLevel& level) {
  lp::World& w = level.world;
  BodyRig r;
  r.bar = barPanel(w);
  lp::SceneObject* crate = w.createObject("Crate");
  r.body = crate->addBehaviour<lp::RigidBody>();
  r.body->useGravity = false;
  r.station = w.createObject("Hold");
  auto* hold = r.station->addBehaviour<game::tap>();
  hold->Mask = r.bar.fill;
  hold->bar = r.bar.panel;
  hold->rb = r.body;
  r.bar.tapButton->onClick.add(*hold, "btn1");
  r.decided = [hold] { return hold->decided(); };
  return r;
}

// Returning a TapRig by value cuts off the derived rig's extra fields. That does no harm here,
// because the objects belong to the world and the decided closure holds its own pointer. A name
// that matches none of the five tests, such as "tap", gets the held body.
TapRig build(ActivityLevel& level, const std::string& type) {
  if (type == "gymcontrols") return buildGym<game::gymcontrols>(level);
  if (type == "gymcontrols2") return buildGym<game::gymcontrols2>(level);
  if (type == "gymcontrols3") return buildGym<game::gymcontrols3>(level);
  if (type == "gymcontrols4") return buildGym<game::gymcontrols4>(level);
  if (type == "tapcontrols") return buildCastle(level);
  return buildBody(level);
}

/// Frames of 1/fps with a tap before every (fps / tapsPerSecond)-th one, until the outcome is decided or
/// `limit` seconds pass. Returns the seconds from the station's build to the deciding frame.
double playUntilDecided(ActivityLevel& level, TapRig& rig, float fps, float tapsPerSecond, double limit) {
  const float dt = 1.0f / fps;
  // The spacing is rounded to whole frames: 60 fps at 0.4 taps a second gives 150, and 60 fps at
  // 0.07 gives 857.14, so 857. Zero stands for no taps and also avoids a division by zero.
  const int framesPerTap = tapsPerSecond > 0 ? static_cast<int>(std::lround(fps / tapsPerSecond)) : 0;
  // Taken when play starts, right after the build, since the level's clock need not stand at zero.
  const double t0 = level.now();
  for (int i = 0; level.now() - t0 < limit; ++i) {
    // Without i > 0 a tap would land before the very first frame, because 0 % n is 0. At 60 fps
    // and one tap a second the first tap therefore comes after 60 full frames.
    if (framesPerTap && i > 0 && i % framesPerTap == 0) rig.bar.tapButton->press();
    level.world.frame(dt);
    // Tested after the frame has advanced the clock, so the returned time includes the deciding
    // frame.
    if (rig.decided()) break;
  }
  return level.now() - t0;
}

} // namespace

TEST(TapExercises, eachActivityWinsOrLosesAtTheFrameAndTapRatesThatReachItsThresholds) {
  // Release means the bar filled and the held body was let go; Nothing means the activity is still
  // undecided when the time limit is reached.
  enum Outcome { Win, Lose, Release, Nothing };
  struct Case {
    const char* type;
    float fps;
    float tapsPerSecond;
    Outcome outcome;
    double decidedAt; ///< seconds after the station starts
  };
  // Drains and gains are per frame, so the same tap rate can lose at 60 frames per second and win at 30.
  const Case cases[] = {
      {"gymcontrols", 60, 0, Lose, 5.78},       {"gymcontrols", 60, 1, Win, 14.02},
      {"gymcontrols", 60, 0.4f, Lose, 17.33},   {"gymcontrols", 30, 0.4f, Win, 72.53},
      {"gymcontrols2", 60, 0, Lose, 28.32},     {"gymcontrols2", 60, 0.2f, Win, 70.02},
      {"gymcontrols2", 60, 0.05f, Lose, 37.77}, {"gymcontrols3", 60, 0, Lose, 18.75},
      {"gymcontrols3", 60, 0.25f, Win, 20.02},  {"gymcontrols3", 60, 0.07f, Lose, 56.28},
      {"gymcontrols4", 60, 0, Lose, 8.83},      {"gymcontrols4", 60, 0.5f, Win, 26.02},
      {"gymcontrols4", 60, 0.25f, Lose, 47.72}, {"gymcontrols4", 20, 0.25f, Win, 56.05},
      {"tapcontrols", 60, 0, Lose, 1.43},       {"tapcontrols", 60, 5, Win, 10.02},
      {"tapcontrols", 60, 2, Lose, 7.47},       {"tapcontrols", 30, 2, Win, 39.03},
      {"tap", 60, 1, Release, 79.02},           {"tap", 60, 0.5f, Nothing, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.fps) + " fps, " +
                 std::to_string(c.tapsPerSecond) + " taps/s");
    ActivityLevel level;
    TapRig rig = build(level, c.type);
    // Marked after the build, so the log counts below cover this case's play alone.
    const size_t mark = lp::Log::mark();
    // An undecided case simply plays out its 60 s. The others get one second beyond the expected
    // time, so a late decision shows up as a wrong time instead of looping on.
    const double limit = c.outcome == Nothing ? c.decidedAt : c.decidedAt + 1;
    const double decidedAt = playUntilDecided(level, rig, c.fps, c.tapsPerSecond, limit);
    // The tolerance of 0.06 s is a little more than one frame at the slowest rate used, 20 fps,
    // where a frame lasts 0.05 s.
    EXPECT_NEAR(decidedAt, c.decidedAt, 0.06);

    if (c.outcome == Nothing) {
      EXPECT_FALSE(rig.decided());
      EXPECT_FALSE(level.reported()) << "the held body cannot be lost";
      EXPECT_TRUE(LevelScene::active(rig.bar.panel));
      continue;
    }
    if (c.outcome == Release) {
      // For this activity the closed panel is the sign of success, and the report checks further
      // down do not apply.
      EXPECT_FALSE(LevelScene::active(rig.bar.panel));
      EXPECT_FALSE(level.reported()) << "releasing the body ends nothing";
      continue;
    }

    const bool castle = std::string(c.type) == "tapcontrols";
    // A finished castle is reported after 2 s, while a lost castle and both gym outcomes take 1 s.
    const double delay = c.outcome == Win && castle ? 2 : 1;
    // Reported `delay` seconds after the deciding frame, not earlier.
    level.runTo(level.now() + delay - 0.05, 1.0f / c.fps);
    // The log line is counted next to the reported() flag because a count can reveal a second
    // report, which a flag that is already true cannot.
    EXPECT_EQ(linesSince(mark, "asdasdasd"), 0u);
    EXPECT_FALSE(level.reported());
    // Goes from 0.05 s before the expected moment to about 0.05 s after it, so the report has to
    // fall within that tenth of a second.
    level.runTo(level.now() + 0.1, 1.0f / c.fps);
    EXPECT_EQ(linesSince(mark, "asdasdasd"), 1u);
    EXPECT_TRUE(level.reported());
    EXPECT_EQ(level.unlocked(), c.outcome == Win);
    // Only a lost castle leaves its bar on screen; a won castle and every gym outcome close it.
    EXPECT_EQ(LevelScene::active(rig.bar.panel), castle && c.outcome == Lose) << "the bar panel";

    // However long the bar stays past the mark, the outcome is reported once.
    level.run(3, 1.0f / c.fps);
    EXPECT_EQ(linesSince(mark, "asdasdasd"), 1u);
    if (c.outcome == Lose) {
      EXPECT_TRUE(level.failPopup());
      EXPECT_EQ(level.hud->FailReason->text, castle ? "The castle crumbled" : "The bar ran empty")
          << "the popup says why";
    }
  }
}

// Pins down the edge of the win test to one float step. For gymcontrols and gymcontrols3 the fill
// 0.95f must not win and the next float above it must, so a change from > to >= there would be
// caught.
TEST(TapExercises, fillExactlyAtTheThresholdDoesNotWinAndTheNextValueUpDoes) {
  struct Case {
    const char* type;
    float atMark; ///< the fill after the frame's drain
    bool wins;
  };
  const float above95 = std::nextafter(0.95f, 1.0f);
  // gymcontrols4 compares in double: the float nearest 0.97 lies above 0.97, the one below does not.
  const float below97 = std::nextafter(0.97f, 0.0f);
  const Case cases[] = {{"gymcontrols", 0.95f, false},    {"gymcontrols", above95, true},
                        {"gymcontrols3", 0.95f, false},   {"gymcontrols3", above95, true},
                        {"gymcontrols4", below97, false}, {"gymcontrols4", 0.97f, true}};
  const float dt = 1.0f / 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.atMark));
    ActivityLevel level;
    GymRig rig = c.type == std::string("gymcontrols")    ? buildGym<game::gymcontrols>(level)
                 : c.type == std::string("gymcontrols3") ? buildGym<game::gymcontrols3>(level)
                                                         : buildGym<game::gymcontrols4>(level);
    // The first frame starts the activity, which sets the bar to its own opening value, so a fill
    // written before this frame would be lost.
    level.world.frame(dt);
    ASSERT_FALSE(rig.gym->decided());
    // The loss in one frame is a hundredth of the frame time plus the variant's constant. At 60
    // fps the time part is about 0.00017.
    const float drain = dt / 100 + rig.gym->constants().drain;
    // The fill has to be set higher by one drain so that it lands on the mark after the frame.
    // Float rounding can make this sum miss by a step or so, so the loops below move it one float
    // at a time.
    float before = c.atMark + drain;
    while (before - drain > c.atMark) before = std::nextafter(before, 0.0f);
    while (before - drain < c.atMark) before = std::nextafter(before, 1.0f);
    // The loops may step over the mark without hitting it. Stopping here keeps the case from
    // passing or failing on a fill other than the one it names.
    ASSERT_EQ(before - drain, c.atMark);
    rig.bar.fill->setFillAmount(before);
    level.world.frame(dt);
    EXPECT_FLOAT_EQ(rig.bar.fill->fillAmount(), c.atMark);
    EXPECT_EQ(rig.gym->decided(), c.wins);
  }
}

TEST(TapExercises, tapsAfterALossFillTheBarButWinNothing) {
  ActivityLevel level;
  GymRig rig = buildGym<game::gymcontrols>(level);
  level.world.frame(0.02f);
  // Less than one frame's drain: at 0.02 s the time part alone takes 0.0002, so the next frame
  // empties the bar and the loss is decided.
  rig.bar.fill->setFillAmount(0.0001f);
  level.world.frame(0.02f);
  ASSERT_TRUE(rig.gym->decided());
  // No frame runs between the presses, so nothing drains and the twelve gains add up in full.
  for (int i = 0; i < 12; ++i) rig.bar.tapButton->press();
  EXPECT_GT(rig.bar.fill->fillAmount(), 0.95f) << "a tap is taken whatever the state";
  // Three seconds is well past the 1 s report delay, so a win wrongly taken from the refilled bar
  // would have had time to unlock the level.
  level.run(3);
  EXPECT_TRUE(level.reported());
  EXPECT_FALSE(level.unlocked());
  EXPECT_TRUE(level.failPopup());
}

// Follows the chain of exercise buttons: btex plays the move, hides curbt and brings up btnext
// after the delay, then btpreex plays it again, hides btnext and brings up btnext2 after the same
// delay. A forced win at the end shows which trigger, if any, the variant plays.
TEST(TapExercises, exerciseButtonsPlayTheTwinsTriggerAndShowTheNextButtonAfterItsDelay) {
  struct Case {
    const char* type;
    const char* exercise;
    float delay;
    const char* wonTrigger; ///< "" for none
  };
  const Case cases[] = {{"gymcontrols", "ex1", 0, "idle"},
                        {"gymcontrols2", "ex2", 1.5f, ""},
                        {"gymcontrols3", "ex3", 4, ""},
                        {"gymcontrols4", "ex4", 1.5f, "idle2"}};
  const float dt = 0.01f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ActivityLevel level;
    GymRig rig = c.type == std::string("gymcontrols")    ? buildGym<game::gymcontrols>(level)
                 : c.type == std::string("gymcontrols2") ? buildGym<game::gymcontrols2>(level)
                 : c.type == std::string("gymcontrols3") ? buildGym<game::gymcontrols3>(level)
                                                         : buildGym<game::gymcontrols4>(level);
    level.world.frame(dt);
    EXPECT_TRUE(LevelScene::active(rig.camera)) << "the exercise camera frames the dummy from the start";
    // The bar opens at 0.3 and has been through one frame, so with dt 0.01 it has lost 0.0001 plus
    // the variant's constant.
    EXPECT_FLOAT_EQ(rig.bar.fill->fillAmount(), 0.3f - (dt / 100 + rig.gym->constants().drain));

    const float fill = rig.bar.fill->fillAmount();
    rig.gym->btex();
    EXPECT_TRUE(rig.dummy->getBool(c.exercise));
    EXPECT_FALSE(LevelScene::active(rig.curbt));
    EXPECT_EQ(rig.bar.fill->fillAmount(), fill) << "the exercise buttons never touch the score";
    const double pressed = level.now();
    // With no delay there is no moment just before it to look at, so this check is left to the
    // variants that wait.
    if (c.delay > 0) {
      level.runTo(pressed + c.delay - 0.02, dt);
      EXPECT_FALSE(LevelScene::active(rig.btnext));
    }
    // One frame is enough for the variant without a delay; the others then run on to 0.005 s past
    // theirs.
    level.world.frame(dt);
    if (c.delay > 0) level.runTo(pressed + c.delay + 0.005, dt);
    EXPECT_TRUE(LevelScene::active(rig.btnext)) << "shown " << c.delay << " s after the press";

    // The first press left the trigger set. Clearing it means that the next true reading can come
    // only from btpreex.
    rig.dummy->resetTrigger(c.exercise);
    rig.gym->btpreex();
    EXPECT_TRUE(rig.dummy->getBool(c.exercise));
    EXPECT_FALSE(LevelScene::active(rig.btnext));
    level.run(c.delay + 0.05f, dt);
    EXPECT_TRUE(LevelScene::active(rig.btnext2));

    // A full bar is still above the win mark after one frame's drain, so the win is decided in the
    // next frame.
    rig.bar.fill->setFillAmount(1);
    level.world.frame(dt);
    ASSERT_TRUE(rig.gym->decided());
    // Both triggers are read, so one that belongs to another variant is noticed too. An empty
    // wonTrigger equals neither name, which means that both must stay unset.
    for (const char* won : {"idle", "idle2"}) {
      EXPECT_EQ(rig.dummy->getBool(won), std::string(won) == c.wonTrigger) << won;
    }
  }
}

// Walks a body into the station's trigger volume twice. The second visit is the point of the test:
// an entry handler that worked only once would pass the first round and fail the second.
TEST(TapExercises, enteringTheGymVolumeAgainShowsTheBarAndHidesTheHudAgain) {
  ActivityLevel level;
  GymRig rig = buildGym<game::gymcontrols2>(level);
  auto* volume = rig.station->addBehaviour<lp::BoxCollider>();
  volume->isTrigger = true;
  // A box 2 wide reaches 1 to each side of the station, so the walker waiting at x = 10 is clear
  // of it and the one at x = 0 is inside.
  volume->size = {2, 2, 2};
  rig.bar.panel->setActive(false);

  lp::SceneObject* player = level.world.createObject("Walker");
  player->setPosition({10, 0, 0});
  auto* body = player->addBehaviour<lp::RigidBody>();
  // A kinematic body is not pushed by forces, so the walker stays where setPosition puts it.
  body->isKinematic = true;
  player->addBehaviour<lp::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};

  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    // The HUD is shown and the bar hidden before each entry, so the checks below see the effect of
    // this visit and not what the last one left.
    level.hud->onShowHUD();
    ASSERT_TRUE(LevelScene::drawing(level.hud->HUD));
    rig.bar.panel->setActive(false);
    player->setPosition({0, 0, 0});
    level.run(0.1f, 0.02f);
    EXPECT_TRUE(LevelScene::active(rig.bar.panel));
    EXPECT_FALSE(LevelScene::drawing(level.hud->HUD));
    // The walker must leave and physics must run for a few frames, or the next move to the centre
    // would not count as a new entry.
    player->setPosition({10, 0, 0});
    level.run(0.1f, 0.02f);
  }
}

TEST(TapExercises, castleStagesStayOnceShownAndOnlyTheFullCastleShowsAfterTheWin) {
  ActivityLevel level;
  CastleRig rig = buildCastle(level);
  level.world.frame(0.02f);
  EXPECT_TRUE(LevelScene::active(rig.camera));
  EXPECT_FALSE(LevelScene::drawing(level.hud->PlayerControls)) << "the player's controls are hidden";

  // 0.55 less one frame's drain is enough for both half stages but not for the win.
  rig.bar.fill->setFillAmount(0.55f);
  level.world.frame(0.02f);
  EXPECT_TRUE(LevelScene::active(rig.half));
  EXPECT_TRUE(LevelScene::active(rig.half2));
  rig.bar.fill->setFillAmount(0.2f);
  level.world.frame(0.02f);
  EXPECT_TRUE(LevelScene::active(rig.half)) << "a stage stays when the bar falls back";
  EXPECT_TRUE(LevelScene::active(rig.half2));

  // For the castle, 0.95 less one frame's drain already wins, and the full castle takes the place
  // of both halves in that same frame.
  rig.bar.fill->setFillAmount(0.95f);
  level.world.frame(0.02f);
  EXPECT_TRUE(LevelScene::active(rig.full));
  EXPECT_FALSE(LevelScene::active(rig.half));
  EXPECT_FALSE(LevelScene::active(rig.half2));
  EXPECT_FALSE(LevelScene::active(rig.bar.panel));
  // Taps after the win go on changing the bar, which would bring a half stage back if the stages
  // were still being updated.
  for (int i = 0; i < 5; ++i) rig.bar.tapButton->press();
  // 2.1 s is just past the 2 s that a won castle waits before it reports.
  level.run(2.1f, 0.02f);
  EXPECT_TRUE(level.unlocked());
  EXPECT_TRUE(LevelScene::active(rig.full));
  EXPECT_FALSE(LevelScene::active(rig.half)) << "later frames show no stage again";
}

TEST(TapExercises, heldBodyKeepsItsDragUntilTheBarFillsThenFallsFree) {
  ActivityLevel level;
  BodyRig rig = buildBody(level);
  level.world.frame(0.02f);
  // The builder sets no drag, so the value 20 comes from the activity's first frame.
  EXPECT_FLOAT_EQ(rig.body->drag, 20);
  rig.bar.fill->setFillAmount(0.0001f);
  // The bar runs out in the first of these frames. In the other activities that is a loss, so five
  // seconds leave ample time for a wrong report to show.
  level.run(5, 0.02f);
  EXPECT_FLOAT_EQ(rig.body->drag, 20) << "an empty bar has no effect";
  EXPECT_FALSE(level.reported());
  rig.bar.fill->setFillAmount(1);
  level.world.frame(0.02f);
  EXPECT_FLOAT_EQ(rig.body->drag, 0);
  EXPECT_FALSE(LevelScene::active(rig.bar.panel));
}

// ---- fishing ---------------------------------------------------------------------------------------------

namespace {

struct FishingRig {
  game::gymcontrolsnew* fishing = nullptr;
  lp::SceneObject *fish = nullptr, *btncur = nullptr, *btnnext = nullptr, *gym = nullptr, *map = nullptr,
                  *systemcont = nullptr, *systemcont2 = nullptr, *camera = nullptr;
  lp::AnimationController* angler = nullptr;
  lp::Image* fill = nullptr;
};

// Builds the fishing station and plays one frame, so the activity has started before a test reads
// it or takes a press time. The bar's tap button stays unbound, as the tests call the handlers or
// write the fill themselves.
FishingRig buildFishing(ActivityLevel& level) {
  lp::World& w = level.world;
  FishingRig r;
  BarPanel bar = barPanel(w);
  r.gym = bar.panel;
  r.fill = bar.fill;
  r.btncur = leveltest::uiObject(w, "Catch", r.gym);
  r.btnnext = leveltest::uiObject(w, "Next", r.gym);
  r.systemcont = leveltest::uiObject(w, "Controls1", r.gym);
  r.systemcont2 = leveltest::uiObject(w, "Controls2", r.gym);
  r.fish = w.createObject("Fish");
  r.fish->setActive(false);
  r.map = w.createObject("Map");
  r.camera = w.createObject("FishingCamera");
  r.camera->setActive(false);
  lp::SceneObject* angler = w.createObject("Angler");
  r.angler = animatedDummy(*angler, {"fishing"});
  auto* f = w.createObject("Fishing")->addBehaviour<game::gymcontrolsnew>();
  f->dummy = angler;
  f->fish = r.fish;
  f->birthcamera = r.camera;
  f->btncur = r.btncur;
  f->btnnext = r.btnnext;
  f->gm = &level.gm->object();
  f->gm2 = &level.gm->object();
  f->gym = r.gym;
  f->Mask = r.fill;
  f->map = r.map;
  f->systemcont = r.systemcont;
  f->systemcont2 = r.systemcont2;
  r.fishing = f;
  level.world.frame(0.02f);
  return r;
}

} // namespace

// Both delays count from the press and not from each other: the fish at 2 s and the win at 7 s.
// Each is checked 0.05 s before and 0.02 s after.
TEST(Fishing, catchShowsTheFishAfterTwoSecondsAndWinsSevenSecondsAfterThePress) {
  ActivityLevel level;
  FishingRig rig = buildFishing(level);
  EXPECT_FALSE(LevelScene::active(rig.map));
  EXPECT_TRUE(LevelScene::active(rig.camera));
  const double pressed = level.now();
  rig.fishing->btn();
  EXPECT_TRUE(rig.angler->getBool("fishing"));
  level.runTo(pressed + 1.95);
  EXPECT_FALSE(LevelScene::active(rig.fish));
  level.runTo(pressed + 2.02);
  EXPECT_TRUE(LevelScene::active(rig.fish));
  level.runTo(pressed + 6.95);
  EXPECT_FALSE(level.reported());
  level.runTo(pressed + 7.02);
  EXPECT_TRUE(level.unlocked());
  EXPECT_FALSE(LevelScene::active(rig.gym));
}

TEST(Fishing, dangerFailsAtOnceAndShowsTheCurrentButtonsAgainTwoSecondsLater) {
  ActivityLevel level;
  FishingRig rig = buildFishing(level);
  const double pressed = level.now();
  rig.fishing->btndanger();
  // No frame has run since the press, so the failure must be reported inside btndanger itself and
  // not by a later update.
  EXPECT_TRUE(level.reported());
  for (lp::SceneObject* o : {rig.systemcont, rig.systemcont2, rig.btnnext, rig.btncur})
    EXPECT_FALSE(LevelScene::active(o)) << o->name();
  level.runTo(pressed + 2.02);
  EXPECT_TRUE(LevelScene::active(rig.btncur));
  // Only the current button comes back; the next one, hidden by the same press, stays away.
  EXPECT_FALSE(LevelScene::active(rig.btnnext));
  EXPECT_TRUE(level.failPopup());
}

// The two blocks try both orders of the conflicting presses, each on a new level, because an
// outcome once decided cannot be taken back.
TEST(Fishing, theFirstPressDecidesTheOutcome) {
  {
    SCOPED_TRACE("catch, then danger within the 7 s");
    ActivityLevel level;
    FishingRig rig = buildFishing(level);
    rig.fishing->btn();
    level.run(3);
    rig.fishing->btndanger();
    EXPECT_FALSE(level.reported()) << "no failure after a catch";
    // 3 s and 4.1 s make 7.1 s since the catch, just past the win's 7 s delay.
    level.run(4.1f);
    EXPECT_TRUE(level.unlocked());
    EXPECT_FALSE(level.failPopup());
  }
  {
    SCOPED_TRACE("danger, then catch on the buttons shown again");
    ActivityLevel level;
    FishingRig rig = buildFishing(level);
    rig.fishing->btndanger();
    level.run(2.1f);
    ASSERT_TRUE(LevelScene::active(rig.btncur));
    rig.fishing->btn();
    // Longer than the 7 s a catch needs, so a win started by this late press would have shown by
    // now.
    level.run(8);
    EXPECT_FALSE(level.unlocked()) << "a failed level is not unlocked by a later catch";
    EXPECT_FALSE(LevelScene::active(rig.fish));
    EXPECT_TRUE(level.failPopup());
  }
}

// The win can also come from the fill itself, without btn being pressed. The frame after the write
// hides both control groups and starts the same 7 s wait, which the runs of 6.9 s and 0.2 s
// straddle.
TEST(Fishing, aBarPushedOverItsMarkByAnotherWriterWinsSevenSecondsLater) {
  ActivityLevel level;
  FishingRig rig = buildFishing(level);
  EXPECT_NEAR(rig.fill->fillAmount(), 0.01f, 0.001f);
  rig.fill->setFillAmount(1);
  level.world.frame(0.02f);
  EXPECT_FALSE(LevelScene::active(rig.systemcont));
  EXPECT_FALSE(LevelScene::active(rig.systemcont2));
  level.run(6.9f, 0.02f);
  EXPECT_FALSE(level.reported());
  level.run(0.2f, 0.02f);
  EXPECT_TRUE(level.unlocked());
}
