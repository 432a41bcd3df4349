#pragma once
// Draws a World with OpenGL 3.3 core / OpenGL ES 3.0: every active camera by depth (the highest last),
// the primitive meshes with the sun, its shadow map and fog, billboard particles, the minimap, every UI
// canvas and the screen fader on top. The frame is drawn into an offscreen image of the game's screen
// size, then presented into the window's letterbox; screenshots read that image, so they show the last
// drawn frame whatever the window did since.
//
// The renderer needs a current GL context and includes no SDL: the window passes its proc-address
// function and an ImageSource for pixels that come from files and fonts.

#include "platform/core/Math.h"
#include "platform/render/ImageSource.h"

#include <memory>
#include <string>

namespace lp {

class KeyboardPanel;
class World;

using IVec2 = glm::ivec2;

struct RendererOptions {
  bool gles = false;        ///< the context speaks OpenGL ES 3.0 (shaders get the ES header)
  int shadowMapSize = 1024; ///< 0 turns shadows off
};

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int meshes = 0; ///< mesh renderers drawn (after culling), over all cameras
  int particles = 0;
  int uiQuads = 0;
  int shadowStillDraws = 0;  ///< times the still casters' shadow map was drawn (0 or 1 a frame)
  int shadowMovingDraws = 0; ///< times the moving casters were drawn over a copy of it
};

class Renderer {
public:
  using ProcLoader = void* (*)(const char* name);

  /// Loads GL through `loader` and builds the shaders; nullptr with `error` if the context cannot.
  [[nodiscard]] static std::unique_ptr<Renderer> create(ProcLoader loader, ImageSource& images,
                                                        const RendererOptions& options, std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Draws `world` as it is now into the frame image, `screen` pixels large.
  void drawFrame(World& world, IVec2 screen);
  /// Copies the frame into the window's framebuffer: `letterbox` is x, y (from the bottom), width and
  /// height in the window's `drawable` pixels; the bars around it are cleared to black.
  void present(glm::ivec4 letterbox, IVec2 drawable);
  /// The last drawn frame, opaque, top row first; false before the first frame.
  bool readFrame(PixelImage& out);
  /// Writes the last drawn frame as a PNG file.
  bool saveScreenshot(const std::string& pngPath);

  /// The on-screen keyboard the renderer draws; the window's input presses its keys.
  [[nodiscard]] KeyboardPanel& keyboardPanel();
  [[nodiscard]] const RenderStats& stats() const { return m_stats; }
  [[nodiscard]] IVec2 frameSize() const;
  /// The GL implementation's own name ("llvmpipe (LLVM ...)"), for logs.
  [[nodiscard]] std::string deviceName() const;
  /// Compiles every shader in both dialects the renderer supports that this context accepts; the
  /// messages of those that fail. For the test that keeps shaders portable.
  [[nodiscard]] std::string checkShaderDialects() const;

  struct Impl;

private:
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m;
  RenderStats m_stats;
};

} // namespace lp
