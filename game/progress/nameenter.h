#pragma once
// The name entry of the main menu: the name field opens the on-screen keyboard, the field shows the typed
// name as "Name: Ava", and the confirm button saves the name itself ("Ava") and opens the character
// choice. The name saved earlier is shown while the screen is up, and kept when nothing new is typed.

#include "platform/core/SceneBehaviour.h"

#include <memory>
#include <string>
#include <string_view>

namespace lp {
class PrefsStore;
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
  std::string entry;                            ///< the name saved
  std::string temp;                             ///< the name saved earlier, read before the first frame

  static void describe(lp::TypeBuilder<nameenter>& t);

  void start() override;
  void update() override;

  void openkeyboard();
  /// Saves the typed name, or keeps the earlier one when nothing was typed.
  void savename();

  /// The saved name, read the same way from saves made before the name was stored on its own.
  [[nodiscard]] static std::string storedName(const lp::PrefsStore& prefs);
  /// What the field shows for a typed name.
  [[nodiscard]] static std::string fieldText(std::string_view name) { return "Name: " + std::string(name); }
};

} // namespace game
