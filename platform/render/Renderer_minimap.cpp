// The minimap: the world seen from straight above, centred on the followed object and turned so the
// camera's heading points up, drawn into a texture and shown in its corner of the screen with a marker
// for the followed object.
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Gl.h"
#include "platform/render/RendererImpl.h"
#include "platform/services/MinimapOverlay.h"

#include <algorithm>
#include <cmath>

namespace lp {

using namespace gl;

namespace {

constexpr float kEyeHeight = 250; // above the centre; the view reaches as far below it
constexpr Color kGround{0.34f, 0.43f, 0.37f, 1};
constexpr Color kMarker{1.0f, 0.45f, 0.2f, 1};

void triangle(std::vector<UiVertex>& out, Vec2 a, Vec2 b, Vec2 c, Color col) {
  Vec4 v(col.r, col.g, col.b, col.a);
  for (Vec2 p : {a, b, c, c}) out.push_back({p, {0.5f, 0.5f}, v});
}

} // namespace

void Renderer::Impl::drawMinimap(World& world, IVec2 screen) {
  const MinimapOverlay* map = MinimapOverlay::active(world);
  if (!map || map->zoom <= 0) return;
  std::optional<Vec3> centre = map->centre();
  if (!centre) return;
  Vec4 rect = map->screenRect(Vec2(screen));
  int side = std::clamp(static_cast<int>(std::lround(rect.z)), 16, 1024);
  bool fresh = minimapTarget.size != IVec2(side, side);
  minimapTarget.ensure({side, side});
  // The map is redrawn every other frame: at thirty pictures a second it still follows the player
  // smoothly, and it costs half.
  ++minimapFrame;
  if (fresh || minimapFrame % 2 == 1) drawMinimapView(world, *map, *centre, side);
  drawMinimapOverlay(*map, *centre, rect, screen);
}

void Renderer::Impl::drawMinimapView(World& world, const MinimapOverlay& map, Vec3 centre, int side) {
  float heading = map.heading() * kDeg2Rad;
  Vec3 ahead(std::sin(heading), 0, std::cos(heading));
  ViewSetup v;
  v.fbo = minimapTarget.fbo;
  v.viewport = {0, 0, side, side};
  v.eye = centre + Vec3(0, kEyeHeight, 0);
  v.view = glm::lookAtLH(v.eye, centre, ahead);
  float half = map.zoom / 2;
  v.projection = glm::orthoLH(-half, half, -half, half, 0.1f, kEyeHeight * 2);
  v.background = kGround;
  v.particles = false;
  // The map is a plan: every mesh is drawn as the flat-coloured block of its bounds, with no shadow and
  // no fog. Seen from above that reads as a map, and costs a few triangles a thing.
  Lighting saved = lighting;
  lighting.shadows = false;
  lighting.fog.z = 0;
  std::vector<MeshDraw> full;
  full.swap(items);
  items.reserve(full.size());
  for (const MeshDraw& d : full) {
    MeshDraw block = d;
    block.shape = PrimitiveShape::Box;
    block.model = glm::translate(Mat4(1.0f), d.bounds.center) *
                  glm::scale(Mat4(1.0f), glm::max(d.bounds.size(), Vec3(1e-3f)));
    block.normalMatrix = glm::mat3(1.0f);
    block.mirrored = false;
    block.unlit = true;
    block.texture = textures.white().id;
    items.push_back(block);
  }
  drawView(world, v);
  items.swap(full);
  lighting = saved;
}

void Renderer::Impl::drawMinimapOverlay(const MinimapOverlay& map, Vec3 centre, Vec4 rect, IVec2 screen) {
  float heading = map.heading() * kDeg2Rad;
  glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
  glViewport(0, 0, screen.x, screen.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  uiShader.use();
  uiShader.set("uScreen", Vec2(screen));

  float border = std::max(2.0f, rect.z * 0.025f);
  DrawItem frameItem;
  frameItem.sprite = "ui:rounded";
  frameItem.color = {1, 1, 1, 0.9f};
  frameItem.corners = {Vec2(rect.x - border, rect.y - border),
                       Vec2(rect.x + rect.z + border, rect.y - border),
                       Vec2(rect.x + rect.z + border, rect.y + rect.w + border),
                       Vec2(rect.x - border, rect.y + rect.w + border)};
  const GpuTexture& rounded = textures.get(frameItem.sprite);
  appendUiImage(uiVertices, frameItem, rounded, screen);
  flushUi(rounded.id, screen);

  // The map image: GL rows run bottom up, so its top is v = 1.
  Vec4 white(1, 1, 1, 1);
  uiVertices.push_back({{rect.x, rect.y}, {0, 1}, white});
  uiVertices.push_back({{rect.x + rect.z, rect.y}, {1, 1}, white});
  uiVertices.push_back({{rect.x + rect.z, rect.y + rect.w}, {1, 0}, white});
  uiVertices.push_back({{rect.x, rect.y + rect.w}, {0, 0}, white});
  flushUi(minimapTarget.color, screen);

  // An arrow at the followed object's place, pointing where it faces relative to the map's up.
  Vec2 at = map.mapPoint(centre, Vec2(screen));
  float turn = 0;
  if (const SceneObject* t = map.target.get()) {
    Vec3 f = t->forward();
    if (f.x * f.x + f.z * f.z > 1e-8f) turn = std::atan2(f.x, f.z) - heading;
  }
  float s = rect.z * 0.06f;
  auto point = [&](float x, float y, float scale) {
    float c = std::cos(turn), sn = std::sin(turn);
    return at + Vec2(x * c - y * sn, x * sn + y * c) * (s * scale);
  };
  triangle(uiVertices, point(0, -1.35f, 1), point(0.95f, 1.0f, 1), point(-0.95f, 1.0f, 1), {1, 1, 1, 1});
  triangle(uiVertices, point(0, -1, 1), point(0.65f, 0.7f, 1), point(-0.65f, 0.7f, 1), kMarker);
  flushUi(textures.white().id, screen);
  glDisable(GL_BLEND);
}

} // namespace lp
