#pragma once
// A text field. Tapping it focuses it and opens the on-screen keyboard; what is typed there goes into
// the field, filtered by its content type and cut at its character limit. It ends editing when the
// keyboard closes or another widget is pressed, then runs onEndEdit with the text.

#include "platform/core/ActionList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

class ScreenKeyboard;

/// What a field accepts: Standard and Password anything on one line; IntegerNumber digits with a
/// leading minus; DecimalNumber also one point; Alphanumeric letters and digits; Name letters, single
/// spaces and apostrophes with each word capitalised; EmailAddress the characters of an address with one
/// '@'; Pin digits. Password and Pin show as asterisks.
enum class ContentType {
  Standard,
  IntegerNumber,
  DecimalNumber,
  Alphanumeric,
  Name,
  EmailAddress,
  Password,
  Pin
};

template <>
struct EnumNames<ContentType> {
  static inline const std::vector<std::string> names{
      "Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric",
      "Name",     "EmailAddress",  "Password",      "Pin"};
};

class InputField : public Selectable, public PointerClickHandler, public DeselectHandler {
public:
  Ref<Text> textComponent;  ///< shows the text (masked for passwords)
  Ref<Graphic> placeholder; ///< enabled while the text is empty
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0; ///< 0: no limit
  bool readOnly = false;
  ActionList onValueChanged; ///< with the new text, once per change
  ActionList onEndEdit;      ///< with the text, when editing ends

  static void describe(TypeBuilder<InputField>& t);

  [[nodiscard]] const std::string& text() const { return m_text; }
  /// Sets the text through the content type and the limit; runs onValueChanged if it changed.
  void setText(std::string_view text);
  /// Like setText, without onValueChanged.
  void setTextWithoutNotify(std::string_view text);
  /// Adds typed characters that the content type accepts, up to the limit.
  void typeText(std::string_view utf8);
  /// Removes the last character, as the keyboard's backspace does.
  void deleteLastCharacter();

  [[nodiscard]] bool isFocused() const { return m_focused; }
  /// Focuses the field and opens a keyboard for it.
  void activate();
  /// Ends editing (runs onEndEdit) and closes its keyboard.
  void deactivate();
  [[nodiscard]] std::shared_ptr<ScreenKeyboard> keyboard() const { return m_keyboard; }

  void onPointerClick(const PointerEvent& e) override;
  void onDeselect() override { deactivate(); }

protected:
  void prepare() override;
  void reset() override { deactivate(); }

private:
  friend class ScreenKeyboard;
  [[nodiscard]] std::string filtered(std::string_view current, std::string_view add) const;
  void change(std::string next, bool notify);
  void refreshDisplay();
  void keyboardClosed();

  std::string m_text;
  bool m_focused = false;
  std::shared_ptr<ScreenKeyboard> m_keyboard;
};

} // namespace lp
