#pragma once
// Pixels from outside OpenGL: decoded PNG files, text laid out in a font, emoji glyphs, and PNG writing.
// The renderer asks through this interface; the SDL backend answers with SDL_image and SDL_ttf, so the
// renderer itself never includes SDL.

#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lp {

/// RGBA pixels, 8 bits a channel, straight (not premultiplied) alpha, top row first.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
  void resize(int w, int h) {
    width = w;
    height = h;
    rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  }
  [[nodiscard]] const uint8_t* at(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * width + x) * 4];
  }
  [[nodiscard]] uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// A stretch of text in one colour.
struct TextSpan {
  std::string text; // UTF-8
  Color color{1, 1, 1, 1};
  bool bold = false;
  bool italic = false;
  float sizeScale = 1.0f; // relative to the request's font size
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

/// Text to lay out in a box of pixels. The result is exactly box-sized, aligned within it.
struct TextRequest {
  std::vector<TextSpan> spans;
  float fontSize = 24; // pixels
  int boxWidth = 0;
  int boxHeight = 0;
  TextHAlign hAlign = TextHAlign::Left;
  TextVAlign vAlign = TextVAlign::Top;
  bool wrap = true;  // break lines at the box's width
  bool clip = false; // false: lines below the box still draw (the image grows downwards and up)
  float lineSpacing = 1.0f;
  friend bool operator==(const TextRequest&, const TextRequest&) = default;
};

/// Where a laid-out text image goes relative to its box (it may overflow when `clip` is off).
struct TextImage {
  PixelImage pixels;
  int offsetX = 0; // of the image's top-left from the box's top-left
  int offsetY = 0;
  // Where a caret after the last character goes, from the box's top-left.
  int caretX = 0;
  int caretY = 0;
  int caretHeight = 0;
};

class ImageSource {
public:
  virtual ~ImageSource() = default;
  /// Decodes an image file given as a content path ("textures/brick.png"); false if it cannot.
  virtual bool loadImage(const std::string& contentRelativePath, PixelImage& out) = 0;
  /// Lays out and rasterises text; false when no font is available.
  virtual bool renderText(const TextRequest& request, TextImage& out) = 0;
  /// One colour emoji (or any symbol) about `pixelSize` tall; false if no font has the glyph.
  virtual bool renderEmoji(const std::string& utf8, int pixelSize, PixelImage& out) = 0;
  /// Writes a PNG file.
  virtual bool savePng(const std::string& path, const PixelImage& image) = 0;
};

} // namespace lp
