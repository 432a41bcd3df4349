#pragma once
// The tabs of the avatar screen: pressing a tab slides the page out; if that tab is on, the page comes
// back a moment later showing that tab's contents.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"

#include <vector>

namespace lp {
class RectTransform;
class Toggle;
} // namespace lp

namespace game {

class AvatarManager : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::RectTransform> Container;                  ///< the sliding page
  std::vector<lp::Ref<lp::SceneObject>> ItemsContainers; ///< the contents of each tab
  std::vector<lp::Ref<lp::Toggle>> toggles;              ///< the tab toggles, in the same order

  static void describe(lp::TypeBuilder<AvatarManager>& t);

  void start() override;

  void TabChange(int index);

  static constexpr lp::Vec2 kPageOut{-2333, 0};

private:
  lp::TimedRoutine showTab(int index);
};

} // namespace game
