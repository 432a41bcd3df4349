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
class World;
} // namespace lp

namespace game {

/// The name entries' keyboard: opens one with nothing typed yet, and once every keyboard is down takes
/// what was typed on it into `naam` and shows it in `txt` as the name field does ("Name: Ava").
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
