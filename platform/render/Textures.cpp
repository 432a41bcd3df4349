/*
 * Turns names and text layouts into GL textures and keeps them for reuse. A miss in get or text
 * has the ImageSource or the built-in shapes fill a PixelImage, which upload premultiplies and
 * sends to GL; the result is then stored, failures included, so the work is not repeated.
 * Uploading leaves the new texture bound to GL_TEXTURE_2D, so callers must bind what they draw
 * with after asking for textures. Each text lookup stamps the entry with the frame counter that
 * endFrame advances and compares when it evicts.
 */
#include "platform/render/Textures.h"

#include "platform/core/Log.h"
#include "platform/render/Gl.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace lp {

using namespace gl;

namespace {

constexpr std::string_view kEmojiPrefix = "emoji:";
constexpr std::string_view kBuiltInPrefix = "ui:";
// Text not drawn for this many frames is dropped: long enough that a blinking label or a popup shown
// again soon keeps its texture, short enough that a running counter does not pile up thousands.
constexpr uint64_t kTextKeepFrames = 180;

// A white shape with an antialiased edge, from its signed distance (negative inside) in pixels.
template <class Distance>
void shape(PixelImage& img, int size, Distance&& distance) {
  img.resize(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = distance(x + 0.5f, y + 0.5f);
      uint8_t* p = img.at(x, y);
      p[0] = p[1] = p[2] = 255;
      // Half the shape's edge pixel is covered at distance 0, giving alpha 128; from -0.5 inwards
      // it is 255, from 0.5 outwards 0.
      p[3] = static_cast<uint8_t>(std::lround(std::clamp(0.5f - d, 0.0f, 1.0f) * 255));
    }
}

} // namespace

TextureCache::~TextureCache() {
  if (!glDeleteTextures) return;
  // Entries that were not found carry the id of m_white, which is deleted once below. Blank text
  // entries own their texture, so the text loop needs no such test.
  for (auto& [name, t] : m_named)
    if (t.found && t.id) glDeleteTextures(1, &t.id);
  for (auto& [key, t] : m_text) glDeleteTextures(1, &t.texture.id);
  if (m_white.id) glDeleteTextures(1, &m_white.id);
}

unsigned TextureCache::upload(const PixelImage& image, bool mipmaps, bool smooth, bool repeat) {
  std::vector<uint8_t> pre(image.rgba.size());
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    unsigned a = image.rgba[i + 3];
    // Adding 127 rounds to nearest: colour 200 at alpha 128 gives 25727 / 255 = 100.
    // Premultiplying before filtering keeps the hidden colour of transparent pixels out of blended
    // edges and mip levels.
    for (int c = 0; c < 3; ++c) pre[i + c] = static_cast<uint8_t>((image.rgba[i + c] * a + 127) / 255);
    pre[i + 3] = static_cast<uint8_t>(a);
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pre.data());
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint mag = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  // The minifying filter must be set even without mipmaps: GL's default expects mip levels, and a
  // texture lacking them is incomplete and does not sample its image.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : mag);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return id;
}

const GpuTexture& TextureCache::white() {
  if (!m_white.id) {
    PixelImage px;
    px.resize(1, 1);
    std::fill(px.rgba.begin(), px.rgba.end(), uint8_t{255});
    m_white = {upload(px, false, false, true), 1, 1, true};
  }
  return m_white;
}

bool TextureCache::makeBuiltIn(const std::string& name, PixelImage& out) {
  std::string_view shapeName = std::string_view(name).substr(kBuiltInPrefix.size());
  if (shapeName == "rounded") {
    // 64 px with 16 px corners, drawn nine-sliced so panels and buttons of any size keep round corners.
    shape(out, 64, [](float x, float y) {
      float r = 16, qx = std::max(std::abs(x - 32) - (32 - r), 0.0f),
            qy = std::max(std::abs(y - 32) - (32 - r), 0.0f);
      return std::sqrt(qx * qx + qy * qy) - r;
    });
    return true;
  }
  if (shapeName == "circle") {
    // Radius 31 in a half width of 32 leaves room for the antialiased edge to fade out before the
    // image ends.
    shape(out, 64, [](float x, float y) { return std::hypot(x - 32, y - 32) - 31; });
    return true;
  }
  if (shapeName == "soft") {
    out.resize(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 32;
        float a = std::clamp(1 - d, 0.0f, 1.0f);
        uint8_t* p = out.at(x, y);
        p[0] = p[1] = p[2] = 255;
        // Smoothstep of the linear falloff, flat at both ends: a of 0.25 gives 0.156 and alpha 40,
        // a of 0.5 gives alpha 128.
        p[3] = static_cast<uint8_t>(std::lround(a * a * (3 - 2 * a) * 255));
      }
    return true;
  }
  return false;
}

const GpuTexture& TextureCache::get(const std::string& name) {
  if (name.empty()) return white();
  if (auto it = m_named.find(name); it != m_named.end()) return it->second;
  PixelImage px;
  bool ok = false;
  bool mipmaps = true, repeat = false;
  if (name.starts_with(kEmojiPrefix)) {
    ok = m_images.renderEmoji(name.substr(kEmojiPrefix.size()), 128, px);
  } else if (name.starts_with(kBuiltInPrefix)) {
    ok = makeBuiltIn(name, px);
    mipmaps = false;
  } else {
    // Designers may name a texture by its bare name ("brick") as well as by its path.
    ok = m_images.loadImage(name, px);
    // A name containing a dot gets just the one attempt above; "brick" goes on to "brick.png" and
    // then "textures/brick.png".
    if (!ok && name.find('.') == std::string::npos)
      ok = m_images.loadImage(name + ".png", px) || m_images.loadImage("textures/" + name + ".png", px);
    repeat = true; // surface textures tile
  }
  GpuTexture t;
  if (ok && !px.empty()) {
    t = {upload(px, mipmaps, true, repeat), px.width, px.height, true};
  } else {
    logOnce("texture:" + name, "texture not found: " + name);
    t = white();
    t.found = false;
  }
  return m_named.emplace(name, t).first->second;
}

// Whatever changes the rasterised image must be part of this key, or two different layouts would
// share one texture.
std::string textKey(const TextRequest& r) {
  std::ostringstream k;
  k << r.fontSize << '|' << r.boxWidth << 'x' << r.boxHeight << '|' << static_cast<int>(r.hAlign)
    << static_cast<int>(r.vAlign) << r.wrap << r.clip << '|' << r.lineSpacing;
  for (const TextSpan& s : r.spans)
    k << '\x1f' << s.color.r << ',' << s.color.g << ',' << s.color.b << ',' << s.color.a << ',' << s.bold
      << s.italic << ',' << s.sizeScale << '\x1e' << s.text;
  return k.str();
}

const TextTexture& TextureCache::text(const TextRequest& request) {
  std::string key = textKey(request);
  auto it = m_text.find(key);
  if (it == m_text.end()) {
    TextImage img;
    TextTexture t;
    if (m_images.renderText(request, img) && !img.pixels.empty()) {
      t.texture = {upload(img.pixels, false, true, false), img.pixels.width, img.pixels.height, true};
      t.offsetX = img.offsetX;
      t.offsetY = img.offsetY;
      t.caretX = img.caretX;
      t.caretY = img.caretY;
      t.caretHeight = img.caretHeight;
    } else {
      // Nothing to draw; remember that too, so the layout is not retried every frame.
      PixelImage blank;
      blank.resize(1, 1);
      // Marked as not found, yet a texture of its own rather than white's, because eviction
      // deletes it by id.
      t.texture = {upload(blank, false, false, false), 1, 1, false};
    }
    it = m_text.emplace(std::move(key), t).first;
  }
  it->second.lastUsed = m_frame;
  return it->second;
}

void TextureCache::endFrame() {
  ++m_frame;
  if (m_frame % 60 != 0) return;
  for (auto it = m_text.begin(); it != m_text.end();) {
    // Checked on every 60th frame, so text goes between 181 and 240 frames after its last use.
    // References returned by text() end here.
    if (m_frame - it->second.lastUsed > kTextKeepFrames) {
      glDeleteTextures(1, &it->second.texture.id);
      it = m_text.erase(it);
    } else {
      ++it;
    }
  }
}

} // namespace lp
