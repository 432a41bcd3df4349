/*
 * Works out where a primitive shape stands in the world, the box around it and the queue it draws
 * in. bounds takes the cached mesh-space box from meshBounds and carries it through meshToWorld,
 * so it follows the object's transform and the shape's own placement at the moment of the call.
 */
#include "platform/graphics/MeshRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Type.h"
#include "platform/core/World.h"

#include <array>

namespace lp {

LP_REGISTER(MeshRenderer);

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
  t.field("shape", &MeshRenderer::shape)
      .field("center", &MeshRenderer::center)
      .field("size", &MeshRenderer::size)
      .field("rotation", &MeshRenderer::rotation)
      .field("color", &MeshRenderer::color)
      .field("texture", &MeshRenderer::texture)
      .field("tiling", &MeshRenderer::tiling)
      .field("renderQueue", &MeshRenderer::renderQueue)
      .field("transparent", &MeshRenderer::transparent)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("receiveShadows", &MeshRenderer::receiveShadows)
      .field("unlit", &MeshRenderer::unlit)
      .op("setMainTexture", &MeshRenderer::setMainTexture);
}

int MeshRenderer::effectiveQueue() const {
  if (renderQueue >= 0) return renderQueue;
  return transparent ? kQueueTransparent : kQueueOpaque;
}

// Either condition is enough: a queue of 2600 blends with transparent off, and a transparent
// surface put in queue 2000 still blends.
bool MeshRenderer::blended() const { return transparent || effectiveQueue() > 2500; }

Mat4 MeshRenderer::meshToWorld() const {
  // Applied right to left: the mesh is scaled, then turned, then moved, so center is affected by
  // neither size nor rotation.
  Mat4 local =
      glm::translate(Mat4(1.0f), center) * glm::mat4_cast(fromEuler(rotation)) * glm::scale(Mat4(1.0f), size);
  return object().localToWorld() * local;
}

const Bounds& MeshRenderer::meshBounds(PrimitiveShape s) {
  // Built once, on the first call, and shared by all renderers; the returned reference stays
  // valid. The array length must match the shapes, since each index is cast to a PrimitiveShape.
  static const std::array<Bounds, 7> all = [] {
    std::array<Bounds, 7> b;
    for (size_t i = 0; i < b.size(); ++i) {
      const MeshData& mesh = primitiveMesh(static_cast<PrimitiveShape>(i));
      // Starts inside out, so the first position replaces both corners.
      Vec3 lo(1e30f), hi(-1e30f);
      for (Vec3 p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      b[i] = Bounds::fromMinMax(lo, hi);
    }
    return b;
  }();
  auto i = static_cast<size_t>(s);
  // A shape value outside the table gets the box of the first shape.
  return all[i < all.size() ? i : 0];
}

Bounds MeshRenderer::bounds() const { return meshBounds(shape).transformed(meshToWorld()); }

// Listed while enabled, so the renderer and the finders need no scan of the world.
void MeshRenderer::onEnable() { world().listWhileEnabled(*this, true); }
void MeshRenderer::onDisable() { world().listWhileEnabled(*this, false); }

} // namespace lp
