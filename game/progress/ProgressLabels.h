#pragma once
// Labels that show a stored value every frame, so every screen shows what the saved game holds.

#include "platform/core/SceneBehaviour.h"

#include <string>

namespace lp {
class Text;
}

namespace game {

/// The coin balance, in the text label on its own object. A first run stores 0 coins.
class ShowCoins : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<ShowCoins>& t);

  void start() override;
  void update() override;
};

/// The score. It is written the moment its popup opens too, so the popup never shows a stale score for
/// its first frame.
class score : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Text> scored;

  static void describe(lp::TypeBuilder<score>& t);

  void onEnable() override { update(); }
  void update() override;
};

/// The selected level as `prefix` followed by its number ("Level 5"), in `label` or the text label on
/// its own object.
class LevelLabel : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Text> label;
  std::string prefix = "Level ";

  static void describe(lp::TypeBuilder<LevelLabel>& t);

  /// Written as soon as the label shows, so a new scene's first drawn frame already names the level.
  void onEnable() override { show(); }
  void update() override { show(); }

private:
  void show();
};

} // namespace game
