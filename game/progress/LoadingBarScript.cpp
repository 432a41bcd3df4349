// The loading screen.
#include "game/progress/LoadingBarScript.h"

#include "game/level/DesignerError.h"
#include "platform/core/Charconv.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

// A routine begun in start loads the next scene in the background and, once a frame until the load
// is done, copies its progress into the text and the bar. The two text helpers keep no state, so
// they can be used without a loading screen.
void LoadingBarScript::describe(lp::TypeBuilder<LoadingBarScript>& t) {
  t.field("SceneName", &LoadingBarScript::SceneName)
      .field("m_Text", &LoadingBarScript::m_Text)
      .field("loadingbar", &LoadingBarScript::loadingbar);
}

void LoadingBarScript::start() { startRoutine(load()); }

lp::TimedRoutine LoadingBarScript::load() {
  // Lets one frame pass before the load begins.
  co_await lp::wait::nextFrame();
  std::shared_ptr<lp::AsyncLoad> operation = world().loadSceneAsync(SceneName);
  operation->allowActivation = true;
  lp::log("Pro :" + floatText(operation->progress()));
  while (!operation->isDone()) {
    showProgress(operation->progress());
    co_await lp::wait::nextFrame();
  }
}

void LoadingBarScript::showProgress(float progress) {
  if (present(*this, m_Text, "m_Text")) m_Text->text = percentText(progress);
  // At progress 0.25 the text reads 25% while the bar is at 0.75.
  if (present(*this, loadingbar, "loadingbar")) loadingbar->setFillAmount(progress * 3);
}

std::string LoadingBarScript::percentText(float progress) {
  // The cast drops the fraction, so 0.999 reads 99%, not 100%.
  return std::to_string(static_cast<int>(progress * 100)) + "%";
}

std::string LoadingBarScript::floatText(float value) {
  char buffer[32];
  auto result = lp::toChars(buffer, buffer + sizeof buffer, value);
  // The string is built from the range that was written, so the buffer needs no terminator.
  return std::string(buffer, result.ptr);
}

LP_REGISTER(LoadingBarScript);

} // namespace game
