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

void nameenter::openkeyboard() {
  keyboard = lp::ScreenKeyboard::open(world(), "", lp::KeyboardLayout::Default);
}

void nameenter::update() {
  if (lp::ScreenKeyboard::anyVisible(world())) return;
  if (keyboard && keyboard->done()) {
    naam = keyboard->text();
    if (present(*this, txt, "txt") && !naam.empty()) txt->text = fieldText(naam);
    keyboard.reset();
  }
}

void nameenter::savename() {
  entry = naam.empty() ? temp : naam;
  world().prefs().setString(keys::kName, entry);
  world().prefs().setInt(keys::kNamePlain, 1);
  world().loadScene("characterSelection");
}

LP_REGISTER(nameenter);

} // namespace game
