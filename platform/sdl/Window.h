#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 where core is not
// offered; WebGL 2 in a browser), landscape 16:9 at first, resizable, high-DPI aware, with an icon drawn
// in code. Every landscape shape from 4:3 to 21:9 is filled edge to edge; only shapes outside that range
// get black bars. Only platform/sdl sees SDL; callers get plain sizes and rectangles.

#include "platform/core/Math.h"

#include <memory>
#include <string>

namespace lp {

struct WindowConfig {
  std::string title = "Lifepath";
  int width = 1280; ///< in screen points; drawable pixels may be more on high-DPI screens
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;            ///< for tests: a window that never shows
  float minAspect = 4.0f / 3.0f;  ///< the narrowest picture; narrower windows get bars above and below
  float maxAspect = 21.0f / 9.0f; ///< the widest picture; wider windows get bars left and right
};

class Window {
public:
  /// Opens the window and makes its GL context current; nullptr with `error` when SDL or GL refuses.
  [[nodiscard]] static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // ---- sizes ----
  /// The window's framebuffer in pixels.
  [[nodiscard]] glm::ivec2 drawableSize() const;
  /// The window's size in the points that mouse events use.
  [[nodiscard]] glm::ivec2 pointSize() const;
  /// The picture's rectangle in drawable pixels: x, y from the bottom (as GL has it), width, height.
  [[nodiscard]] glm::ivec4 letterbox() const;
  /// The game's screen in pixels: the letterbox's width and height.
  [[nodiscard]] glm::ivec2 screenSize() const;
  /// Maps a position in window points to the game's screen pixels (origin top left). `inside` tells
  /// whether it falls within the picture rather than on a bar.
  [[nodiscard]] Vec2 toScreen(Vec2 windowPoints, bool* inside = nullptr) const;

  // ---- state ----
  void setFullscreen(bool on);
  [[nodiscard]] bool fullscreen() const;
  void toggleFullscreen() { setFullscreen(!fullscreen()); }
  /// Sets the swap interval; false if the driver refused.
  bool setVsync(bool on);
  [[nodiscard]] bool gles() const;
  /// The SDL window id, to match events to this window.
  [[nodiscard]] uint32_t id() const;

  // ---- drawing ----
  /// Makes this window's GL context the current one (when a program has more than one window).
  void makeCurrent();
  void swap();
  /// SDL_GL_GetProcAddress, for the renderer's loader.
  static void* procAddress(const char* name);

  /// The window icon's pixels (RGBA, `size` square), drawn in code.
  static void drawIcon(int size, unsigned char* rgba);

  struct Impl;

private:
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m;
};

/// The picture's rectangle centred in `drawable`, as wide as it is when its shape lies between `minAspect`
/// and `maxAspect`, else of the nearer of the two: x, y from the bottom, width, height.
[[nodiscard]] glm::ivec4 letterboxFor(glm::ivec2 drawable, float minAspect, float maxAspect);

} // namespace lp
