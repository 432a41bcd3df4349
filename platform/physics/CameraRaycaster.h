#pragma once
// Lets the UI's pointer events reach 3D objects: put it beside a Camera, and a pointer that misses every
// widget is cast as a ray from that camera; the object it hits hears the pointer events.

#include "platform/core/SceneBehaviour.h"
#include "platform/ui/PointerEvents.h"

namespace lp {

class CameraRaycaster final : public SceneBehaviour, public PointerRaycaster {
public:
  // ---- designer fields ----
  int layerMask = -1; ///< bits of the layers the pointer can touch; -1 is every layer
  float maxDistance = 1000.0f;
  bool hitTriggers = false;

  static void describe(TypeBuilder<CameraRaycaster>& t);
  ~CameraRaycaster() override;

  /// The object under a screen pixel (origin top left), through this object's camera.
  SceneObject* hitObject(Vec2 screenPixels) override;

  void onEnable() override;
  void onDisable() override;

private:
  bool m_registered = false;
};

} // namespace lp
