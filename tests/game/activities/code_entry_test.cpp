// The keypad and the text-entry screens: keys announce their value by their object's name, the display
// scrolls and checks the code once, answers and passwords compare exactly, and a wrong password only
// shows the error screen.
#include "ActivityKit.h"

#include "game/activities/CodeEntry.h"
#include "platform/physics/Collider.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScreenKeyboard.h"

#include <algorithm>
#include <array>

using namespace activitytest;
using leveltest::LevelScene;

namespace {

// Exercises the keypad and the text-entry screens through the controls a player would use, then
// reads back sprites, labels, log lines, sounds and the level's outcome. For the keypad, a button
// press travels from the key's behaviour to the display, which collects digits until the check key
// settles the code. For text entry, a shared rig fits the quiz and login classes and lets the same
// steps run against each. Both builders run a frame before returning, so the behaviours are
// started before the first input. Failing cases run for a further 2.5 seconds because the popup
// does not come at once.
constexpr std::array<const char*, 10> kWords{"Zero", "One", "Two",   "Three", "Four",
                                             "Five", "Six", "Seven", "Eight", "Nine"};

/// A keypad panel built in code: twelve keys named as the template names them, the display's four
/// positions, a door with the trigger "free" and an alarm.
struct Keypad {
  lp::SceneObject* panel = nullptr;
  game::digitaldisplay* display = nullptr;
  std::array<lp::Image*, 4> positions{};
  lp::AnimationController* door = nullptr;
  // Looked up by the bare word, such as "Seven", without the "_key" ending that the button's
  // object carries.
  std::map<std::string, lp::Button*> keys;

  // at() throws on an unknown word, so a misspelt key stops the test instead of pressing nothing.
  void press(const std::string& word) { keys.at(word)->press(); }
  void enter(const std::string& digits) {
    // The character's distance from '0' is the index into kWords: '8' gives 8, which presses
    // "Eight". Only the characters 0 to 9 are valid here.
    for (char c : digits) press(kWords[static_cast<size_t>(c - '0')]);
  }
  [[nodiscard]] std::string shown() const {
    std::string s;
    // Reads the sprites from left to right with an underscore for a blank, so two blanks followed
    // by 8 and 0 give "__80".
    for (lp::Image* p : positions) s += p->sprite == "blank" ? "_" : p->sprite;
    return s;
  }
};

/// Keys named in `twinKeys` are built with the other class.
template <class Key = game::pushButtonValue, class Twin = game::dialpadbuttonvalue>
Keypad buildKeypad(ActivityLevel& level, const std::vector<std::string>& twinKeys = {}) {
  lp::World& w = level.world;
  Keypad k;
  lp::SceneObject* canvas = w.createObject("KeypadCanvas");
  canvas->addBehaviour<lp::Canvas>();
  k.panel = leveltest::uiObject(w, "Keypad", canvas);
  std::vector<std::string> words(kWords.begin(), kWords.end());
  words.insert(words.end(), {"Star", "Hash"});
  for (const std::string& word : words) {
    // The "_key" ending is part of what the key reads its value from. A button named just "Seven"
    // gets no value, as a later test checks.
    auto* button = leveltest::widget<lp::Button>(w, word + "_key", k.panel);
    if (std::find(twinKeys.begin(), twinKeys.end(), word) != twinKeys.end())
      button->object().addBehaviour<Twin>();
    else
      button->object().addBehaviour<Key>();
    k.keys[word] = button;
  }
  lp::SceneObject* doorObj = w.createObject("Door");
  k.door = animatedDummy(*doorObj, {"free"});
  lp::SceneObject* alarmObj = w.createObject("Alarm");
  auto* alarm = alarmObj->addBehaviour<lp::AudioSource>();
  alarm->playOnAwake = false;
  alarm->clip = lp::SoundClip("wrong");

  k.display = k.panel->addBehaviour<game::digitaldisplay>();
  // The order matters: sprites "0" to "9" take the indexes equal to their digits, and "blank"
  // follows at index 10.
  for (int d = 0; d < 10; ++d) k.display->digits.push_back(std::to_string(d));
  k.display->digits.push_back("blank");
  for (size_t i = 0; i < 4; ++i) {
    k.positions[i] = leveltest::widget<lp::Image>(w, "Position" + std::to_string(i), k.panel);
    k.display->characters.emplace_back(k.positions[i]);
  }
  k.display->gm = &level.gm->object();
  k.display->lockdor = doorObj;
  // The display sits on the same panel that it closes, so the right code also deactivates the
  // display's own object.
  k.display->dialsystem = k.panel;
  k.display->alarm = alarm;
  // Gives the keys and the display a frame to start before a test presses anything.
  level.world.frame(0.02f);
  return k;
}

} // namespace

TEST(Keypad, theDisplayIsRightAlignedScrollsLeftAndIgnoresAFifthDigit) {
  ActivityLevel level;
  Keypad k = buildKeypad(level);
  EXPECT_EQ(k.shown(), "____");
  const std::array<const char*, 5> after{"___1", "__12", "_123", "1234", "1234"};
  for (size_t i = 0; i < after.size(); ++i) {
    // The index is shifted by one so that the keys run from One to Five. The fifth press must
    // leave "1234" as it was.
    k.press(kWords[i + 1]);
    EXPECT_EQ(k.shown(), after[i]) << "after " << i + 1 << " keys";
  }
  EXPECT_EQ(k.display->codesequence, "1234");

  k.press("Star");
  EXPECT_EQ(k.shown(), "____");
  EXPECT_EQ(k.display->codesequence, "");
  EXPECT_FALSE(level.reported());
}

TEST(Keypad, theRightCodeOpensTheDoorAndClosesThePanel) {
  ActivityLevel level;
  Keypad k = buildKeypad(level);
  k.enter("80265"); // the fifth digit is ignored
  k.press("Hash");
  EXPECT_TRUE(k.door->getBool("free"));
  EXPECT_FALSE(LevelScene::active(k.panel));
  level.run(3);
  EXPECT_FALSE(level.failPopup());
  EXPECT_FALSE(level.reported());
}

TEST(Keypad, aWrongCodeFailsTheLevelOnceWithItsReasonAndTheDigitsStay) {
  struct Case {
    const char* digits;
  };
  // Two codes are too short and one has full length, so both kinds of mismatch must fail. "802"
  // also shows that a correct beginning is not enough.
  for (const Case c : {Case{"8"}, Case{"802"}, Case{"1234"}}) {
    SCOPED_TRACE(c.digits);
    ActivityLevel level;
    Keypad k = buildKeypad(level);
    // Log lines from before this mark are left out, so set-up cannot add to the count of "wrong"
    // below.
    const size_t mark = lp::Log::mark();
    k.enter(c.digits);
    const std::string shown = k.shown();
    k.press("Hash");
    k.press("Hash"); // the keypad is done: a second check neither fails again nor sounds again
    k.press("Star");
    EXPECT_EQ(k.shown(), shown);
    EXPECT_FALSE(k.door->getBool("free"));
    EXPECT_EQ(linesSince(mark, "wrong"), 1u);
    EXPECT_EQ(level.played("wrong"), 1u);
    EXPECT_EQ(level.gm->failReason, "Wrong code");
    level.run(2.5f);
    EXPECT_TRUE(level.failPopup());
    EXPECT_EQ(level.hud->FailReason->text, "Wrong code");
  }
}

TEST(Keypad, hashWithNothingEnteredDoesNothing) {
  ActivityLevel level;
  Keypad k = buildKeypad(level);
  // Check, clear and check again, all on an empty display: none of them may use up the single
  // decision that the keypad allows.
  k.press("Hash");
  k.press("Star");
  k.press("Hash");
  level.run(2.5f);
  EXPECT_FALSE(level.reported());
  EXPECT_TRUE(LevelScene::active(k.panel));
  // Still in play: the right code opens the door afterwards.
  k.enter("8026");
  k.press("Hash");
  EXPECT_TRUE(k.door->getBool("free"));
}

TEST(Keypad, keysOfEitherClassEnterDigitsAndKeysWithoutAValueSendNothing) {
  {
    // A keypad built from the twin class only: the display hears it and the code opens the door.
    ActivityLevel level;
    // Replaces the default Key class, so all twelve keys are of the twin class, clear and check
    // included.
    Keypad k = buildKeypad<game::dialpadbuttonvalue>(level);
    k.enter("80");
    EXPECT_EQ(k.shown(), "__80");
    k.enter("26");
    k.press("Hash");
    EXPECT_TRUE(k.door->getBool("free"));
    EXPECT_FALSE(level.reported());
  }
  {
    // Digits of one class, the clear and check keys of the other, as the level's keypad is built.
    ActivityLevel level;
    // Star and Hash get the twin class while the ten digits keep the default one, so the display
    // has to listen to both classes at once.
    Keypad k = buildKeypad(level, {"Star", "Hash"});
    k.enter("9");
    k.press("Star");
    EXPECT_EQ(k.shown(), "____");
    k.enter("1234");
    k.press("Hash");
    EXPECT_EQ(level.gm->failReason, "Wrong code");
    EXPECT_EQ(level.played("wrong"), 1u) << "one press is one digit, not one per listening class";
  }
  ActivityLevel level;
  Keypad k = buildKeypad(level);
  auto* plain = leveltest::widget<lp::Button>(level.world, "Seven", k.panel);
  auto* key = plain->object().addBehaviour<game::pushButtonValue>();
  // The key needs a frame to start, so the -1 below is its state after looking at its name and not
  // merely before its start.
  level.world.frame(0.02f);
  plain->press();
  EXPECT_EQ(key->deviderPosition, -1);
  EXPECT_EQ(k.display->codesequence, "");
}

TEST(Keypad, theLockOpensTheKeypadForThePlayerOnly) {
  ActivityLevel level;
  Keypad k = buildKeypad(level);
  // buildKeypad() leaves the panel open, so it is closed here to make the opening visible.
  k.panel->setActive(false);
  lp::SceneObject* lock = level.world.createObject("Lock");
  auto* opener = lock->addBehaviour<game::diallockactivator>();
  opener->dialpad = k.panel;
  lp::SceneObject* dog = level.world.createObject("Dog");
  auto* dogBody = dog->addBehaviour<lp::BoxCollider>();
  opener->onTriggerEnter(*dogBody);
  EXPECT_FALSE(LevelScene::active(k.panel));
  opener->onTriggerEnter(*level.player->addBehaviour<lp::BoxCollider>());
  EXPECT_TRUE(LevelScene::active(k.panel));
}

// ---- text entry -------------------------------------------------------------------------------------------

namespace {

/// One text-entry screen on its panel, with the answer field, the name label and the screens it switches.
template <class T>
struct EntryRig {
  T* screen = nullptr;
  lp::SceneObject *panel = nullptr, *next = nullptr, *error = nullptr;
  lp::InputField* field = nullptr;
  lp::Text* name = nullptr;

  /// Types into the field the way a player does: tap it, type on the keyboard, press done.
  void type(const std::string& text) {
    field->onPointerClick({});
    // A failed ASSERT returns only from type(), and the calling test goes on with nothing typed.
    ASSERT_TRUE(field->keyboard());
    field->keyboard()->type(text);
    field->keyboard()->submit();
  }
};

template <class T>
EntryRig<T> buildEntry(ActivityLevel& level) {
  level.startPlay();
  lp::World& w = level.world;
  EntryRig<T> r;
  lp::SceneObject* canvas = w.createObject("EntryCanvas");
  canvas->addBehaviour<lp::Canvas>();
  r.panel = leveltest::uiObject(w, "Panel", canvas);
  // The next and error screens start hidden, so finding either one active later means the entry
  // screen switched it on.
  r.next = leveltest::uiObject(w, "Next", canvas, false);
  r.error = leveltest::uiObject(w, "Error", canvas, false);
  r.field = leveltest::widget<lp::InputField>(w, "Field", r.panel);
  r.field->textComponent = leveltest::widget<lp::Text>(w, "Typed", &r.field->object());
  r.name = leveltest::widget<lp::Text>(w, "Name", r.panel);
  auto* show = leveltest::widget<lp::Text>(w, "Prompt", r.panel);
  // The word template is required because the type of r depends on T. Without it the compiler
  // would read the < as a comparison.
  r.screen = r.panel->template addBehaviour<T>();
  // These screens take the level manager component itself, while the keypad and the mailbox are
  // given its object.
  r.screen->gm = level.gm;
  r.screen->password = r.field;
  r.screen->txt = r.name;
  r.screen->textshow = show;
  r.screen->temp = "Question";
  // The classes name their screens differently. With if constexpr the branches not chosen for T
  // are not instantiated, so fields that T lacks cause no error.
  if constexpr (std::is_same_v<T, game::login>) {
    r.field->contentType = lp::ContentType::Password;
    r.screen->assignment = r.next;
    r.screen->loginscreen = r.panel;
    r.screen->errorscreen = r.error;
  } else if constexpr (std::is_same_v<T, game::maillogin>) {
    r.field->contentType = lp::ContentType::Password;
    r.screen->mail = r.next;
    r.screen->loginscreen = r.panel;
    r.screen->errorscreen = r.error;
  } else if constexpr (std::is_same_v<T, game::quizmath4>) {
    // This question has no following screen to wire, which is why quizCases() skips the check of
    // r.next for it.
    r.screen->curquest = r.panel;
  } else {
    r.screen->nxtquest = r.next;
    r.screen->prequest = r.panel;
  }
  w.frame(0.02f);
  EXPECT_EQ(show->text, "Question");
  return r;
}

template <class T>
void submit(T& screen) {
  // The third question is submitted through correct(), the other classes through savename().
  // Keeping the difference here lets quizCases() treat them alike.
  if constexpr (std::is_same_v<T, game::quizmath3>)
    screen.correct();
  else
    screen.savename();
}

template <class T>
void quizCases(const char* answer) {
  SCOPED_TRACE(answer);
  {
    ActivityLevel level;
    EntryRig<T> r = buildEntry<T>(level);
    EXPECT_FALSE(LevelScene::drawing(level.hud->PlayerControls)) << "the controls hide while it is up";
    r.type(answer);
    submit(*r.screen);
    EXPECT_FALSE(LevelScene::active(r.panel));
    if constexpr (!std::is_same_v<T, game::quizmath4>) {
      EXPECT_TRUE(LevelScene::active(r.next));
    }
    level.run(2.5f);
    EXPECT_FALSE(level.reported());
  }
  // For the answer "4" the wrong entries are " 4", "04" and nothing at all. "04" has the same
  // numeric value, so passing it would reveal a comparison by number instead of by exact text.
  for (const std::string& wrong : {" " + std::string(answer), "0" + std::string(answer), std::string()}) {
    SCOPED_TRACE("typed \"" + wrong + "\"");
    ActivityLevel level;
    EntryRig<T> r = buildEntry<T>(level);
    const size_t mark = lp::Log::mark();
    // The empty case never opens the keyboard, so it submits the field as it was built.
    if (!wrong.empty()) r.type(wrong);
    submit(*r.screen);
    EXPECT_EQ(linesSince(mark, wrong), 1u) << "the answer is written to the log";
    EXPECT_TRUE(LevelScene::active(r.panel));
    level.run(2.5f);
    EXPECT_TRUE(level.failPopup());
    EXPECT_EQ(level.hud->FailReason->text, "Wrong answer");
  }
}

} // namespace

TEST(Quiz, eachQuestionTakesOnlyItsExactAnswerAndAnyOtherFailsTheLevel) {
  quizCases<game::quizmath>("4");
  quizCases<game::quizmath2>("7");
  quizCases<game::quizmath3>("8");
  quizCases<game::quizmath4>("10");
}

TEST(Login, aWrongPasswordShowsTheErrorScreenWithoutFailingAndCanBeRetried) {
  ActivityLevel level;
  EntryRig<game::login> r = buildEntry<game::login>(level);
  // Differs from the accepted code only in its last digit, and its six characters must show as six
  // stars.
  r.type("815605");
  EXPECT_EQ(r.field->textComponent->text, "******") << "a password shows stars";
  r.screen->savename();
  EXPECT_TRUE(LevelScene::active(r.error));
  EXPECT_TRUE(LevelScene::active(r.panel));

  r.error->setActive(false); // the error screen's close button
  // setText() fills the field directly, without the tap and the keyboard that type() goes through.
  r.field->setText("");
  r.screen->savename(); // an empty password is just as wrong
  EXPECT_TRUE(LevelScene::active(r.error));
  r.error->setActive(false);
  level.run(2.5f);
  EXPECT_FALSE(level.reported());

  r.type("815604");
  r.screen->savename();
  EXPECT_TRUE(LevelScene::active(r.next));
  EXPECT_FALSE(LevelScene::active(r.panel));
  EXPECT_FALSE(LevelScene::active(r.error));
}

TEST(Login, theMailLoginKeepsItsOwnCodeWhichTheDesignerCanChange) {
  ActivityLevel level;
  EntryRig<game::maillogin> r = buildEntry<game::maillogin>(level);
  // The code that the other login accepts must be refused here, which shows that the two classes
  // do not share one.
  r.type("815604");
  r.screen->savename();
  EXPECT_TRUE(LevelScene::active(r.error));
  r.error->setActive(false);
  // Changed after the screen has started and already refused an entry, so the code has to be read
  // at each submit.
  r.screen->expectedCode = "Secret1";
  r.field->setText("secret1");
  r.screen->savename();
  EXPECT_TRUE(LevelScene::active(r.error)) << "case counts";
  r.field->setText("Secret1");
  r.screen->savename();
  EXPECT_TRUE(LevelScene::active(r.next));
}

TEST(Login, theNameTypedOnTheKeyboardShowsAfterTheWordNameOnlyOnceItCloses) {
  ActivityLevel level;
  EntryRig<game::login> r = buildEntry<game::login>(level);
  r.name->text = "Name";
  r.screen->openkeyboard();
  ASSERT_TRUE(r.screen->keyboard);
  r.screen->keyboard->type("Sam");
  // With the keyboard still open a whole frame passes and the label must not change.
  level.world.frame(0.02f);
  EXPECT_EQ(r.name->text, "Name");
  r.screen->keyboard->submit();
  // The typed name is picked up in the frame after the submit: "Name" becomes "Name: Sam", and the
  // screen lets go of its keyboard.
  level.world.frame(0.02f);
  EXPECT_EQ(r.name->text, "Name: Sam");
  EXPECT_EQ(r.screen->naam, "Sam");
  EXPECT_FALSE(r.screen->keyboard);
}

TEST(Login, theLoginVolumeOpensForAnyoneAndTheMailboxTurnsItsPages) {
  ActivityLevel level;
  level.startPlay();
  lp::World& w = level.world;
  lp::SceneObject* screen = w.createObject("LoginScreen");
  screen->setActive(false);
  auto* opener = w.createObject("Desk")->addBehaviour<game::loginactivate>();
  opener->login = screen;
  opener->onTriggerEnter(*w.createObject("Cat")->addBehaviour<lp::BoxCollider>());
  EXPECT_TRUE(LevelScene::active(screen));

  lp::SceneObject* box = w.createObject("MailBox");
  lp::SceneObject* inbox = w.createObject("Inbox", box);
  lp::SceneObject* mail = w.createObject("Mail", box);
  mail->setActive(false);
  auto* pages = box->addBehaviour<game::mailbox>();
  pages->preemail = inbox;
  pages->email = mail;
  pages->emailbox = box;
  pages->gm = &level.gm->object();
  // The controls are hidden by hand first, so finding them drawn at the end proves that close()
  // brought them back.
  level.hud->onhideControl();
  pages->mails();
  EXPECT_FALSE(LevelScene::active(inbox));
  EXPECT_TRUE(LevelScene::active(mail));
  pages->close();
  EXPECT_FALSE(LevelScene::active(box));
  EXPECT_TRUE(LevelScene::drawing(level.hud->PlayerControls));
}
