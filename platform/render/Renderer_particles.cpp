// Billboard particles: every live particle of every emitter as one camera-facing square, far to near.
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/render/Gl.h"
#include "platform/render/RendererImpl.h"

#include <algorithm>

namespace lp {

using namespace gl;

// Gathers the visible particles of all emitters into one list, sorts it, and expands each entry
// into four world-space vertices, sent in batches. Sorting them together lets the particles of
// overlapping emitters blend in the right order. Blending and depth state come from drawView,
// which calls this with depth writes off; culling is turned off here and back on at the end.
void Renderer::Impl::drawParticles(World& world, const Mat4& view, const Mat4& viewProj, Vec3 eye) {
  struct Sprite {
    Vec3 position;
    float size;
    Color color;
    float distance;
  };
  std::vector<Sprite> sprites;
  // The third row of the view rotation: the camera's forward, as the views are left-handed.
  Vec3 forward(view[0][2], view[1][2], view[2][2]);
  for (ParticleEmitter* e : world.enabledBehaviours<ParticleEmitter>()) {
    if (!e->isActiveAndEnabled()) continue;
    for (const Particle& p : e->particles()) {
      // Depth along the view direction, not straight-line distance; zero or less lies level with
      // the eye or behind it.
      float d = glm::dot(p.position - eye, forward);
      if (d <= 0) continue;
      Color c = e->colorOf(p);
      if (c.a <= 0) continue;
      sprites.push_back({p.position, e->sizeOf(p), c, d});
    }
  }
  if (sprites.empty()) return;
  std::sort(sprites.begin(), sprites.end(),
            [](const Sprite& a, const Sprite& b) { return a.distance > b.distance; });

  // The camera's right and up in world space are the first two rows of its view rotation.
  Vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
  const GpuTexture& soft = textures.get("ui:soft");
  particleShader.use();
  particleShader.set("uViewProj", viewProj);
  particleShader.set("uCameraPosition", eye);
  particleShader.set("uFog", lighting.fog);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, soft.id);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo);

  // Each batch refills the buffer from vertex 0, so the same indices serve them all. With a
  // capacity of 1000, 2500 sprites go out as 1000, 1000 and 500.
  for (size_t start = 0; start < sprites.size(); start += particleCapacity) {
    size_t n = std::min(particleCapacity, sprites.size() - start);
    particleVertices.clear();
    for (size_t i = start; i < start + n; ++i) {
      const Sprite& s = sprites[i];
      // Half the size each way from the centre, so size is the full side of the square.
      Vec3 r = right * (s.size * 0.5f), u = up * (s.size * 0.5f);
      Vec4 c(s.color.r, s.color.g, s.color.b, s.color.a);
      particleVertices.push_back({s.position - r - u, {0, 0}, c});
      particleVertices.push_back({s.position + r - u, {1, 0}, c});
      particleVertices.push_back({s.position + r + u, {1, 1}, c});
      particleVertices.push_back({s.position - r + u, {0, 1}, c});
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices.size() * sizeof(ParticleVertex)),
                 particleVertices.data(), GL_STREAM_DRAW);
    // Six indices a sprite: two triangles over its four vertices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
    ++stats->drawCalls;
  }
  stats->particles += static_cast<int>(sprites.size());
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
}

} // namespace lp
