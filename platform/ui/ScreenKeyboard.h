#pragma once
// The on-screen keyboard. Game code opens one and polls it; an input field opens one when it gains focus
// and takes what is typed on it. The window backend draws the open keyboard (layout, secure) and feeds
// it, either through Input::textInput and the backspace, return and escape keys (routed here by the
// event system at the start of each frame) or by calling type, backspace, submit and cancel directly.
// One keyboard is open at a time: opening another closes the previous one as having lost focus. Taps on
// the drawn keyboard are the window's own business: fed as touches they would land on the widgets below.

#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

class InputField;
class World;

enum class KeyboardLayout { Default, Numeric, Decimal, Email, Pin, Name };
enum class KeyboardStatus { Visible, Done, Cancelled, LostFocus };

class ScreenKeyboard {
public:
  /// Opens a keyboard with `text` in it. Without an event system (no installUi) the keyboard works but
  /// nobody routes typing to it.
  static std::shared_ptr<ScreenKeyboard> open(World& world, std::string text = {},
                                              KeyboardLayout layout = KeyboardLayout::Default,
                                              bool secure = false, int characterLimit = 0);
  /// True while any keyboard of the world is open.
  [[nodiscard]] static bool anyVisible(const World& world);

  [[nodiscard]] const std::string& text() const { return m_text; }
  /// Replaces the text (while open, an owning input field takes it as typed).
  void setText(std::string text);
  [[nodiscard]] KeyboardStatus status() const { return m_status; }
  [[nodiscard]] bool visible() const { return m_status == KeyboardStatus::Visible; }
  /// Closed for any reason: submitted, cancelled or replaced.
  [[nodiscard]] bool done() const { return !visible(); }
  [[nodiscard]] bool wasCancelled() const { return m_status == KeyboardStatus::Cancelled; }
  [[nodiscard]] KeyboardLayout layout() const { return m_layout; }
  [[nodiscard]] bool secure() const { return m_secure; }
  [[nodiscard]] int characterLimit() const { return m_limit; }

  // ---- typing (the window backend, automation scripts, or Input through the event system) ----
  void type(std::string_view utf8);
  /// Removes the last character.
  void backspace();
  /// The player pressed done: the keyboard closes with its text.
  void submit();
  /// The player dismissed the keyboard; it closes with its text as it is.
  void cancel();
  /// Closes the keyboard from code (counts as lost focus).
  void close() { finish(KeyboardStatus::LostFocus); }

private:
  friend class InputField;

  void finish(KeyboardStatus status);

  std::string m_text;
  KeyboardStatus m_status = KeyboardStatus::Visible;
  KeyboardLayout m_layout = KeyboardLayout::Default;
  bool m_secure = false;
  int m_limit = 0;
  Ref<InputField> m_field; // the field it types into, if it was opened by one
};

/// Number of characters (UTF-8 code points) in `s`.
[[nodiscard]] size_t utf8Length(std::string_view s);
/// Splits UTF-8 text into its characters.
[[nodiscard]] std::vector<std::string_view> utf8Chars(std::string_view s);

} // namespace lp
