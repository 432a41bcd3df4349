// The simpler rigid-body walker, steered by the keyboard: forward strafes and runs, backing up does not.
#include "PlayerTestKit.h"

#include "game/player/Player.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"

using namespace playertest;

namespace {

// Holds raw pointers into the yard's world, so a Walker must not outlive the Yard it was built in.
struct Walker {
  lp::SceneObject* o = nullptr;
  lp::RigidBody* body = nullptr;
  lp::AnimationController* anim = nullptr;
  game::Player* player = nullptr;

  explicit Walker(Yard& yard) {
    lp::World& w = yard.world;
    w.beginConstruction();
    o = w.createObject("Walker");
    o->setPosition({0, 1, 0});
    o->addBehaviour<lp::BoxCollider>();
    body = o->addBehaviour<lp::RigidBody>();
    body->constraints = lp::RigidBody::kFreezeRotation;
    anim = o->addBehaviour<lp::AnimationController>();
    lp::AnimationDescription d;
    d.parameters = {{"inputH", lp::ParameterKind::Float, 0},
                    {"inputV", lp::ParameterKind::Float, 0},
                    {"run", lp::ParameterKind::Bool, 0}};
    lp::AnimationDescription::Layer base;
    // The first state is the one the controller starts in, as the idle test relies on when it
    // finds "walk" before any key press. The length of 4 seconds is the divisor in that test's
    // normalized times.
    base.states.resize(2);
    base.states[0].name = "walk";
    base.states[0].loop = true;
    base.states[0].length = 4;
    base.states[1].name = "idle";
    base.states[1].loop = true;
    base.states[1].length = 4;
    d.layers = {base};
    anim->description = d;
    player = o->addBehaviour<game::Player>();
    w.endConstruction();
  }
};

} // namespace

TEST(Player, forwardStrafesAndRunsButBackingUpDoesNeither) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    float sideways, forward; // per unit of axis and per second of frame time
  };
  // Shift triples both factors going forward, 20 to 60 and 50 to 150. Backwards, neither shift nor
  // steering counts, and steering alone moves nothing.
  const Case cases[] = {
      {"forward", {"w"}, 0, 50},
      {"forward and right", {"w", "d"}, 20, 50},
      {"running forward and right", {"w", "d", "left shift"}, 60, 150},
      {"backing up with shift, steering right", {"s", "d", "left shift"}, 0, -50},
      {"right alone", {"d"}, 0, 0},
  };
  for (const Case& c : cases) {
    Yard yard;
    yard.floor();
    Walker w(yard);
    yard.frames(2);
    lp::Input* keys = lp::Input::of(yard.world);
    for (const std::string& k : c.keys) keys->pressKey(k);
    yard.seconds(1); // the keyboard axes are up to full deflection
    // The axes are read back instead of taken as 1, so the expected speeds follow whatever
    // deflection the keyboard has reached.
    const float h = keys->getAxis("Horizontal"), v = keys->getAxis("Vertical");
    const lp::Vec3 vel = w.body->velocity();
    EXPECT_NEAR(vel.x, c.sideways * h * kDt, 1e-4f) << c.what;
    // The sign of the direction sits in the factor. When backing up v is negative, and without abs
    // the product -50 * -1 would wrongly expect forward motion.
    EXPECT_NEAR(vel.z, c.forward * std::abs(v) * kDt, 1e-4f) << c.what;
    EXPECT_FLOAT_EQ(vel.y, 0) << c.what << ": the walker never rises or falls";
    EXPECT_FLOAT_EQ(w.anim->getFloat("inputH"), h) << c.what;
    EXPECT_FLOAT_EQ(w.anim->getFloat("inputV"), v) << c.what;
    EXPECT_EQ(w.anim->getBool("run"), w.player->run) << c.what;
  }
}

TEST(Player, keyOneReplaysIdleFromItsStart) {
  Yard yard;
  Walker w(yard);
  yard.seconds(1);
  ASSERT_EQ(w.anim->currentStateName(), "walk");
  lp::Input* keys = lp::Input::of(yard.world);
  keys->pressKey("1");
  yard.frames(1);
  EXPECT_EQ(w.anim->currentStateName(), "idle");
  EXPECT_NEAR(w.anim->normalizedTime(), kDt / 4, 1e-4f);
  // A clip left running would be about half way through its 4 seconds by now, so a reading of kDt
  // / 4 after the second press can only come from a restart.
  yard.seconds(2);
  keys->releaseKey("1");
  keys->pressKey("1");
  yard.frames(1);
  EXPECT_NEAR(w.anim->normalizedTime(), kDt / 4, 1e-4f) << "again from the start";
}
