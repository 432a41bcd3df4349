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
} // namespace lp

namespace game {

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
