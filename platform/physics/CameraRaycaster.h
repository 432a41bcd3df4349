#pragma once
// Lets the UI's pointer events reach 3D objects: put it beside a Camera, and a pointer that misses every
// widget is cast as a ray from that camera; the object it hits hears the pointer events.
//
// With `lookAxes`, a finger pressed on an object it found also writes its movement to the touch-input
// axes "Mouse X" and "Mouse Y" for the frame, as a touch pad does: a model that turns by the look axes
// turns under the finger that holds it, with no pad in front of it to take the touch.

#include "platform/core/SceneBehaviour.h"
#include "platform/ui/PointerEvents.h"

namespace lp {

class CameraRaycaster final : public SceneBehaviour, public PointerRaycaster {
public:
  // ---- designer fields ----
  int layerMask = -1; ///< bits of the layers the pointer can touch; -1 is every layer
  float maxDistance = 1000.0f;
  bool hitTriggers = false;
  bool lookAxes = false;

  static void describe(TypeBuilder<CameraRaycaster>& t);
  ~CameraRaycaster() override;

  /// The object under a screen pixel (origin top left), through this object's camera.
  SceneObject* hitObject(Vec2 screenPixels) override;
  void pointerMoved(const PointerEvent& e) override;

  void onEnable() override;
  void onDisable() override;

private:
  bool m_registered = false;
};

} // namespace lp
