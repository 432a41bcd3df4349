// The fist fight: the combo's steps and blows, hit boxes counted once per blow, the knock-outs, the boss
// hand-over, the player's health bar and the trap.
#include "ActivityKit.h"

#include "game/activities/MeleeFight.h"
#include "game/player/CameraClearance.h"
#include "platform/data/SceneFile.h"
#include "platform/navigation/NavAgent.h"

using namespace activitytest;
using leveltest::LevelScene;

namespace {

/// A controller with the fight's states and triggers, so a test reads which blow plays.
lp::AnimationController* fighter(lp::SceneObject& o) {
  auto* anim = animatedDummy(o, {"hit 1", "hamla", "damage", "hurt"});
  // The description is copied, extended and set again, so the triggers made by animatedDummy are
  // kept beside the new states.
  lp::AnimationDescription d = anim->description;
  for (const char* name :
       {"KB_p_DoubleHooks", "KB_m_ElbowRound_L", "KB_m_BackKick_R", "KB_HighKO_L", "KB_KO_Head", "release"}) {
    lp::AnimationDescription::State s;
    s.name = name;
    // A looping state does not run out, so the name read later is still that of the last blow
    // played.
    s.loop = true;
    d.layers[0].states.push_back(s);
  }
  anim->setDescription(d);
  return anim;
}

// boxes and boxColliders share an index, in the order of the four attackcube fields, so a test can
// name a box by its number.
struct Fight {
  game::fight* fight = nullptr;
  lp::AnimationController* player = nullptr;
  std::vector<lp::SceneObject*> boxes;
  std::vector<lp::Collider*> boxColliders;
};

Fight buildFight(ActivityLevel& level) {
  lp::World& w = level.world;
  Fight f;
  lp::SceneObject* body = w.createObject("PlayerBody");
  f.player = fighter(*body);
  f.fight = body->addBehaviour<game::fight>();
  f.fight->playeranim = f.player;
  // Pointers to the four fields let one loop fill them. Each box carries the punch tag, by which
  // an opponent's volume knows a hit from any other body, and starts switched off because a box is
  // out during a blow and not between blows.
  lp::Ref<lp::SceneObject>* slots[] = {&f.fight->attackcube, &f.fight->attackcube2, &f.fight->attackcube3,
                                       &f.fight->attackcube4};
  for (lp::Ref<lp::SceneObject>* slot : slots) {
    lp::SceneObject* box = w.createObject("HitBox", body);
    box->setTag("punch");
    f.boxColliders.push_back(box->addBehaviour<lp::BoxCollider>());
    box->setActive(false);
    *slot = box;
    f.boxes.push_back(box);
  }
  return f;
}

// Steering, agent and box are kept at hand because a knock-out switches all three off, and the
// tests read that to tell a felled opponent from a standing one.
struct Opponent {
  lp::SceneObject* obj = nullptr;
  lp::AnimationController* anim = nullptr;
  game::AICharacterControl* steering = nullptr;
  lp::NavAgent* agent = nullptr;
  lp::BoxCollider* box = nullptr;
};

Opponent buildOpponent(lp::World& w, const char* name) {
  Opponent o;
  o.obj = w.createObject(name);
  o.anim = fighter(*o.obj);
  o.steering = o.obj->addBehaviour<game::AICharacterControl>();
  o.agent = o.obj->addBehaviour<lp::NavAgent>();
  o.box = o.obj->addBehaviour<lp::BoxCollider>();
  return o;
}

/// One blow: the boxes switch on, each given box enters the opponent's volume, then they switch off.
void blow(ActivityLevel& level, Fight& f, game::OpponentHealth& h, std::vector<int> entering) {
  // The order matters: a box that enters twice between the two calls counts once, and it can count
  // again after the boxes have been off. The frames in between give the scripts a chance to see
  // each change, so leaving one out could run two blows together.
  f.fight->attacktrig();
  level.world.frame(0.02f);
  for (int i : entering) h.onTriggerEnter(*f.boxColliders[static_cast<size_t>(i)]);
  level.world.frame(0.02f);
  f.fight->attacktrigoff();
  level.world.frame(0.02f);
}

} // namespace

// fightbtn plays the opening hook and otherwise moves the combo on; the follow-up blows are played
// by combo(), which an animation event calls in the game. The test plays both parts by hand, so no
// time has to pass between the calls.
TEST(FightCombo, pressesStepTheComboAndTheAnimationEventsPlayTheFollowUps) {
  ActivityLevel level;
  Fight f = buildFight(level);
  f.fight->fightbtn();
  EXPECT_EQ(f.player->currentStateName(), "KB_p_DoubleHooks");
  EXPECT_EQ(f.fight->combostep, 1);
  f.fight->ComboPossible();
  f.fight->fightbtn();
  EXPECT_EQ(f.fight->combostep, 2);
  EXPECT_FALSE(f.fight->combopossible);
  f.fight->combo();
  EXPECT_EQ(f.player->currentStateName(), "KB_m_ElbowRound_L");
  f.fight->fightbtn(); // pressed again during the elbow: its own combo event leads on to the kick
  f.fight->combo();
  EXPECT_EQ(f.player->currentStateName(), "KB_m_BackKick_R");
  f.fight->fightbtn();
  f.fight->combo(); // past the kick nothing further plays
  EXPECT_EQ(f.player->currentStateName(), "KB_m_BackKick_R");
  f.fight->comboreset();
  EXPECT_EQ(f.fight->combostep, 0);
  f.fight->fightbtn();
  EXPECT_EQ(f.player->currentStateName(), "KB_p_DoubleHooks");

  // Two quick presses during the double hook skip the elbow.
  f.fight->comboreset();
  f.fight->fightbtn();
  f.fight->fightbtn();
  f.fight->fightbtn();
  // The extra presses came before this one chaining call, so the combo has already moved past the
  // elbow and combo() goes straight to the kick.
  f.fight->combo();
  EXPECT_EQ(f.player->currentStateName(), "KB_m_BackKick_R");
}

TEST(FightCombo, theBodysAttackAnimationsSwitchTheHitBoxesAtTheirContactFrames) {
  ActivityLevel level;
  Fight f = buildFight(level);
  // The two event methods are called by hand here and switch all four boxes together. The frames
  // at which the animation calls them are checked with the shipped body further down.
  f.fight->attacktrig();
  for (lp::SceneObject* b : f.boxes) EXPECT_TRUE(b->activeSelf());
  f.fight->attacktrigoff();
  for (lp::SceneObject* b : f.boxes) EXPECT_FALSE(b->activeSelf());
}

TEST(Opponent, hitBoxesCountOncePerBlowAndFourteenKnockOutAndWin) {
  ActivityLevel level;
  level.startPlay();
  Fight f = buildFight(level);
  Opponent o = buildOpponent(level.world, "Bully");
  lp::SceneObject* cam = level.world.createObject("KnockoutCam");
  cam->setActive(false);
  auto* health = level.world.createObject("BullyVolume")->addBehaviour<game::enemyheath>();
  health->enemy = o.obj;
  health->gm = &level.gm->object();
  health->knockoutcam = cam;

  // All four boxes in one blow count four; a box that bounces out and back in the same blow counts once.
  blow(level, f, *health, {0, 1, 2, 3, 0, 0});
  EXPECT_EQ(health->count, 4);
  EXPECT_TRUE(o.anim->getBool("hit 1"));
  // A body that is not a hit box counts nothing.
  lp::SceneObject* stranger = level.world.createObject("Bystander");
  health->onTriggerEnter(*stranger->addBehaviour<lp::BoxCollider>());
  EXPECT_EQ(health->count, 4);

  // The count climbs 4, 8, 12, and the two entries of the next blow bring it to exactly 14. At 12
  // the opponent's box must still be on, so a limit set too low fails here.
  blow(level, f, *health, {0, 1, 2, 3});
  blow(level, f, *health, {0, 1, 2, 3});
  EXPECT_EQ(health->count, 12);
  EXPECT_TRUE(o.box->enabled());
  // This blow is written out instead of using blow(), because the opponent's own trigger has to be
  // set between the boxes coming out and the last hits, with no frame in between to consume it.
  f.fight->attacktrig();
  level.world.frame(0.02f);
  o.anim->setTrigger("hamla"); // the opponent's own punch, set in the same step as the last blow lands
  health->onTriggerEnter(*f.boxColliders[0]);
  health->onTriggerEnter(*f.boxColliders[1]);
  EXPECT_EQ(health->count, 14);
  EXPECT_FALSE(o.steering->enabled());
  EXPECT_FALSE(o.agent->enabled());
  EXPECT_FALSE(o.box->enabled());
  EXPECT_EQ(o.anim->currentStateName(), "KB_HighKO_L");
  EXPECT_FALSE(o.anim->getBool("hit 1")) << "the knock-out blow's stagger would stand the opponent up again";
  EXPECT_FALSE(o.anim->getBool("hamla")) << "and so would its own pending punch";
  // A player who keeps punching the felled opponent counts on, but he stays down.
  f.fight->attacktrigoff();
  level.world.frame(0.02f);
  f.fight->attacktrig();
  level.world.frame(0.02f);
  health->onTriggerEnter(*f.boxColliders[2]);
  EXPECT_EQ(health->count, 15);
  EXPECT_FALSE(o.anim->getBool("hit 1"));
  // Two frames of 0.02 s have passed since the knock-out, so this ends at 1.04 s and the next run
  // at 1.09 s, when the camera must be on and nothing reported. The run after that reaches 3.14 s,
  // by which time the win is reported.
  level.run(1.0f, 0.01f);
  EXPECT_EQ(o.anim->currentStateName(), "KB_HighKO_L");
  level.run(0.05f, 0.01f);
  EXPECT_TRUE(LevelScene::active(cam));
  EXPECT_FALSE(level.reported());
  level.run(2.05f, 0.01f);
  EXPECT_TRUE(level.reported());
  level.run(2);
  EXPECT_TRUE(level.unlocked());
}

TEST(Opponent, theKnockOutNeedsTheExactCountAndAnotherEntryAtItRunsItAgain) {
  ActivityLevel level;
  level.startPlay();
  Fight f = buildFight(level);
  Opponent o = buildOpponent(level.world, "Bully");
  auto* health = level.world.createObject("BullyVolume")->addBehaviour<game::enemyheath>();
  health->enemy = o.obj;
  health->gm = &level.gm->object();
  health->count = 15; // a count set past the knock-out never comes back to it
  // Two more hits take 15 to 17. The limit is compared for equality, so a count that has passed 14
  // knocks nobody out.
  blow(level, f, *health, {0, 1});
  EXPECT_EQ(health->count, 17);
  EXPECT_TRUE(o.box->enabled());

  health->count = 14;
  lp::SceneObject* stranger = level.world.createObject("Bystander");
  health->onTriggerEnter(*stranger->addBehaviour<lp::BoxCollider>());
  // The bystander has no punch tag and adds nothing, but the limit is tested on each entry, not
  // just after a counted hit. The second entry below therefore starts the knock-out again, and the
  // level must accept its repeated win.
  EXPECT_FALSE(o.box->enabled()) << "any entry that finds the count at 14 knocks out";
  health->onTriggerEnter(*stranger->get<lp::BoxCollider>());
  level.run(4);
  EXPECT_TRUE(level.unlocked()) << "the second knock-out's win changes nothing";
}

TEST(Opponent, theWeakOpponentGivesWayToTheBossAndFreesTheHostageAtTen) {
  ActivityLevel level;
  level.startPlay();
  Fight f = buildFight(level);
  Opponent o = buildOpponent(level.world, "Bully");
  lp::SceneObject* boss = level.world.createObject("Boss");
  boss->setActive(false);
  lp::SceneObject* dummy = level.world.createObject("BossDummy");
  lp::SceneObject* hostage = level.world.createObject("Hostage");
  lp::AnimationController* held = fighter(*hostage);
  auto* weak = level.world.createObject("BullyVolume")->addBehaviour<game::enemyweakhealth>();
  weak->enemy = o.obj;
  weak->gm = &level.gm->object();
  weak->boss = boss;
  weak->bossdummy = dummy;
  weak->hostage = hostage;
  blow(level, f, *weak, {0, 1, 2, 3});
  blow(level, f, *weak, {0, 1, 2, 3});
  EXPECT_FALSE(LevelScene::active(boss));
  // Two full blows make 8 and these two hits make 10, the weak opponent's limit. At that entry the
  // boss replaces the dummy and the hostage plays release, along with the usual knock-out.
  blow(level, f, *weak, {0, 1});
  EXPECT_EQ(weak->count, 10);
  EXPECT_TRUE(LevelScene::active(boss));
  EXPECT_FALSE(LevelScene::active(dummy));
  EXPECT_EQ(held->currentStateName(), "release");
  EXPECT_EQ(o.anim->currentStateName(), "KB_HighKO_L");
  // 4 s is longer than the 3.14 s within which the other opponent's win is reported, so silence
  // here means that no win is pending.
  level.run(4);
  EXPECT_FALSE(level.reported()) << "the fight goes on against the boss";
}

TEST(PlayerHealth, opponentBlowsDrainTheBarAndAtOneHundredthThePlayerIsKnockedOutOnce) {
  ActivityLevel level;
  level.startPlay();
  BarPanel p = barPanel(level.world);
  p.fill->setFillAmount(1);
  lp::SceneObject* body = level.world.createObject("PlayerBody");
  lp::AnimationController* anim = fighter(*body);
  auto* health = level.world.createObject("PlayerVolume")->addBehaviour<game::playerhealth>();
  health->player = body;
  health->gm = &level.gm->object();
  health->Mask = p.fill;
  lp::SceneObject* fist = level.world.createObject("Fist");
  fist->setTag("ehit");
  auto* fistBox = fist->addBehaviour<lp::BoxCollider>();
  lp::SceneObject* wall = level.world.createObject("Wall");
  auto* wallBox = wall->addBehaviour<lp::BoxCollider>();
  level.world.frame(0.02f);

  health->onTriggerEnter(*wallBox);
  EXPECT_FLOAT_EQ(p.fill->fillAmount(), 1);
  health->onTriggerEnter(*fistBox);
  // One blow takes 0.0002 + 0.02 = 0.0202, leaving 0.9798. At that rate 49 blows leave 0.0102,
  // still above the limit of 0.01, and the fiftieth knocks the player out.
  EXPECT_NEAR(p.fill->fillAmount(), 1 - (0.02f / 100 + 0.02f), 1e-6f);
  EXPECT_TRUE(anim->getBool("damage"));

  // The fill is set by hand to skip those blows. The bar is examined during a frame, so each value
  // needs one before knockedOut() is read.
  p.fill->setFillAmount(0.0101f);
  level.world.frame(0.02f);
  EXPECT_FALSE(health->knockedOut());
  p.fill->setFillAmount(0.01f); // exactly one hundredth already counts as empty
  level.world.frame(0.02f);
  EXPECT_TRUE(health->knockedOut());
  EXPECT_EQ(anim->currentStateName(), "KB_KO_Head");
  // The mark is taken after the knock-out has run, so a matching line found later could come only
  // from a second one.
  const size_t mark = lp::Log::mark();
  level.run(3);
  EXPECT_EQ(linesSince(mark, "asdasd"), 0u) << "the knock-out is played and reported once";
  EXPECT_TRUE(level.failPopup());
  EXPECT_EQ(level.hud->FailReason->text, "You were knocked out");
}

TEST(OpponentReach, thePlayerStepingInMakesTheOpponentPunchAndTheCamerasStopClearingWalls) {
  ActivityLevel level;
  Opponent o = buildOpponent(level.world, "Bully");
  lp::SceneObject* cam = level.world.createObject("FollowCam");
  auto* clearance = cam->addBehaviour<game::CameraClearance>();
  auto* reach = level.world.createObject("Reach")->addBehaviour<game::enemyattack>();
  reach->enemy = o.obj;
  reach->clipcaam = cam;
  lp::SceneObject* other = level.world.createObject("Ball");
  reach->onTriggerEnter(*other->addBehaviour<lp::BoxCollider>());
  EXPECT_FALSE(o.anim->getBool("hamla"));
  lp::SceneObject* player = level.world.createObject("Player");
  player->setTag("Player");
  // The player's entry does two things at once: it sets the opponent's punch trigger and disables
  // the clearance behaviour on the camera object. The untagged ball before it set no punch.
  reach->onTriggerEnter(*player->addBehaviour<lp::BoxCollider>());
  EXPECT_TRUE(o.anim->getBool("hamla"));
  EXPECT_FALSE(clearance->enabled());
}

TEST(OpponentReach, aPlayerWhoStaysInReachIsPunchedAgainUntilTheOpponentIsKnockedOut) {
  ActivityLevel level;
  Opponent o = buildOpponent(level.world, "Bully");
  auto* reach = level.world.createObject("Reach")->addBehaviour<game::enemyattack>();
  reach->enemy = o.obj;
  lp::SceneObject* player = level.world.createObject("Player");
  player->setTag("Player");
  auto* body = player->addBehaviour<lp::BoxCollider>();
  // Counts the punches a player standing in reach for `seconds` takes, one stay call per physics step.
  auto punchesOver = [&](float seconds) {
    int punches = 0;
    // The division is rounded, not cut off, because 0.02f is not exact and a quotient just under
    // 25 would lose a step. 0.5 s gives 25 steps and 3 s gives 150.
    for (int i = 0; i < int(std::lround(seconds / 0.02f)); ++i) {
      reach->onTriggerStay(*body);
      if (o.anim->getBool("hamla")) {
        ++punches;
        // Clearing the trigger makes the next punch visible as a new one; left set, it would be
        // counted again at every step.
        o.anim->resetTrigger("hamla");
      }
      level.world.frame(0.02f);
    }
    return punches;
  };
  reach->onTriggerEnter(*body);
  EXPECT_TRUE(o.anim->getBool("hamla"));
  o.anim->resetTrigger("hamla");
  EXPECT_EQ(punchesOver(0.5f), 0) << "the first punch is still being thrown";
  // The pause runs from the entry, across both calls: 0.5 s have gone, this adds 3 s, and punches
  // fall due at about 1.1, 2.2 and 3.3 s, which makes three.
  EXPECT_EQ(punchesOver(3.0f), 3) << "one punch every 1.1 s";

  // Disabled steering is how the reach volume can tell that its opponent is down. Both the stay
  // call and a new entry must respect it, since either would set the punch trigger.
  o.steering->setEnabled(false); // what the knock-out does
  EXPECT_EQ(punchesOver(3.0f), 0);
  reach->onTriggerEnter(*body);
  EXPECT_FALSE(o.anim->getBool("hamla")) << "a felled opponent does not get up to punch";
}

TEST(KneeTrap, anIntruderSpringsTheTrapAndTheLevelIsWonThreeSecondsLater) {
  ActivityLevel level;
  level.startPlay();
  lp::SceneObject* intruder = level.world.createObject("Intruder");
  intruder->setTag("enemy");
  lp::AnimationController* anim = fighter(*intruder);
  lp::SceneObject* set = level.world.createObject("Trap");
  lp::SceneObject* volume = level.world.createObject("TrapVolume");
  lp::SceneObject* sprung = level.world.createObject("Sprung");
  sprung->setActive(false);
  lp::SceneObject* cam = level.world.createObject("HurtCam");
  cam->setActive(false);
  auto* trap = volume->addBehaviour<game::kneehurt>();
  trap->aiplayer = intruder;
  trap->trap = set;
  trap->trap2 = sprung;
  trap->hurtcam = cam;
  trap->gm = &level.gm->object();
  trap->onTriggerEnter(*intruder->addBehaviour<lp::BoxCollider>());
  EXPECT_TRUE(anim->getBool("hurt"));
  EXPECT_FALSE(LevelScene::active(set));
  EXPECT_TRUE(LevelScene::active(sprung));
  EXPECT_TRUE(LevelScene::active(cam));
  // Cleared by hand so that the second entry can be seen to leave it alone. That entry comes at
  // 2.9 s and the win is still reported by 3.1 s, so it does not restart the wait either.
  anim->resetTrigger("hurt");
  level.run(2.9f, 0.01f);
  EXPECT_FALSE(level.reported());
  trap->onTriggerEnter(*intruder->get<lp::BoxCollider>()); // the felled intruder's foot passes through
  EXPECT_FALSE(anim->getBool("hurt")) << "a sprung trap trips nobody again";
  level.run(0.2f, 0.01f);
  EXPECT_TRUE(level.reported());
}

namespace {

/// The player's body as the game ships it, in a world with physics.
struct ShippedBody {
  lp::World world;
  lp::SceneObject* body = nullptr;
  game::fight* fight = nullptr;
  lp::AnimationController* anim = nullptr;
  ShippedBody() {
    // The log is emptied before the body is made, so a count from position 0 covers this body
    // alone.
    lp::Log::reset();
    lp::Log::setQuiet(true);
    lp::installPhysics(world);
    lp::installSceneFiles(world);
    body = world.instantiate("player/body");
    // A constructor cannot use ASSERT_TRUE, so a failed load leaves the pointers null and each
    // test asserts on them before going on.
    if (!body) return;
    fight = body->get<game::fight>();
    anim = body->get<lp::AnimationController>();
  }
};

} // namespace

TEST(FightCombo, theShippedBodysBlowsSwitchTheHitBoxesAtTheirFramesAndChainOnAFollowUpPress) {
  ShippedBody shipped;
  lp::World& w = shipped.world;
  ASSERT_TRUE(shipped.fight);
  game::fight* f = shipped.fight;
  lp::AnimationController* anim = shipped.anim;
  w.frame(0.01f);
  auto anyBoxOn = [f] {
    for (const lp::Ref<lp::SceneObject>* b :
         {&f->attackcube, &f->attackcube2, &f->attackcube3, &f->attackcube4})
      if (*b && (*b)->activeSelf()) return true;
    return false;
  };
  // Steps to the given second of the blow; reads whether a hit box is out.
  double t = 0;
  // Takes a time within the blow, not a duration, so the readings must be asked for in rising
  // order; an earlier time runs no frame. The margin of 1e-6 keeps rounding in the summed steps
  // from adding one frame too many.
  auto at = [&](double when) {
    while (t < when - 1e-6) {
      w.frame(0.01f);
      t += 0.01;
    }
    return anyBoxOn();
  };
  f->fightbtn();
  EXPECT_FALSE(at(0.08)) << "the fist is still drawn back";
  EXPECT_TRUE(at(0.2)) << "the right hook lands";
  EXPECT_FALSE(at(0.4));
  EXPECT_TRUE(at(0.6)) << "the left hook lands";
  EXPECT_TRUE(f->combopossible);
  EXPECT_FALSE(at(0.75));
  f->fightbtn(); // the follow-up press, in time for the chaining frame
  at(0.85);
  EXPECT_EQ(anim->currentStateName(5), "KB_m_ElbowRound_L");
  EXPECT_EQ(f->combostep, 2);
  // The clock restarts for the elbow, which began somewhere between the press at 0.75 s and the
  // reading at 0.85 s. Its times below can therefore lag the blow's own by up to 0.1 s.
  t = 0;
  EXPECT_TRUE(at(0.3)) << "the elbow swings through";
  EXPECT_FALSE(at(0.55));
  at(0.9);
  EXPECT_EQ(f->combostep, 0) << "the chain ends and the combo is ready again";
  // An animation event naming a method that the body lacks would show up here as a log line.
  EXPECT_EQ(lp::Log::countSince(0, "has no receiver"), 0u);
}

TEST(FightCombo, theShippedBodysHitBoxesSwitchedOnInsideAnOpponentsVolumeCountAsHits) {
  ShippedBody shipped;
  lp::World& w = shipped.world;
  lp::SceneObject* body = shipped.body;
  ASSERT_TRUE(body);
  lp::SceneObject* bully = w.createObject("Bully");
  bully->setPosition({0, 1, 0.3f});
  auto* volume = bully->addBehaviour<lp::BoxCollider>();
  volume->isTrigger = true;
  volume->size = {2, 2, 2}; // wide enough to hold both fists through the whole double hook
  auto* health = bully->addBehaviour<game::enemyheath>();
  health->enemy = bully;
  for (int i = 0; i < 5; ++i) w.frame(0.02f);
  body->get<game::fight>()->fightbtn();
  // 45 frames of 0.02 s are 0.9 s, enough for both hooks. The boxes come out already inside the
  // volume, so physics must report an entry each time they are switched on: 2 times 4 is 8, still
  // short of the 14 that would end the fight.
  for (int i = 0; i < 45; ++i) w.frame(0.02f);
  EXPECT_EQ(health->count, 8) << "two hooks, each switching on the four boxes inside the volume";
}

TEST(FightCombo, aBlowTakenDuringTheDoubleHookNeitherCutsItShortNorLeavesTheComboStuck) {
  ShippedBody hit;
  ASSERT_TRUE(hit.fight);
  auto frames = [&hit](int n) {
    for (int i = 0; i < n; ++i) hit.world.frame(0.01f);
  };
  frames(1);
  hit.fight->fightbtn();
  // The jab lands at about 0.1 s into the hook and the state is read at 0.2 s. The 90 frames after
  // that reach 1.1 s, past the hook's end, where its closing event must have put the step back to
  // 0. A flinch that replaced the hook would lose that event and leave the combo stuck.
  frames(10);
  hit.anim->setTrigger("damage"); // the opponent's jab lands
  frames(10);
  EXPECT_EQ(hit.anim->currentStateName(5), "KB_p_DoubleHooks") << "the flinch plays on its own layer";
  frames(90);
  EXPECT_EQ(hit.fight->combostep, 0) << "the hook ran to its end and reset the combo";
  hit.fight->fightbtn();
  EXPECT_EQ(hit.anim->currentStateName(5), "KB_p_DoubleHooks") << "the next press throws a new hook";
}
