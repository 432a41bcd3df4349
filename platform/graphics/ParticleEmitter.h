#pragma once
// Billboard particles (smoke, sparks, confetti, splashes). Simulated headless in world space every frame
// of scaled time; the renderer draws each particle as a camera-facing square.

#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/SceneBehaviour.h"

#include <vector>

namespace lp {

struct Particle {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  float age = 0;
  float lifetime = 1;
};

class ParticleEmitter : public SceneBehaviour {
public:
  // Designer fields.
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5.0f; ///< seconds of emission per cycle
  float rate = 10.0f;    ///< particles per second while emitting
  int burst = 0;         ///< particles emitted at once when a cycle starts
  float lifetime = 1.5f; ///< seconds each particle lives
  float speed = 2.0f;    ///< initial speed along the emission cone
  float spread = 25.0f;  ///< half-angle in degrees of the cone about the object's up
  float radius = 0.0f;   ///< particles start anywhere within this distance of the object
  float gravity = 0.0f;  ///< downward acceleration in units per second squared
  float size = 0.3f;     ///< world-space width at birth
  float endSize = -1.0f; ///< width at death; -1 keeps `size`
  Color color{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0}; ///< colour at death; the default fades out
  int maxParticles = 300;
  int seed = 1;

  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<ParticleEmitter>& t);

  // ---- playback ----
  /// Starts a new cycle: emission restarts (with its burst); live particles are kept.
  void play();
  /// Stops emitting; live particles finish their lives.
  void stop();
  /// Stops emitting and removes every particle.
  void clear();
  /// Emitting (between play and stop, or until the duration ends when not looping).
  [[nodiscard]] bool isPlaying() const { return m_playing; }
  /// Emitting or with particles still alive.
  [[nodiscard]] bool isAlive() const { return m_playing || !m_particles.empty(); }
  /// Emits `count` particles now.
  void emit(int count);

  // ---- simulation ----
  /// Advances every particle and the emission by `dt` seconds (the frame does this with scaled time).
  void simulate(float dt);
  [[nodiscard]] const std::vector<Particle>& particles() const { return m_particles; }
  [[nodiscard]] Color colorOf(const Particle& p) const;
  [[nodiscard]] float sizeOf(const Particle& p) const;

  void awake() override;
  void update() override;

private:
  std::vector<Particle> m_particles;
  Random m_random;
  bool m_seeded = false;
  bool m_playing = false;
  float m_elapsed = 0;
  float m_owed = 0; // fractional particles carried between frames
};

} // namespace lp
