#pragma once
// Keeps a following camera on the near side of walls: every frame, after the camera has been placed, a
// ray runs from a point above the character's feet to the camera, and when a solid collider lies between
// them the camera moves in front of it. Indoors the third-person view then shows the room the character
// stands in instead of the outside of the house. Put it beside the camera, inside the character.

#include "platform/core/SceneBehaviour.h"

namespace game {

class CameraClearance : public lp::SceneBehaviour {
public:
  // ---- designer fields ----
  float pivotHeight = 1.5f; ///< where the ray starts, above the character's root
  float margin = 0.2f;      ///< how far in front of the wall the camera stops
  float minDistance = 0.4f; ///< the camera comes no closer to the pivot than this

  static void describe(lp::TypeBuilder<CameraClearance>& t);

  void awake() override;
  void lateUpdate() override;

private:
  lp::Ref<lp::SceneObject> m_character;
};

} // namespace game
