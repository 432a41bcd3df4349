#pragma once
// The loading screen: loads the scene named by `SceneName` in the background and shows its progress as a
// whole percentage and a bar. The bar fills three times as fast as the load, so it is full once a third
// is done; the new scene replaces the loading screen the moment it is ready.

#include "platform/core/SceneBehaviour.h"

#include <string>

namespace lp {
class Image;
class Text;
} // namespace lp

namespace game {

class LoadingBarScript : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  std::string SceneName; ///< the scene to load
  lp::Ref<lp::Text> m_Text;
  lp::Ref<lp::Image> loadingbar;

  static void describe(lp::TypeBuilder<LoadingBarScript>& t);

  void start() override;

  /// Writes one frame's progress (0 to 1) into the text and the bar.
  void showProgress(float progress);

  /// The percentage text: the progress times 100, truncated, followed by "%".
  [[nodiscard]] static std::string percentText(float progress);
  /// A float written the way the log shows it: the shortest form that reads back the same ("0", "0.3").
  [[nodiscard]] static std::string floatText(float value);

private:
  lp::TimedRoutine load();
};

} // namespace game
