// Typing and saving the player's name.
#include "game/progress/nameenter.h"

#include "game/level/DesignerError.h"
#include "game/progress/PrefsKeys.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/ScreenKeyboard.h"
#include "platform/ui/Text.h"

namespace game {

void nameenter::describe(lp::TypeBuilder<nameenter>& t) {
  t.field("txt", &nameenter::txt)
      .field("textshow", &nameenter::textshow)
      .op("openkeyboard", &nameenter::openkeyboard)
      .op("savename", &nameenter::savename);
}

// Without the kNamePlain mark, one leading "Name" is taken as a prefix and cut: "NameAnna" gives
// "Anna". With the mark the text is returned whole, so a player called "Nameless" keeps the full
// name.
std::string nameenter::storedName(const lp::PrefsStore& prefs) {
  std::string name = prefs.getString(keys::kName, "");
  constexpr std::string_view kOldPrefix = "Name";
  if (!prefs.hasKey(keys::kNamePlain) && name.starts_with(kOldPrefix)) name.erase(0, kOldPrefix.size());
  return name;
}

void nameenter::start() {
  temp = storedName(world().prefs());
  if (present(*this, textshow, "textshow")) textshow->text = temp;
}

std::shared_ptr<lp::ScreenKeyboard> openNameKeyboard(lp::World& world) {
  return lp::ScreenKeyboard::open(world, "", lp::KeyboardLayout::Default);
}

// Polled every frame by update. Nothing is taken while a keyboard is visible, and dropping the
// finished keyboard makes each entry count once. An empty entry still replaces naam but leaves the
// text field as it was.
void takeTypedName(const lp::SceneBehaviour& b, std::shared_ptr<lp::ScreenKeyboard>& keyboard,
                   std::string& naam, const lp::Ref<lp::Text>& txt) {
  if (lp::ScreenKeyboard::anyVisible(b.world())) return;
  if (keyboard && keyboard->done()) {
    naam = keyboard->text();
    if (present(b, txt, "txt") && !naam.empty()) txt->text = nameenter::fieldText(naam);
    keyboard.reset();
  }
}

void nameenter::openkeyboard() { keyboard = openNameKeyboard(world()); }

void nameenter::update() { takeTypedName(*this, keyboard, naam, txt); }

void nameenter::savename() {
  // With nothing typed, the name loaded at start is saved again, already without its prefix. The
  // mark must be written along with it, or storedName could cut a name that really begins with
  // "Name".
  entry = naam.empty() ? temp : naam;
  world().prefs().setString(keys::kName, entry);
  world().prefs().setInt(keys::kNamePlain, 1);
  world().loadScene("characterSelection");
}

LP_REGISTER(nameenter);

} // namespace game
