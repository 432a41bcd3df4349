#pragma once
// What the window hears, fed to the engine's Input and touch-input layer. The SDL event loop calls
// these with positions already mapped into the game's screen pixels; keeping SDL out of this class lets
// tests drive the mapping directly.
//
// The mouse is finger 0: its left button puts finger 0 down, moves it and lifts it, and its movement
// also reports the pointer for hovering. Touch-screen fingers get the lowest free id from 1 up. Keys
// arrive by the engine's lower-case names ("escape" is the device's back button). A game controller
// drives the same axes and buttons as the keyboard and on-screen controls. The device's accelerometer
// drives the axis "Tilt": turning the phone in the player's hands like a steering wheel, right side
// down, reads positive.

#include "platform/core/Math.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace lp {

class KeyboardPanel;
class World;

enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
/// How the screen is turned relative to the device's natural (portrait) way up.
enum class ScreenTurn { Portrait, Landscape, LandscapeFlipped, PortraitFlipped };

enum class PadButton {
  South,
  East,
  West,
  North,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  LeftStick,
  RightStick,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight
};

class WindowInput {
public:
  explicit WindowInput(World& world) : m_world(world) {}

  /// The game's screen size in pixels (the letterbox).
  void setScreenSize(Vec2 pixels);
  /// The drawn on-screen keyboard: fingers that land on it press its keys instead of reaching the game.
  void setKeyboardPanel(KeyboardPanel* panel) { m_keyboard = panel; }

  // ---- pointer: positions in screen pixels ----
  void mouseMoved(Vec2 position);
  /// Button 0 left, 1 right, 2 middle.
  void mouseButton(int button, bool down, Vec2 position);
  void wheel(Vec2 steps);
  /// The mouse moved by `pixels` while the window holds the pointer (see PointerLock): the pointer stays
  /// put and the movement turns the view ("Mouse X", "Mouse Y"), as dragging the look pad would.
  void mouseLook(Vec2 pixels);
  void fingerDown(int64_t finger, Vec2 position);
  void fingerMoved(int64_t finger, Vec2 position);
  void fingerUp(int64_t finger, Vec2 position);
  /// The touch id a finger was given, or -1 if it is not down.
  [[nodiscard]] int touchIdOf(int64_t finger) const;

  // ---- keys and text ----
  void key(std::string_view name, bool down);
  void text(std::string_view utf8);

  // ---- game controller: axes from -1 to 1 (y down as the stick reports it), triggers 0 to 1 ----
  void padAxis(PadAxis axis, float value);
  void padButton(PadButton button, bool down);
  /// Per-frame input that does not come as events (the right stick turns the view every frame).
  void beforeFrame();

  // ---- accelerometer: metres per second squared in the device's natural axes (x right, y up, z out of
  // the screen), gravity reading upwards as the sensor reports it ----
  void accelerometer(Vec3 reading, ScreenTurn turn);
  /// The steering value from -1 to 1 of one reading: the roll of the screen about the line of sight, so
  /// a phone leaned back or held upright steers alike; one lying flat steers straight.
  [[nodiscard]] static float tiltOf(Vec3 reading, ScreenTurn turn);

  /// Lets go of every key, button and finger: the window lost focus and will not hear their release.
  void releaseAll();

  /// The stick deflection below which a stick reads as centred.
  static constexpr float kDeadZone = 0.2f;
  /// "Mouse X"/"Mouse Y" per frame at full right-stick deflection (a fast mouse flick is about 1).
  static constexpr float kLookSpeed = 0.8f;
  /// Degrees of roll for full lock, and the roll below which the phone reads as held straight.
  static constexpr float kFullTiltDegrees = 30;
  static constexpr float kTiltDeadDegrees = 3;
  /// The share of each reading taken into the axis: the sensor's jitter would shake the steering.
  static constexpr float kTiltSmoothing = 0.3f;
  /// Below this share of gravity in the screen's plane the phone lies flat and steers straight.
  static constexpr float kFlatShare = 0.2f;

private:
  [[nodiscard]] static float deadZone(float v);
  /// Offers a finger to the keyboard panel (phase 0 down, 1 move, 2 up); true when the panel has it.
  bool toKeyboard(int id, int phase, Vec2 position);

  World& m_world;
  KeyboardPanel* m_keyboard = nullptr;
  Vec2 m_screen{1920, 1080};
  std::set<int> m_onKeyboard; // touch ids the keyboard panel took
  bool m_mouseFingerDown = false;
  std::map<int64_t, int> m_fingers; // SDL finger -> touch id
  std::map<int, Vec2> m_lastTouch;  // touch id -> last position, for lifting on releaseAll
  std::set<std::string> m_keysDown;
  float m_axes[6] = {};
  Vec2 m_look{0, 0}; // held-pointer movement since the last frame
  std::set<int> m_padKeysDown;
  float m_tilt = 0;
  bool m_tiltSeen = false;
};

} // namespace lp
