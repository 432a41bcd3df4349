/*
 * Types text into a label one UTF-8 character at a time from timed routines. In newdialogue the
 * player entering the trigger opens the box and starts Type, update watches the label to decide
 * which button to show, nextsentence moves on and starts Type again, and exitdialogue brings the
 * controls back. The routine and update share only the index and the label: a sentence counts as
 * finished when the label equals it. The typing loops append, so nextsentence and typewriter's
 * onEnable empty the label before starting one.
 */
#include "game/level/DialogueText.h"

#include "game/level/DesignerError.h"
#include "game/level/HUD_PopupManager.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

/// Byte length of the UTF-8 character that starts at `i` of `s`, so typing never shows half a letter.
size_t characterBytes(const std::string& s, size_t i) {
  // Continuation bytes have the form 10xxxxxx. For "é", stored as C3 A9, the second byte masked
  // with C0 gives 80, so the length is 2; for "A" it is 1. The result is at least 1, so the typing
  // loops always advance, provided `i` lies inside the string.
  size_t end = i + 1;
  while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
  return end - i;
}

void setActive(const lp::Ref<lp::SceneObject>& obj, bool active) {
  if (obj) obj->setActive(active);
}

// Logs which part is missing and returns null, so callers only test the pointer and carry on with
// their other steps.
HUD_PopupManager* hudOn(const lp::SceneBehaviour& owner, const lp::Ref<lp::SceneObject>& gm) {
  if (!present(owner, gm, "gm")) return nullptr;
  auto* hud = gm->get<HUD_PopupManager>();
  if (!hud) designerError(owner, "gm has no HUD_PopupManager");
  return hud;
}

} // namespace

// ---- newdialogue
// --------------------------------------------------------------------------------------------

void newdialogue::describe(lp::TypeBuilder<newdialogue>& t) {
  t.field("textDisplay", &newdialogue::textDisplay)
      .field("sentences", &newdialogue::sentences)
      .field("typespeed", &newdialogue::typespeed)
      .field("continuebutton", &newdialogue::continuebutton)
      .field("exitButton", &newdialogue::exitButton)
      .field("system", &newdialogue::system)
      .field("sprint", &newdialogue::sprint)
      .field("pausebtn", &newdialogue::pausebtn)
      .field("gm", &newdialogue::gm)
      .field("dialobj", &newdialogue::dialobj)
      .op("nextsentence", &newdialogue::nextsentence)
      .op("exitdialogue", &newdialogue::exitdialogue)
      .op("charstop", &newdialogue::charstop)
      .op("charresume", &newdialogue::charresume);
}

// Must pass before sentences[index] is read. A failed check is also logged, an empty list as "no
// sentence 0".
bool newdialogue::hasSentences() {
  if (!sentences.empty() && index >= 0 && index < static_cast<int>(sentences.size())) return true;
  designerError(*this, "sentences holds no sentence " + std::to_string(index));
  return false;
}

// The first sentence counts as reached from the start, which keeps count one ahead of index: with
// three sentences, two presses of continue take it from 1 to 3.
void newdialogue::start() { count = 1; }

void newdialogue::onTriggerEnter(lp::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  lp::log("uioff");
  setActive(sprint, false);
  setActive(pausebtn, false);
  if (HUD_PopupManager* hud = hudOn(*this, gm)) hud->onhideControl();
  setActive(system, true);
  startRoutine(Type());
}

lp::TimedRoutine newdialogue::Type() {
  if (!hasSentences() || !present(*this, textDisplay, "textDisplay")) co_return;
  // A copy, because the routine sleeps between characters and index may have changed by the time
  // it wakes.
  const std::string sentence = sentences[static_cast<size_t>(index)];
  for (size_t i = 0; i < sentence.size();) {
    const size_t n = characterBytes(sentence, i);
    // Checked again after each wait, since the label may have gone in the meantime.
    if (textDisplay) textDisplay->text += sentence.substr(i, n);
    i += n;
    co_await lp::wait::seconds(typespeed);
  }
}

void newdialogue::update() {
  const int total = static_cast<int>(sentences.size());
  lp::log(std::to_string(total) + " " + std::to_string(count));
  // On the last sentence the exit button comes up at once, without waiting for the typing to end.
  // Earlier sentences offer continue only when fully typed, so a press does not start a second
  // Type beside a running one.
  if (count == total) {
    setActive(exitButton, true);
    setActive(continuebutton, false);
  } else if (hasSentences() && textDisplay && textDisplay->text == sentences[static_cast<size_t>(index)]) {
    setActive(continuebutton, true);
  }
}

void newdialogue::nextsentence() {
  setActive(continuebutton, false);
  if (index < static_cast<int>(sentences.size()) - 1) {
    index += 1;
    if (textDisplay) textDisplay->text.clear();
    startRoutine(Type());
  }
  count += 1;
}

void newdialogue::exitdialogue() {
  if (HUD_PopupManager* hud = hudOn(*this, gm)) hud->onshowcontrol();
  setActive(system, false);
  setActive(dialobj, false);
  setActive(sprint, true);
  setActive(pausebtn, true);
}

// ---- typewriter
// --------------------------------------------------------------------------------------------

void typewriter::describe(lp::TypeBuilder<typewriter>& t) { t.op("PlayText", &typewriter::PlayText); }

void typewriter::onEnable() {
  // Without a label nothing is captured, so a later enable can still take the story.
  txt = object().get<lp::Text>();
  if (!txt) {
    designerError(*this, "no Text on this object to type");
    return;
  }
  // Switched off in the middle of typing, the label holds only part of the text: taking it again would
  // shorten the story for good.
  if (!m_haveStory) {
    story = txt->text;
    m_haveStory = true;
  }
  txt->text.clear();
  // Started by name because onDisable stops it by that same name.
  startRoutine("PlayText");
}

void typewriter::onDisable() {
  // Only the behaviour may be switched off while its object stays on; the old typing must not go on
  // beside the new one.
  stopRoutine("PlayText");
}

lp::TimedRoutine typewriter::PlayText() {
  for (size_t i = 0; i < story.size();) {
    const size_t n = characterBytes(story, i);
    if (txt) txt->text += story.substr(i, n);
    i += n;
    // Eight characters a second: a story of 40 characters takes 5 seconds.
    co_await lp::wait::seconds(0.125f);
  }
}

LP_REGISTER(newdialogue);
LP_REGISTER(typewriter);

} // namespace game
