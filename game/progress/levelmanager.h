#pragma once
// The level-selection screen and the level bookkeeping the level scenes use.
//
// The screen shows one button per story level, child i of `container` for level i + 1: unlocked levels
// with their icon, locked ones with the lock, won levels (those below the highest unlocked) with a tick
// (the button's child 1) and the selected level highlighted (child 0). A tap on an unlocked level selects it
// and opens the loading screen; a tap on a locked one opens the consent panel, which offers an advertisement
// that unlocks one more level.
//
// Progress is two integers of the saved game, both 1-based: "openlevel", the highest unlocked level, and
// "key", the selected one.

#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {
class PrefsStore;
class Scrollbar;
} // namespace lp

namespace game {

class levelmanager : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  std::vector<std::string> levelIcons; ///< the icon sprite of each level, index 0 for level 1
  lp::Ref<lp::SceneObject> container;  ///< the grid; its children are the level buttons in order
  std::string lockImage;               ///< the sprite of a locked level's button
  lp::Ref<lp::Scrollbar> Scrollbar;
  lp::Ref<lp::SceneObject> ConsentPanel;

  // ---- run-time state ----
  int level = 1; ///< the selected level as read before the first frame

  static void describe(lp::TypeBuilder<levelmanager>& t);

  void start() override;
  void update() override;

  // ---- bound on the selection screen ----
  /// Selects an unlocked level and opens the loading screen; a locked one only shows the consent panel.
  void setupLevel(int selectedLevel);
  /// Keeps the grid's scroll position for the next visit.
  void ScrollValue();
  /// Asks for the advertisement that unlocks one more level.
  void onVideoSkip();

  // ---- the level bookkeeping of the level scenes ----
  /// The selected level.
  [[nodiscard]] static int GetLevel(const lp::PrefsStore& prefs);
  /// Selects `selectedLevel` if it is unlocked; a locked level changes nothing.
  static void setLevel(lp::PrefsStore& prefs, int selectedLevel);
  /// Unlocks up to `levelNo`. A level unlocked for the first time pays kUnlockMoney; an unlocked one
  /// changes nothing.
  static void UpdateLevel(lp::PrefsStore& prefs, int levelNo);

  static constexpr int kUnlockMoney = 100;

private:
  void showGrid();
};

} // namespace game
