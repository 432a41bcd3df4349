#pragma once
// GPU textures by name, uploaded on first use: content images ("textures/brick.png"), emoji pictures
// ("emoji:🍎"), the renderer's built-in shapes ("ui:rounded") and laid-out text. Text is cached by its
// whole request and evicted when unused for a while; everything else lives as long as the renderer.

#include "platform/render/ImageSource.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace lp {

struct GpuTexture {
  unsigned id = 0;
  int width = 0;
  int height = 0;
  bool found = true; ///< false: the name could not be loaded and this is the plain white stand-in
};

struct TextTexture {
  GpuTexture texture;
  int offsetX = 0; ///< of the image's top left from the text box's top left, in pixels
  int offsetY = 0;
  int caretX = 0; ///< after the last character, from the box's top left
  int caretY = 0;
  int caretHeight = 0;
  uint64_t lastUsed = 0;
};

class TextureCache {
public:
  explicit TextureCache(ImageSource& images) : m_images(images) {}
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  /// A 1 x 1 white texture: what untextured draws sample.
  const GpuTexture& white();
  /// The texture of `name`; an unknown or unreadable name logs once and gives the white stand-in.
  const GpuTexture& get(const std::string& name);
  /// The texture of a text layout, rasterised on first use.
  const TextTexture& text(const TextRequest& request);
  /// Forgets text not drawn in the last few seconds; call once per frame.
  void endFrame();

  /// Uploads straight-alpha pixels as a premultiplied texture.
  static unsigned upload(const PixelImage& image, bool mipmaps, bool smooth, bool repeat);

private:
  bool makeBuiltIn(const std::string& name, PixelImage& out);

  ImageSource& m_images;
  GpuTexture m_white{};
  std::unordered_map<std::string, GpuTexture> m_named;
  std::unordered_map<std::string, TextTexture> m_text;
  uint64_t m_frame = 0;
};

/// The cache key of a text layout: equal requests give equal keys.
[[nodiscard]] std::string textKey(const TextRequest& r);

} // namespace lp
