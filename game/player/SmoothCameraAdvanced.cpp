// The orbit camera, its bindings and its bumper.
#include "game/player/SmoothCameraAdvanced.h"

#include "game/level/DesignerError.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace game {

namespace {

// Pointer axes are read as written: a wheel notch or a frame's drag counts in full in its own frame.
float axisOf(const lp::World& world, std::string_view name) {
  const lp::TouchInput* input = lp::TouchInput::of(world);
  return input ? input->getAxisRaw(name) : 0.0f;
}

// A quaternion and its negative are the same rotation, so flipping b on a negative dot product
// makes the blend take the shorter way round. The straight blend between the two is shorter than
// unit length, hence the normalisation.
lp::Quat nlerp(lp::Quat a, lp::Quat b, float t) {
  if (glm::dot(a, b) < 0) b = -b;
  return glm::normalize(a + (b - a) * t);
}

// Spherical interpolation of two points about the origin: direction and length each move by `t`.
lp::Vec3 slerpPoint(lp::Vec3 a, lp::Vec3 b, float t) {
  const float la = glm::length(a), lb = glm::length(b);
  // A point at the origin has no direction to turn, and dividing by its length would fail, so the
  // blend falls back to a straight line.
  if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
  const lp::Vec3 da = a / la, db = b / lb;
  const float cosAngle = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
  const float angle = std::acos(cosAngle);
  lp::Vec3 dir;
  // For nearly equal directions the sine below is close to zero and cannot be divided by; the
  // direction is held and only the length moves.
  if (angle < 1e-5f) {
    dir = da;
  } else {
    const float s = std::sin(angle);
    dir = da * (std::sin((1 - t) * angle) / s) + db * (std::sin(t * angle) / s);
  }
  // Halfway from (2, 0, 0) to (0, 4, 0) the length is 3 and the direction 45 degrees, about (2.12,
  // 2.12, 0).
  return dir * (la + (lb - la) * t);
}

} // namespace

// Measures the vertical span that the visible meshes cover together. The flag lets the first mesh
// set both ends, so a mesh between 10 and 12 gives 2 and not 12, as it would if low started from
// 0. A result of 0 tells FocusOn and ResetPosition that there is no height to work with.
float renderedHeight(const lp::SceneObject& object) {
  bool any = false;
  float low = 0, high = 0;
  for (const lp::MeshRenderer* r : object.getAllInChildren<lp::MeshRenderer>()) {
    if (!r->visible()) continue;
    const lp::Bounds b = r->bounds();
    const float lo = b.center.y - b.extents.y, hi = b.center.y + b.extents.y;
    low = any ? std::min(low, lo) : lo;
    high = any ? std::max(high, hi) : hi;
    any = true;
  }
  return any ? high - low : 0.0f;
}

// ---- CameraControl ---------------------------------------------------------------------------------------

CameraControl::CameraControl(TargetEnum t, std::string key, float step)
    : target(t), stepSize(step), keyCode(std::move(key)) {}
CameraControl::CameraControl(TargetEnum t, MouseCodeEnum mouse, float step)
    : target(t), stepSize(step), mouseCode(mouse) {}
CameraControl::CameraControl(TargetEnum t, std::string key, MouseCodeEnum mouse, float step)
    : target(t), stepSize(step), mouseCode(mouse), keyCode(std::move(key)) {}

void CameraControl::describe(lp::RecordBuilder<CameraControl>& r) {
  r.field("target", &CameraControl::target)
      .field("stepSize", &CameraControl::stepSize)
      .field("mouseCode", &CameraControl::mouseCode)
      .field("keyCode", &CameraControl::keyCode);
}

bool CameraControl::IsPressed(const lp::World& world) const {
  const lp::TouchInput* input = lp::TouchInput::of(world);
  return input && !keyCode.empty() && input->getKey(keyCode);
}

// The pointer axis goes first, and the key counts only when the axis gives nothing. At a step of 2
// and a dt of 0.02, an axis reading of 0.1 gives 0.4 and a held key gives 0.04. A negative step
// reverses the direction, and a binding without a key name never counts as pressed.
float CameraControl::Value(const lp::World& world) const {
  const float dt = world.time().deltaTime;
  float axis = 0;
  switch (mouseCode) {
  case MouseCodeEnum::Y:
    axis = axisOf(world, "Mouse Y");
    break;
  case MouseCodeEnum::X:
    axis = axisOf(world, "Mouse X");
    break;
  // Scrolling forward (or spreading two fingers) brings the camera in.
  case MouseCodeEnum::ScrollWheel:
    axis = -axisOf(world, "Mouse ScrollWheel");
    break;
  case MouseCodeEnum::None:
    break;
  }
  const float v = axis * stepSize * 100.0f * dt;
  if (v != 0) return v;
  return IsPressed(world) ? stepSize * dt : 0.0f;
}

// ---- the bumper ------------------------------------------------------------------------------------------

void BumperTrigger::describe(lp::TypeBuilder<BumperTrigger>& t) { (void)t; }

void BumperTrigger::onTriggerEnter(lp::Collider& other) {
  for (const auto& c : m_inside)
    if (c.get() == &other) return;
  m_inside.emplace_back(&other);
}

void BumperTrigger::onTriggerExit(lp::Collider& other) {
  // Empty references are swept out together with the leaving collider, so they do not pile up in
  // the list.
  std::erase_if(m_inside, [&](const lp::Ref<lp::Collider>& c) { return !c || c.get() == &other; });
}

// One active collider that no rule excuses is enough to block. Ignoring an object also excuses the
// objects below it, and a single behaviour of an ignored type excuses the object that carries it.
// Both lists are refreshed by IsBumperHit before it asks.
bool BumperTrigger::blocked() const {
  for (const auto& c : m_inside) {
    if (!c || !c->isActiveAndEnabled()) continue;
    const lp::SceneObject& o = c->object();
    const bool ignored = std::any_of(ignores.begin(), ignores.end(), [&](const lp::Ref<lp::SceneObject>& i) {
      return i && (i.get() == &o || o.isChildOf(*i));
    });
    if (ignored) continue;
    const bool ignoredType = std::any_of(o.behaviours().begin(), o.behaviours().end(), [&](const auto& b) {
      return std::find(ignoreTypes.begin(), ignoreTypes.end(), b->type().name) != ignoreTypes.end();
    });
    if (!ignoredType) return true;
  }
  return false;
}

void CameraBumper::describe(lp::RecordBuilder<CameraBumper>& r) {
  r.field("isColliderHit", &CameraBumper::isColliderHit)
      .field("collisionType", &CameraBumper::collisionType)
      .field("distanceCheck", &CameraBumper::distanceCheck)
      .field("newCameraHeight", &CameraBumper::newCameraHeight)
      .field("offset", &CameraBumper::offset)
      .field("ourIgnores", &CameraBumper::ourIgnores)
      .field("ourIgnoreTypes", &CameraBumper::ourIgnoreTypes);
}

void CameraBumper::ignore(lp::SceneObject* o) {
  if (!o) return;
  for (const auto& i : ourIgnores)
    if (i.get() == o) return;
  ourIgnores.emplace_back(o);
}

void CameraBumper::unignore(const lp::SceneObject* o) {
  // A null argument removes the entries that have become empty, which is what happens when Target
  // replaces a target that is already gone.
  std::erase_if(ourIgnores, [&](const lp::Ref<lp::SceneObject>& i) { return i.get() == o; });
}

// Tells whether something stands behind the target. Ray mode also leaves the obstacle in hit for
// UpdatePosition, while collider mode only answers yes or no.
bool CameraBumper::IsBumperHit(lp::SceneObject& target) {
  switch (collisionType) {
  case CollisionType::Raycast: {
    lp::PhysicsSystem* physics = target.world().system<lp::PhysicsSystem>();
    if (!physics) return false;
    // Cleared before the search so that a miss does not leave an earlier obstacle behind.
    hit = {};
    const lp::Vec3 origin = target.transformPoint(offset);
    const lp::Vec3 back = -target.forward();
    // The nearest collider along the ray that is not the target (or part of it) counts.
    for (const lp::RaycastHit& h : physics->raycastAll(origin, back, distanceCheck)) {
      const lp::SceneObject* o = h.object();
      if (!o || o == &target || o->isChildOf(target)) continue;
      hit = h;
      return true;
    }
    return false;
  }
  case CollisionType::Collider: {
    // The probe is built on first use and then kept. Its contacts arrive through the trigger
    // callbacks, so a new probe starts with nothing inside and blocked answers from the callbacks
    // received so far.
    if (!ourBumper) {
      lp::SceneObject* probe = target.world().createObject("Bumper");
      auto* sphere = probe->addBehaviour<lp::SphereCollider>();
      sphere->isTrigger = true;
      ourBumper = probe;
      ourDetectionTrigger = probe->addBehaviour<BumperTrigger>();
    }
    // The probe sits a fixed step behind the target, so distanceCheck has no effect in this mode.
    ourBumper->setPosition(target.position() + offset - target.forward());
    if (!ourDetectionTrigger) return false;
    ourDetectionTrigger->ignores = ourIgnores;
    ourDetectionTrigger->ignoreTypes = ourIgnoreTypes;
    return ourDetectionTrigger->blocked();
  }
  case CollisionType::None:
    break;
  }
  return false;
}

// In collider mode nothing updates `hit`, so a bump there keeps the camera where it wants to be rather
// than sending it to a stale or empty hit point.
lp::Vec3 CameraBumper::UpdatePosition(lp::SceneObject& target, lp::Vec3 desired, float t) {
  if (!IsBumperHit(target) || collisionType != CollisionType::Raycast) return desired;
  const float a = hit.point.y + newCameraHeight;
  // The camera takes x and z from the hit at once and blends only the height. With a hit at height
  // 2, newCameraHeight 1, a desired height of 5 and t at 0.25, it ends at 3 + 2 * 0.25 = 3.5.
  return {hit.point.x, a + (desired.y - a) * lp::clamp01(t), hit.point.z};
}

// ---- SmoothCameraAdvanced --------------------------------------------------------------------------------

void SmoothCameraAdvanced::describe(lp::TypeBuilder<SmoothCameraAdvanced>& t) {
  t.field("target", &SmoothCameraAdvanced::target)
      .field("bumper", &SmoothCameraAdvanced::bumper)
      .field("controls", &SmoothCameraAdvanced::controls)
      .field("lookAtOffset", &SmoothCameraAdvanced::lookAtOffset)
      .field("runtimeOffset", &SmoothCameraAdvanced::runtimeOffset)
      .field("rotationType", &SmoothCameraAdvanced::rotationType)
      .field("translationType", &SmoothCameraAdvanced::translationType)
      .field("distance", &SmoothCameraAdvanced::distance)
      .field("height", &SmoothCameraAdvanced::height)
      .field("panX", &SmoothCameraAdvanced::panX)
      .field("panY", &SmoothCameraAdvanced::panY)
      .field("damping", &SmoothCameraAdvanced::damping)
      .field("rotationDamping", &SmoothCameraAdvanced::rotationDamping)
      .op("ResetPosition", &SmoothCameraAdvanced::ResetPosition);
}

// The wheel drives three values at once in the ratio 2 to 1 to 0.5, so scrolling forward brings
// the camera closer, lowers it and lowers the point it looks at.
void SmoothCameraAdvanced::Reset() {
  controls = {
      CameraControl(TargetEnum::Distance, MouseCodeEnum::ScrollWheel, 2),
      CameraControl(TargetEnum::Height, MouseCodeEnum::ScrollWheel, 1),
      CameraControl(TargetEnum::PanY, MouseCodeEnum::ScrollWheel, 0.5f),
      CameraControl(TargetEnum::PanX, "left", -1),
      CameraControl(TargetEnum::PanX, "right", 1),
  };
}

void SmoothCameraAdvanced::awake() {
  // The first camera to wake keeps the role; a later one takes it only if the reference has become
  // empty.
  if (!instance) instance = this;
}

void SmoothCameraAdvanced::start() {
  if (target) FocusOn(target.get());
}

// Tries the known instance, then one already in the world, and at last adds the behaviour to the
// main camera. Callers must expect null when there is no main camera either.
SmoothCameraAdvanced* SmoothCameraAdvanced::Instance(lp::World& world) {
  if (instance) return instance.get();
  if (auto* found = world.findBehaviour<SmoothCameraAdvanced>()) {
    instance = found;
    return found;
  }
  lp::Camera* cam = lp::Camera::main(world);
  if (!cam) return nullptr;
  instance = cam->object().addBehaviour<SmoothCameraAdvanced>();
  return instance.get();
}

lp::SceneObject& SmoothCameraAdvanced::CameraTransform() {
  if (!ourCameraTransform) {
    ourCameraTransform = &object();
    // The camera's own object joins the ignore list, or a collider on it could count as an
    // obstacle in collider mode.
    bumper.ignore(&object());
  }
  return *ourCameraTransform;
}

void SmoothCameraAdvanced::Target(lp::SceneObject* newTarget) {
  // The old target has to leave the ignore list before the reference is overwritten; afterwards
  // nothing would know which entry to remove.
  bumper.unignore(target.get());
  target = newTarget;
  bumper.ignore(newTarget);
}

void SmoothCameraAdvanced::FocusOn(lp::SceneObject* newTarget) {
  Target(newTarget);
  if (!newTarget) return;
  CameraTransform().setParent(newTarget);
  const float h = renderedHeight(*newTarget);
  if (h <= 0) return;
  lookAtOffset = {0, h, 0};
  height.Current(h + 0.5f);
  distance.Current(h + 1);
  panY.Current(0);
  panX.Current(0);
}

// Measures the target again and recentres sideways; distance, height and panY keep what the user
// has set.
void SmoothCameraAdvanced::ResetPosition() {
  if (!target) return;
  const float h = renderedHeight(*target);
  if (h <= 0) return;
  lookAtOffset = lp::kUp * h;
  panX.Current(0);
}

void SmoothCameraAdvanced::update() {
  UpdateControls();
  UpdatePosition();
}

void SmoothCameraAdvanced::UpdateControls() {
  for (const CameraControl& c : controls) {
    // The additions below saturate at the range ends, so a key held against a limit builds up no
    // excess that would have to be undone later.
    const float v = c.Value(world());
    if (v == 0) continue;
    switch (c.target) {
    case TargetEnum::Height:
      height = height + v;
      break;
    case TargetEnum::Distance:
      distance = distance + v;
      break;
    case TargetEnum::PanX:
      panX = panX + v;
      break;
    case TargetEnum::PanY:
      panY = panY + v;
      break;
    case TargetEnum::Pivot:
      break;
    }
  }
}

void SmoothCameraAdvanced::UpdatePosition() {
  if (!present(*this, target, "target")) return;
  lp::SceneObject& cam = CameraTransform();
  const float dt = world().time().deltaTime;
  // The offset is in the target's frame, with the distance counted backwards, so the wanted
  // position swings round as the target turns.
  lp::Vec3 desired = target->transformPoint({panX.Current(), height.Current(), -distance.Current()});
  const lp::Vec3 now = cam.position();
  const lp::Vec3 gap = desired - now;
  // Squared lengths are compared, so the camera counts as arrived within 0.00001 units.
  if (glm::dot(gap, gap) < 1e-10f) return;

  desired = bumper.UpdatePosition(*target, desired, dt * damping);
  // A damping of 5 at a dt of 0.02 closes a tenth of the remaining gap per frame; the clamp stops
  // a long frame from carrying the camera past its goal.
  const float move = lp::clamp01(dt * damping);
  switch (translationType) {
  case MovementType::Instant:
    cam.setPosition(desired);
    break;
  case MovementType::LinearInterpolation:
    cam.setPosition(now + (desired - now) * move);
    break;
  case MovementType::SphericalLinearInterpolation:
    cam.setPosition(slerpPoint(now, desired, move));
    break;
  }

  // panX shifts the camera and the look-at point alike, so it slides the view sideways without
  // turning it. panY enters only here and therefore tilts the view.
  const lp::Vec3 lookAt = target->transformPoint(lookAtOffset + lp::Vec3{panX.Current(), panY.Current(), 0});
  const lp::Vec3 toward = lookAt - cam.position();
  // A camera sitting on its look-at point has no direction to face, and normalising a zero vector
  // would spoil the rotation, so the old one stays.
  if (glm::dot(toward, toward) < 1e-10f) return;
  const lp::Quat wanted = lp::lookRotation(glm::normalize(toward), target->up());
  const float turn = lp::clamp01(dt * rotationDamping);
  switch (rotationType) {
  case MovementType::Instant:
    cam.setRotation(wanted);
    break;
  case MovementType::LinearInterpolation:
    cam.setRotation(nlerp(cam.rotation(), wanted, turn));
    break;
  case MovementType::SphericalLinearInterpolation:
    cam.setRotation(lp::slerp(cam.rotation(), wanted, turn));
    break;
  }
}

void PreviewOrbit::describe(lp::TypeBuilder<PreviewOrbit>& t) {
  t.field("axis", &PreviewOrbit::axis).field("degreesPerUnit", &PreviewOrbit::degreesPerUnit);
}

void PreviewOrbit::update() {
  const float v = axisOf(world(), axis);
  // An axis reading of 3 with degreesPerUnit at 2 gives an angle of 6. Frame time does not enter,
  // because the reading is already one frame's movement.
  if (v != 0) object().rotate(lp::kUp, v * degreesPerUnit);
}

LP_REGISTER(BumperTrigger);
LP_REGISTER(SmoothCameraAdvanced);
LP_REGISTER(PreviewOrbit);

} // namespace game
