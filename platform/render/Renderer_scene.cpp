// Cameras, meshes, the sun's shadow map and fog.
#include "platform/core/Log.h"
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
constexpr float kFlat = 0.15f;           // half-height below which a caster does not widen the shadow map
constexpr float kDepthRoom =
    4.0f; // metres the shadow map reaches beyond its casters towards and away from the sun

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

// Cameras that draw into the main frame, lowest depth first so the highest ends up on top. Ties keep
// the scene's order.
std::vector<Camera*> screenCameras(const World& world) {
  std::vector<Camera*> cams;
  for (Camera* c : world.enabledBehaviours<Camera>())
    if (c->isActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cams;
}

} // namespace

Frustum::Frustum(const Mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
            row(3) - row(1), row(3) + row(2), row(3) - row(2)};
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
  for (MeshRenderer* r : world.enabledBehaviours<MeshRenderer>()) {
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
    float det = glm::determinant(m3);
    it.mirrored = det < 0;
    // A shape squashed flat (a size of 0 on one axis) has no inverse; its own axes light it well enough.
    it.normalMatrix = std::abs(det) > 1e-12f ? glm::transpose(glm::inverse(m3)) : m3;
    it.bounds = MeshRenderer::meshBounds(r->shape).transformed(it.model);
    it.queue = r->effectiveQueue();
    it.blended = r->blended() || r->color.a < 1.0f;
    it.texture = textures.get(r->texture).id;
    items.push_back(it);
  }
}

void Renderer::Impl::prepareLighting(World& world, const Camera* mainCamera, IVec2 screen) {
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
  if (mainCamera) gatherLocalLights(world, mainCamera->object().position());
  if (lighting.shadows) fitShadowMap(*mainCamera, screen);
}

void Renderer::Impl::gatherLocalLights(World& world, Vec3 around) {
  static_assert(Light::kMaxLocalLights == Lighting::kLocalLights);
  // A lamp lights what the camera sees around it, not only the camera itself: one within this reach counts.
  constexpr float kViewReach = 20;
  int n = 0;
  for (const Light* l : Light::nearest(world, around, Light::kMaxLocalLights, kViewReach)) {
    const bool spot = l->type == LightType::Spot;
    const Vec2 cone = l->coneCosines();
    lighting.localPosRange[n] = Vec4(l->object().position(), l->range);
    lighting.localDirOuter[n] = Vec4(l->direction(), spot ? cone.x : -2.0f);
    lighting.localColorInner[n] = Vec4(rgb(l->color) * l->intensity, spot ? cone.y : -1.0f);
    ++n;
  }
  lighting.localCount = n;
}

void Renderer::Impl::fitShadowMap(const Camera& camera, IVec2 screen) {
  // Light space: turned to look along the light, so a shadow falls straight "down" its z.
  Vec3 dir = lighting.direction;
  Vec3 up = std::abs(dir.y) > 0.95f ? kForward : kUp;
  Mat4 toLight = glm::lookAtLH(Vec3(0), dir, up);

  // The part of the main view that shows shadows: its frustum out to the shadow distance.
  Vec4 rect = camera.pixelRect(Vec2(screen));
  float aspect = rect.w > 0 ? rect.z / rect.w : 16.0f / 9.0f;
  float reach = std::min(camera.farPlane, camera.nearPlane + lighting.shadowDistance);
  Mat4 slice = camera.orthographic
                   ? glm::orthoLH(-camera.orthographicSize * aspect, camera.orthographicSize * aspect,
                                  -camera.orthographicSize, camera.orthographicSize, camera.nearPlane, reach)
                   : glm::perspectiveLH(glm::radians(camera.fieldOfView), aspect, camera.nearPlane, reach);
  Mat4 viewProj = camera.projection(aspect) * camera.view();
  lighting.mainViewProj = viewProj;
  lighting.mainPixelsPerUnit = camera.projection(aspect)[1][1] * rect.w * 0.5f;
  Mat4 fromSlice = glm::inverse(slice * camera.view());
  Vec3 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 8; ++i) {
    Vec4 c = fromSlice * Vec4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f);
    Vec3 p = Vec3(toLight * Vec4(Vec3(c) / c.w, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }

  // Only casters that can shade that part matter, and the map need only cover where they are: a
  // shadow lies under its caster when seen from the light. So a close-up of two people gets a map of
  // a few metres, a street one of the whole shadow distance.
  Vec3 casterLo(1e30f), casterHi(-1e30f);
  for (const MeshDraw& it : items) {
    if (it.blended || !it.castShadows) continue;
    // Floors, roads and rugs are flat: their shadows fall on nothing that shows, and fitting the map to
    // a ground that reaches the horizon would spread it thin. They still darken what lies under them.
    if (it.bounds.extents.y < kFlat) continue;
    Bounds b = it.bounds.transformed(toLight);
    Vec3 bl = b.min(), bh = b.max();
    if (bh.x < lo.x || bl.x > hi.x || bh.y < lo.y || bl.y > hi.y || bl.z > hi.z) continue;
    casterLo = glm::min(casterLo, bl);
    casterHi = glm::max(casterHi, bh);
  }
  if (casterLo.x > casterHi.x) {
    lighting.shadows = false; // nothing casts a shadow into view
    return;
  }
  Vec2 mapLo = glm::max(Vec2(lo), Vec2(casterLo)), mapHi = glm::min(Vec2(hi), Vec2(casterHi));
  // The side grows and shrinks in steps of a quarter octave, and the centre snaps to whole texels, so
  // shadow edges stand still while things move.
  float side = std::max({mapHi.x - mapLo.x, mapHi.y - mapLo.y, 0.5f});
  side = std::exp2(std::ceil(std::log2(side) * 4.0f) / 4.0f) * 1.02f;
  float texel = side / static_cast<float>(options.shadowMapSize);
  float zNear = casterLo.z - 1.0f, zFar = std::max(hi.z, casterHi.z) + 1.0f;
  // The map stays where it was while it still covers all of that at the same texel size: a walking
  // camera moves it only every few metres, and the still casters need drawing again only then.
  ShadowView& kept = shadowView;
  const Vec2 half(side / 2);
  const bool covers = kept.valid && kept.side == side && kept.toLight == toLight &&
                      glm::all(glm::greaterThanEqual(mapLo, kept.centre - half)) &&
                      glm::all(glm::lessThanEqual(mapHi, kept.centre + half)) && kept.zNear <= zNear &&
                      kept.zFar >= zFar;
  if (!covers) {
    // Some room in depth, which costs no precision worth speaking of, keeps a jump from moving the map.
    kept = {toLight,
            glm::floor((mapLo + mapHi) * 0.5f / texel) * texel,
            side,
            zNear - kDepthRoom,
            zFar + kDepthRoom,
            true};
  }
  Mat4 proj = glm::orthoLH(kept.centre.x - half.x, kept.centre.x + half.x, kept.centre.y - half.y,
                           kept.centre.y + half.y, kept.zNear, kept.zFar);
  lighting.lightViewProj = proj * toLight;
  lighting.normalOffset = texel * 1.5f;
}

bool Renderer::Impl::trackCasters() {
  ++shadowFrame;
  bool stale = false;
  size_t stillSeen = 0;
  for (const MeshDraw& it : items) {
    if (it.blended || !it.castShadows) continue;
    auto [at, fresh] = casterTracks.try_emplace(it.renderer);
    CasterTrack& t = at->second;
    if (fresh) {
      // Something that starts casting (a scene's first frame, a prop switched on) is taken as still.
      t.model = it.model;
      t.shape = it.shape;
      t.stillFrames = kSettleFrames;
      stale = true;
    } else if (t.model != it.model || t.shape != it.shape) {
      if (t.inStill) {
        t.inStill = false;
        --stillCasterCount;
        stale = true;
      }
      t.model = it.model;
      t.shape = it.shape;
      t.stillFrames = 0;
    } else if (t.stillFrames < kSettleFrames && ++t.stillFrames == kSettleFrames) {
      stale = true; // came to rest: into the still map with it
    }
    t.seenFrame = shadowFrame;
    if (t.inStill) ++stillSeen;
  }
  // One the still map holds no longer casts (destroyed, hidden, faded or told not to).
  return stale || stillSeen != stillCasterCount;
}

void Renderer::Impl::drawCasters(const ShadowMap& target, const std::vector<const MeshDraw*>& casters,
                                 bool clear, const glm::ivec4* region) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, options.shadowMapSize, options.shadowMapSize);
  if (region) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(region->x, region->y, region->z - region->x, region->w - region->y);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
  // Closed shapes write only their faces turned away from the sun, which keeps lit faces out of their
  // own shadow and halves the triangles; planes and quads are one-sided, so both of their faces write.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  shadowShader.use();
  shadowShader.set("uLightViewProj", lighting.lightViewProj);
  drawInstanced(casters, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

glm::ivec4 Renderer::Impl::texelsUnder(const std::vector<const MeshDraw*>& casters) const {
  const int size = options.shadowMapSize;
  Vec2 lo(1e30f), hi(-1e30f);
  for (const MeshDraw* it : casters)
    for (int i = 0; i < 8; ++i) {
      const Vec3 e = it->bounds.extents;
      const Vec3 corner =
          it->bounds.center + Vec3(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z);
      const Vec4 p = lighting.lightViewProj * Vec4(corner, 1.0f); // orthographic: w is 1
      const Vec2 texel = (Vec2(p) * 0.5f + 0.5f) * static_cast<float>(size);
      lo = glm::min(lo, texel);
      hi = glm::max(hi, texel);
    }
  if (lo.x > hi.x) return glm::ivec4(0);
  auto clampTexel = [size](float v) {
    return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(size)));
  };
  return {clampTexel(std::floor(lo.x) - 1), clampTexel(std::floor(lo.y) - 1), clampTexel(std::ceil(hi.x) + 1),
          clampTexel(std::ceil(hi.y) + 1)};
}

void Renderer::Impl::drawShadowMap() {
  const bool stillStale = trackCasters();
  Frustum frustum(lighting.lightViewProj);
  std::vector<const MeshDraw*> casters;
  for (MeshDraw& it : items)
    if (!it.blended && it.castShadows && frustum.intersects(it.bounds)) {
      // A shadow is as fine as the thing casting it looks in the main view.
      float w = (lighting.mainViewProj * Vec4(it.bounds.center, 1)).w;
      it.coarse =
          w <= 1e-4f || glm::length(it.bounds.extents) * lighting.mainPixelsPerUnit / w < kCoarsePixels;
      casters.push_back(&it);
    }
  // Depth does not depend on the texture: group by shape alone.
  std::stable_sort(casters.begin(), casters.end(),
                   [](const MeshDraw* a, const MeshDraw* b) { return a->shape < b->shape; });

  std::vector<const MeshDraw*> moving;
  const bool redrawStill = stillStale || !stillValid || lighting.lightViewProj != stillViewProj;
  if (redrawStill) {
    std::vector<const MeshDraw*> still;
    for (auto it = casterTracks.begin(); it != casterTracks.end();) {
      it->second.inStill = false;
      it = it->second.seenFrame == shadowFrame ? std::next(it) : casterTracks.erase(it);
    }
    for (const MeshDraw* it : casters) {
      CasterTrack& t = casterTracks[it->renderer];
      if (t.stillFrames < kSettleFrames) {
        moving.push_back(it);
        continue;
      }
      t.inStill = true;
      still.push_back(it);
    }
    stillCasterCount = still.size();
    drawCasters(stillShadow, still, true);
    stillViewProj = lighting.lightViewProj;
    stillValid = true;
    movingValid = false;
    ++stats->shadowStillDraws;
  } else {
    // The still map shows each of its casters as it was drawn, at the fineness it had then.
    for (const MeshDraw* it : casters)
      if (!casterTracks[it->renderer].inStill) moving.push_back(it);
  }

  if (moving.empty()) {
    shadowSampled = stillShadow.texture;
    movingCasters.clear();
    movingValid = false;
    return;
  }
  shadowSampled = shadow.texture;
  // A still frame over a still scene (a dialogue, a menu over the level) draws no shadows at all.
  std::vector<MovingCaster> now;
  now.reserve(moving.size());
  for (const MeshDraw* it : moving) now.push_back({it->shape, it->coarse, it->model});
  if (movingValid && now == movingCasters) return;
  movingCasters = std::move(now);
  // The sampled map differs from the still one only under this frame's moving casters and last frame's:
  // that rectangle is copied back from the still map and drawn over, not the whole map.
  const int size = options.shadowMapSize;
  const glm::ivec4 region = texelsUnder(moving);
  glm::ivec4 copy(0, 0, size, size);
  if (movingValid)
    copy = {std::min(region.x, movingRegion.x), std::min(region.y, movingRegion.y),
            std::max(region.z, movingRegion.z), std::max(region.w, movingRegion.w)};
  movingRegion = region;
  movingValid = true;
  glDisable(GL_SCISSOR_TEST);
  if (copy.z > copy.x && copy.w > copy.y) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillShadow.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadow.fbo);
    glBlitFramebuffer(copy.x, copy.y, copy.z, copy.w, copy.x, copy.y, copy.z, copy.w, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
  }
  if (region.z > region.x && region.w > region.y) drawCasters(shadow, moving, false, &region);
  ++stats->shadowMovingDraws;
}

Shader& Renderer::Impl::meshVariant(int localLights) {
  const int lights = std::clamp(localLights, 0, Lighting::kLocalLights);
  if (lights == 0) return meshUniformsFor(meshShader, meshVariants.size());
  const auto index = static_cast<size_t>(lights - 1);
  MeshVariant& v = meshVariants[index];
  if (!v.tried) {
    v.tried = true;
    const std::string fragment = shaders::meshFragment(lights);
    std::string why;
    v.built = v.shader.build(dialect, shaders::kMesh.vertex, fragment.c_str(), why);
    if (v.built) {
      v.shader.use();
      v.shader.set("uTexture", 0);
      v.shader.set("uShadowMap", 1);
    } else {
      logWarning("renderer: the mesh shader for " + std::to_string(lights) + " lights does not build (" +
                 why + "); drawing without point and spot lights");
    }
  }
  return v.built ? meshUniformsFor(v.shader, index) : meshUniformsFor(meshShader, meshVariants.size());
}

Shader& Renderer::Impl::meshUniformsFor(Shader& s, size_t bit) {
  if (!(meshUniformsSet & (1u << bit))) {
    meshUniformsSet |= 1u << bit;
    s.use();
    setMeshUniforms(s);
  }
  return s;
}

void Renderer::Impl::setMeshUniforms(Shader& s) {
  s.set("uViewProj", meshViewProj);
  s.set("uLightViewProj", lighting.lightViewProj);
  s.set("uNormalOffset", lighting.normalOffset);
  s.set("uShadowTexel", 1.0f / static_cast<float>(std::max(options.shadowMapSize, 1)));
  s.set("uShadowStrength", lighting.shadowStrength);
  s.set("uSunDirection", lighting.direction);
  s.set("uSunColor", lighting.sunColor);
  s.set("uAmbient", lighting.ambient);
  s.set("uCameraPosition", meshEye);
  s.set("uFogColor", lighting.fogColor);
  s.set("uFog", lighting.fog);
  static const char* const kPosRange[] = {"uLocalPosRange[0]", "uLocalPosRange[1]", "uLocalPosRange[2]",
                                          "uLocalPosRange[3]"};
  static const char* const kDirOuter[] = {"uLocalDirOuter[0]", "uLocalDirOuter[1]", "uLocalDirOuter[2]",
                                          "uLocalDirOuter[3]"};
  static const char* const kColorInner[] = {"uLocalColorInner[0]", "uLocalColorInner[1]",
                                            "uLocalColorInner[2]", "uLocalColorInner[3]"};
  s.set("uLocalCount", lighting.localCount);
  for (int i = 0; i < lighting.localCount; ++i) {
    s.set(kPosRange[i], lighting.localPosRange[i]);
    s.set(kDirOuter[i], lighting.localDirOuter[i]);
    s.set(kColorInner[i], lighting.localColorInner[i]);
  }
}

void Renderer::Impl::drawItems(const std::vector<const MeshDraw*>& list, const Mat4& viewProj,
                               Vec3 cameraPosition) {
  if (list.empty()) return;
  // The variants take the uniforms as they are first used for this list.
  meshViewProj = viewProj;
  meshEye = cameraPosition;
  meshUniformsSet = 0;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowSampled);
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
    m.params = {r.tiling.x, r.tiling.y, r.unlit ? 1.0f : 0.0f,
                lighting.shadows && r.receiveShadows ? 1.0f : 0.0f};
    instances.push_back(m);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
               instances.data(), GL_STREAM_DRAW);

  bool mirrored = false;
  unsigned boundTexture = ~0u;
  if (!depthOnly) meshVariant(lighting.localCount).use();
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

void Renderer::Impl::drawCamera(World& world, const Camera& camera, IVec2 screen, unsigned target) {
  Vec4 rect = camera.pixelRect(Vec2(screen));
  int x = static_cast<int>(std::lround(rect.x)), w = static_cast<int>(std::lround(rect.z));
  int h = static_cast<int>(std::lround(rect.w));
  int y = screen.y - static_cast<int>(std::lround(rect.y)) - h;
  if (w <= 0 || h <= 0) return;
  ViewSetup v;
  v.fbo = target;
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
  // group so hidden pixels are rejected early. Floors and roads come after the rest of their queue: they
  // reach under everything, and drawn last, the parts of them that houses, cars and people cover are
  // rejected by depth instead of being lit and then painted over. Blended: by queue, far to near.
  std::stable_sort(opaque.begin(), opaque.end(), [](const MeshDraw* a, const MeshDraw* b) {
    if (a->queue != b->queue) return a->queue < b->queue;
    const bool flatA = a->bounds.extents.y < kFlat, flatB = b->bounds.extents.y < kFlat;
    if (flatA != flatB) return flatB;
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
  const unsigned target = sceneTarget(world, screen);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screen.x, screen.y);
  std::vector<Camera*> cams = screenCameras(world);
  collectItems(world);
  prepareLighting(world, cams.empty() ? nullptr : Camera::main(world), screen);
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
  for (size_t i = first; i < cams.size(); ++i) drawCamera(world, *cams[i], screen, target);
}

} // namespace lp
