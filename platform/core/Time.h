#pragma once
// The one clock. Every duration the game reads comes from here.

#include <cstdint>

namespace lp {

enum class ScreenOrientation { LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown, AutoRotation };

struct Time {
  float deltaTime = 0;         ///< scaled seconds of this frame
  float unscaledDeltaTime = 0; ///< real seconds of this frame
  float timeScale = 1;         ///< 0 freezes scaled waits, fixed steps and physics
  double time = 0;             ///< scaled seconds since the world began
  double unscaledTime = 0;     ///< real seconds since the world began
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f; ///< scaled time one frame may feed the fixed steps
  uint64_t frameCount = 0;
  bool inFixedStep = false; ///< true while the fixed steps run; deltaTime then reads the fixed step
  int targetFrameRate = -1; ///< the window's frame cap; -1 is the display's rate
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};

} // namespace lp
