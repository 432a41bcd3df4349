/*
 * Gives the render tests one shared window and renderer on a private X server, and measures the
 * pictures they produce. A test gets the display, draws a world into an image, then judges it by
 * single pixels, by the count near a colour or by the variety of colours. Setup happens once per
 * process, and its outcome, good or bad, is what later callers receive.
 */
#ifndef LP_NO_WINDOW
#include "RenderTestKit.h"

#include <map>

#include <cmath>
#include <cstdlib>

namespace lp::testing {

Display* Display::get(std::string& why) {
  static std::unique_ptr<Display> display;
  static std::string failure;
  static bool tried = false;
  // A failed start is not tried again: later callers get null and the same reason at once, without
  // another wait for the server.
  if (tried) {
    why = failure;
    return display.get();
  }
  tried = true;
  auto d = std::unique_ptr<Display>(new Display());
  // The server comes first because it sets DISPLAY, which the window needs. On an early return the
  // destructor of `d` takes down whatever was already started.
  if (!d->m_server.start(failure)) {
    why = failure;
    return nullptr;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  d->m_images = std::make_unique<SdlImageSource>();
  WindowConfig config;
  config.width = 640;
  config.height = 360;
  d->m_window = Window::open(config, failure);
  if (!d->m_window) {
    why = failure;
    return nullptr;
  }
  RendererOptions options;
  options.gles = d->m_window->gles();
  options.shadowMapSize = 1024;
  d->m_renderer = Renderer::create(&Window::procAddress, *d->m_images, options, failure);
  if (!d->m_renderer) {
    why = failure;
    return nullptr;
  }
  display = std::move(d);
  return display.get();
}

Display::~Display() {
  // Reverse order of creation: the renderer uses the window's context and the image source, and
  // the window is a client of the server.
  m_renderer.reset();
  m_window.reset();
  m_images.reset();
  m_server.stop();
}

PixelImage Display::draw(World& world, IVec2 size) {
  m_window->makeCurrent();
  m_renderer->drawFrame(world, size);
  glm::ivec2 d = m_window->drawableSize();
  m_renderer->present(letterboxFor(d, 16.0f / 9.0f, 16.0f / 9.0f), d);
  m_window->swap();
  PixelImage img;
  m_renderer->readFrame(img);
  return img;
}

void Display::keep(const PixelImage& img, const std::string& name) {
  if (const char* dir = std::getenv("LP_RENDER_SHOTS"); dir && *dir)
    m_images->savePng(std::string(dir) + "/" + name, img);
}

Rgb pixel(const PixelImage& img, int x, int y) {
  // A point outside the image reads the nearest edge pixel; the image must have at least one
  // pixel.
  x = std::clamp(x, 0, img.width - 1);
  y = std::clamp(y, 0, img.height - 1);
  const uint8_t* p = img.at(x, y);
  return {p[0], p[1], p[2]};
}

Rgb pixel(const PixelImage& img, Vec2 p) { return pixel(img, static_cast<int>(p.x), static_cast<int>(p.y)); }

float colourDistance(Rgb a, Rgb b) {
  float dr = static_cast<float>(a.r - b.r), dg = static_cast<float>(a.g - b.g),
        db = static_cast<float>(a.b - b.b);
  return std::sqrt(dr * dr + dg * dg + db * db);
}

Rgb toRgb(Color c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

// The tolerance is inclusive, so 0 counts exact matches.
int countNear(const PixelImage& img, Rgb c, float tolerance) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (colourDistance(pixel(img, x, y), c) <= tolerance) ++n;
  return n;
}

int distinctColours(const PixelImage& img) {
  std::map<int, int> buckets;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Rgb p = pixel(img, x, y);
      // Each channel falls into 8 steps of 32, giving 512 buckets: (255, 64, 0) goes to 7 * 64 + 2
      // * 8 + 0 = 464.
      ++buckets[(p.r / 32) * 64 + (p.g / 32) * 8 + p.b / 32];
    }
  int n = 0;
  for (auto& [key, count] : buckets)
    if (count > img.width * img.height / 400) ++n;
  return n;
}

} // namespace lp::testing

#endif // LP_NO_WINDOW
