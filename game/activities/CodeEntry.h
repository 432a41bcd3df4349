#pragma once
// Screens where something must be typed: a four-digit door code on an on-screen keypad, a password on a
// computer or mail login, the answer to an arithmetic question; and the small volumes that open them.
//
// The keypad's keys need no bindings of their own: each key reads its value from its object's name
// (the key word before the first "_": "One_key", "Hash_btn") and wires its own button, then announces the
// value through the event of its class. Each class keeps its own event; the display listens to both.
//
// A wrong door code or quiz answer ends the level at once; a wrong password only shows the error screen,
// so it can be tried again as often as the player likes.

#include "platform/core/ActionList.h"
#include "platform/core/SceneBehaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lp {
class AudioSource;
class Image;
class InputField;
class ScreenKeyboard;
class Text;
} // namespace lp

namespace game {

class GameManager;

// ---- the code keypad ------------------------------------------------------------------------------------

/// What every key class does; each class keeps its own event.
class KeypadKey : public lp::SceneBehaviour {
public:
  // ---- run-time state, read from the object's name before the first frame ----
  std::string buttonname;
  int deviderPosition = -1; ///< the first "_" in buttonname, -1 when it has none
  std::string buttonValue;  ///< empty when the name has no "_": such a key sends nothing

  void start() override;
  /// The key's own click handler (wired to the button on its object before the first frame).
  void ButtonClicked();

protected:
  explicit KeypadKey(lp::ActionList& event) : m_event(event) {}

private:
  lp::ActionList& m_event;
};

class pushButtonValue final : public KeypadKey {
public:
  /// Shared by every key of this class; raised with the key word ("Seven", "Star", "Hash").
  static inline lp::ActionList ButtonPressed;

  pushButtonValue() : KeypadKey(ButtonPressed) {}
  static void describe(lp::TypeBuilder<pushButtonValue>& t);
};

class dialpadbuttonvalue final : public KeypadKey {
public:
  static inline lp::ActionList ButtonPressed;

  dialpadbuttonvalue() : KeypadKey(ButtonPressed) {}
  static void describe(lp::TypeBuilder<dialpadbuttonvalue>& t);
};

/// The keypad's display and checker: up to four digits, right-aligned and scrolling left; "Star" clears,
/// "Hash" checks what was entered against the code. The first check ends the keypad either way, so a
/// wrong code fails the level once, not again with every later press of "Hash".
class digitaldisplay : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  std::vector<std::string> digits;            ///< sprites: 0 to 9 the digit glyphs, 10 the blank glyph
  std::vector<lp::Ref<lp::Image>> characters; ///< the four display positions, left to right
  std::string expectedCode = "8026";
  lp::Ref<lp::SceneObject> gm;         ///< carries the GameManager and the HUD_PopupManager
  lp::Ref<lp::SceneObject> lockdor;    ///< the door; its AnimationController has the trigger "free"
  lp::Ref<lp::SceneObject> dialsystem; ///< the keypad panel
  lp::Ref<lp::AudioSource> alarm;      ///< played on a wrong code

  // ---- run-time state ----
  std::string codesequence; ///< the digits entered so far, "0" to "9" each

  static constexpr size_t kCodeLength = 4;
  static constexpr size_t kBlank = 10;

  static void describe(lp::TypeBuilder<digitaldisplay>& t);

  void start() override;
  void onDestroy() override;

  // ---- steps ----
  void AddDigitToCodeSequence(std::string digitEntered);
  void DisplayCodeSequence(int digitJustEntered);
  void CheckResults();
  void ResetDisplay();

private:
  [[nodiscard]] lp::Image* position(size_t i) const;
  [[nodiscard]] std::string glyph(size_t i) const;
  void show(size_t position, const std::string& sprite) const;

  lp::ActionList::ListenerId m_listener = 0;
  lp::ActionList::ListenerId m_dialpadListener = 0;
  bool m_checked = false; // the door opened or the level failed: the keypad is done
};

/// Opens the keypad when the player walks up to it; nobody else does.
class diallockactivator : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> dialpad;

  static void describe(lp::TypeBuilder<diallockactivator>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

// ---- the text-entry screens -------------------------------------------------------------------------------

/// What a text-entry screen does when the typed text matches, and when it does not.
enum class EntryOutcome {
  ShowNextScreen, ///< logins: the next screen replaces the login; a mismatch shows the error screen
  NextQuestion,   ///< the quiz: the next question replaces this one; a mismatch fails the level
  CloseQuestion,  ///< the last quiz question: it only closes; a mismatch fails the level
};

struct EntryConstants {
  EntryOutcome outcome;
  bool logsAnswer;      ///< the quizzes write the typed answer to the log before comparing
  bool nextBeforeClose; ///< shows the next screen before closing this one (else the other way round)
};

/// The shared design of the login and quiz screens: a name typed on the on-screen keyboard shown after
/// the word "Name", and the password or answer typed into an input field and compared exactly (case and
/// spaces count) when the confirm button is pressed.
class TextEntryScreen : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::Text> txt; ///< shows the typed name
  std::string temp;      ///< written into textshow before the first frame
  lp::Ref<lp::Text> textshow;
  lp::Ref<GameManager> gm; ///< its object also carries the HUD_PopupManager
  lp::Ref<lp::InputField> password;

  // ---- run-time state ----
  std::shared_ptr<lp::ScreenKeyboard> keyboard; ///< the keyboard this screen opened, until it closes
  std::string naam;                             ///< the last name typed on it

  void start() override;
  void update() override;

  void openkeyboard();
  /// The confirm button.
  void savename();

  [[nodiscard]] const EntryConstants& constants() const { return m_k; }

protected:
  TextEntryScreen(const EntryConstants& k, std::string expected) : m_k(k), m_expected(std::move(expected)) {}

  template <class T>
  static void describeEntry(lp::TypeBuilder<T>& t) {
    t.field("txt", &TextEntryScreen::txt)
        .field("temp", &TextEntryScreen::temp)
        .field("textshow", &TextEntryScreen::textshow)
        .field("gm", &TextEntryScreen::gm)
        .field("password", &TextEntryScreen::password)
        .op("openkeyboard", &TextEntryScreen::openkeyboard);
  }

  /// The text a match needs; the logins keep it in a setting.
  [[nodiscard]] virtual const std::string& expected() const { return m_expected; }
  /// The screen that follows a match (the assignment, the mail, the next question) and the one it
  /// replaces (the login screen, this question), with their field names for the log.
  struct Screens {
    lp::Ref<lp::SceneObject> next, current, error;
    const char *nextField, *currentField;
  };
  [[nodiscard]] virtual Screens screens() const = 0;

private:
  const EntryConstants& m_k;
  std::string m_expected;
};

class login final : public TextEntryScreen {
public:
  static constexpr EntryConstants kConstants{EntryOutcome::ShowNextScreen, false, true};
  std::string expectedCode = "815604";
  lp::Ref<lp::SceneObject> assignment, loginscreen, errorscreen;

  login() : TextEntryScreen(kConstants, {}) {}
  static void describe(lp::TypeBuilder<login>& t);

protected:
  [[nodiscard]] const std::string& expected() const override { return expectedCode; }
  [[nodiscard]] Screens screens() const override {
    return {assignment, loginscreen, errorscreen, "assignment", "loginscreen"};
  }
};

class maillogin final : public TextEntryScreen {
public:
  static constexpr EntryConstants kConstants{EntryOutcome::ShowNextScreen, false, true};
  std::string expectedCode = "907381";
  lp::Ref<lp::SceneObject> mail, loginscreen, errorscreen;

  maillogin() : TextEntryScreen(kConstants, {}) {}
  static void describe(lp::TypeBuilder<maillogin>& t);

protected:
  [[nodiscard]] const std::string& expected() const override { return expectedCode; }
  [[nodiscard]] Screens screens() const override {
    return {mail, loginscreen, errorscreen, "mail", "loginscreen"};
  }
};

/// A quiz question that leads to the next one.
class QuizQuestion : public TextEntryScreen {
public:
  lp::Ref<lp::SceneObject> nxtquest, prequest;

protected:
  QuizQuestion(const EntryConstants& k, std::string answer) : TextEntryScreen(k, std::move(answer)) {}
  template <class T>
  static void describeQuestion(lp::TypeBuilder<T>& t) {
    describeEntry(t);
    t.field("nxtquest", &QuizQuestion::nxtquest).field("prequest", &QuizQuestion::prequest);
  }
  [[nodiscard]] Screens screens() const override { return {nxtquest, prequest, {}, "nxtquest", "prequest"}; }
};

class quizmath final : public QuizQuestion {
public:
  static constexpr EntryConstants kConstants{EntryOutcome::NextQuestion, true, true};
  quizmath() : QuizQuestion(kConstants, "4") {}
  static void describe(lp::TypeBuilder<quizmath>& t);
};

class quizmath2 final : public QuizQuestion {
public:
  static constexpr EntryConstants kConstants{EntryOutcome::NextQuestion, true, true};
  quizmath2() : QuizQuestion(kConstants, "7") {}
  static void describe(lp::TypeBuilder<quizmath2>& t);
};

/// Its confirm operation is `correct`, and it closes this question before showing the next.
class quizmath3 final : public QuizQuestion {
public:
  static constexpr EntryConstants kConstants{EntryOutcome::NextQuestion, true, false};
  quizmath3() : QuizQuestion(kConstants, "8") {}
  static void describe(lp::TypeBuilder<quizmath3>& t);
  void correct() { savename(); }
};

/// The last question: a right answer only closes it.
class quizmath4 final : public TextEntryScreen {
public:
  static constexpr EntryConstants kConstants{EntryOutcome::CloseQuestion, true, false};
  lp::Ref<lp::SceneObject> curquest;

  quizmath4() : TextEntryScreen(kConstants, "10") {}
  static void describe(lp::TypeBuilder<quizmath4>& t);

protected:
  [[nodiscard]] Screens screens() const override { return {{}, curquest, {}, "", "curquest"}; }
};

/// Opens the login screen when anything walks into its volume.
class loginactivate : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> login;

  static void describe(lp::TypeBuilder<loginactivate>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// The mail screen's pages: from the inbox to the open mail, and closing the mail screen.
class mailbox : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> preemail, email, emailbox;
  lp::Ref<lp::SceneObject> gm; ///< carries the HUD_PopupManager

  static void describe(lp::TypeBuilder<mailbox>& t);
  void mails();
  void close();
};

} // namespace game
