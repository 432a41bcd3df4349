/*
 * Takes codes and answers entered on screen and compares them with an expected string. On the
 * keypad, each KeypadKey turns its object's name into a word and sends it out as an event;
 * digitaldisplay listens to both key classes, collects digits, and opens the door or reports a
 * failure. TextEntryScreen handles typed text: savename() compares the answer, and the settings in
 * m_k, together with screens() and expected(), decide what opens and closes. The small classes at
 * the end show and hide screens.
 */
#include "game/activities/CodeEntry.h"

#include "game/activities/ActivityRefs.h"
#include "game/progress/nameenter.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScreenKeyboard.h"
#include "platform/ui/Text.h"

#include <array>

namespace game {

namespace {

// The position of a word is its digit, so the order must not change: "Seven" stands at index 7.
constexpr std::array<std::string_view, 10> kDigitWords{"Zero", "One", "Two",   "Three", "Four",
                                                       "Five", "Six", "Seven", "Eight", "Nine"};

int digitOf(std::string_view word) {
  for (size_t i = 0; i < kDigitWords.size(); ++i)
    if (kDigitWords[i] == word) return static_cast<int>(i);
  // The command words "Star" and "Hash" end here as well as unknown words; the match is exact, so
  // "seven" also gives -1.
  return -1;
}

} // namespace

// ---- keys
// ---------------------------------------------------------------------------------------------------

void pushButtonValue::describe(lp::TypeBuilder<pushButtonValue>& t) {
  t.op("ButtonClicked", &KeypadKey::ButtonClicked);
}

void dialpadbuttonvalue::describe(lp::TypeBuilder<dialpadbuttonvalue>& t) {
  t.op("ButtonClicked", &KeypadKey::ButtonClicked);
}

void KeypadKey::start() {
  buttonname = object().name();
  // The part of the name before the first underscore is the value: "Seven_key" gives divider 5 and
  // the value "Seven". A name with no underscore gives -1 and an empty value, and ButtonClicked()
  // then sends nothing.
  const size_t divider = buttonname.find('_');
  deviderPosition = divider == std::string::npos ? -1 : static_cast<int>(divider);
  buttonValue = divider == std::string::npos ? std::string() : buttonname.substr(0, divider);
  if (auto* button = object().get<lp::Button>())
    button->onClick.add(*this, "ButtonClicked");
  else
    designerError(*this, "has no Button to press");
}

void KeypadKey::ButtonClicked() {
  if (deviderPosition < 0) return;
  m_event.invoke(lp::Value(buttonValue));
}

// ---- the display -----------------------------------------------------------------------------------------

void digitaldisplay::describe(lp::TypeBuilder<digitaldisplay>& t) {
  t.field("digits", &digitaldisplay::digits)
      .field("characters", &digitaldisplay::characters)
      .field("expectedCode", &digitaldisplay::expectedCode)
      .field("gm", &digitaldisplay::gm)
      .field("lockdor", &digitaldisplay::lockdor)
      .field("dialsystem", &digitaldisplay::dialsystem)
      .field("alarm", &digitaldisplay::alarm)
      .op("AddDigitToCodeSequence", &digitaldisplay::AddDigitToCodeSequence)
      .op("CheckResults", &digitaldisplay::CheckResults)
      .op("ResetDisplay", &digitaldisplay::ResetDisplay);
}

void digitaldisplay::start() {
  if (HUD_PopupManager* hud = activity::hudOn(*this, gm, "gm")) hud->onshowcontrol();
  ResetDisplay();
  // Both key classes reach the display, so a keypad may be built from either or mix them; the twin's
  // event used to reach nothing, and a keypad built with it took no digits at all.
  lp::Ref<digitaldisplay> self(this);
  // The handler keeps a reference and tests it on each event, and a disabled display takes no
  // digits. Values that are not strings are ignored.
  const auto heard = [self](const lp::Value& v) {
    if (self && self->isActiveAndEnabled())
      if (const auto* word = std::get_if<std::string>(&v)) self->AddDigitToCodeSequence(*word);
  };
  m_listener = pushButtonValue::ButtonPressed.addWithValue(heard);
  m_dialpadListener = dialpadbuttonvalue::ButtonPressed.addWithValue(heard);
}

void digitaldisplay::onDestroy() {
  // The key events are static and outlive this display, so both handlers must be removed. An id of
  // 0 stands for no subscription, which makes a second call do nothing.
  if (m_listener) pushButtonValue::ButtonPressed.remove(m_listener);
  if (m_dialpadListener) dialpadbuttonvalue::ButtonPressed.remove(m_dialpadListener);
  m_listener = 0;
  m_dialpadListener = 0;
}

void digitaldisplay::AddDigitToCodeSequence(std::string digitEntered) {
  // CheckResults() sets this flag and ResetDisplay() does not clear it, so after one check further
  // keys, "Star" included, are ignored.
  if (m_checked) return;
  if (const int d = digitOf(digitEntered); d >= 0) {
    if (codesequence.size() >= kCodeLength) return;
    codesequence += static_cast<char>('0' + d);
    DisplayCodeSequence(d);
  } else if (digitEntered == "Star") {
    lp::log("Enter");
    ResetDisplay();
  } else if (digitEntered == "Hash" && !codesequence.empty()) {
    // An entry shorter than kCodeLength is compared as it stands; with nothing entered, "Hash"
    // does nothing.
    CheckResults();
  }
}

void digitaldisplay::DisplayCodeSequence(int digitJustEntered) {
  // The new digit is already in codesequence, so n counts it. With four places and n = 2, i = 2
  // passes the test (2 + 2 >= 4) and takes the old glyph of place 3, places 0 and 1 go blank, and
  // the new digit goes to place 3.
  const size_t n = codesequence.size();
  // Right-aligned: the older digits move one place left, the new one takes the last place. The glyphs
  // are read before any is overwritten.
  std::array<std::string, kCodeLength> was;
  for (size_t i = 0; i < kCodeLength; ++i)
    if (lp::Image* image = position(i)) was[i] = image->sprite;
  for (size_t i = 0; i + 1 < kCodeLength; ++i) show(i, i + n >= kCodeLength ? was[i + 1] : glyph(kBlank));
  show(kCodeLength - 1, glyph(static_cast<size_t>(digitJustEntered)));
}

void digitaldisplay::CheckResults() {
  m_checked = true;
  // The codes are compared as text, so leading zeros count: "0042" is not "42".
  if (codesequence == expectedCode) {
    lp::log("correct");
    if (auto* door = activity::on<lp::AnimationController>(*this, lockdor, "lockdor", "AnimationController"))
      door->setTrigger("free");
    activity::setActive(*this, dialsystem, "dialsystem", false);
    return;
  }
  lp::log("wrong");
  activity::reportFailure(*this, gm, "Wrong code");
  if (present(*this, alarm, "alarm")) alarm->play();
}

void digitaldisplay::ResetDisplay() {
  codesequence.clear();
  for (size_t i = 0; i < kCodeLength; ++i) show(i, glyph(kBlank));
}

// Null means a missing position, already reported to the designer; callers have to test for it, so
// one gap in characters does not stop the rest of the display.
lp::Image* digitaldisplay::position(size_t i) const {
  if (i >= characters.size()) {
    designerError(*this, "characters has no position " + std::to_string(i));
    return nullptr;
  }
  return present(*this, characters[i], "characters[" + std::to_string(i) + "]") ? characters[i].get()
                                                                                : nullptr;
}

std::string digitaldisplay::glyph(size_t i) const {
  // digits holds each digit's glyph at its own value and the blank at kBlank. An index outside the
  // list is reported and gives an empty sprite name.
  if (i == kBlank || i >= digits.size()) {
    if (i >= digits.size()) designerError(*this, "digits has no glyph " + std::to_string(i));
    return i < digits.size() ? digits[i] : std::string();
  }
  return digits[i];
}

void digitaldisplay::show(size_t i, const std::string& sprite) const {
  if (lp::Image* image = position(i)) image->sprite = sprite;
}

void diallockactivator::describe(lp::TypeBuilder<diallockactivator>& t) {
  t.field("dialpad", &diallockactivator::dialpad);
}

void diallockactivator::onTriggerEnter(lp::Collider& other) {
  if (other.object().compareTag("Player")) activity::setActive(*this, dialpad, "dialpad", true);
}

// ---- text entry ------------------------------------------------------------------------------------------

void TextEntryScreen::start() {
  if (present(*this, gm, "gm"))
    if (HUD_PopupManager* hud = gm->object().get<HUD_PopupManager>()) hud->onhideControl();
  if (present(*this, textshow, "textshow")) textshow->text = temp;
}

void TextEntryScreen::openkeyboard() { keyboard = openNameKeyboard(world()); }

void TextEntryScreen::update() { takeTypedName(*this, keyboard, naam, txt); }

void TextEntryScreen::savename() {
  if (!present(*this, password, "password")) return;
  const std::string typed = password->text();
  if (m_k.logsAnswer) lp::log(typed);
  const Screens s = screens();
  // The answer has to match exactly: no case folding or trimming is done here.
  if (typed == expected()) {
    lp::log("correct");
    // With nextBeforeClose the next screen opens first, and an unset one is skipped. Otherwise it
    // opens after the current one closes, except for CloseQuestion, where the question just
    // closes.
    if (m_k.nextBeforeClose && s.next) activity::setActive(*this, s.next, s.nextField, true);
    activity::setActive(*this, s.current, s.currentField, false);
    if (!m_k.nextBeforeClose && m_k.outcome != EntryOutcome::CloseQuestion)
      activity::setActive(*this, s.next, s.nextField, true);
    return;
  }
  // A wrong answer leaves the current screen open. With ShowNextScreen the player gets the error
  // screen and onFail() is not called; the other outcomes report the failure to gm.
  if (m_k.outcome == EntryOutcome::ShowNextScreen) {
    activity::setActive(*this, s.error, "errorscreen", true);
    return;
  }
  if (present(*this, gm, "gm")) gm->onFail("Wrong answer");
}

void login::describe(lp::TypeBuilder<login>& t) {
  describeEntry(t);
  t.field("expectedCode", &login::expectedCode)
      .field("assignment", &login::assignment)
      .field("loginscreen", &login::loginscreen)
      .field("errorscreen", &login::errorscreen)
      .op("savename", &TextEntryScreen::savename);
}

void maillogin::describe(lp::TypeBuilder<maillogin>& t) {
  describeEntry(t);
  t.field("expectedCode", &maillogin::expectedCode)
      .field("mail", &maillogin::mail)
      .field("loginscreen", &maillogin::loginscreen)
      .field("errorscreen", &maillogin::errorscreen)
      .op("savename", &TextEntryScreen::savename);
}

void quizmath::describe(lp::TypeBuilder<quizmath>& t) {
  describeQuestion(t);
  t.op("savename", &TextEntryScreen::savename);
}

void quizmath2::describe(lp::TypeBuilder<quizmath2>& t) {
  describeQuestion(t);
  t.op("savename", &TextEntryScreen::savename);
}

void quizmath3::describe(lp::TypeBuilder<quizmath3>& t) {
  describeQuestion(t);
  t.op("correct", &quizmath3::correct);
}

void quizmath4::describe(lp::TypeBuilder<quizmath4>& t) {
  describeEntry(t);
  t.field("curquest", &quizmath4::curquest).op("savename", &TextEntryScreen::savename);
}

// ---- openers and pages
// -------------------------------------------------------------------------------------

void loginactivate::describe(lp::TypeBuilder<loginactivate>& t) { t.field("login", &loginactivate::login); }

// No tag is tested, so whatever collider enters shows the screen; diallockactivator opens only for
// "Player".
void loginactivate::onTriggerEnter(lp::Collider&) { activity::setActive(*this, login, "login", true); }

void mailbox::describe(lp::TypeBuilder<mailbox>& t) {
  t.field("preemail", &mailbox::preemail)
      .field("email", &mailbox::email)
      .field("emailbox", &mailbox::emailbox)
      .field("gm", &mailbox::gm)
      .op("mails", &mailbox::mails)
      .op("close", &mailbox::close);
}

void mailbox::mails() {
  activity::setActive(*this, preemail, "preemail", false);
  activity::setActive(*this, email, "email", true);
}

void mailbox::close() {
  activity::setActive(*this, emailbox, "emailbox", false);
  // TextEntryScreen::start() hides the controls, and closing the mailbox shows them again.
  if (HUD_PopupManager* hud = activity::hudOn(*this, gm, "gm")) hud->onshowcontrol();
}

LP_REGISTER(pushButtonValue);
LP_REGISTER(dialpadbuttonvalue);
LP_REGISTER(digitaldisplay);
LP_REGISTER(diallockactivator);
LP_REGISTER(login);
LP_REGISTER(maillogin);
LP_REGISTER(quizmath);
LP_REGISTER(quizmath2);
LP_REGISTER(quizmath3);
LP_REGISTER(quizmath4);
LP_REGISTER(loginactivate);
LP_REGISTER(mailbox);

} // namespace game
