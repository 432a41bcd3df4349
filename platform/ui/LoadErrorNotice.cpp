#include "platform/ui/LoadErrorNotice.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

namespace lp {

namespace {
// Enough of the error to name the file and the object; the rest is in the log.
constexpr size_t kDetailsLimit = 160;
} // namespace

void LoadErrorNotice::describe(TypeBuilder<LoadErrorNotice>& t) {
  t.field("details", &LoadErrorNotice::details).field("menuScene", &LoadErrorNotice::menuScene);
  t.op("BackToMenu", &LoadErrorNotice::BackToMenu);
}

void LoadErrorNotice::show(World& world, const std::string& scene, const std::string& error) {
  // A second failure (the menu itself broken) replaces the card instead of stacking another.
  for (SceneObject* root : world.roots())
    if (root->get<LoadErrorNotice>()) root->destroy();
  SceneObject* card = world.instantiate(kTemplate);
  LoadErrorNotice* notice = card ? card->get<LoadErrorNotice>() : nullptr;
  if (!notice) {
    logOnce("load-error-notice",
            std::string("cannot show the load failure of \"") + scene + "\" to the player: template " +
                kTemplate + " has no LoadErrorNotice",
            LogLevel::Error);
    return;
  }
  std::string line = error.substr(0, error.find('\n'));
  if (line.size() > kDetailsLimit) line = line.substr(0, kDetailsLimit) + "...";
  if (notice->details) notice->details->text = line;
}

void LoadErrorNotice::BackToMenu() { world().loadScene(menuScene); }

LP_REGISTER(LoadErrorNotice);

} // namespace lp
