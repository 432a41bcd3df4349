#pragma once
// The name entry of the main menu: the name field opens the on-screen keyboard, the typed name is shown
// after the word "Name", and the confirm button saves what the field shows and opens the character
// choice. The name saved earlier is shown while the screen is up.

#include "platform/core/SceneBehaviour.h"

#include <memory>
#include <string>

namespace lp {
class ScreenKeyboard;
class Text;
class World;
} // namespace lp

namespace game {

/// The name entries' keyboard: opens one with nothing typed yet, and once every keyboard is down takes
/// what was typed on it into `naam` and shows it in `txt` straight after the word "Name".
std::shared_ptr<lp::ScreenKeyboard> openNameKeyboard(lp::World& world);
void takeTypedName(const lp::SceneBehaviour& b, std::shared_ptr<lp::ScreenKeyboard>& keyboard,
                   std::string& naam, const lp::Ref<lp::Text>& txt);

class nameenter : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::Text> txt;      ///< shows the typed name
  lp::Ref<lp::Text> textshow; ///< shows the name saved earlier

  // ---- run-time state ----
  std::shared_ptr<lp::ScreenKeyboard> keyboard; ///< the keyboard this entry opened, until it closes
  std::string naam;                             ///< the last typed text
  std::string entry;                            ///< the text saved
  std::string temp;                             ///< the name saved earlier, read before the first frame

  static void describe(lp::TypeBuilder<nameenter>& t);

  void start() override;
  void update() override;

  void openkeyboard();
  /// Saves the text the field shows (the designer's text when nothing was typed).
  void savename();
};

} // namespace game
