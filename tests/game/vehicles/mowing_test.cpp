// Mowing: every blade the cutting volume reaches is cut once and adds what the level played gives it;
// the mowing bar wins above 0.95, the wall-hit bar loses above 0.95, each once. Blades without colliders
// are found by position.
#include "tests/game/vehicles/ChaseKit.h"

#include "game/vehicles/LawnMowing.h"
#include "platform/animation/ThirdPersonCharacter.h"

#include <algorithm>

using activitytest::ActivityLevel;
using chasetest::barImage;
using chasetest::mover;
using chasetest::volume;

namespace {

// A lawn whose blades have no colliders, and a cutting volume that starts 5 m away from it. The
// blades are made before the mower is switched on, so that it can index them, and the level number
// is a parameter because it decides what a blade is worth.
struct Lawn : ActivityLevel {
  lp::SceneObject *mower = nullptr, *clippings = nullptr, *spout = nullptr;
  std::vector<lp::SceneObject*> blades;
  lp::Image* bar = nullptr;
  game::grasscutting* cutter = nullptr;

  /// A strip of `count` blades 0.5 m apart along x, and the cutting volume off the lawn.
  explicit Lawn(int level, int count = 20, float startFill = 0) : ActivityLevel(config(level)) {
    startPlay();
    for (int i = 0; i < count; ++i) {
      lp::SceneObject* blade = world.createObject("Grass" + std::to_string(i));
      blade->setTag("grass");
      blade->setPosition({static_cast<float>(i) * 0.5f, 0, 0});
      blades.push_back(blade);
    }
    clippings = world.createObject("Clippings");
    spout = world.createObject("Spout");
    bar = barImage(world, "MowBar", startFill);
    mower = volume(world, "LawnMover", {-5, 0, 0}, {1, 1, 1}, false);
    auto* body = mower->addBehaviour<lp::RigidBody>();
    body->isKinematic = true;
    cutter = mower->addBehaviour<game::grasscutting>();
    cutter->gm = &gm->object();
    cutter->Mask = bar;
    cutter->effects = clippings;
    cutter->pos = spout;
    // Switched on last, once the cutter has all its fields, so that it starts with the bar, the
    // effect and the manager in place.
    mower->setActive(true);
    run(0.04f, 0.02f);
  }
  static leveltest::LevelConfig config(int level) {
    leveltest::LevelConfig c;
    c.level = level;
    return c;
  }
  [[nodiscard]] size_t cut() const {
    return static_cast<size_t>(
        std::count_if(blades.begin(), blades.end(), [](lp::SceneObject* b) { return !b->activeSelf(); }));
  }
  /// Pushes the mower along the strip in 0.25 m steps, one physics step each.
  void mowTo(float x) {
    // The last position is the last quarter metre below x, not x itself: mowTo(4.4) from -5 ends
    // at 4.25. Steps of 0.25 m are shorter than the 1 m box, so no blade is jumped over.
    for (float at = mower->position().x; at < x; at += 0.25f) {
      mower->setPosition({at, 0, 0});
      run(0.02f, 0.02f);
    }
  }
};

TEST(Mowing, aBladeIsCutOnceAndTheBarGainsWhatTheLevelGives) {
  struct Case {
    int level;
    float perBlade;
  };
  // On level 2 ten blades give 10 * 0.00026 = 0.0026, on level 9 they give 0.002. Levels 1 and 13
  // add nothing, yet their blades must be cut all the same.
  for (Case k : {Case{2, 0.0002f + 0.00006f}, Case{3, 0.0002f + 0.00001f}, Case{7, 0.0002f + 0.00001f},
                 Case{9, 0.0002f}, Case{1, 0}, Case{13, 0}}) {
    Lawn lawn(k.level);
    EXPECT_EQ(lawn.cutter->bladesIndexed(), 20u);
    const size_t mark = lp::Log::mark();
    lawn.mowTo(4.4f); // the box reaches 4.75 m: blades 0..9
    EXPECT_EQ(lawn.cut(), 10u) << "level " << k.level;
    EXPECT_NEAR(lawn.bar->fillAmount(), 10 * k.perBlade, 1e-6f) << "level " << k.level;
    EXPECT_EQ(activitytest::linesSince(mark, "kaat meri jan kaat"), 10u) << "each blade once";
    // The second pass meets no standing blades. If the cutter went by position alone and ignored
    // that they are already cut, the bar would double.
    lawn.mower->setPosition({-5, 0, 0}); // back over the cut strip
    lawn.run(0.1f, 0.02f);
    lawn.mowTo(4.4f);
    EXPECT_NEAR(lawn.bar->fillAmount(), 10 * k.perBlade, 1e-6f) << "cut blades count no more";
  }
}

TEST(Mowing, theVolumeCutsOnlyWhatItsBoxHoldsWhateverItsTurn) {
  Lawn lawn(9);
  // Half the box is 0.5 m, so from z = 0.8 it reaches down to 0.3 and the strip at z = 0 stays
  // outside.
  lawn.mower->setPosition({2.0f, 0, 0.8f}); // beside the strip
  lawn.run(0.04f, 0.02f);
  EXPECT_EQ(lawn.cut(), 0u);
  // Turned while still beside the strip. Once on it at x = 2, the box's half diagonal of about
  // 0.71 m takes the blades at 1.5, 2 and 2.5 and leaves those at 1 and 3.
  lawn.mower->setEulerAngles({0, 45, 0});
  lawn.mower->setPosition({2.0f, 0, 0});
  lawn.run(0.04f, 0.02f);
  EXPECT_EQ(lawn.cut(), 3u) << "a box of 1 m turned 45 degrees reaches 0.7 m either side";
}

TEST(Mowing, theLawnIsWonOnceAboveTheMark) {
  Lawn lawn(9, 20, 0.948f);
  const size_t mark = lp::Log::mark();
  lawn.mowTo(0.1f);
  EXPECT_FALSE(lawn.cutter->won()) << "0.948 + 0.0002";
  // The mower ends at x = 5 and has then cut at least eleven blades: 0.948 + 11 * 0.0002 = 0.9502,
  // just over the mark. The rest of the strip is mown after the win to show that it is not
  // declared again.
  lawn.mowTo(5.1f);
  EXPECT_TRUE(lawn.cutter->won());
  EXPECT_TRUE(lawn.unlocked());
  lawn.mowTo(9.6f);
  lawn.run(3);
  EXPECT_EQ(activitytest::linesSince(mark, "asdasd"), 1u);
  EXPECT_TRUE(lawn.active(lawn.hud->LevelUpPopup));
}

TEST(Mowing, bladesWithCollidersAreCutOnContactAndTheLastClippingsSwitchTheEffectOff) {
  // No strip here, so the bar can gain from the tuft alone. Its collider is solid, not a trigger,
  // and the cutter learns of it by contact.
  Lawn lawn(9, 0);
  lp::SceneObject* tuft = volume(lawn.world, "Tuft", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
  tuft->setTag("grass");
  tuft->get<lp::BoxCollider>()->isTrigger = false;
  lawn.run(0.04f, 0.02f);
  lawn.mower->setPosition({0, 0, 0});
  lawn.run(0.04f, 0.02f);
  EXPECT_FALSE(tuft->activeSelf());
  EXPECT_NEAR(lawn.bar->fillAmount(), 0.0002f, 1e-6f);
  EXPECT_EQ(lawn.clippings->position(), lawn.spout->position());
  // Called directly with the collider of the tuft just cut, which is inactive by now, to test the
  // cutter's answer to a blade leaving the volume.
  lawn.cutter->onTriggerExit(*tuft->get<lp::BoxCollider>());
  EXPECT_FALSE(lawn.clippings->activeSelf());
}

// A level with a person pushing the mower and a piece of wall that is moved onto it. The pusher
// gets its body, character and animation before the mower is switched on, because the mower slows
// all of them when it starts.
struct Mower : ActivityLevel {
  lp::SceneObject *walker = nullptr, *sprint = nullptr, *mower = nullptr, *wall = nullptr;
  lp::Image* damage = nullptr;
  game::motorhealth* health = nullptr;
  lp::ThirdPersonCharacter* character = nullptr;

  Mower() {
    startPlay();
    walker = world.createObject("Pusher");
    walker->addBehaviour<lp::RigidBody>()->isKinematic = true;
    character = walker->addBehaviour<lp::ThirdPersonCharacter>();
    walker->addBehaviour<lp::AnimationController>();
    sprint = world.createObject("Sprint");
    damage = barImage(world, "Damage");
    mower = volume(world, "LawnMover", {0, 0, 0}, {1, 1, 1}, false);
    mower->addBehaviour<lp::RigidBody>()->isKinematic = true;
    health = mower->addBehaviour<game::motorhealth>();
    health->gm = &gm->object();
    health->Mask = damage;
    health->player = walker;
    health->sprint = sprint;
    mower->setActive(true);
    wall = mover(world, "Wall", "wal");
    run(0.04f, 0.02f);
  }
  // Two steps in contact and two away. The second pair ends the contact, so that the next bump is
  // a new hit.
  void bump() {
    wall->setPosition({0, 0, 0});
    run(0.04f, 0.02f);
    wall->setPosition({100, 0, 100});
    run(0.04f, 0.02f);
  }
};

TEST(Mowing, pushingTheMowerIsSlowAndHeavy) {
  Mower m;
  EXPECT_EQ(m.walker->get<lp::RigidBody>()->drag, 10.0f);
  EXPECT_EQ(m.character->m_MovingTurnSpeed, 30.0f);
  EXPECT_EQ(m.character->m_StationaryTurnSpeed, 5.0f);
  EXPECT_EQ(m.walker->get<lp::AnimationController>()->speed, 0.5f);
  EXPECT_FALSE(m.sprint->activeSelf());
}

TEST(Mowing, theTwelfthWallHitLosesTheLevelOnce) {
  Mower m;
  const size_t mark = lp::Log::mark();
  // Each hit adds 0.0802 to an empty bar. Eleven give 0.8822, under 0.95, and the twelfth gives
  // 0.9624 and loses. The thirteenth falls on a level already lost and must not log or report it
  // again.
  for (int i = 1; i <= 11; ++i) m.bump();
  EXPECT_FALSE(m.health->lost());
  EXPECT_NEAR(m.damage->fillAmount(), 11 * (0.0002f + 0.08f), 1e-5f);
  m.bump();
  EXPECT_TRUE(m.health->lost());
  m.bump();
  m.run(3);
  EXPECT_TRUE(m.failPopup());
  EXPECT_EQ(activitytest::linesSince(mark, "asdasd"), 1u);
}

} // namespace
