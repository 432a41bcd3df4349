#pragma once
// The screen fader: a plain colour drawn over everything that covers and uncovers the screen.
//
// Requests made in the same frame play one after another (cover then uncover in one frame dips to the
// colour and back); a request in a later frame replaces whatever is running or waiting and goes on from
// the current alpha. An uncover asked of a fader at rest starts fully covered, so a level fades in from
// the colour even when its fader was just made.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/ui/DrawList.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace lp {

class ScreenFader : public SceneBehaviour, public ScreenOverlay {
public:
  Color color{0, 0, 0, 1};
  /// Real time by default: pausing sets the time scale to 0, and a paused game must still be able to
  /// fade out to a menu or back in from a scene change.
  bool useUnscaledTime = true;

  static void describe(TypeBuilder<ScreenFader>& t);

  /// The first fader on an active object of the world, or nullptr.
  [[nodiscard]] static ScreenFader* find(const World& world);
  /// The world's fader; made on a new root object "ScreenFader" when there is none.
  static ScreenFader& findOrCreate(World& world);

  /// Fades to the colour over `seconds`.
  void cover(float seconds);
  /// Fades from the colour to a clear screen over `seconds`.
  void uncover(float seconds);
  /// 0 is clear, 1 fully covered.
  [[nodiscard]] float alpha() const { return m_alpha; }
  /// Sets the alpha at once and drops any fade.
  void setAlpha(float a);
  [[nodiscard]] bool isFading() const { return !m_queue.empty(); }

  void awake() override;
  void update() override;
  void appendDrawItems(World& world, std::vector<DrawItem>& out) const override;

private:
  struct Fade {
    float target = 0;
    float duration = 0;
    uint64_t frame = 0; // the frame it was asked in; it moves from the next one
    bool started = false;
    float from = 0;
    float elapsed = 0;
  };
  void request(float target, float seconds);

  float m_alpha = 0;
  std::deque<Fade> m_queue;
};

} // namespace lp
