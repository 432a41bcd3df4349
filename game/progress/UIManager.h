#pragma once
// The main menu's motion: the four menu panels slide in one after another when the menu opens, and the
// rate-us, shop and daily-reward popups and the in-menu character panel slide or scale in and out. The
// daily reward waits until the opening has finished.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"

#include <vector>

namespace lp {
class RectTransform;
}

namespace game {

class UIManager : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::SceneObject> CharacterSelection; ///< shown and hidden by scaling
  /// The four menu panels, in the order they slide in.
  std::vector<lp::Ref<lp::RectTransform>> rectTransforms;
  lp::Ref<lp::RectTransform> RateusPopup;
  lp::Ref<lp::RectTransform> ShopPopup;
  lp::Ref<lp::RectTransform> DailyReward;

  // ---- run-time state ----
  bool canshowReward = false; ///< the opening has finished

  static void describe(lp::TypeBuilder<UIManager>& t);

  void start() override;

  // ---- buttons ----
  void showRateus();
  void hideRateus();
  void showShop();
  void hidesShop();
  void MenuPlay();
  void ShowMenu();
  /// Slides the daily reward in once the opening has finished; bound to whatever announces a reward.
  lp::TimedRoutine ShowDailyReward();
  void HideDailyReward();

  // Where the popups rest when hidden (they fit the 1920 x 1080 reference screen).
  static constexpr lp::Vec2 kRateusHidden{-2300, 0};
  static constexpr lp::Vec2 kShopHidden{0, 2200};
  static constexpr lp::Vec2 kDailyRewardHidden{0, -2600};
  /// Where the last menu panel comes to rest.
  static constexpr lp::Vec2 kLastPanelShown{0, 558};

private:
  lp::TimedRoutine opening();
  void slidePanel(size_t index, lp::Vec2 to);
  void slide(const lp::Ref<lp::RectTransform>& panel, const char* field, lp::Vec2 to, float seconds,
             bool snap);
  void scale(float to);
};

} // namespace game
