// The avatar screen's tabs.
#include "game/progress/AvatarManager.h"

#include "game/level/DesignerError.h"
#include "platform/core/SceneObject.h"
#include "platform/services/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

#include <string>

namespace game {

// Each tab press slides the page out, and the press that finds its toggle on starts a routine that
// swaps the contents and slides the page back in. Toggles and contents are matched by position, so
// entry 2 of one list belongs to entry 2 of the other.
void AvatarManager::describe(lp::TypeBuilder<AvatarManager>& t) {
  t.field("Container", &AvatarManager::Container)
      .field("ItemsContainers", &AvatarManager::ItemsContainers)
      .field("toggles", &AvatarManager::toggles)
      .op("TabChange", &AvatarManager::TabChange);
}

void AvatarManager::start() {
  // Entry 0 is skipped, so the first tab keeps the state the scene gave it.
  for (size_t i = 1; i < ItemsContainers.size(); ++i)
    if (ItemsContainers[i]) ItemsContainers[i]->setActive(false);
}

void AvatarManager::TabChange(int index) {
  if (present(*this, Container, "Container"))
    lp::tweenAnchoredPosition(*Container, kPageOut, 1.0f).setSnapping(true);
  if (index < 0 || index >= static_cast<int>(toggles.size()) || !toggles[index]) {
    designerError(*this, "there is no tab toggle " + std::to_string(index));
    return;
  }
  // A toggle that is now off only slides the page out; bringing it back is left to the call whose
  // toggle is on.
  if (toggles[index]->isOn()) startRoutine(showTab(index));
}

lp::TimedRoutine AvatarManager::showTab(int index) {
  co_await lp::wait::seconds(0.25f);
  for (auto& contents : ItemsContainers)
    if (contents) contents->setActive(false);
  // Only the upper bound is tested, because TabChange has already rejected a negative index.
  if (index < static_cast<int>(ItemsContainers.size()) && ItemsContainers[index])
    ItemsContainers[index]->setActive(true);
  else
    designerError(*this, "tab " + std::to_string(index) + " has no contents to show");
  if (Container) lp::tweenAnchoredPosition(*Container, {0, 0}, 1.0f).setSnapping(true);
}

LP_REGISTER(AvatarManager);

} // namespace game
