// Cameras, meshes, the sun's shadow map and fog.
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderSettings.h"
#include "platform/render/Gl.h"
#include "platform/render/RendererImpl.h"

#include <algorithm>
#include <cmath>

namespace lp {

using namespace gl;

namespace {

constexpr float kSmallestPixels = 0.75f; // radius on screen below which a mesh is not drawn
constexpr float kCoarsePixels = 40.0f;   // radius on screen below which the coarse mesh is drawn

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

// Cameras that draw into the main frame, lowest depth first so the highest ends up on top. Ties keep
// the scene's order.
std::vector<Camera*> screenCameras(const World& world) {
  std::vector<Camera*> cams;
  for (Camera* c : world.findAllBehaviours<Camera>())
    if (c->isActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cams;
}

} // namespace

Frustum::Frustum(const Mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
}

bool Frustum::intersects(const Bounds& b) const {
  for (const Vec4& p : planes) {
    Vec3 n(p);
    float reach = glm::dot(glm::abs(n), b.extents);
    if (glm::dot(n, b.center) + p.w + reach < 0) return false;
  }
  return true;
}

void Renderer::Impl::collectItems(World& world) {
  items.clear();
  for (MeshRenderer* r : world.findAllBehaviours<MeshRenderer>()) {
    if (!r->visible() || r->color.a <= 0.0f) continue;
    MeshDraw it;
    it.renderer = r;
    it.shape = r->shape;
    it.color = r->color;
    it.tiling = r->tiling;
    it.unlit = r->unlit;
    it.receiveShadows = r->receiveShadows;
    it.castShadows = r->castShadows;
    it.model = r->meshToWorld();
    glm::mat3 m3(it.model);
    it.mirrored = glm::determinant(m3) < 0;
    it.normalMatrix = glm::transpose(glm::inverse(m3));
    it.bounds = MeshRenderer::meshBounds(r->shape).transformed(it.model);
    it.queue = r->effectiveQueue();
    it.blended = r->blended() || r->color.a < 1.0f;
    it.texture = textures.get(r->texture).id;
    items.push_back(it);
  }
}

void Renderer::Impl::prepareLighting(World& world, const Camera* mainCamera) {
  lighting = Lighting{};
  if (const Light* sun = Light::sun(world)) {
    lighting.direction = sun->direction();
    lighting.sunColor = rgb(sun->color) * sun->intensity;
    lighting.ambient = rgb(sun->ambient);
    lighting.shadows = sun->shadows && options.shadowMapSize > 0 && sun->shadowStrength > 0 && mainCamera;
    lighting.shadowStrength = clamp01(sun->shadowStrength);
    lighting.shadowDistance = std::max(sun->shadowDistance, 1.0f);
  }
  if (const RenderSettings* s = RenderSettings::current(world); s && s->fog) {
    lighting.fogColor = rgb(s->fogColor);
    lighting.fog = {s->fogStart, s->fogEnd, 1};
  }
  if (!lighting.shadows) return;

  // One orthographic map around the part of the main camera's view nearest to it. Its centre snaps to
  // whole texels of the map, so shadow edges stand still while the camera moves.
  const SceneObject& cam = mainCamera->object();
  float radius = lighting.shadowDistance * 0.5f;
  Vec3 centre = cam.position() + cam.forward() * (radius * 0.8f);
  Vec3 dir = lighting.direction;
  Vec3 up = std::abs(dir.y) > 0.95f ? kForward : kUp;
  Mat4 rotation = glm::lookAtLH(Vec3(0), dir, up);
  float texel = 2 * radius / static_cast<float>(options.shadowMapSize);
  Vec3 local = Vec3(rotation * Vec4(centre, 1));
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  centre = Vec3(glm::inverse(rotation) * Vec4(local, 1));
  float depthRange = radius * 6;
  Mat4 view = glm::lookAtLH(centre - dir * (depthRange * 0.5f), centre, up);
  Mat4 proj = glm::orthoLH(-radius, radius, -radius, radius, 0.0f, depthRange);
  lighting.lightViewProj = proj * view;
  lighting.normalOffset = texel * 1.5f;
}

void Renderer::Impl::drawShadowMap() {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, options.shadowMapSize, options.shadowMapSize);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Closed shapes write only their faces turned away from the sun, which keeps lit faces out of their
  // own shadow and halves the triangles; planes and quads are one-sided, so both of their faces write.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  shadowShader.use();
  shadowShader.set("uLightViewProj", lighting.lightViewProj);
  Frustum frustum(lighting.lightViewProj);
  std::vector<const MeshDraw*> casters;
  for (MeshDraw& it : items)
    if (!it.blended && it.castShadows && frustum.intersects(it.bounds)) {
      // The map's texels are coarser than the coarse meshes' facets.
      it.coarse = true;
      casters.push_back(&it);
    }
  // Depth does not depend on the texture: group by shape alone.
  std::stable_sort(casters.begin(), casters.end(),
                   [](const MeshDraw* a, const MeshDraw* b) { return a->shape < b->shape; });
  
  drawInstanced(casters, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glBindVertexArray(0);
}

void Renderer::Impl::drawItems(const std::vector<const MeshDraw*>& list, const Mat4& viewProj, Vec3 cameraPosition) {
  if (list.empty()) return;
  Shader& s = meshShader;
  s.use();
  s.set("uViewProj", viewProj);
  s.set("uLightViewProj", lighting.lightViewProj);
  s.set("uNormalOffset", lighting.normalOffset);
  s.set("uShadowTexel", 1.0f / static_cast<float>(std::max(options.shadowMapSize, 1)));
  s.set("uShadowStrength", lighting.shadowStrength);
  s.set("uSunDirection", lighting.direction);
  s.set("uSunColor", lighting.sunColor);
  s.set("uAmbient", lighting.ambient);
  s.set("uCameraPosition", cameraPosition);
  s.set("uFogColor", lighting.fogColor);
  s.set("uFog", lighting.fog);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glActiveTexture(GL_TEXTURE0);
  drawInstanced(list, false);
}

void Renderer::Impl::drawInstanced(const std::vector<const MeshDraw*>& list, bool depthOnly) {
  if (list.empty()) return;
  instances.clear();
  instances.reserve(list.size());
  for (const MeshDraw* it : list) {
    const MeshDraw& r = *it;
    MeshInstance m;
    for (int c = 0; c < 4; ++c) m.model[c] = it->model[c];
    for (int c = 0; c < 3; ++c) m.normal[c] = it->normalMatrix[c];
    Color col = r.color;
    m.color = {col.r * col.a, col.g * col.a, col.b * col.a, col.a};
    m.params = {r.tiling.x, r.tiling.y, r.unlit ? 1.0f : 0.0f, lighting.shadows && r.receiveShadows ? 1.0f : 0.0f};
    instances.push_back(m);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)), instances.data(),
               GL_STREAM_DRAW);

  bool mirrored = false;
  unsigned boundTexture = ~0u;
  glFrontFace(GL_CW);
  for (size_t first = 0; first < list.size();) {
    const MeshDraw& head = *list[first];
    size_t end = first + 1;
    auto sameRun = [&](const MeshDraw& d) {
      return d.shape == head.shape && d.coarse == head.coarse && d.mirrored == head.mirrored &&
             (depthOnly || d.texture == head.texture);
    };
    while (end < list.size() && sameRun(*list[end])) ++end;
    const GpuMesh& mesh = meshFor(head);
    glBindVertexArray(mesh.vao);
    pointInstances(first);
    if (!depthOnly && head.texture != boundTexture) {
      glBindTexture(GL_TEXTURE_2D, head.texture);
      boundTexture = head.texture;
    }
    if (head.mirrored != mirrored) {
      mirrored = head.mirrored;
      glFrontFace(mirrored ? GL_CCW : GL_CW);
    }
    if (depthOnly) {
      bool oneSided = head.shape == PrimitiveShape::Plane || head.shape == PrimitiveShape::Quad;
      oneSided ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
    }
    auto count = static_cast<GLsizei>(end - first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++stats->drawCalls;
    if (!depthOnly) {
      stats->meshes += count;
      stats->triangles += mesh.indexCount / 3 * count;
    }
    first = end;
  }
  glFrontFace(GL_CW);
  glBindVertexArray(0);
}

void Renderer::Impl::drawCamera(World& world, const Camera& camera, IVec2 screen) {
  Vec4 rect = camera.pixelRect(Vec2(screen));
  int x = static_cast<int>(std::lround(rect.x)), w = static_cast<int>(std::lround(rect.z));
  int h = static_cast<int>(std::lround(rect.w));
  int y = screen.y - static_cast<int>(std::lround(rect.y)) - h;
  if (w <= 0 || h <= 0) return;
  ViewSetup v;
  v.fbo = frame.fbo;
  v.viewport = {x, y, w, h};
  v.view = camera.view();
  v.projection = camera.projection(static_cast<float>(w) / static_cast<float>(h));
  v.eye = camera.object().position();
  v.background = camera.background;
  drawView(world, v);
}

void Renderer::Impl::drawView(World& world, const ViewSetup& v) {
  glBindFramebuffer(GL_FRAMEBUFFER, v.fbo);
  glViewport(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
  // Each view owns its viewport: it clears it to its background and draws over whatever the views
  // below it drew.
  glEnable(GL_SCISSOR_TEST);
  glScissor(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
  glClearColor(v.background.r, v.background.g, v.background.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  Mat4 viewProj = v.projection * v.view;
  Frustum frustum(viewProj);
  // Things smaller than a pixel on screen are left out: a crowd at the end of the street costs the
  // same triangles as one up close.
  float pixelsPerUnit = v.projection[1][1] * static_cast<float>(v.viewport.w) * 0.5f;
  std::vector<const MeshDraw*> opaque, blended;
  for (MeshDraw& it : items) {
    if (!frustum.intersects(it.bounds)) continue;
    float w = (viewProj * Vec4(it.bounds.center, 1)).w;
    float pixels = w > 1e-4f ? glm::length(it.bounds.extents) * pixelsPerUnit / w : 1e9f;
    if (pixels < kSmallestPixels) continue;
    it.coarse = pixels < kCoarsePixels;
    it.distance = glm::length(it.bounds.center - v.eye);
    (it.blended ? blended : opaque).push_back(&it);
  }
  // Opaque: by queue, then grouped by texture and shape to save state changes, near first within a
  // group so hidden pixels are rejected early. Blended: by queue, far to near.
  std::stable_sort(opaque.begin(), opaque.end(), [](const MeshDraw* a, const MeshDraw* b) {
    if (a->queue != b->queue) return a->queue < b->queue;
    if (a->texture != b->texture) return a->texture < b->texture;
    if (a->shape != b->shape) return a->shape < b->shape;
    if (a->coarse != b->coarse) return a->coarse < b->coarse;
    return a->distance < b->distance;
  });
  std::stable_sort(blended.begin(), blended.end(), [](const MeshDraw* a, const MeshDraw* b) {
    if (a->queue != b->queue) return a->queue < b->queue;
    return a->distance > b->distance;
  });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  drawItems(opaque, viewProj, v.eye);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawItems(blended, viewProj, v.eye);
  if (v.particles) drawParticles(world, v.view, viewProj, v.eye);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::Impl::drawScene(World& world, IVec2 screen) {
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screen.x, screen.y);
  std::vector<Camera*> cams = screenCameras(world);
  collectItems(world);
  prepareLighting(world, cams.empty() ? nullptr : Camera::main(world));
  if (cams.empty()) {
    // A scene without a camera (a menu) shows the UI over black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  if (lighting.shadows) drawShadowMap();
  // Cameras under a later one that fills the screen would be painted over: skip them.
  size_t first = 0;
  for (size_t i = 0; i < cams.size(); ++i) {
    const Vec4& v = cams[i]->viewport;
    if (v.x <= 0 && v.y <= 0 && v.x + v.z >= 1 && v.y + v.w >= 1) first = i;
  }
  for (size_t i = first; i < cams.size(); ++i) drawCamera(world, *cams[i], screen);
}

} // namespace lp
