#include "platform/physics/CameraRaycaster.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/EventSystem.h"

namespace lp {

LP_REGISTER(CameraRaycaster);

void CameraRaycaster::describe(TypeBuilder<CameraRaycaster>& t) {
  t.field("layerMask", &CameraRaycaster::layerMask)
      .field("maxDistance", &CameraRaycaster::maxDistance)
      .field("hitTriggers", &CameraRaycaster::hitTriggers);
}

CameraRaycaster::~CameraRaycaster() {
  // The world tears down objects before its systems, so the event system is still there.
  if (m_registered)
    if (EventSystem* events = EventSystem::of(world())) events->removeRaycaster(this);
}

void CameraRaycaster::onEnable() {
  EventSystem* events = EventSystem::of(world());
  if (!events) {
    logOnce("camera-raycaster:" + object().path(),
            object().path() + ": CameraRaycaster has no UI event system to serve");
    return;
  }
  events->addRaycaster(this);
  m_registered = true;
}

void CameraRaycaster::onDisable() {
  if (!m_registered) return;
  if (EventSystem* events = EventSystem::of(world())) events->removeRaycaster(this);
  m_registered = false;
}

SceneObject* CameraRaycaster::hitObject(Vec2 screenPixels) {
  const Camera* camera = object().get<Camera>();
  if (!camera || !camera->isActiveAndEnabled()) return nullptr;
  RaycastHit hit;
  if (!installPhysics(world()).screenRaycast(*camera, screenPixels, Input::screenSizeOf(world()), hit,
                                             maxDistance, {static_cast<uint32_t>(layerMask), hitTriggers}))
    return nullptr;
  return hit.object();
}

} // namespace lp
