// Screen effects over the drawn scene, before the minimap and the UI go on top: the drunken sway of a
// ScreenDistortion beside the main camera. While it sways the cameras draw into an image of their own,
// which is drawn into the frame through a grid whose corners take the picture from where the distortion
// pulls them; the scene is not drawn into the frame first and copied out.
#include "platform/core/World.h"
#include "platform/graphics/ScreenDistortion.h"
#include "platform/render/Gl.h"
#include "platform/render/RendererImpl.h"

namespace lp {

using namespace gl;

namespace {

constexpr int kColumns = 32, kRows = 18;

} // namespace

unsigned Renderer::Impl::sceneTarget(World& world, IVec2 screen) {
  distortion = ScreenDistortion::active(world);
  if (!distortion) return frame.fbo;
  effectTarget.ensure(screen);
  return effectTarget.fbo;
}

void Renderer::Impl::drawDistortion(IVec2 screen) {
  if (!distortion) return;
  glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
  glViewport(0, 0, screen.x, screen.y);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  uiShader.use();
  uiShader.set("uScreen", Vec2(screen));
  const Vec4 white(1, 1, 1, 1);
  const Vec2 size(screen);
  // Grid points in screen pixels from the top left; the picture's v runs from the bottom.
  auto corner = [&](int column, int row) {
    Vec2 uv(static_cast<float>(column) / kColumns, 1 - static_cast<float>(row) / kRows);
    return UiVertex{Vec2(uv.x, 1 - uv.y) * size, distortion->sourceOf(uv), white};
  };
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      for (auto [c, r] :
           {std::pair{column, row}, {column + 1, row}, {column + 1, row + 1}, {column, row + 1}})
        uiVertices.push_back(corner(c, r));
  flushUi(effectTarget.color, screen);
  distortion = nullptr;
}

} // namespace lp
