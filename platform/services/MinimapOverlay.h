#pragma once
// The minimap in a corner of the HUD: a square top-down view centred on the object it follows and turned
// with the camera it renders relative to, so "ahead" is up. The window backend draws it; headless runs
// keep only this state, which also tells where world points land on the map.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/graphics/Camera.h"

#include <optional>

namespace lp {

enum class ScreenCorner { TopLeft, TopRight, BottomLeft, BottomRight };

template <>
struct EnumNames<ScreenCorner> {
  static inline const std::vector<std::string> names{"topLeft", "topRight", "bottomLeft", "bottomRight"};
};

class MinimapOverlay : public SceneBehaviour {
public:
  // ---- designer fields ----
  Ref<Camera> camera;      ///< the camera the map turns with (the player's, or the car's when driving)
  Ref<SceneObject> target; ///< the object at the centre of the map
  float zoom = 60;         ///< world units shown across the map
  float size = 0.3f;       ///< side of the square map as a fraction of the screen height
  float margin = 0.02f;    ///< gap to the screen edges, as a fraction of the screen height
  ScreenCorner corner = ScreenCorner::TopRight;
  bool rotateWithCamera = true;
  /// Shown only while its camera draws the main view: a close-up or an activity's own camera on top
  /// leaves the screen to itself. Without a camera the map always shows.
  bool onlyInItsCameraView = true;

  static void describe(TypeBuilder<MinimapOverlay>& t);
  void onEnable() override;
  void onDisable() override;

  /// Points the map at a new camera and followed object (getting in or out of the car).
  void follow(Camera* newCamera, SceneObject* newTarget);

  /// The world point at the centre: the target's position, else the camera's; nothing without either.
  [[nodiscard]] std::optional<Vec3> centre() const;
  /// How far the map is turned, in degrees of yaw: the camera's heading, or 0.
  [[nodiscard]] float heading() const;
  /// The map's pixel rectangle on a screen of `screen` pixels: x, y (from the top left), width, height.
  [[nodiscard]] Vec4 screenRect(Vec2 screen) const;
  /// Where world point `p` appears, in screen pixels; it may fall outside the map's rectangle.
  [[nodiscard]] Vec2 mapPoint(Vec3 p, Vec2 screen) const;

  /// The overlay to draw: the first active and enabled one that is in view (see onlyInItsCameraView).
  [[nodiscard]] static MinimapOverlay* active(const World& world);
};

} // namespace lp
