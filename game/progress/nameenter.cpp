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

void nameenter::start() {
  temp = world().prefs().getString(keys::kName, "");
  if (present(*this, textshow, "textshow")) textshow->text = temp;
}

void nameenter::openkeyboard() {
  keyboard = lp::ScreenKeyboard::open(world(), "", lp::KeyboardLayout::Default);
}

void nameenter::update() {
  if (lp::ScreenKeyboard::anyVisible(world())) return;
  if (keyboard && keyboard->done()) {
    naam = keyboard->text();
    if (present(*this, txt, "txt")) txt->text = "Name" + naam;
    keyboard.reset();
  }
}

void nameenter::savename() {
  if (present(*this, txt, "txt")) entry = txt->text;
  world().prefs().setString(keys::kName, entry);
  world().loadScene("characterSelection");
}

LP_REGISTER(nameenter);

} // namespace game
