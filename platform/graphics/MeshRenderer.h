#pragma once
// Draws one primitive shape with a material. Objects are composed of several: a car is a body box and
// four cylinder wheels, each a child object with its own MeshRenderer, or several MeshRenderers on one
// object placed with `center` and `size`. Headless; the window backend draws every enabled one.

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/graphics/Bounds.h"
#include "platform/physics/PrimitiveMeshes.h"

#include <string>

namespace lp {

class MeshRenderer : public SceneBehaviour {
public:
  /// Render queues: lower draws first. Transparent surfaces draw after the opaque ones, far to near.
  static constexpr int kQueueOpaque = 2000;
  static constexpr int kQueueTransparent = 3000;

  // Designer fields.
  PrimitiveShape shape = PrimitiveShape::Box;
  Vec3 center{0, 0, 0};   ///< the shape's centre in the object's space
  Vec3 size{1, 1, 1};     ///< scale of the shape in the object's space, before the object's own scale
  Vec3 rotation{0, 0, 0}; ///< Euler degrees of the shape in the object's space
  Color color{1, 1, 1, 1};
  std::string texture; ///< the main texture: a content path ("textures/brick.png") or "" for none
  Vec2 tiling{1, 1};
  int renderQueue = -1;     ///< -1: opaque or transparent queue by `transparent`
  bool transparent = false; ///< blends with the colour's alpha; drawn after opaque surfaces
  bool castShadows = true;
  bool receiveShadows = true;
  bool unlit = false; ///< ignores the sun (signs, lit windows, screens)

  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<MeshRenderer>& t);

  // ---- material ----
  void setColor(Color c) { color = c; }
  /// Swaps the main texture at run time; "" draws the colour alone.
  void setMainTexture(std::string name) { texture = std::move(name); }
  [[nodiscard]] const std::string& mainTexture() const { return texture; }
  /// The queue this renderer draws in after resolving -1.
  [[nodiscard]] int effectiveQueue() const;
  /// Blended: transparent, or in a queue past the opaque range.
  [[nodiscard]] bool blended() const;

  // ---- geometry ----
  /// Mesh space to world space: the object's transform with `center`, `rotation` and `size` applied.
  [[nodiscard]] Mat4 meshToWorld() const;
  /// The world-space axis-aligned box around the drawn shape.
  [[nodiscard]] Bounds bounds() const;
  /// The box around a primitive's mesh in its own space.
  [[nodiscard]] static const Bounds& meshBounds(PrimitiveShape shape);
  /// Whether the renderer draws this frame (enabled, object active in the hierarchy).
  [[nodiscard]] bool visible() const { return isActiveAndEnabled(); }
};

} // namespace lp
