#pragma once
// What the activities do with their designer references: switch an object, reach the level's
// GameManager or HUD through the object that carries it. A missing reference is a designer error: it is
// logged once, naming the object and the field, and the step is skipped.

#include "game/level/DesignerError.h"
#include "game/level/GameManager.h"
#include "game/level/HUD_PopupManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"

#include <string>
#include <string_view>

namespace game::activity {

/// Shows or hides `obj`; logs once when `field` is not set.
inline void setActive(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& obj,
                      std::string_view field, bool active) {
  if (present(b, obj, field)) obj->setActive(active);
}

/// The behaviour of type T on the object of `field`, or nullptr (logged once).
template <class T>
T* on(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& holder, std::string_view field,
      std::string_view typeName) {
  if (!present(b, holder, field)) return nullptr;
  if (T* t = holder->get<T>()) return t;
  designerError(b, std::string(field) + " (" + holder->name() + ") has no " + std::string(typeName));
  return nullptr;
}

inline void reportSuccess(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& gm) {
  if (GameManager* g = on<GameManager>(b, gm, "gm", "GameManager")) g->onSuccess();
}

/// Fails the level; `reason` is what the fail popup tells the player ("Wrong code", "You were caught").
inline void reportFailure(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& gm,
                          std::string_view reason = {}) {
  if (GameManager* g = on<GameManager>(b, gm, "gm", "GameManager")) g->onFail(reason);
}

inline HUD_PopupManager* hudOn(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& holder,
                               std::string_view field) {
  return on<HUD_PopupManager>(b, holder, field, "HUD_PopupManager");
}

/// The bar image of `field`, or nullptr (logged once).
inline lp::Image* bar(const lp::SceneBehaviour& b, const lp::Ref<lp::Image>& mask,
                      std::string_view field = "Mask") {
  return present(b, mask, field) ? mask.get() : nullptr;
}

/// The bar's fill, 0 when the bar is missing.
inline float fillOf(const lp::SceneBehaviour& b, const lp::Ref<lp::Image>& mask) {
  const lp::Image* image = bar(b, mask);
  return image ? image->fillAmount() : 0.0f;
}

inline void setFill(const lp::SceneBehaviour& b, const lp::Ref<lp::Image>& mask, float amount) {
  if (lp::Image* image = bar(b, mask)) image->setFillAmount(amount);
}

/// Adds frame time / `perFrameTime` + `constant` to the bar: the frame-rate dependent gain most bars use.
inline void addToBar(const lp::SceneBehaviour& b, const lp::Ref<lp::Image>& mask, float constant,
                     float perFrameTime = 100) {
  if (lp::Image* image = bar(b, mask))
    image->setFillAmount(image->fillAmount() + (b.world().time().deltaTime / perFrameTime + constant));
}

inline void setDrag(const lp::SceneBehaviour& b, const lp::Ref<lp::RigidBody>& rb, std::string_view field,
                    float drag) {
  if (present(b, rb, field)) rb->drag = drag;
}

/// Sets animation trigger `name` on the controller of `holder`.
inline void trigger(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& holder,
                    std::string_view field, std::string_view name) {
  if (auto* anim = on<lp::AnimationController>(b, holder, field, "AnimationController"))
    anim->setTrigger(name);
}

} // namespace game::activity
