#pragma once
// Keys, mouse, touches and the screen size, as the game reads them frame by frame.
//
// The window backend and the automation scripts feed raw events between frames; they are applied at the
// next beginFrame, so "went down this frame" means exactly the frame that followed the event. Every press
// is seen held for at least one frame: a release of a key, button or touch that was pressed in the same
// batch (a quick tap between two frames) and every event after it wait for the following frame.
//
// The window feeds a mouse either as the mouse (the event system then treats it as one more finger) or
// as touch 0, not both at once.
//
// Screen positions are pixels with the origin at the top left and y growing downwards, as the window and
// the camera have them. Key names are lower case: "a" to "z", "0" to "9", "space", "return", "escape",
// "backspace", "tab", "left shift", "right shift", "left ctrl", "up", "down", "left", "right", ...

#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/input/InputEvent.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace lp {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

/// One finger on the screen during this frame.
/// Pixels cut off each edge of the screen.
struct ScreenInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const ScreenInsets&) const = default;
};

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};
  Vec2 delta{0, 0}; ///< movement since the last frame, in pixels
  Vec2 startPosition{0, 0};
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

class Input : public WorldSystem {
public:
  Input();

  /// The world's Input system, or nullptr before installUi.
  [[nodiscard]] static Input* of(const World& world);

  // ---- feeding: the window backend and automation scripts, between frames ----
  void pressKey(std::string_view key);
  void releaseKey(std::string_view key);
  void mouseMove(Vec2 position);
  void mouseDown(MouseButton button = MouseButton::Left);
  void mouseUp(MouseButton button = MouseButton::Left);
  /// Wheel movement; y > 0 scrolls forward (away from the user).
  void scroll(Vec2 delta);
  void touchDown(int id, Vec2 position);
  void touchMove(int id, Vec2 position);
  void touchUp(int id, Vec2 position);
  /// The system took the touch away (a call, a gesture); the UI treats it as a release without a click.
  void touchCancel(int id);
  /// Text typed on a keyboard (UTF-8); goes to the open on-screen keyboard.
  void textInput(std::string_view utf8);
  /// The window's size in pixels; takes effect at once (the layout reads it every frame).
  void setScreenSize(Vec2 pixels);

  // ---- keys ----
  /// Held during this frame.
  [[nodiscard]] bool getKey(std::string_view key) const;
  /// Went down at the start of this frame.
  [[nodiscard]] bool getKeyDown(std::string_view key) const;
  /// Went up at the start of this frame.
  [[nodiscard]] bool getKeyUp(std::string_view key) const;
  /// Any key held, or gone down this frame.
  [[nodiscard]] bool anyKey() const;
  [[nodiscard]] bool anyKeyDown() const;
  /// The text typed this frame.
  [[nodiscard]] const std::string& textThisFrame() const { return m_text; }

  // ---- mouse (with touches standing in for button 0 while mouse-from-touch emulation is on) ----
  /// Held, down this frame, up this frame, as for keys.
  [[nodiscard]] bool getMouseButton(MouseButton b = MouseButton::Left) const;
  [[nodiscard]] bool getMouseButtonDown(MouseButton b = MouseButton::Left) const;
  [[nodiscard]] bool getMouseButtonUp(MouseButton b = MouseButton::Left) const;
  /// The pointer in screen pixels: the first touch while emulating, else the mouse.
  [[nodiscard]] Vec2 mousePosition() const;
  /// Movement of the pointer since the last frame, in pixels.
  [[nodiscard]] Vec2 mouseDelta() const;
  /// Wheel movement of this frame.
  [[nodiscard]] Vec2 mouseScrollDelta() const { return m_scroll; }
  /// When on (the default), the first touch also reads as mouse button 0 at the touch's position.
  void setMouseFromTouch(bool on) { m_mouseFromTouch = on; }
  [[nodiscard]] bool mouseFromTouch() const { return m_mouseFromTouch; }

  // ---- the real mouse, as the event system sees it (never emulated) ----
  /// True once the window has reported a mouse.
  [[nodiscard]] bool hasMouse() const { return m_hasMouse; }
  /// True once a mouse or a pressed key has been seen and no finger has touched the screen since the last
  /// key or mouse button: the player most likely sits at a keyboard, so hints name keys rather than the
  /// on-screen controls. A phone's on-screen keyboard sends keys too (typing the name), and the next tap
  /// shows it is a phone after all.
  [[nodiscard]] bool keyboardLikely() const { return (m_hasMouse || m_keySeen) && !m_touchedSinceKeys; }
  [[nodiscard]] Vec2 realMousePosition() const { return m_mousePos; }
  /// Held, down this frame, up this frame, for the mouse alone.
  [[nodiscard]] bool realMouseButton(MouseButton b) const;
  [[nodiscard]] bool realMouseButtonDown(MouseButton b) const;
  [[nodiscard]] bool realMouseButtonUp(MouseButton b) const;

  // ---- touches ----
  /// The fingers of this frame, in the order they went down.
  [[nodiscard]] const std::vector<Touch>& touches() const { return m_touches; }
  [[nodiscard]] size_t touchCount() const { return m_touches.size(); }
  /// The i-th touch of this frame, or nullptr.
  [[nodiscard]] const Touch* touch(size_t i) const { return i < m_touches.size() ? &m_touches[i] : nullptr; }
  /// The touch with that id this frame, or nullptr.
  [[nodiscard]] const Touch* touchById(int id) const;

  // ---- engine axes ----
  /// "Horizontal" and "Vertical" (WASD and arrows), smoothed like a classic axis: the value moves towards
  /// the keys' target at 3 units per second of real time and snaps to 0 when the direction reverses.
  /// "Mouse X", "Mouse Y" (0.1 per pixel of pointer movement, y positive upwards) and
  /// "Mouse ScrollWheel" (0.1 per wheel step) are not smoothed. Unknown names read 0 (logged once).
  [[nodiscard]] float getAxis(std::string_view name) const;
  /// Like getAxis but without smoothing: -1, 0 or 1 for the key axes.
  [[nodiscard]] float getAxisRaw(std::string_view name) const;

  // ---- screen ----
  /// The window's size in pixels (1920 x 1080 until the window says otherwise).
  [[nodiscard]] Vec2 screenSize() const { return m_screen; }
  /// The screen size of `world`'s Input, or 1920 x 1080 without one.
  [[nodiscard]] static Vec2 screenSizeOf(const World& world);
  /// The screen's edges that notches and rounded corners cover, in pixels (a phone's browser gives them;
  /// the desktop has none). Values that are not numbers or negative read 0, and together they never
  /// cover more than half the screen either way.
  void setSafeAreaInsets(ScreenInsets insets);
  [[nodiscard]] ScreenInsets safeAreaInsets() const;
  /// The safe-area insets of `world`'s Input, or none without one.
  [[nodiscard]] static ScreenInsets safeAreaInsetsOf(const World& world);

  // ---- listening ----
  /// The one listener told of every feeding call (the session recorder); nullptr for none.
  void setListener(InputListener* listener) { m_listener = listener; }
  [[nodiscard]] InputListener* listener() const { return m_listener; }
  /// Tells the listener of input that reaches the world past this class (the touch-input layer's axes and
  /// buttons, the drawn keyboard, the window's focus).
  void tell(const InputEvent& event) {
    if (m_listener) m_listener->heard(event);
  }

  // ---- developer shortcuts ----
  /// Keys that only developers should have (an instant win or loss) are read while this is on. Off in the
  /// game a player starts; the program turns it on for automation scripts and on request.
  bool developerKeys = false;

  /// True between this system's beginFrame and endFrame; writes made outside count for the next frame.
  [[nodiscard]] bool inFrame() const { return m_inFrame; }
  /// The frame whose input is being read: the current one inside a frame, else the next one.
  [[nodiscard]] uint64_t inputFrame() const { return m_inFrame ? m_frame : m_frame + 1; }
  /// The number of the frame whose input was applied last.
  [[nodiscard]] uint64_t frame() const { return m_frame; }

  void beginFrame(World& world) override;
  void endFrame(World& world) override;

  static constexpr float kAxisRate = 3.0f;       ///< units per second for the key axes
  static constexpr float kMouseAxisScale = 0.1f; ///< axis units per pixel or per wheel step

private:
  struct KeyEvent {
    std::string key;
    bool down;
  };
  struct MouseMoveEvent {
    Vec2 position;
  };
  struct MouseButtonEvent {
    int button;
    bool down;
  };
  struct ScrollEvent {
    Vec2 delta;
  };
  struct TouchEvent {
    int id;
    Vec2 position;
    int kind; // 0 down, 1 move, 2 up, 3 cancel
  };
  struct TextEvent {
    std::string text;
  };
  using Event = std::variant<KeyEvent, MouseMoveEvent, MouseButtonEvent, ScrollEvent, TouchEvent, TextEvent>;

  struct KeyState {
    bool held = false;
    uint64_t downFrame = 0;
    uint64_t upFrame = 0;
  };
  void applyEvents();
  [[nodiscard]] float keyAxisRaw(bool horizontal) const;
  [[nodiscard]] const Touch* emulatingTouch() const;

  void tell(InputEvent::Kind kind, std::string_view name = {}, Vec2 position = {0, 0}, int id = 0);

  InputListener* m_listener = nullptr;
  std::vector<Event> m_queue;
  uint64_t m_frame = 0;
  bool m_inFrame = false;

  std::unordered_map<std::string, KeyState> m_keys;
  std::string m_text;

  bool m_hasMouse = false;
  bool m_keySeen = false;
  bool m_touchedSinceKeys = false; // a finger came down after the last key or mouse button
  Vec2 m_mousePos{0, 0};
  Vec2 m_mousePrev{0, 0};
  Vec2 m_mouseDelta{0, 0};
  Vec2 m_scroll{0, 0};
  KeyState m_buttons[3];
  bool m_mouseFromTouch = true;

  std::vector<Touch> m_touches;

  float m_horizontal = 0;
  float m_vertical = 0;

  Vec2 m_screen{1920, 1080};
  ScreenInsets m_insets;
};

} // namespace lp
