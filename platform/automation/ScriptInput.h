#pragma once
// The script's finger, keys and axes, fed to the Input system between frames through its public feeding
// calls, exactly as the window feeds a player's touches.

#include "platform/core/Math.h"

#include <string>
#include <string_view>

namespace lp {

class World;

class ScriptInput {
public:
  explicit ScriptInput(World& world);

  /// False if the world has no Input system to feed.
  [[nodiscard]] bool available() const;
  /// The screen the touches are in, in pixels.
  [[nodiscard]] Vec2 screenSize() const;

  /// The script's finger; `finger` picks one of several held at once (0 is the one taps use).
  void touchDown(Vec2 pixel, int finger = 0);
  void touchMove(Vec2 pixel, int finger = 0);
  void touchUp(Vec2 pixel, int finger = 0);

  /// Key names as Input has them ("a", "space", "left shift"); case does not matter.
  void keyDown(std::string_view name);
  void keyUp(std::string_view name);
  void typeText(std::string_view text);

  /// False if the world has no touch-input layer for named axes.
  [[nodiscard]] bool hasAxes() const;
  /// Writes a named axis of the touch-input layer, as an on-screen joystick would; it stays until written
  /// again.
  void setAxis(std::string_view name, float value);
  /// True if a standard axis or one a control, the game or the script already used.
  [[nodiscard]] bool knowsAxis(std::string_view name) const;

private:
  World& m_world;
};

} // namespace lp
