/*
 * Emits particles and moves them through world space. Each update passes the scaled frame time to
 * simulate, which ages and moves the live particles, removes the dead and then adds new ones
 * through emit. play and the start of each loop also call emit for their burst. stop only ends
 * emission, so simulate keeps running the particles that remain.
 */
#include "platform/graphics/ParticleEmitter.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace lp {

LP_REGISTER(ParticleEmitter);

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& t) {
  t.field("playOnAwake", &ParticleEmitter::playOnAwake)
      .field("looping", &ParticleEmitter::looping)
      .field("duration", &ParticleEmitter::duration)
      .field("rate", &ParticleEmitter::rate)
      .field("burst", &ParticleEmitter::burst)
      .field("lifetime", &ParticleEmitter::lifetime)
      .field("speed", &ParticleEmitter::speed)
      .field("spread", &ParticleEmitter::spread)
      .field("radius", &ParticleEmitter::radius)
      .field("gravity", &ParticleEmitter::gravity)
      .field("size", &ParticleEmitter::size)
      .field("endSize", &ParticleEmitter::endSize)
      .field("color", &ParticleEmitter::color)
      .field("endColor", &ParticleEmitter::endColor)
      .field("maxParticles", &ParticleEmitter::maxParticles)
      .field("seed", &ParticleEmitter::seed)
      .op("play", &ParticleEmitter::play)
      .op("stop", &ParticleEmitter::stop)
      .op("clear", &ParticleEmitter::clear);
}

void ParticleEmitter::awake() {
  if (playOnAwake) play();
}

void ParticleEmitter::update() { simulate(world().time().deltaTime); }

void ParticleEmitter::play() {
  m_playing = true;
  m_elapsed = 0;
  m_owed = 0;
  emit(burst);
}

void ParticleEmitter::stop() { m_playing = false; }

void ParticleEmitter::clear() {
  m_playing = false;
  m_particles.clear();
}

void ParticleEmitter::emit(int count) {
  // Each emitter has its own generator so particles never shift the world's random sequence, which the
  // game's own draws depend on.
  if (!m_seeded) {
    // Seeding waits for the first emission, so a seed set before then takes effect; later changes
    // to seed do nothing, and play carries the sequence on.
    m_random.setSeed(static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull + 1);
    m_seeded = true;
  }
  const SceneObject& o = object();
  Vec3 origin = o.position();
  Quat rot = o.rotation();
  float cosSpread = std::cos(clamp(spread, 0.0f, 180.0f) * kDeg2Rad);
  // The cap holds for bursts and direct calls too: with 295 alive and a limit of 300, a count of
  // 20 adds 5. A count of zero or less adds none.
  for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i) {
    // A direction uniformly spread over the cap of the cone about up.
    float z = lerp(1.0f, cosSpread, m_random.value());
    float phi = m_random.range(0.0f, 2.0f * kPi);
    // Rounding can push z * z slightly past 1, which would make the root NaN.
    float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vec3 dir = rot * Vec3(s * std::cos(phi), z, s * std::sin(phi));
    Vec3 offset{0, 0, 0};
    if (radius > 0) {
      offset = Vec3(m_random.range(-1.0f, 1.0f), m_random.range(-1.0f, 1.0f), m_random.range(-1.0f, 1.0f));
      // Samples from the corners of the cube are pulled onto the sphere rather than drawn again,
      // so each particle uses a fixed number of random values.
      if (glm::length(offset) > 1.0f) offset = glm::normalize(offset);
      offset *= radius;
    }
    Particle p;
    p.position = origin + offset;
    p.velocity = dir * speed;
    // The floor keeps the age / lifetime divisions in colorOf and sizeOf away from zero.
    p.lifetime = std::max(lifetime, 1e-3f);
    m_particles.push_back(p);
  }
}

void ParticleEmitter::simulate(float dt) {
  // With scaled time at zero nothing ages, moves or is emitted.
  if (dt <= 0) return;
  for (Particle& p : m_particles) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  // Removing the dead before emitting frees their places under maxParticles in the same frame.
  std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!m_playing) return;
  float emitTime = dt;
  m_elapsed += dt;
  if (m_elapsed >= duration) {
    if (looping && duration > 0) {
      // Keeps the overshoot: 5.2 seconds into a 5 second cycle becomes 0.2 of the next. A frame
      // that spans several cycles still gives one burst.
      m_elapsed = std::fmod(m_elapsed, duration);
      emit(burst);
    } else {
      // Only the part of the frame before the end emits: with a duration of 5, a step of 0.1 that
      // reaches 5.03 emits for 0.07.
      emitTime -= m_elapsed - duration;
      m_playing = false;
    }
  }
  // The fraction carries over so low rates still emit: at 10 per second and steps of 0.016, each
  // frame owes 0.16, and the seventh reaches 1.12, emits one and keeps 0.12.
  m_owed += std::max(rate, 0.0f) * std::max(emitTime, 0.0f);
  int whole = static_cast<int>(m_owed);
  m_owed -= static_cast<float>(whole);
  // Taken after any loop burst, so burst particles keep age zero and only the steady ones are
  // spread below.
  size_t first = m_particles.size();
  emit(whole);
  // Spread this frame's births over the frame, so a slow frame does not leave them in one clump.
  size_t born = m_particles.size() - first;
  for (size_t i = 0; i < born; ++i) {
    Particle& p = m_particles[first + i];
    // Two births over 0.1 seconds get ages 0.025 and 0.075. The steps below then move each one as
    // far as it would have flown by now.
    p.age = std::max(emitTime, 0.0f) * (static_cast<float>(i) + 0.5f) / static_cast<float>(born);
    p.velocity.y -= gravity * p.age;
    p.position += p.velocity * p.age;
  }
}

Color ParticleEmitter::colorOf(const Particle& p) const {
  float t = clamp01(p.age / p.lifetime);
  return {lerp(color.r, endColor.r, t), lerp(color.g, endColor.g, t), lerp(color.b, endColor.b, t),
          lerp(color.a, endColor.a, t)};
}

float ParticleEmitter::sizeOf(const Particle& p) const {
  // Any negative endSize keeps the birth size; zero is a real value and shrinks the particle to
  // nothing.
  float end = endSize < 0 ? size : endSize;
  return lerp(size, end, p.age / p.lifetime);
}

// Listed while enabled, so the renderer and the finders need no scan of the world.
void ParticleEmitter::onEnable() { world().listWhileEnabled(*this, true); }
void ParticleEmitter::onDisable() { world().listWhileEnabled(*this, false); }

} // namespace lp
