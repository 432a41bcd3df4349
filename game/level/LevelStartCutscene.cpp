#include "game/level/LevelStartCutscene.h"

#include "game/level/DesignerError.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/World.h"

#include <cmath>

namespace game {

void LevelStartCutscene::describe(lp::TypeBuilder<LevelStartCutscene>& t) {
  t.field("cutSceneType", &LevelStartCutscene::cutSceneType)
      .field("Target", &LevelStartCutscene::Target)
      .field("Speed", &LevelStartCutscene::Speed)
      .field("StopDistance", &LevelStartCutscene::StopDistance)
      .field("UsePlayerTarget", &LevelStartCutscene::UsePlayerTarget)
      .field("UseLookAt", &LevelStartCutscene::UseLookAt)
      .field("IsSkipAble", &LevelStartCutscene::IsSkipAble)
      .field("offset", &LevelStartCutscene::offset);
}

namespace {

/// Turns the direction of `a` towards that of `b` by the fraction t of the angle between them while the
/// length goes linearly from |a| to |b|: both taken as vectors from the world origin.
lp::Vec3 slerpVectors(lp::Vec3 a, lp::Vec3 b, float t) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return lp::lerp(a, b, t);
  const lp::Vec3 da = a / la, db = b / lb;
  const float angle = std::acos(lp::clamp(glm::dot(da, db), -1.0f, 1.0f));
  const float length = lp::lerp(la, lb, t);
  if (angle < 1e-5f) return da * length;
  lp::Vec3 axis = glm::cross(da, db);
  if (glm::length(axis) < 1e-6f) {
    // Opposite directions: any axis square to them will do.
    axis = glm::cross(da, std::abs(da.x) < 0.9f ? lp::kRight : lp::kUp);
  }
  const lp::Quat turn = glm::angleAxis(angle * t, glm::normalize(axis));
  return (turn * da) * length;
}

} // namespace

void LevelStartCutscene::takePlayerAsTarget() {
  if (!UsePlayerTarget) return;
  if (lp::SceneObject* player = world().findWithTag("Player")) Target = player;
}

void LevelStartCutscene::start() {
  // A target placed by the designer is kept; the player stands in only for a missing one.
  if (!Target) takePlayerAsTarget();
  if (cutSceneType == CutSceneType::Animated) {
    if (auto* animator = object().get<lp::AnimationController>())
      animator->setEnabled(true);
    else
      designerError(*this, "an Animated shot needs an AnimationController on the camera");
  }
}

void LevelStartCutscene::update() {
  if (!Target) takePlayerAsTarget();
  const float t = lp::clamp01(Speed * 0.1f * world().time().deltaTime);
  lp::SceneObject& camera = object();
  switch (cutSceneType) {
  case CutSceneType::none:
  case CutSceneType::Animated:
    return;
  case CutSceneType::lerpFwd:
    if (Target && lp::distance(camera.position(), Target->position()) > StopDistance)
      camera.setPosition(lp::lerp(camera.position(), Target->position(), t));
    return;
  case CutSceneType::lerpBwd:
    if (camera.childCount() == 0) {
      designerError(*this, "a lerpBwd shot needs a first child placed in the direction of travel");
      return;
    }
    camera.setPosition(lp::lerp(camera.position(), camera.child(0)->position(), t));
    return;
  case CutSceneType::slerp:
    if (Target && lp::distance(camera.position(), Target->position()) > StopDistance)
      camera.setPosition(slerpVectors(camera.position(), Target->position(), t));
    return;
  case CutSceneType::rotateAround:
    if (Target) camera.rotateAround(Target->position(), lp::kUp, Speed * 10 * world().time().deltaTime);
    return;
  }
}

LP_REGISTER(LevelStartCutscene);

} // namespace game
