/*
 * Places a camera object every frame from the pose of a car's drawn body. update reads the switch
 * button and lateUpdate then places the camera, so a view picked in update already holds for that
 * placement. They share m_placed: ChangeCamera, setTarget and onEnable clear it, and the next
 * placement takes over the car's heading at once instead of easing towards it. Without a car the
 * flag stays cleared, so that jump waits until there is one.
 */
#include "platform/vehicles/ChaseCamera.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/VehicleController.h"

#include <cmath>

namespace lp {

LP_REGISTER(ChaseCamera);

void ChaseCamera::describe(TypeBuilder<ChaseCamera>& t) {
  t.field("playerCar", &ChaseCamera::playerCar)
      .field("cameraSwitchCount", &ChaseCamera::cameraSwitchCount)
      .field("view", &ChaseCamera::view)
      .field("distance", &ChaseCamera::distance)
      .field("height", &ChaseCamera::height)
      .field("farDistance", &ChaseCamera::farDistance)
      .field("farHeight", &ChaseCamera::farHeight)
      .field("bonnetOffset", &ChaseCamera::bonnetOffset)
      .field("lookHeight", &ChaseCamera::lookHeight)
      .field("turnSharpness", &ChaseCamera::turnSharpness)
      .field("clearance", &ChaseCamera::clearance)
      .field("switchButton", &ChaseCamera::switchButton)
      .op("ChangeCamera", &ChaseCamera::ChangeCamera);
}

namespace {

float headingOf(const SceneObject& o) {
  // Zero degrees is along +z and 90 along +x, which is why place() rebuilds the direction with
  // sine for x and cosine for z.
  const Vec3 f = o.forward();
  return std::atan2(f.x, f.z) * kRad2Deg;
}

} // namespace

void ChaseCamera::ChangeCamera() {
  ++cameraSwitchCount;
  // A count of 2 becomes 3 and wraps to 0, and so does 50 after becoming 51. The cast below
  // therefore only sees values the enum has.
  if (cameraSwitchCount < 0 || cameraSwitchCount > 2) cameraSwitchCount = 0;
  view = static_cast<ChaseView>(cameraSwitchCount);
  m_placed = false;
}

void ChaseCamera::setTarget(SceneObject* car) {
  playerCar = car;
  m_placed = false;
}

void ChaseCamera::onEnable() { m_placed = false; }

SceneObject* ChaseCamera::drawnCar() const {
  if (!playerCar) return nullptr;
  if (const auto* c = playerCar->get<VehicleController>()) return &c->drawnBody();
  return playerCar.get();
}

void ChaseCamera::update() {
  const TouchInput* input = TouchInput::of(world());
  if (input && !switchButton.empty() && input->getButtonDown(switchButton)) ChangeCamera();
}

void ChaseCamera::lateUpdate() { place(!m_placed); }

void ChaseCamera::place(bool snap) {
  SceneObject* car = drawnCar();
  if (!car) return;
  m_placed = true;
  const float heading = headingOf(*car);
  if (snap || view == ChaseView::Bonnet) {
    m_yaw = heading;
  } else {
    // The exponential makes the easing independent of frame rate: at sharpness 5 a 0.02 s frame
    // closes about 9.5% of the gap, and two of them close as much as one of 0.04 s.
    const float k = 1.0f - std::exp(-turnSharpness * world().time().deltaTime);
    m_yaw += deltaAngle(m_yaw, heading) * k;
  }
  if (view == ChaseView::Bonnet) {
    object().setPositionAndRotation(car->position() + car->rotation() * bonnetOffset, car->rotation());
    return;
  }
  const bool far = view == ChaseView::FarBehind;
  const float back = far ? farDistance : distance;
  const float up = far ? farHeight : height;
  const Vec3 behind{std::sin(m_yaw * kDeg2Rad), 0, std::cos(m_yaw * kDeg2Rad)};
  const Vec3 pivot = car->position() + kUp * lookHeight;
  Vec3 wanted = car->position() - behind * back + kUp * up;

  // Stop in front of whatever stands between the car and the camera (the car itself aside).
  if (auto* physics = world().system<PhysicsSystem>()) {
    const Vec3 ray = wanted - pivot;
    const float length = glm::length(ray);
    // Taken from playerCar, since the drawn body may be a child without the RigidBody.
    const RigidBody* own = playerCar->get<RigidBody>();
    // A camera wanted right at the pivot gives no direction to divide out.
    if (length > 1e-3f)
      for (const RaycastHit& hit : physics->raycastAll(pivot, ray / length, length)) {
        if (hit.rigidBody() && hit.rigidBody() == own) continue;
        // With the default clearance a hit at 4 m puts the camera at 3.65 m; one at 0.5 m would
        // give 0.15 and is raised to 0.3. The loop ends here, so it relies on hits coming nearest
        // first.
        wanted = pivot + ray / length * std::max(0.3f, hit.distance - clearance);
        break;
      }
  }
  object().setPosition(wanted);
  object().lookAt(pivot + behind * 2.0f);
}

} // namespace lp
