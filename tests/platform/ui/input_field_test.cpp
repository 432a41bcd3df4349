// Input fields and the on-screen keyboard: what a field accepts, its limit, and how editing starts
// and ends.
#include "UiFixture.h"

#include "platform/ui/InputField.h"
#include "platform/ui/ScreenKeyboard.h"
#include "platform/ui/Text.h"

using namespace lp;
using namespace lp::test;

namespace {

// Drives a text field in two ways: directly through typeText and setText, and through a tap that
// opens a keyboard fed by the input queue. Text passes the field's content type and character
// limit before it is kept, and listeners hear of real changes only. Queued keys and text take
// effect in the next frame(), while calls on the field or keyboard act at once. A keyboard ends as
// done, cancelled or out of focus, and opening another ends the one before.
struct FieldCase {
  ContentType type;
  const char* typed;
  const char* kept;
};

} // namespace

class InputFieldTest : public UiTest {
protected:
  InputFieldTest() {
    SceneObject* c = canvas();
    SceneObject* o = image(c, "Password", {0, 0}, {600, 80});
    field = o->addBehaviour<InputField>();
    SceneObject* label = panel(o, "Text", {0, 0}, {600, 80});
    field->textComponent = label->addBehaviour<Text>();
    frame();
  }
  InputField* field = nullptr;
};

TEST_F(InputFieldTest, ContentTypesKeepOnlyWhatTheyAccept) {
  // Some rules depend on what is already kept. IntegerNumber takes a minus only in front, so
  // "-12a-3.5" loses the letter, the second minus and the point. DecimalNumber keeps the first
  // point alone. Name drops the leading space, joins two spaces into one and starts each word with
  // a capital.
  const FieldCase cases[] = {
      {ContentType::Standard, "Hello, world 1!", "Hello, world 1!"},
      {ContentType::IntegerNumber, "-12a-3.5", "-1235"},
      {ContentType::DecimalNumber, "3.1.4-x", "3.14"},
      {ContentType::Alphanumeric, "ab c_9!", "abc9"},
      {ContentType::Pin, "12ab34", "1234"},
      {ContentType::Name, " john  o'neil", "John O'neil"},
      {ContentType::EmailAddress, "me@@mail..com", "me@mail.com"},
      {ContentType::Password, "s3cr3t!", "s3cr3t!"},
      {ContentType::Standard, "line\none\ttab", "lineonetab"},
  };
  for (const FieldCase& k : cases) {
    SCOPED_TRACE(k.typed);
    field->contentType = k.type;
    // Each case must start empty, or the text left by the previous one would decide whether a
    // leading minus or a first point is accepted.
    field->setTextWithoutNotify("");
    field->typeText(k.typed);
    EXPECT_EQ(field->text(), k.kept);
  }
}

TEST_F(InputFieldTest, CharacterLimitCutsTypingAndSetText) {
  field->characterLimit = 4;
  field->typeText("81560");
  EXPECT_EQ(field->text(), "8156");
  field->typeText("4");
  EXPECT_EQ(field->text(), "8156");
  field->setText("héllo");
  EXPECT_EQ(field->text(), "héll"); // four characters, five bytes
  // Zero lifts the limit.
  field->characterLimit = 0;
  field->setText("815604");
  EXPECT_EQ(field->text(), "815604");
}

TEST_F(InputFieldTest, ValueChangedRunsOncePerChangeAndPasswordsShowAsStars) {
  std::vector<std::string> heard;
  field->onValueChanged.addWithValue([&](const Value& v) { heard.push_back(std::get<std::string>(v)); });
  field->contentType = ContentType::Pin;
  field->typeText("12");
  field->typeText("x"); // refused: nothing changed
  field->deleteLastCharacter();
  field->setText("1");
  // Typing "12" counts as one change and the deletion as another; the refused "x" and setting "1"
  // over "1" are silent.
  EXPECT_EQ(heard, (std::vector<std::string>{"12", "1"}));
  EXPECT_EQ(field->textComponent->text, "*");
}

TEST_F(InputFieldTest, TappingOpensAKeyboardWhoseTypingFillsTheFieldUntilDone) {
  field->contentType = ContentType::IntegerNumber;
  std::vector<std::string> ended;
  field->onEndEdit.addWithValue([&](const Value& v) { ended.push_back(std::get<std::string>(v)); });
  tap(kCentre);
  ASSERT_TRUE(field->isFocused());
  auto kb = field->keyboard();
  ASSERT_TRUE(kb);
  EXPECT_TRUE(ScreenKeyboard::anyVisible(world));
  EXPECT_EQ(kb->layout(), KeyboardLayout::Numeric);

  input->textInput("04a");
  frame();
  EXPECT_EQ(field->text(), "04");
  // The keyboard shows what the field kept, without the refused "a", and the leading zero stays
  // because the value is text.
  EXPECT_EQ(kb->text(), "04");
  input->pressKey("backspace");
  frame();
  input->releaseKey("backspace");
  input->textInput("7");
  frame();
  EXPECT_EQ(field->text(), "07");
  EXPECT_TRUE(ended.empty());

  input->pressKey("return");
  frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(kb->done());
  EXPECT_EQ(kb->status(), KeyboardStatus::Done);
  EXPECT_EQ(ended, std::vector<std::string>{"07"});
  EXPECT_FALSE(ScreenKeyboard::anyVisible(world));
}

TEST_F(InputFieldTest, PressingElsewhereEndsEditing) {
  int ended = 0;
  field->onEndEdit.add([&] { ++ended; });
  tap(kCentre);
  auto kb = field->keyboard();
  tap({100, 100});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(kb->status(), KeyboardStatus::LostFocus);
  EXPECT_EQ(ended, 1);

  tap(kCentre);
  // Deactivating the object ends the edit inside this call; no frame runs before the count is
  // checked.
  field->object().setActive(false); // a screen closed while typing
  EXPECT_EQ(ended, 2);
}

TEST_F(UiTest, AKeyboardOpenedByCodeCollectsTextUntilItIsDone) {
  auto kb = ScreenKeyboard::open(world);
  EXPECT_TRUE(ScreenKeyboard::anyVisible(world));
  input->textInput("Sam");
  frame();
  EXPECT_EQ(kb->text(), "Sam");
  EXPECT_FALSE(kb->done());
  kb->type("ir");
  kb->submit();
  EXPECT_TRUE(kb->done());
  EXPECT_EQ("Name" + kb->text(), "NameSamir");

  auto first = ScreenKeyboard::open(world, "a");
  auto second = ScreenKeyboard::open(world, "b");
  // One keyboard at a time: opening the second has already taken the focus from the first.
  EXPECT_EQ(first->status(), KeyboardStatus::LostFocus);
  EXPECT_TRUE(second->visible());
  second->cancel();
  EXPECT_TRUE(second->wasCancelled());
  EXPECT_FALSE(ScreenKeyboard::anyVisible(world));
}
