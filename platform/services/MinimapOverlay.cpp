/*
 * Works out where the minimap sits on the screen, which world point lies at its middle and how far
 * it is turned, and picks the overlay to show. mapPoint builds on the other three: screenRect
 * gives the square, centre the origin and heading the turn. Enabling and disabling keep the
 * overlay in the world's list, which active reads first.
 */
#include "platform/services/MinimapOverlay.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <cmath>

namespace lp {

LP_REGISTER(MinimapOverlay);

void MinimapOverlay::describe(TypeBuilder<MinimapOverlay>& t) {
  t.field("camera", &MinimapOverlay::camera)
      .field("target", &MinimapOverlay::target)
      .field("zoom", &MinimapOverlay::zoom)
      .field("size", &MinimapOverlay::size)
      .field("margin", &MinimapOverlay::margin)
      .field("corner", &MinimapOverlay::corner)
      .field("rotateWithCamera", &MinimapOverlay::rotateWithCamera)
      .field("onlyInItsCameraView", &MinimapOverlay::onlyInItsCameraView);
}

void MinimapOverlay::follow(Camera* newCamera, SceneObject* newTarget) {
  camera = newCamera;
  target = newTarget;
}

std::optional<Vec3> MinimapOverlay::centre() const {
  if (SceneObject* t = target.get()) return t->position();
  if (Camera* c = camera.get()) return c->object().position();
  return std::nullopt;
}

float MinimapOverlay::heading() const {
  Camera* c = camera.get();
  if (!rotateWithCamera || !c) return 0;
  // The yaw of the camera's forward laid flat, so a tilted camera still gives its heading.
  Vec3 f = c->object().forward();
  // Looking straight up or down leaves almost no flat direction, so the map falls back to unturned
  // instead of taking a meaningless angle.
  if (f.x * f.x + f.z * f.z < 1e-12f) return 0;
  return std::atan2(f.x, f.z) * kRad2Deg;
}

Vec4 MinimapOverlay::screenRect(Vec2 screen) const {
  // Both lengths scale with screen height alone, so the map stays square at any aspect ratio. With
  // the defaults on 1920x1080 the side is 324 and the gap 21.6, which puts the top-right map at x
  // 1574.4, y 21.6.
  const float side = clamp01(size) * screen.y;
  const float gap = margin * screen.y;
  const bool left = corner == ScreenCorner::TopLeft || corner == ScreenCorner::BottomLeft;
  const bool top = corner == ScreenCorner::TopLeft || corner == ScreenCorner::TopRight;
  return {left ? gap : screen.x - gap - side, top ? gap : screen.y - gap - side, side, side};
}

Vec2 MinimapOverlay::mapPoint(Vec3 p, Vec2 screen) const {
  const Vec4 r = screenRect(screen);
  const Vec2 middle{r.x + r.z / 2, r.y + r.w / 2};
  const std::optional<Vec3> c = centre();
  // With nothing to centre on, or a zoom that cannot be divided by, each point lands in the
  // middle.
  if (!c || zoom <= 0) return middle;
  const float dx = p.x - c->x, dz = p.z - c->z;
  const float h = heading() * kDeg2Rad;
  const float right = dx * std::cos(h) - dz * std::sin(h);
  const float ahead = dx * std::sin(h) + dz * std::cos(h);
  const float scale = r.z / zoom;
  // Screen y grows downwards, so ahead is subtracted. A 300 pixel map with zoom 60 has 5 pixels
  // per unit: a point 10 units ahead appears 50 pixels above the middle.
  return {middle.x + right * scale, middle.y - ahead * scale};
}

// Listed while enabled, so the renderer finds the map without a scan of the world every frame.
void MinimapOverlay::onEnable() { world().listWhileEnabled(*this, true); }
void MinimapOverlay::onDisable() { world().listWhileEnabled(*this, false); }

MinimapOverlay* MinimapOverlay::active(const World& world) {
  const Camera* mainCamera = Camera::main(world);
  auto shows = [&](const MinimapOverlay* m) {
    return m->isActiveAndEnabled() &&
           (!m->onlyInItsCameraView || !m->camera || m->camera.get() == mainCamera);
  };
  if (world.enabledListsSettled()) {
    for (MinimapOverlay* m : world.enabledBehaviours<MinimapOverlay>())
      if (shows(m)) return m;
    return nullptr;
  }
  // Until the lists are settled, search the world instead, under the same test.
  for (MinimapOverlay* m : world.findAllBehaviours<MinimapOverlay>())
    if (shows(m)) return m;
  return nullptr;
}

} // namespace lp
