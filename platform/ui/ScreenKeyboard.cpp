/*
 * Holds the text and status of an on-screen keyboard session, alone or on behalf of an InputField.
 * With a field attached, edits go to the field and its resulting text is copied back; otherwise
 * they change m_text directly. Opening a keyboard ends the visible one before taking its place in
 * the event system, and submit and cancel both close through finish.
 */
#include "platform/ui/ScreenKeyboard.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"

namespace lp {

size_t utf8Length(std::string_view s) {
  size_t n = 0;
  // Counts the bytes that do not have the continuation form 10xxxxxx, so a two-byte "é" adds 1.
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

std::vector<std::string_view> utf8Chars(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = i + 1;
    while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
    out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

std::shared_ptr<ScreenKeyboard> ScreenKeyboard::open(World& world, std::string text, KeyboardLayout layout,
                                                     bool secure, int characterLimit) {
  auto kb = std::make_shared<ScreenKeyboard>();
  kb->m_layout = layout;
  kb->m_secure = secure;
  kb->m_limit = characterLimit;
  kb->setText(std::move(text));
  EventSystem* es = EventSystem::of(world);
  if (!es) {
    logOnce("keyboard-no-events", "ScreenKeyboard: no event system (installUi); typing is not routed to it");
    return kb;
  }
  // The local shared_ptr keeps the old keyboard alive until finish returns, whatever happens to
  // the event system's reference meanwhile.
  if (std::shared_ptr<ScreenKeyboard> old = es->m_keyboard; old && old->visible())
    old->finish(KeyboardStatus::LostFocus);
  es->m_keyboard = kb;
  return kb;
}

bool ScreenKeyboard::anyVisible(const World& world) {
  const EventSystem* es = EventSystem::of(world);
  return es && es->keyboard();
}

void ScreenKeyboard::setText(std::string text) {
  if (InputField* f = m_field.get(); f && visible()) {
    f->setText(text);
    m_text = f->text();
    return;
  }
  // A limit of 0 or less means none. Cutting goes by whole characters: "naïve" with limit 3
  // becomes "naï", four bytes.
  if (m_limit > 0 && utf8Length(text) > static_cast<size_t>(m_limit)) {
    std::string cut;
    for (std::string_view c : utf8Chars(text)) {
      if (utf8Length(cut) >= static_cast<size_t>(m_limit)) break;
      cut += c;
    }
    text = std::move(cut);
  }
  m_text = std::move(text);
}

void ScreenKeyboard::type(std::string_view utf8) {
  if (!visible()) return;
  if (InputField* f = m_field.get()) {
    f->typeText(utf8);
    m_text = f->text();
    return;
  }
  setText(m_text + std::string(utf8));
}

void ScreenKeyboard::backspace() {
  if (!visible()) return;
  if (InputField* f = m_field.get()) {
    f->deleteLastCharacter();
    m_text = f->text();
    return;
  }
  std::vector<std::string_view> chars = utf8Chars(m_text);
  if (!chars.empty()) m_text.resize(m_text.size() - chars.back().size());
}

void ScreenKeyboard::submit() { finish(KeyboardStatus::Done); }

void ScreenKeyboard::cancel() { finish(KeyboardStatus::Cancelled); }

void ScreenKeyboard::finish(KeyboardStatus status) {
  if (!visible()) return;
  // Set before the field is told, so code run from keyboardClosed already finds the final status.
  m_status = status;
  if (InputField* f = m_field.get()) f->keyboardClosed();
}

} // namespace lp
