/*
 * Offers a camera's view of the 3D scene to the UI event system. Enabling adds the component to
 * that system's raycasters; disabling or destroying it takes it out again, with m_registered
 * recording whether there is anything to undo. In between, hitObject answers a screen pixel with a
 * physics ray cast through the camera on the same object, and pointerMoved turns pointer travel
 * into look axes for one frame.
 */
#include "platform/physics/CameraRaycaster.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/EventSystem.h"

namespace lp {

LP_REGISTER(CameraRaycaster);

void CameraRaycaster::describe(TypeBuilder<CameraRaycaster>& t) {
  t.field("layerMask", &CameraRaycaster::layerMask)
      .field("maxDistance", &CameraRaycaster::maxDistance)
      .field("hitTriggers", &CameraRaycaster::hitTriggers)
      .field("lookAxes", &CameraRaycaster::lookAxes);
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
    // The flag stays false here, so neither onDisable nor the destructor tries to undo a
    // registration.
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
  // A missing or disabled camera counts as a miss.
  if (!camera || !camera->isActiveAndEnabled()) return nullptr;
  RaycastHit hit;
  // A layerMask of -1 casts to a value with all 32 bits set, so it selects every layer.
  if (!installPhysics(world()).screenRaycast(*camera, screenPixels, Input::screenSizeOf(world()), hit,
                                             maxDistance, {static_cast<uint32_t>(layerMask), hitTriggers}))
    return nullptr;
  return hit.object();
}

void CameraRaycaster::pointerMoved(const PointerEvent& e) {
  if (!lookAxes || !isActiveAndEnabled()) return;
  TouchInput* touch = TouchInput::of(world());
  if (!touch) return;
  // Screen y grows downwards; the look axis grows upwards, as with a touch pad.
  touch->setAxisForFrame("Mouse X", e.delta.x * Input::kMouseAxisScale);
  touch->setAxisForFrame("Mouse Y", -e.delta.y * Input::kMouseAxisScale);
}

} // namespace lp
