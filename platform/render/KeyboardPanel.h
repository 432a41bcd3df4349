#pragma once
// The on-screen keyboard as the game shows it: a panel over the bottom of the screen with a strip that
// previews the text, and rows of keys for the open keyboard's layout (letters with a symbols page,
// or a number pad). The renderer draws it; the window's input hands it the fingers that land on it, so
// those taps press keys and never reach the game behind. No GL here: tests press its keys directly.

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenKeyboard.h"

#include <memory>
#include <string>
#include <vector>

namespace lp {

class World;

struct KeyCap {
  enum class Action { Type, Backspace, Shift, Symbols, Letters, Space, Done, Hide };
  std::string label; ///< what the key shows
  std::string text;  ///< what it types (Type and Space)
  Action action = Action::Type;
  Rect rect; ///< screen pixels, origin top left
  [[nodiscard]] bool special() const { return action != Action::Type && action != Action::Space; }
};

class KeyboardPanel {
public:
  /// The world's open keyboard, or nullptr.
  [[nodiscard]] static std::shared_ptr<ScreenKeyboard> openKeyboard(const World& world);
  /// The panel's rectangle on a screen of `screen` pixels, and its preview strip at the top.
  [[nodiscard]] static Rect panelRect(Vec2 screen);
  [[nodiscard]] static Rect previewRect(Vec2 screen);

  /// The keys shown now for `keyboard` (its layout, this panel's page and shift) on `screen`.
  [[nodiscard]] std::vector<KeyCap> keys(const ScreenKeyboard& keyboard, Vec2 screen) const;
  /// The index into keys() of the key under a finger, or -1.
  [[nodiscard]] int pressedKey() const { return m_pressed; }
  [[nodiscard]] bool shifted() const { return m_shift; }
  [[nodiscard]] bool symbols() const { return m_symbols; }

  // ---- fingers, in screen pixels; true when the panel takes the finger ----
  /// A finger went down: the panel takes it if a keyboard is open and the finger is on the panel.
  bool pointerDown(World& world, int pointer, Vec2 position, Vec2 screen);
  bool pointerMoved(World& world, int pointer, Vec2 position, Vec2 screen);
  /// Lifting over the key it went down on presses that key.
  bool pointerUp(World& world, int pointer, Vec2 position, Vec2 screen);
  /// Presses a key as a tap would.
  void press(ScreenKeyboard& keyboard, const KeyCap& key);

private:
  void follow(const std::shared_ptr<ScreenKeyboard>& keyboard);
  static void tellRecorder(World& world, const KeyCap& key);
  [[nodiscard]] int keyAt(const ScreenKeyboard& keyboard, Vec2 position, Vec2 screen) const;

  std::weak_ptr<ScreenKeyboard> m_for; // page and shift start afresh for each keyboard opened
  bool m_shift = false;
  bool m_symbols = false;
  int m_pointer = kNone;
  int m_pressed = -1;
  static constexpr int kNone = -1000;
};

} // namespace lp
