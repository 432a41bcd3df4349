/*
 * Pulls the camera in along the line from the character's pivot when something stands in the way.
 * awake() finds the character through the PlayerMovement above the camera, and without it
 * lateUpdate() does nothing.
 */
#include "game/player/CameraClearance.h"

#include "game/level/DesignerError.h"
#include "game/player/PlayerMovement.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

#include <glm/geometric.hpp>

namespace game {

LP_REGISTER(CameraClearance);

void CameraClearance::describe(lp::TypeBuilder<CameraClearance>& t) {
  t.field("pivotHeight", &CameraClearance::pivotHeight)
      .field("margin", &CameraClearance::margin)
      .field("minDistance", &CameraClearance::minDistance);
}

void CameraClearance::awake() {
  if (auto* movement = object().getInParent<PlayerMovement>())
    m_character = &movement->object();
  else
    designerError(*this, "no PlayerMovement among the camera's parents");
}

void CameraClearance::lateUpdate() {
  lp::PhysicsSystem* physics = world().system<lp::PhysicsSystem>();
  if (!m_character || !physics) return;
  const lp::Vec3 pivot = m_character->position() + lp::kUp * pivotHeight;
  const lp::Vec3 toCamera = object().position() - pivot;
  const float length = glm::length(toCamera);
  // Leaving here also keeps the division below away from a zero length, as long as minDistance is
  // not negative.
  if (length <= minDistance) return;
  const lp::Vec3 dir = toCamera / length;
  // The character's own colliders (its capsule, anything it carries) never block its camera.
  for (const lp::RaycastHit& hit : physics->raycastAll(pivot, dir, length + margin)) {
    const lp::SceneObject* o = hit.object();
    if (!o || o == m_character.get() || o->isChildOf(*m_character)) continue;
    // With the default fields, a wall 3 units from the pivot puts the camera at 2.8; one at 0.5
    // would give 0.3, so it is held at 0.4.
    const float distance = std::max(minDistance, hit.distance - margin);
    if (distance < length) object().setPosition(pivot + dir * distance);
    return;
  }
}

} // namespace game
