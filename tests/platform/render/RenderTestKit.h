#pragma once
// A real window under a private X server for the renderer's tests: each test program starts its own
// Xvfb (software GL through Mesa), opens one window and one renderer, and reads back the pixels it drew.
// Tests skip when Xvfb is not installed.

#include "PrivateXServer.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/sdl/SdlImageSource.h"
#include "platform/sdl/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lp::testing {

/// The X server, window and renderer shared by every test of the program.
class Display {
public:
  /// Starts them on first use; nullptr (with the reason in `why`) when no display can be had.
  static Display* get(std::string& why);

  Window& window() { return *m_window; }
  Renderer& renderer() { return *m_renderer; }
  SdlImageSource& images() { return *m_images; }

  /// Draws `world` at `size` and reads the frame back.
  PixelImage draw(World& world, IVec2 size = {320, 180});
  /// Writes `img` as `name` into the folder LP_RENDER_SHOTS names, if it names one: frames to look at.
  void keep(const PixelImage& img, const std::string& name);

  ~Display();

private:
  Display() = default;
  PrivateXServer m_server;
  std::unique_ptr<SdlImageSource> m_images;
  std::unique_ptr<Window> m_window;
  std::unique_ptr<Renderer> m_renderer;
};

/// Skips the test when there is no display.
#define LP_REQUIRE_DISPLAY(var)                                                                              \
  std::string lpWhy_;                                                                                        \
  ::lp::testing::Display* var = ::lp::testing::Display::get(lpWhy_);                                         \
  if (!var) GTEST_SKIP() << lpWhy_

/// A colour read from a frame, 0..255 a channel.
struct Rgb {
  int r = 0, g = 0, b = 0;
};
[[nodiscard]] Rgb pixel(const PixelImage& img, int x, int y);
[[nodiscard]] Rgb pixel(const PixelImage& img, Vec2 p);
/// Euclidean distance between two colours in 0..255 units.
[[nodiscard]] float colourDistance(Rgb a, Rgb b);
[[nodiscard]] Rgb toRgb(Color c);
/// The number of pixels in the frame close to `c` (within `tolerance`).
[[nodiscard]] int countNear(const PixelImage& img, Rgb c, float tolerance);
/// Colours that cover a noticeable share of the frame (over 1/400 of it), each channel in steps of 32.
[[nodiscard]] int distinctColours(const PixelImage& img);

} // namespace lp::testing
