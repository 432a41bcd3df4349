/*
 * Keeps a single line of text that changes only through a filter for the content type and length
 * limit. Typing, deleting and setting text all end in change(), which updates the display, the
 * open keyboard and the listeners in that order. activate() takes the selection and opens a
 * keyboard; deactivate() undoes both and reports the final text. Losing the selection or the
 * keyboard also leads to deactivate(), so the focus flag guards against running it twice.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScreenKeyboard.h"
#include "platform/ui/Text.h"

#include <cctype>
#include <cstring>

namespace lp {

void InputField::describe(TypeBuilder<InputField>& t) {
  describeSelectable(t);
  t.field("text", &InputField::m_text);
  t.field("textComponent", &InputField::textComponent);
  t.field("placeholder", &InputField::placeholder);
  t.field("contentType", &InputField::contentType);
  t.field("characterLimit", &InputField::characterLimit);
  t.field("readOnly", &InputField::readOnly);
  t.field("onValueChanged", &InputField::onValueChanged);
  t.field("onEndEdit", &InputField::onEndEdit);
  t.op("ActivateInputField", &InputField::activate);
  t.op("DeactivateInputField", &InputField::deactivate);
}

LP_REGISTER(InputField);

namespace {

bool isDigit(std::string_view c) { return c.size() == 1 && std::isdigit(static_cast<unsigned char>(c[0])); }
bool isAsciiLetter(std::string_view c) {
  return c.size() == 1 && std::isalpha(static_cast<unsigned char>(c[0]));
}
char last(const std::string& s) { return s.empty() ? '\0' : s.back(); }

} // namespace

// Starts from `current` as it stands and tests only the characters of `add`, each against what has
// been accepted so far. Rejected characters are dropped without stopping the rest: for
// DecimalNumber, "-1.2.3" added to an empty text gives "-1.23".
std::string InputField::filtered(std::string_view current, std::string_view add) const {
  std::string out(current);
  for (std::string_view c : utf8Chars(add)) {
    // The limit counts UTF-8 characters, not bytes, and includes `current`: with a limit of 3,
    // "ab" plus "cd" gives "abc".
    if (characterLimit > 0 && utf8Length(out) >= static_cast<size_t>(characterLimit)) break;
    const unsigned char first = static_cast<unsigned char>(c[0]);
    if (c.size() == 1 && (first < 32 || first == 127)) continue; // one line, no control characters
    const char ch = c.size() == 1 ? c[0] : '\0';
    switch (contentType) {
    case ContentType::Standard:
    case ContentType::Password:
      out += c;
      break;
    case ContentType::IntegerNumber:
      if (isDigit(c) || (ch == '-' && out.empty())) out += c;
      break;
    case ContentType::DecimalNumber:
      if (isDigit(c) || (ch == '-' && out.empty()) || (ch == '.' && out.find('.') == std::string::npos))
        out += c;
      break;
    case ContentType::Alphanumeric:
      if (isDigit(c) || isAsciiLetter(c)) out += c;
      break;
    case ContentType::Pin:
      if (isDigit(c)) out += c;
      break;
    case ContentType::Name: {
      const char prev = last(out);
      if (ch == ' ') {
        if (!out.empty() && prev != ' ' && prev != '\'') out += ' ';
      } else if (ch == '\'') {
        if (!out.empty() && prev != ' ' && prev != '\'' && out.find('\'') == std::string::npos) out += '\'';
      } else if (isAsciiLetter(c)) {
        const bool wordStart = out.empty() || prev == ' ';
        // A letter after an apostrophe keeps its typed case, so "mary o'NEIL" becomes "Mary
        // O'Neil".
        out += static_cast<char>(wordStart ? std::toupper(first) : (prev == '\'' ? ch : std::tolower(first)));
      } else if (c.size() > 1) {
        out += c; // letters beyond ASCII pass as typed
      }
      break;
    }
    case ContentType::EmailAddress:
      if (isDigit(c) || isAsciiLetter(c) || (ch && std::strchr("!#$%&'*+-/=?^_`{|}~", ch)))
        out += c;
      else if (ch == '@' && out.find('@') == std::string::npos)
        out += c;
      else if (ch == '.' && !out.empty() && last(out) != '.')
        out += c;
      break;
    }
  }
  return out;
}

void InputField::change(std::string next, bool notify) {
  // Unchanged text stops here, so listeners hear nothing when every typed character was rejected.
  if (next == m_text) return;
  m_text = std::move(next);
  refreshDisplay();
  if (m_keyboard && m_keyboard->visible()) m_keyboard->m_text = m_text;
  if (notify) onValueChanged.invoke(Value(m_text));
}

void InputField::refreshDisplay() {
  if (Text* t = textComponent.get()) {
    const bool masked = contentType == ContentType::Password || contentType == ContentType::Pin;
    // One asterisk per character, not per byte, so an accented letter does not show as two.
    t->text = masked ? std::string(utf8Length(m_text), '*') : m_text;
  } else {
    logOnce("inputfield-no-text:" + object().path(),
            object().path() + ": InputField has no textComponent; what is typed is not shown");
  }
  if (Graphic* p = placeholder.get()) p->setEnabled(m_text.empty());
}

void InputField::prepare() {
  // Loading writes m_text directly, past the filter, so it is filtered here against the loaded
  // content type and limit, without notifying listeners.
  std::string loaded = std::move(m_text);
  m_text = filtered("", loaded);
  refreshDisplay();
}

void InputField::setText(std::string_view text) { change(filtered("", text), true); }

void InputField::setTextWithoutNotify(std::string_view text) { change(filtered("", text), false); }

void InputField::typeText(std::string_view utf8) {
  if (!readOnly) change(filtered(m_text, utf8), true);
}

void InputField::deleteLastCharacter() {
  if (readOnly || m_text.empty()) return;
  std::vector<std::string_view> chars = utf8Chars(m_text);
  // Cuts all the bytes of the last character: "café" is 5 bytes, and removing the 2-byte "é"
  // leaves "caf".
  change(m_text.substr(0, m_text.size() - chars.back().size()), true);
}

void InputField::onPointerClick(const PointerEvent&) {
  if (isInteractable() && !readOnly) activate();
}

void InputField::activate() {
  if (m_focused || !isInteractable()) return;
  m_focused = true;
  // Selecting comes before opening the keyboard, so a previously selected field ends its editing
  // and closes its own keyboard first.
  if (EventSystem* es = EventSystem::of(world())) es->setSelected(&object());
  KeyboardLayout layout = KeyboardLayout::Default;
  switch (contentType) {
  case ContentType::IntegerNumber:
    layout = KeyboardLayout::Numeric;
    break;
  case ContentType::DecimalNumber:
    layout = KeyboardLayout::Decimal;
    break;
  case ContentType::Pin:
    layout = KeyboardLayout::Pin;
    break;
  case ContentType::EmailAddress:
    layout = KeyboardLayout::Email;
    break;
  case ContentType::Name:
    layout = KeyboardLayout::Name;
    break;
  default:
    break;
  }
  const bool secure = contentType == ContentType::Password || contentType == ContentType::Pin;
  m_keyboard = ScreenKeyboard::open(world(), m_text, layout, secure, characterLimit);
  m_keyboard->m_field = this;
}

void InputField::deactivate() {
  if (!m_focused) return;
  // Cleared before anything else because setSelected(nullptr) below calls onDeselect, which
  // re-enters this method and must return at once.
  m_focused = false;
  // The local pointer keeps the keyboard alive until it has finished, while the field already has
  // none.
  std::shared_ptr<ScreenKeyboard> kb = std::move(m_keyboard);
  if (kb && kb->visible()) {
    // Unlinked first, so that finishing the keyboard cannot reach back into this field.
    kb->m_field.reset();
    kb->finish(KeyboardStatus::LostFocus);
  }
  if (EventSystem* es = EventSystem::of(world()); es && es->selected() == &object()) es->setSelected(nullptr);
  // Runs last, so handlers see a field that is already unfocused and may activate it again.
  onEndEdit.invoke(Value(m_text));
}

void InputField::keyboardClosed() { deactivate(); }

} // namespace lp
