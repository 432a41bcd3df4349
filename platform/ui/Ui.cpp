/*
 * Adds each input and UI system only if the world lacks it, then hands existing canvases and
 * overlays to a newly made event system.
 */
#include "platform/ui/Ui.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"
#include "platform/services/SaveProblemNotice.h"
#include "platform/services/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"

namespace lp {

void installUi(World& world) {
  if (!world.system<Input>()) world.addSystem<Input>();
  if (!world.system<TouchInput>()) world.addSystem<TouchInput>(world);
  if (!world.system<TweenRunner>()) world.addSystem<TweenRunner>();
  if (!world.system<SaveProblemNotice>()) world.addSystem<SaveProblemNotice>();
  // The sweep sits inside this check, so a repeated call doesn't register the same canvases and
  // overlays again.
  if (!world.system<EventSystem>()) {
    EventSystem& es = world.addSystem<EventSystem>(world);
    // Canvases and overlays made before the event system existed.
    for (Canvas* c : world.findAllBehaviours<Canvas>(true)) es.addCanvas(*c);
    // Overlays are recognised by a cast, so the search goes through SceneBehaviour and keeps those
    // that are also a ScreenOverlay.
    for (SceneBehaviour* b : world.findAllBehaviours<SceneBehaviour>(true))
      if (dynamic_cast<ScreenOverlay*>(b)) es.addOverlay(*b);
  }
}

} // namespace lp
