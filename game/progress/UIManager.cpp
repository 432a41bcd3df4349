// The main menu's sliding panels and popups.
#include "game/progress/UIManager.h"

#include "game/level/DesignerError.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Tween.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace game {

void UIManager::describe(lp::TypeBuilder<UIManager>& t) {
  t.field("CharacterSelection", &UIManager::CharacterSelection)
      .field("rectTransforms", &UIManager::rectTransforms)
      .field("RateusPopup", &UIManager::RateusPopup)
      .field("ShopPopup", &UIManager::ShopPopup)
      .field("DailyReward", &UIManager::DailyReward)
      .op("showRateus", &UIManager::showRateus)
      .op("hideRateus", &UIManager::hideRateus)
      .op("showShop", &UIManager::showShop)
      .op("hidesShop", &UIManager::hidesShop)
      .op("MenuPlay", &UIManager::MenuPlay)
      .op("ShowMenu", &UIManager::ShowMenu)
      .op("ShowDailyReward", &UIManager::ShowDailyReward)
      .op("HideDailyReward", &UIManager::HideDailyReward);
}

void UIManager::start() { startRoutine(opening()); }

// A timeline in which the slides run alongside the waits. Counted from the second frame, panel 0
// starts at 0 s, panel 1 at 1 s, panel 2 at 2 s and panel 3 at 4 s; the flag is set at 5 s. Each
// slide lasts half a second, so the last panel has come to rest before a daily reward may cover
// it.
lp::TimedRoutine UIManager::opening() {
  canshowReward = false;
  co_await lp::wait::nextFrame();
  slidePanel(0, {0, 0});
  co_await lp::wait::seconds(1);
  slidePanel(1, {0, 0});
  co_await lp::wait::seconds(1);
  slidePanel(2, {0, 0});
  co_await lp::wait::seconds(2);
  slidePanel(3, kLastPanelShown);
  co_await lp::wait::seconds(1);
  canshowReward = true;
}

// A panel the designer left out is skipped; the others keep their rhythm.
void UIManager::slidePanel(size_t index, lp::Vec2 to) {
  // The index is checked before the list is read; an entry that exists but is unset is left to the
  // check in slide.
  if (index >= rectTransforms.size()) {
    designerError(*this, "rectTransforms has no panel " + std::to_string(index));
    return;
  }
  slide(rectTransforms[index], "rectTransforms entry", to, 0.5f, false);
}

void UIManager::slide(const lp::Ref<lp::RectTransform>& panel, const char* field, lp::Vec2 to, float seconds,
                      bool snap) {
  if (present(*this, panel, field)) lp::tweenAnchoredPosition(*panel, to, seconds).setSnapping(snap);
}

// Scales all three axes to the same value over one second. At 0 the panel is shrunk to nothing but
// stays active, so MenuPlay only has to scale it back to 1.
void UIManager::scale(float to) {
  if (present(*this, CharacterSelection, "CharacterSelection"))
    lp::tweenLocalScale(*CharacterSelection, lp::Vec3(to), 1.0f);
}

void UIManager::showRateus() { slide(RateusPopup, "RateusPopup", {0, 0}, 0.5f, true); }
void UIManager::hideRateus() { slide(RateusPopup, "RateusPopup", kRateusHidden, 0.5f, true); }
void UIManager::showShop() { slide(ShopPopup, "ShopPopup", {0, 0}, 0.5f, true); }
void UIManager::hidesShop() { slide(ShopPopup, "ShopPopup", kShopHidden, 0.5f, true); }
void UIManager::MenuPlay() { scale(1); }
void UIManager::ShowMenu() { scale(0); }

// The condition reads the member again at each test, so a request made during the opening is held
// until the flag turns true. With a request 2 s into the timeline, the slide starts about 3 s
// later; after the opening there is nothing left to wait for.
lp::TimedRoutine UIManager::ShowDailyReward() {
  co_await lp::wait::until([this] { return canshowReward; });
  slide(DailyReward, "DailyReward", {0, 0}, 1.0f, true);
}

void UIManager::HideDailyReward() { slide(DailyReward, "DailyReward", kDailyRewardHidden, 1.0f, true); }

LP_REGISTER(UIManager);

} // namespace game
