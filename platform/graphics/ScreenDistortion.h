#pragma once
// A drunken sway over what a camera draws: the 3D picture bends in slow waves, as if the eyes had not
// quite woken up. Put it beside a Camera; while that camera draws the main view, the renderer bends the
// scene (the UI over it stays straight). Headless runs keep the same state, so where a point of the
// screen is pulled to can be asked without a window.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"

namespace lp {

class Camera;

class ScreenDistortion : public SceneBehaviour {
public:
  // ---- designer fields ----
  float strength = 0.012f; ///< how far the picture sways, as a fraction of the screen
  float wavesPerSecond = 0.35f;
  float wearsOffAfter = 0; ///< seconds from switching on until it has faded away; 0 keeps it on
  float fadeTime = 3;      ///< the last seconds before it wears off, over which it fades

  static void describe(TypeBuilder<ScreenDistortion>& t);

  void onEnable() override;
  void onDisable() override;
  void update() override;

  /// How strong the sway is now: `strength`, fading to 0 as it wears off.
  [[nodiscard]] float amount() const;
  /// Where the picture at `uv` (0..1 from the bottom left) is taken from now; with no sway, `uv` itself.
  [[nodiscard]] Vec2 sourceOf(Vec2 uv) const;

  /// The one to draw: the enabled distortion beside the camera that draws the main view, if it sways.
  [[nodiscard]] static const ScreenDistortion* active(const World& world);
  /// Switches the sway on for the camera that draws the main view, adding a distortion beside it when it
  /// has none; it starts again from full strength. Nullptr when no camera draws.
  static ScreenDistortion* switchOn(World& world);

private:
  float m_elapsed = 0; // real seconds since switched on: it sways on while the game is paused
};

} // namespace lp
