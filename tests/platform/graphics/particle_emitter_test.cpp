/*
 * Runs an emitter in a small world and checks how many particles live over time, when a cycle
 * ends, and how size and colour blend with age. makeEmitter prepares the emitter and run advances
 * the world in fixed steps, after which the particle list is read back. Particles are born and age
 * as frames pass, while play and clear show their effect at once.
 */
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/graphics/ParticleEmitter.h"

#include <gtest/gtest.h>

using namespace lp;

namespace {

// The emitter gives 10 particles a second, each living 1 second, in cycles of 2 seconds. With
// playOnAwake it is already playing on return, before any frame has run.
ParticleEmitter* makeEmitter(World& w, bool playOnAwake = true) {
  SceneObject* o = w.createObject("Smoke");
  o->setPosition({1, 2, 3});
  // Fields are designer data, set before the behaviour wakes, as a scene file would.
  w.beginConstruction();
  auto* e = o->addBehaviour<ParticleEmitter>();
  e->playOnAwake = playOnAwake;
  e->rate = 10;
  e->lifetime = 1;
  e->duration = 2;
  e->speed = 1;
  w.endConstruction();
  return e;
}

void run(World& w, float seconds, float dt = 0.05f) {
  // The small margin keeps rounding in the summed steps from adding a frame: 0.5 s makes 10 frames
  // even if the tenth sum falls just short.
  for (float t = 0; t < seconds - 1e-4f; t += dt) w.frame(dt);
}

} // namespace

TEST(ParticleEmitter, emitsAtItsRateAndParticlesDieAfterTheirLifetime) {
  World w;
  ParticleEmitter* e = makeEmitter(w);
  EXPECT_TRUE(e->isPlaying());
  run(w, 0.5f);
  EXPECT_NEAR(static_cast<int>(e->particles().size()), 5, 1);
  run(w, 1.0f);
  // Steady state: a second's worth alive at 10 a second.
  EXPECT_NEAR(static_cast<int>(e->particles().size()), 10, 1);
  for (const Particle& p : e->particles()) {
    // Expired particles must already be gone from the list once a frame is over.
    EXPECT_LT(p.age, p.lifetime);
    EXPECT_GT(p.position.y, 2.0f); // they rise from the emitter along its up
  }
}

TEST(ParticleEmitter, aCycleWithoutLoopingEndsAndTheLastParticlesFadeOut) {
  World w;
  ParticleEmitter* e = makeEmitter(w);
  e->looping = false;
  // The cycle ended at 2 s, so particles born late in it are still fading: not playing, yet alive.
  run(w, 2.2f);
  EXPECT_FALSE(e->isPlaying());
  EXPECT_TRUE(e->isAlive());
  size_t left = e->particles().size();
  EXPECT_GT(left, 0u);
  const Particle& p = e->particles().front();
  EXPECT_LT(e->colorOf(p).a, 1.0f); // the default end colour fades
  // Longer than the 1 s lifetime, so even the last particle is gone.
  run(w, 1.1f);
  EXPECT_FALSE(e->isAlive());
}

TEST(ParticleEmitter, playStopClearAndBurst) {
  World w;
  ParticleEmitter* e = makeEmitter(w, false);
  run(w, 0.5f);
  EXPECT_FALSE(e->isPlaying());
  EXPECT_TRUE(e->particles().empty());

  e->burst = 25;
  e->maxParticles = 20;
  e->play();
  EXPECT_EQ(e->particles().size(), 20u); // the burst, capped
  e->stop();
  // Half a second is less than a lifetime, so a missing particle could not be blamed on age.
  run(w, 0.5f);
  EXPECT_EQ(e->particles().size(), 20u); // stopped: no new ones, the old ones live on
  EXPECT_TRUE(e->call("clear"));
  EXPECT_TRUE(e->particles().empty());
  EXPECT_FALSE(e->isAlive());
}

TEST(ParticleEmitter, frozenTimeFreezesParticlesAndTheSameSeedGivesTheSameParticles) {
  World a, b;
  ParticleEmitter* ea = makeEmitter(a);
  ParticleEmitter* eb = makeEmitter(b);
  // A wide spread makes directions vary, so exactly equal positions show that both emitters draw
  // the same random sequence.
  ea->spread = eb->spread = 60;
  run(a, 0.5f);
  run(b, 0.5f);
  ASSERT_EQ(ea->particles().size(), eb->particles().size());
  for (size_t i = 0; i < ea->particles().size(); ++i)
    EXPECT_EQ(ea->particles()[i].position, eb->particles()[i].position);

  a.time().timeScale = 0;
  auto before = ea->particles();
  run(a, 0.5f);
  ASSERT_EQ(ea->particles().size(), before.size());
  EXPECT_EQ(ea->particles().front().position, before.front().position);
}

TEST(ParticleEmitter, sizeAndColourBlendOverALife) {
  World w;
  ParticleEmitter* e = makeEmitter(w);
  e->size = 1;
  e->endSize = 3;
  e->color = {1, 0, 0, 1};
  e->endColor = {0, 0, 1, 0};
  Particle p;
  p.lifetime = 2;
  // Halfway through its life: the size is 1 + (3 - 1) * 0.5 = 2, and red, blue and alpha each meet
  // at 0.5.
  p.age = 1;
  EXPECT_FLOAT_EQ(e->sizeOf(p), 2.0f);
  Color c = e->colorOf(p);
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.b, 0.5f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
  // A negative end size means the size does not change over life; blending towards it would give 0
  // here.
  e->endSize = -1;
  EXPECT_FLOAT_EQ(e->sizeOf(p), 1.0f);
}
