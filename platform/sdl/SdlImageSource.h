#pragma once
// Image decoding, text layout and emoji glyphs through SDL_image and SDL_ttf. Text uses DejaVu Sans;
// characters it lacks fall back to the colour emoji font, then to Symbola.

#include "platform/render/ImageSource.h"

#include <memory>

namespace lp {

class SdlImageSource final : public ImageSource {
public:
  SdlImageSource();
  ~SdlImageSource() override;
  SdlImageSource(const SdlImageSource&) = delete;
  SdlImageSource& operator=(const SdlImageSource&) = delete;

  bool loadImage(const std::string& contentRelativePath, PixelImage& out) override;
  bool renderText(const TextRequest& request, TextImage& out) override;
  bool renderEmoji(const std::string& utf8, int pixelSize, PixelImage& out) override;
  bool savePng(const std::string& path, const PixelImage& image) override;

private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

} // namespace lp
