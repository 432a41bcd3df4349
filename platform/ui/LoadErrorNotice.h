#pragma once
// What the player sees when a scene or level cannot be loaded during play: a card over everything that
// says so, with the first line of the error for a bug report and a button back to the menu. Without it a
// broken level left the player on the loading screen for good. The card is the template "load_error"; the
// program makes it the world's load-failure handler (World::setLoadFailureHandler).

#include "platform/core/Ref.h"
#include "platform/core/SceneBehaviour.h"

#include <string>

namespace lp {

class Text;

class LoadErrorNotice : public SceneBehaviour {
public:
  Ref<Text> details;              ///< shows the first line of the error
  std::string menuScene = "Menu"; ///< where the button leads

  static void describe(TypeBuilder<LoadErrorNotice>& t);

  /// Shows the card for the failed load of `scene` (replacing one already shown). If the card itself
  /// cannot be made, the error stays in the log only.
  static void show(World& world, const std::string& scene, const std::string& error);
  /// The button: loads the menu scene.
  void BackToMenu();

  /// The template of the card.
  static constexpr const char* kTemplate = "load_error";
};

} // namespace lp
