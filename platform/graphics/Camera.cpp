/*
 * Chooses the camera that draws the main view and converts between world points and screen pixels.
 * Both directions build on the same pieces: pixelRect places the viewport on the screen, and its
 * width over height is the aspect given to projection, which is combined with view. screenToWorld
 * goes through screenPointToRay, so a change to the pixel or depth convention must be made in both
 * directions together.
 */
#include "platform/graphics/Camera.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace lp {

LP_REGISTER(Camera);

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearPlane", &Camera::nearPlane)
      .field("farPlane", &Camera::farPlane)
      .field("depth", &Camera::depth)
      .field("viewport", &Camera::viewport)
      .field("background", &Camera::background)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize);
}

Camera* Camera::main(const World& world) {
  auto pick = [](const std::vector<Camera*>& cameras) {
    Camera* best = nullptr;
    // The >= lets a later camera in the list win a tie in depth.
    for (Camera* c : cameras)
      if (c->isActiveAndEnabled() && (!best || c->depth >= best->depth)) best = c;
    return best;
  };
  // Until the enabled lists are settled, every camera in the world is scanned instead; pick checks
  // the enabled state itself, so both sources follow the same rule.
  return world.enabledListsSettled() ? pick(world.enabledBehaviours<Camera>())
                                     : pick(world.findAllBehaviours<Camera>());
}

Mat4 Camera::projection(float aspect) const {
  if (aspect <= 0) aspect = 16.0f / 9.0f;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect;
    return glm::orthoLH(-w, w, -h, h, nearPlane, farPlane);
  }
  return glm::perspectiveLH(glm::radians(fieldOfView), aspect, nearPlane, farPlane);
}

Mat4 Camera::view() const {
  const SceneObject& o = object();
  Vec3 eye = o.position();
  return glm::lookAtLH(eye, eye + o.forward(), o.up());
}

Vec4 Camera::pixelRect(Vec2 screen) const {
  float w = viewport.z * screen.x, h = viewport.w * screen.y;
  float x = viewport.x * screen.x;
  // The viewport grows upwards but pixels count down from the top, so y is flipped. A viewport of
  // y 0.5 and height 0.5 on a 600 pixel high screen gives h = 300 and yTop = 600 - (300 + 300) =
  // 0, the upper half.
  float yTop = screen.y - (viewport.y * screen.y + h);
  return {x, yTop, w, h};
}

Vec3 Camera::worldToScreen(Vec3 world, Vec2 screen) const {
  Vec4 rect = pixelRect(screen);
  Vec4 clip = projection(rect.z / rect.w) * view() * Vec4(world, 1.0f);
  float w = clip.w != 0 ? clip.w : 1e-6f;
  Vec3 ndc = Vec3(clip) / w;
  float depthInFront = glm::dot(world - object().position(), object().forward());
  return {rect.x + (ndc.x * 0.5f + 0.5f) * rect.z, rect.y + (1.0f - (ndc.y * 0.5f + 0.5f)) * rect.w,
          depthInFront};
}

Ray Camera::screenPointToRay(Vec2 px, Vec2 screen) const {
  Vec4 rect = pixelRect(screen);
  float nx = ((px.x - rect.x) / rect.z) * 2.0f - 1.0f;
  float ny = 1.0f - ((px.y - rect.y) / rect.w) * 2.0f;
  Mat4 inv = glm::inverse(projection(rect.z / rect.w) * view());
  Vec4 nearP = inv * Vec4(nx, ny, -1.0f, 1.0f);
  Vec4 farP = inv * Vec4(nx, ny, 1.0f, 1.0f);
  Vec3 a = Vec3(nearP) / nearP.w, b = Vec3(farP) / farP.w;
  Vec3 dir = glm::normalize(b - a);
  // Perspective rays all meet at the eye, so the start moves there from the near plane.
  // Orthographic rays run parallel and keep their own start on the near plane.
  if (!orthographic) a = object().position();
  return {a, dir};
}

Vec3 Camera::screenToWorld(Vec2 px, float distance, Vec2 screen) const {
  Ray r = screenPointToRay(px, screen);
  // `distance` is measured along the camera's forward, as a depth.
  float along = glm::dot(r.direction, object().forward());
  // Off-centre rays must run further to reach the same depth: with along = 0.5, a distance of 10
  // becomes 20 along the ray.
  return r.origin + r.direction * (along > 1e-6f ? distance / along : distance);
}

// Listed while enabled, so the renderer and the finders need no scan of the world.
void Camera::onEnable() { world().listWhileEnabled(*this, true); }
void Camera::onDisable() { world().listWhileEnabled(*this, false); }

} // namespace lp
