#pragma once
// What the activities do with their designer references: switch an object, reach the level's
// GameManager or HUD through the object that carries it. A missing reference is a designer error: it is
// logged once, naming the object and the field, and the step is skipped.

#include "game/level/ActivityObjective.h"
#include "game/level/DesignerError.h"
#include "game/level/GameManager.h"
#include "game/level/HUD_PopupManager.h"
#include "game/level/LevelManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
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

/// Wins the level, or completes the objective when `gm` is one step of a longer level.
inline void reportSuccess(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& gm) {
  if (gm)
    if (ActivityObjective* step = gm->get<ActivityObjective>()) return step->completed();
  if (GameManager* g = on<GameManager>(b, gm, "gm", "GameManager")) g->onSuccess();
}

/// Fails the level; `reason` is what the fail popup tells the player ("Wrong code", "You were caught").
inline void reportFailure(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& gm,
                          std::string_view reason = {}) {
  if (gm)
    if (ActivityObjective* step = gm->get<ActivityObjective>()) return step->failed(reason);
  if (GameManager* g = on<GameManager>(b, gm, "gm", "GameManager")) g->onFail(reason);
}

/// Ends the level through the scene's running GameManager, whatever object the behaviour is given.
inline void reportOnSingleton(const lp::SceneBehaviour& b, bool success, std::string_view reason = {}) {
  GameManager* g = GameManager::Instance.get();
  if (!g) {
    designerError(b, "no GameManager has started; the outcome is not reported");
    return;
  }
  if (success)
    g->onSuccess();
  else
    g->onFail(reason);
}

inline HUD_PopupManager* hudOn(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& holder,
                               std::string_view field) {
  // A step of a longer level has no HUD of its own: the level's one serves.
  if (holder && holder->get<ActivityObjective>() && HUD_PopupManager::Instance)
    return HUD_PopupManager::Instance.get();
  return on<HUD_PopupManager>(b, holder, field, "HUD_PopupManager");
}

/// The GameManager on `gm`, or the scene's live one when the designer left `gm` unset (a level file cannot
/// name the HUD of the scene that holds it); nullptr (logged once) when there is neither.
inline GameManager* gameOf(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& gm) {
  if (gm) return on<GameManager>(b, gm, "gm", "GameManager");
  if (GameManager* live = GameManager::Instance.get()) return live;
  designerError(b, "gm is not set and no GameManager has started");
  return nullptr;
}

/// The HUD on `gm`, or the scene's live one when `gm` is unset.
inline HUD_PopupManager* hudOf(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& gm) {
  if (gm) return hudOn(b, gm, "gm");
  if (HUD_PopupManager* live = HUD_PopupManager::Instance.get()) return live;
  designerError(b, "gm is not set and no HUD has started");
  return nullptr;
}

/// Completes the current objective when it is `name`, through the running LevelManager.
inline void completeTask(const lp::SceneBehaviour& b, const std::string& name) {
  if (LevelManager* lm = LevelManager::instance.get())
    lm->TaskCompleted(name);
  else
    designerError(b, "no LevelManager has started; objective \"" + name + "\" is not reported");
}

inline void setInteractable(const lp::SceneBehaviour& b, const lp::Ref<lp::Button>& button,
                            std::string_view field, bool on) {
  if (present(b, button, field)) button->setInteractable(on);
}

/// Sets the animation trigger `name` on the AnimationController of the object of `field`.
inline void setTrigger(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& holder,
                       std::string_view field, std::string_view name) {
  if (auto* animator = on<lp::AnimationController>(b, holder, field, "AnimationController"))
    animator->setTrigger(name);
}

/// Plays the state `state` on the AnimationController of the object of `field` (from its start, unless it
/// is already playing).
inline void playState(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& holder,
                      std::string_view field, std::string_view state) {
  if (auto* animator = on<lp::AnimationController>(b, holder, field, "AnimationController"))
    animator->play(state);
}

/// Plays the audio source of `field` from the start.
inline void play(const lp::SceneBehaviour& b, const lp::Ref<lp::AudioSource>& source,
                 std::string_view field) {
  if (present(b, source, field)) source->play();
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

} // namespace game::activity
