#pragma once
// A camera: projection and the mapping between world points and screen pixels. Headless; the renderer
// draws through the active camera with the highest depth.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"

namespace lp {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1}; // unit length
};

class Camera : public SceneBehaviour {
public:
  // Designer fields.
  float fieldOfView = 60.0f; ///< vertical, in degrees
  float nearPlane = 0.3f;
  float farPlane = 1000.0f;
  float depth = 0;           ///< among active cameras the highest depth draws last (on top)
  Vec4 viewport{0, 0, 1, 1}; ///< normalised x, y, width, height; y grows upwards
  Color background{0.55f, 0.75f, 0.95f, 1};
  bool orthographic = false;
  float orthographicSize = 5.0f; ///< half the view height in world units

  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<Camera>& t);

  /// The camera that draws the main view: the active, enabled camera with the highest depth.
  [[nodiscard]] static Camera* main(const World& world);

  /// Projection for a viewport of `aspect` (width / height), left-handed, depth to [-1, 1].
  [[nodiscard]] Mat4 projection(float aspect) const;
  [[nodiscard]] Mat4 view() const;
  /// The pixel rectangle of the viewport on a screen of `screen` pixels: x, y (from the top), w, h.
  [[nodiscard]] Vec4 pixelRect(Vec2 screen) const;
  /// Screen pixel (origin top left, y down) and depth in world units in front of the camera.
  /// The z of the result is negative for points behind the camera.
  [[nodiscard]] Vec3 worldToScreen(Vec3 world, Vec2 screen) const;
  /// The world point at `screenPixels` and `distance` in front of the camera.
  [[nodiscard]] Vec3 screenToWorld(Vec2 screenPixels, float distance, Vec2 screen) const;
  /// The ray from the camera through a screen pixel.
  [[nodiscard]] Ray screenPointToRay(Vec2 screenPixels, Vec2 screen) const;
};

} // namespace lp
