/*
 * Opens an SDL window with a GL context and converts between its three coordinate systems: window
 * points, drawable pixels and the letterboxed picture. open() starts video, creates the window,
 * tries one kind of context and then the other, and sets the icon and swap interval. Impl owns the
 * SDL objects throughout, so an early return on failure releases whatever exists by then. The size
 * queries ask SDL afresh on each call, and letterbox(), screenSize() and toScreen() all build on
 * letterboxFor(), so they follow a resize without any stored state.
 */
#include "platform/sdl/Window.h"

#include "platform/core/Log.h"
#include "platform/sdl/SdlSubsystems.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lp {

struct Window::Impl {
  SdlSubsystems video{SDL_INIT_VIDEO}; // declared first, so it stops after the window has gone
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  float minAspect = 4.0f / 3.0f;
  float maxAspect = 21.0f / 9.0f;
  bool gles = false;

  // The context goes before the window it was made for; `video` is a member, so it is released
  // after this body.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
  }
};

namespace {

bool makeContext(Window::Impl& w, bool gles) {
  // open() may call this twice, so attributes left from the first attempt, or from before the
  // window was made, are cleared. A failed attempt leaves `context` null, and `gles` then takes
  // the value of the second.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The scene draws into its own image with a depth buffer; the window only receives the finished picture.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  w.context = SDL_GL_CreateContext(w.window);
  w.gles = gles;
  return w.context != nullptr;
}

// Signed distance helpers for the icon, in pixels; negative inside.
float roundedBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
  // The box is shrunk by the radius, measured, and grown again by subtracting `r`. For the icon's
  // tile (centre 32, half size 31, radius 12), the point (63, 32) gives qx 12 and qy -19, so the
  // distance is 12 - 12 = 0, exactly on the edge; the centre gives -19 - 12 = -31.
  float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

struct Rgba {
  float r, g, b, a;
};

void over(Rgba& dst, Rgba src, float coverage) {
  // Callers pass unclamped coverage, which may be far above 1 or below 0, so it is limited here.
  float a = std::clamp(coverage, 0.0f, 1.0f) * src.a;
  dst.r = src.r * a + dst.r * (1 - a);
  dst.g = src.g * a + dst.g * (1 - a);
  dst.b = src.b * a + dst.b * (1 - a);
  dst.a = a + dst.a * (1 - a);
}

} // namespace

// `rgba` must have room for size * size * 4 bytes, written row by row from the top; 64 needs
// 16384.
void Window::drawIcon(int size, unsigned char* rgba) {
  // A rounded tile: sky, sun, a green hill and a little figure walking on it.
  float s = static_cast<float>(size) / 64.0f;
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      // Sampling at pixel centres keeps the drawing the same at any size: the first pixel lies at
      // 0.5 when `size` is 64 and at 1.0 when it is 32.
      float x = (px + 0.5f) / s, y = (py + 0.5f) / s; // in 64-unit icon space
      float edge = roundedBox(x, y, 32, 32, 31, 31, 12);
      Rgba c{0, 0, 0, 0};
      float t = y / 64.0f;
      Rgba sky{0.36f + 0.3f * t, 0.66f + 0.2f * t, 0.98f, 1};
      // Multiplying by `s` turns the distance into pixels, so the edge is smoothed over one pixel:
      // half a pixel inside is fully covered, the edge itself half, and half a pixel outside not
      // at all.
      over(c, sky, 0.5f - edge * s);
      // Pixels outside the tile become fully transparent, and the pointer still has to advance to
      // stay in step with the loops.
      if (c.a <= 0) {
        std::fill(rgba, rgba + 4, 0);
        rgba += 4;
        continue;
      }
      float inside = std::clamp(0.5f - edge * s, 0.0f, 1.0f);
      over(c, {1.0f, 0.84f, 0.3f, 1}, (0.5f - (std::hypot(x - 46, y - 17) - 8) * s) * inside);
      // Shapes are painted back to front. This circle's centre lies below the tile, so only its
      // cap shows, with its top at y = 44; the body drawn later reaches down to 45 and so stands
      // on it.
      over(c, {0.35f, 0.78f, 0.42f, 1}, (0.5f - (std::hypot(x - 24, y - 86) - 42) * s) * inside);
      over(c, {0.27f, 0.66f, 0.36f, 1}, (0.5f - (std::hypot(x - 62, y - 90) - 36) * s) * inside);
      over(c, {0.96f, 0.42f, 0.36f, 1}, (0.5f - roundedBox(x, y, 27, 38, 4.5f, 7, 4.5f) * s) * inside);
      over(c, {0.99f, 0.86f, 0.72f, 1}, (0.5f - (std::hypot(x - 27, y - 26) - 4.5f) * s) * inside);
      rgba[0] = static_cast<unsigned char>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
      rgba[1] = static_cast<unsigned char>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
      rgba[2] = static_cast<unsigned char>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
      rgba[3] = static_cast<unsigned char>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
      rgba += 4;
    }
}

glm::ivec4 letterboxFor(glm::ivec2 drawable, float minAspect, float maxAspect) {
  // A window without area still yields a 1 by 1 rectangle, so callers get a size they can divide
  // by.
  if (drawable.x <= 0 || drawable.y <= 0) return {0, 0, 1, 1};
  float current = static_cast<float>(drawable.x) / static_cast<float>(drawable.y);
  int w = drawable.x, h = drawable.y;
  if (current > maxAspect)
    w = std::max(1, static_cast<int>(std::lround(h * maxAspect)));
  else if (current < minAspect)
    h = std::max(1, static_cast<int>(std::lround(w / minAspect)));
  // At the default limits, 2560x1080 (2.37) is too wide and gives 2520x1080 at x = 20; 1000x1000
  // is too narrow and gives 1000x750 at y = 125. An odd leftover pixel goes to the right or top
  // bar.
  return {(drawable.x - w) / 2, (drawable.y - h) / 2, w, h};
}

Window::Window(std::unique_ptr<Impl> impl) : m(std::move(impl)) {}

Window::~Window() = default;

std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& error) {
  auto impl = std::make_unique<Impl>();
  if (!impl->video.started()) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  if (config.minAspect > 0) impl->minAspect = config.minAspect;
  // The upper limit is never below the lower one, so a shape cannot be both too wide and too
  // narrow in letterboxFor().
  impl->maxAspect = std::max(config.maxAspect, impl->minAspect);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The context attributes must be set before the window is made for some drivers to honour them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  impl->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(config.width, 64), std::max(config.height, 36), flags);
  if (!impl->window) {
    error = std::string("SDL window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(impl->window, 320, 180);
#ifdef __EMSCRIPTEN__
  const bool esFirst = true; // WebGL 2 is OpenGL ES 3.0
#else
  const bool esFirst = false;
#endif
  if (!makeContext(*impl, esFirst) && !makeContext(*impl, !esFirst)) {
    error = std::string("OpenGL 3.3 core or ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);

  constexpr int kIcon = 64;
  std::vector<unsigned char> icon(kIcon * kIcon * 4);
  drawIcon(kIcon, icon.data());
  // The surface borrows the pixels in `icon`, so the vector has to outlive it; SDL keeps its own
  // copy of the icon, so both can go afterwards.
  if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), kIcon, kIcon, 32, kIcon * 4,
                                                          SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(impl->window, s);
    SDL_FreeSurface(s);
  }
  auto w = std::unique_ptr<Window>(new Window(std::move(impl)));
  // The swap interval belongs to the current context, so this comes after SDL_GL_MakeCurrent. A
  // refusal does not make open() fail.
  w->setVsync(config.vsync);
  return w;
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(m->window, &w, &h);
  return {w, h};
}

glm::ivec2 Window::pointSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(m->window, &w, &h);
  return {w, h};
}

glm::ivec4 Window::letterbox() const { return letterboxFor(drawableSize(), m->minAspect, m->maxAspect); }

glm::ivec2 Window::screenSize() const {
  glm::ivec4 l = letterbox();
  return {l.z, l.w};
}

Vec2 Window::toScreen(Vec2 p, bool* inside) const {
  glm::ivec2 d = drawableSize(), pts = pointSize();
  Vec2 scale(pts.x > 0 ? static_cast<float>(d.x) / pts.x : 1,
             pts.y > 0 ? static_cast<float>(d.y) / pts.y : 1);
  glm::ivec4 l = letterbox();
  // The letterbox counts y from the bottom but window points count from the top, so this is the
  // height of the upper bar.
  float top = static_cast<float>(d.y - (l.y + l.w));
  // With a 2560x1080 drawable, 1280x540 points and 20-pixel side bars, the point (100, 50) scales
  // to (200, 100) and lands at (180, 100).
  Vec2 s(p.x * scale.x - static_cast<float>(l.x), p.y * scale.y - top);
  // This is tested before clamping; the returned position lies within the picture even for a point
  // on a bar.
  if (inside) *inside = s.x >= 0 && s.y >= 0 && s.x < l.z && s.y < l.w;
  return glm::clamp(s, Vec2(0), Vec2(static_cast<float>(l.z - 1), static_cast<float>(l.w - 1)));
}

void Window::setFullscreen(bool on) {
  SDL_SetWindowFullscreen(m->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const {
  // SDL's desktop-fullscreen value includes the plain fullscreen bit, so either mode counts.
  return (SDL_GetWindowFlags(m->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool Window::setVsync(bool on) {
  // Adaptive sync first: a late frame tears instead of waiting a whole refresh.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return true;
  return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

bool Window::gles() const { return m->gles; }

uint32_t Window::id() const { return SDL_GetWindowID(m->window); }

void Window::makeCurrent() { SDL_GL_MakeCurrent(m->window, m->context); }

void Window::swap() { SDL_GL_SwapWindow(m->window); }

void* Window::procAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

} // namespace lp
