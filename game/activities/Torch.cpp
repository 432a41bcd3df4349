/*
 * Places a light at the view and scales its brightness by the fill of the battery image, which it
 * only reads. start must have stored the full intensity first, since the later brightness is
 * computed from it.
 */
#include "game/activities/Torch.h"

#include "game/activities/ActivityRefs.h"
#include "game/level/LevelManager.h"
#include "platform/core/World.h"
#include "platform/graphics/Light.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace game {

void TorchBeam::describe(lp::TypeBuilder<TorchBeam>& t) {
  t.field("charge", &TorchBeam::charge)
      .field("holder", &TorchBeam::holder)
      .field("offset", &TorchBeam::offset)
      .field("dimBelow", &TorchBeam::dimBelow)
      .field("failWhenEmpty", &TorchBeam::failWhenEmpty)
      .field("reason", &TorchBeam::reason)
      .field("gm", &TorchBeam::gm);
}

void TorchBeam::start() {
  if (const lp::Light* light = object().get<lp::Light>())
    fullIntensity = light->intensity;
  else
    designerError(*this, "no Light on the beam's object: the torch lights nothing");
}

lp::SceneObject* TorchBeam::followed() const {
  if (holder) return holder.get();
  if (LevelManager* lm = LevelManager::instance.get(); lm && lm->PlayerCamera) return lm->PlayerCamera.get();
  return nullptr;
}

void TorchBeam::lateUpdate() {
  if (lp::SceneObject* view = followed()) {
    object().setPosition(view->position() + view->rotation() * offset);
    object().setRotation(view->rotation());
  }
  if (!charge) return;
  const float left = charge->fillAmount();
  // With dimBelow at 0.2, a charge of 0.05 gives a quarter of the full intensity and 0.5 gives all
  // of it. A dimBelow of 0 skips the division and keeps the light full.
  if (lp::Light* light = object().get<lp::Light>())
    light->intensity = fullIntensity * (dimBelow > 0 ? std::clamp(left / dimBelow, 0.0f, 1.0f) : 1.0f);
  // The flag is set before the GameManager is looked up, so the failure is tried once even if none
  // is found.
  if (failWhenEmpty && left <= 0 && !failed) {
    failed = true;
    if (GameManager* game = activity::gameOf(*this, gm)) game->onFail(reason);
  }
}

LP_REGISTER(TorchBeam);

} // namespace game
