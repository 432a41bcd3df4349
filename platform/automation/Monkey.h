#pragma once
// A monkey: random taps, drags, keys and axes, chosen each time from what is on screen (the buttons a
// finger would reach, the things that can be dragged), fed through the same input calls as a script. It
// also watches for a stuck screen: a load that failed, a loading screen that never ends, or a screen with
// nothing to touch for a long time. The same seed and world give the same input, frame for frame.

#include "platform/core/Math.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace lp {

class World;

class Monkey {
public:
  explicit Monkey(uint64_t seed);

  /// Feeds this frame's input; call before every world.frame(dt).
  void beforeFrame(World& world, float dt);
  /// Why the screen counts as stuck, or empty while all is well.
  [[nodiscard]] const std::string& stuck() const { return m_stuck; }
  /// Actions started so far (a tap, a drag, a key, an axis hold).
  [[nodiscard]] uint64_t actions() const { return m_actions; }
  /// The scene that shows while another loads; staying in it too long is stuck. Empty: not watched.
  std::string loadingScene;

  /// A screen with nothing to touch for this long (seconds of game time) is stuck.
  static constexpr double kNothingToTouchLimit = 60;
  /// A loading screen that stays this long is stuck.
  static constexpr double kLoadingLimit = 30;

private:
  enum class Kind { None, Touch, Key, Axis };

  void startAction(World& world);
  void watch(World& world, float dt);
  [[nodiscard]] double uniform(double low, double high);
  [[nodiscard]] size_t pick(size_t count);

  std::mt19937_64 m_random;
  Kind m_kind = Kind::None;
  int m_frame = 0;    // frames the action has run
  int m_frames = 0;   // frames it lasts
  Vec2 m_from{0, 0};  // a touch: where it goes down
  Vec2 m_to{0, 0};    // and where it lifts
  std::string m_name; // a key or an axis
  float m_value = 0;  // an axis value
  double m_idle = 0;  // seconds until the next action
  uint64_t m_actions = 0;

  std::string m_scene;      // the scene being watched
  double m_inScene = 0;     // seconds in it
  double m_untouchable = 0; // seconds with nothing to touch
  std::string m_stuck;
};

} // namespace lp
