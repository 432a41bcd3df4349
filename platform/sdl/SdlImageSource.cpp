#include "platform/sdl/SdlImageSource.h"

#include "platform/core/Content.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

namespace lp {
namespace {

enum Face { kRegular, kBold, kItalic, kBoldItalic, kEmoji, kSymbols, kFaceCount };

// Each face is looked up in the content folder first (a packed build ships its fonts there), then where
// the system's font packages put it.
struct FaceFile {
  const char* content;
  const char* system;
};
constexpr std::array<FaceFile, kFaceCount> kFaceFiles{{
    {"fonts/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"fonts/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"fonts/DejaVuSans-Oblique.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf"},
    {"fonts/DejaVuSans-BoldOblique.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"},
    {"fonts/NotoColorEmoji.ttf", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"},
    {"fonts/Symbola.ttf", "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"},
}};

// The colour emoji font holds bitmaps of one size only; glyphs are scaled from it.
constexpr int kEmojiNativeSize = 109;

// Decodes one code point and advances `i`; malformed bytes read as U+FFFD.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// Joiners and presentation selectors belong to the emoji before them.
bool joinsEmoji(uint32_t cp) {
  return cp == 0x200D || cp == 0xFE0F || cp == 0xFE0E || (cp >= 0x1F3FB && cp <= 0x1F3FF);
}

// SDL surfaces in a known layout: 32-bit ARGB, read as one integer per pixel.
SDL_Surface* asArgb(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return c;
}

uint32_t argbAt(const SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
  uint32_t p;
  std::memcpy(&p, row + static_cast<size_t>(x) * 4, 4);
  return p;
}

// Draws straight-alpha colour `rgba` (0..1) with coverage over the pixel at (x, y).
void blendOver(PixelImage& dst, int x, int y, float r, float g, float b, float a) {
  if (x < 0 || y < 0 || x >= dst.width || y >= dst.height || a <= 0) return;
  uint8_t* d = dst.at(x, y);
  float da = d[3] / 255.0f;
  float oa = a + da * (1 - a);
  if (oa <= 0) return;
  auto mix = [&](float s, uint8_t dc) {
    return static_cast<uint8_t>(
        std::lround(std::clamp((s * a + dc / 255.0f * da * (1 - a)) / oa, 0.0f, 1.0f) * 255));
  };
  d[0] = mix(r, d[0]);
  d[1] = mix(g, d[1]);
  d[2] = mix(b, d[2]);
  d[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

// Area-averaged scaling of a colour glyph, premultiplying while averaging so transparent edges stay clean.
void drawScaled(PixelImage& dst, const SDL_Surface* src, int dx, int dy, int dw, int dh, float alpha) {
  if (dw <= 0 || dh <= 0) return;
  float sx = static_cast<float>(src->w) / dw, sy = static_cast<float>(src->h) / dh;
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
      int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
      float r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int yy = y0; yy < std::min(y1, src->h); ++yy)
        for (int xx = x0; xx < std::min(x1, src->w); ++xx) {
          uint32_t p = argbAt(src, xx, yy);
          float pa = (p >> 24) / 255.0f;
          r += ((p >> 16) & 255) / 255.0f * pa;
          g += ((p >> 8) & 255) / 255.0f * pa;
          b += (p & 255) / 255.0f * pa;
          a += pa;
          ++n;
        }
      if (n == 0 || a <= 0) continue;
      blendOver(dst, dx + x, dy + y, r / a, g / a, b / a, a / n * alpha);
    }
}

// A stretch of one face, size and colour: the unit that is measured and drawn.
struct Piece {
  std::string text;
  Face face = kRegular;
  int px = 16;
  Color color;
  int width = 0;
};

// A word is unbreakable; spaces between words are where lines may break.
struct Token {
  enum Kind { Word, Space, Newline } kind = Word;
  std::vector<Piece> pieces;
  int width = 0;
};

struct Line {
  std::vector<Piece> pieces;
  int width = 0;
  int ascent = 0, descent = 0, skip = 0;
};

} // namespace

struct SdlImageSource::Impl {
  std::array<std::string, kFaceCount> faceBytes; // fonts read from memory must outlive their TTF_Font
  // A system font is read from its file as glyphs are needed: the colour emoji alone would hold about
  // 11 MB of the game's heap otherwise.
  std::array<std::string, kFaceCount> facePath;
  std::array<bool, kFaceCount> faceTried{};
  std::map<std::pair<int, int>, TTF_Font*> fonts; // (face, pixel size)
  bool ttfReady = false;

  ~Impl() {
    for (auto& [key, f] : fonts)
      if (f) TTF_CloseFont(f);
  }

  bool faceAvailable(Face face) {
    if (!faceTried[face]) {
      faceTried[face] = true;
      if (auto c = readContent(kFaceFiles[face].content))
        faceBytes[face] = std::move(*c);
      else if (std::ifstream(kFaceFiles[face].system, std::ios::binary))
        facePath[face] = kFaceFiles[face].system;
      else if (face == kRegular)
        logWarning(std::string("text: no font found at ") + kFaceFiles[face].system);
    }
    return !faceBytes[face].empty() || !facePath[face].empty();
  }

  // A new handle on the face's bytes, which the font it opens closes.
  SDL_RWops* faceStream(Face face) {
    if (!faceBytes[face].empty())
      return SDL_RWFromConstMem(faceBytes[face].data(), static_cast<int>(faceBytes[face].size()));
    return SDL_RWFromFile(facePath[face].c_str(), "rb");
  }

  TTF_Font* font(Face face, int px) {
    if (!ttfReady) return nullptr;
    if (face == kEmoji) px = kEmojiNativeSize;
    px = std::clamp(px, 4, 512);
    auto key = std::make_pair(static_cast<int>(face), px);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* f = nullptr;
    if (faceAvailable(face))
      if (SDL_RWops* rw = faceStream(face)) f = TTF_OpenFontRW(rw, 1, px);
    if (!f && (face == kBold || face == kItalic || face == kBoldItalic)) {
      // Without the styled files, let FreeType embolden or slant the regular face.
      if (TTF_Font* base = fontUncached(kRegular, px)) {
        TTF_SetFontStyle(base,
                         (face == kItalic ? 0 : TTF_STYLE_BOLD) | (face == kBold ? 0 : TTF_STYLE_ITALIC));
        f = base;
      }
    }
    fonts[key] = f;
    return f;
  }

  TTF_Font* fontUncached(Face face, int px) {
    SDL_RWops* rw = faceAvailable(face) ? faceStream(face) : nullptr;
    return rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
  }

  static Face styled(const TextSpan& s) {
    if (s.bold && s.italic) return kBoldItalic;
    if (s.bold) return kBold;
    if (s.italic) return kItalic;
    return kRegular;
  }

  Face faceFor(uint32_t cp, Face textFace, int px) {
    if (cp < 0x2000) return textFace; // Latin and the other scripts DejaVu covers well
    TTF_Font* f = font(textFace, px);
    if (f && TTF_GlyphIsProvided32(f, cp)) return textFace;
    if (TTF_Font* e = font(kEmoji, px); e && TTF_GlyphIsProvided32(e, cp)) return kEmoji;
    if (TTF_Font* s = font(kSymbols, px); s && TTF_GlyphIsProvided32(s, cp)) return kSymbols;
    return textFace;
  }

  // Emoji are drawn a little taller than the text's cap height, like the system keyboards do.
  static float emojiScale(int px) { return px * 1.1f / kEmojiNativeSize; }

  int measure(Piece& p) {
    TTF_Font* f = font(p.face, p.px);
    int w = 0, h = 0;
    if (f) TTF_SizeUTF8(f, p.text.c_str(), &w, &h);
    if (p.face == kEmoji) w = static_cast<int>(std::lround(w * emojiScale(p.px)));
    p.width = w;
    return w;
  }

  void metrics(const Piece& p, int& ascent, int& descent, int& skip) {
    if (p.face == kEmoji) {
      // Sit the emoji on the baseline with a small drop, as tall as the scaled bitmap.
      int h = static_cast<int>(std::lround(p.px * 1.1f));
      ascent = static_cast<int>(h * 0.85f);
      descent = h - ascent;
      skip = static_cast<int>(std::lround(p.px * 1.17f));
      return;
    }
    TTF_Font* f = font(p.face, p.px);
    if (!f) {
      ascent = p.px;
      descent = 0;
      skip = p.px;
      return;
    }
    ascent = TTF_FontAscent(f);
    descent = -TTF_FontDescent(f);
    skip = TTF_FontLineSkip(f);
  }

  std::vector<Token> tokenize(const TextRequest& r) {
    std::vector<Token> tokens;
    auto piece = [&](Token& t, Face face, int px, Color c) -> Piece& {
      if (t.pieces.empty() || t.pieces.back().face != face || t.pieces.back().px != px ||
          !(t.pieces.back().color == c))
        t.pieces.push_back({"", face, px, c, 0});
      return t.pieces.back();
    };
    for (const TextSpan& span : r.spans) {
      int px = std::max(1, static_cast<int>(std::lround(r.fontSize * span.sizeScale)));
      Face textFace = styled(span);
      Face lastFace = textFace;
      size_t i = 0;
      while (i < span.text.size()) {
        size_t start = i;
        uint32_t cp = nextCodePoint(span.text, i);
        std::string bytes = span.text.substr(start, i - start);
        if (cp == '\r') continue;
        if (cp == '\n') {
          tokens.push_back({Token::Newline, {}, 0});
          continue;
        }
        Token::Kind kind = (cp == ' ' || cp == '\t') ? Token::Space : Token::Word;
        if (tokens.empty() || tokens.back().kind != kind) tokens.push_back({kind, {}, 0});
        Face face = (joinsEmoji(cp) && lastFace == kEmoji) ? kEmoji : faceFor(cp, textFace, px);
        lastFace = face;
        piece(tokens.back(), face, px, span.color).text += (cp == '\t' ? std::string("    ") : bytes);
      }
    }
    for (Token& t : tokens)
      for (Piece& p : t.pieces) t.width += measure(p);
    return tokens;
  }

  int trailingSpace = 0; // width of spaces after the last word, for the caret

  std::vector<Line> layout(const TextRequest& r, std::vector<Token>& tokens) {
    std::vector<Line> lines(1);
    std::vector<Piece> pendingSpace;
    int pendingWidth = 0;
    for (Token& t : tokens) {
      Line& line = lines.back();
      if (t.kind == Token::Newline) {
        lines.emplace_back();
        pendingSpace.clear();
        pendingWidth = 0;
      } else if (t.kind == Token::Space) {
        pendingSpace = t.pieces;
        pendingWidth = t.width;
      } else {
        bool fits = !r.wrap || line.pieces.empty() || line.width + pendingWidth + t.width <= r.boxWidth;
        if (!fits) {
          lines.emplace_back();
        } else if (!line.pieces.empty() || pendingWidth > 0) {
          Line& l = lines.back();
          for (Piece& p : pendingSpace) l.pieces.push_back(p);
          l.width += pendingWidth;
        }
        Line& l = lines.back();
        for (Piece& p : t.pieces) l.pieces.push_back(p);
        l.width += t.width;
        pendingSpace.clear();
        pendingWidth = 0;
      }
    }
    trailingSpace = pendingWidth;
    // Leading spaces on the first line are kept (designers indent with them); a trailing space is not
    // counted when aligning, which the loop guarantees by holding spaces until the next word.
    int basePx = std::max(1, static_cast<int>(std::lround(r.fontSize)));
    for (Line& l : lines) {
      Piece probe{"", kRegular, basePx, {}, 0};
      metrics(probe, l.ascent, l.descent, l.skip);
      for (const Piece& p : l.pieces) {
        int a, d, s;
        metrics(p, a, d, s);
        l.ascent = std::max(l.ascent, a);
        l.descent = std::max(l.descent, d);
        l.skip = std::max(l.skip, s);
      }
    }
    return lines;
  }

  void drawPiece(PixelImage& img, const Piece& p, int x, int baseline) {
    TTF_Font* f = font(p.face, p.px);
    if (!f || p.text.empty()) return;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = asArgb(TTF_RenderUTF8_Blended(f, p.text.c_str(), white));
    if (!s) return;
    if (p.face == kEmoji) {
      float k = emojiScale(p.px);
      int w = static_cast<int>(std::lround(s->w * k)), h = static_cast<int>(std::lround(s->h * k));
      int a, d, sk;
      metrics(p, a, d, sk);
      drawScaled(img, s, x, baseline - a, w, h, p.color.a);
    } else {
      int top = baseline - TTF_FontAscent(f);
      // Symbola glyphs are outlines like the text, so they take the span's colour.
      for (int y = 0; y < s->h; ++y)
        for (int xx = 0; xx < s->w; ++xx) {
          uint32_t px = argbAt(s, xx, y);
          float cov = (px >> 24) / 255.0f;
          if (cov > 0) blendOver(img, x + xx, top + y, p.color.r, p.color.g, p.color.b, cov * p.color.a);
        }
    }
    SDL_FreeSurface(s);
  }
};

SdlImageSource::SdlImageSource() : m(std::make_unique<Impl>()) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0)
    logError(std::string("text: SDL_ttf failed to start: ") + TTF_GetError());
  m->ttfReady = TTF_WasInit() > 0;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SdlImageSource::~SdlImageSource() {
  // Fonts close before the library shuts down.
  m.reset();
}

bool SdlImageSource::loadImage(const std::string& path, PixelImage& out) {
  auto bytes = readContent(path);
  if (!bytes) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (!s) {
    logWarning("image: cannot decode " + path + ": " + IMG_GetError());
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return false;
  out.resize(rgba->w, rgba->h);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.at(0, y),
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return true;
}

bool SdlImageSource::renderText(const TextRequest& r, TextImage& out) {
  if (!m->font(kRegular, std::max(1, static_cast<int>(std::lround(r.fontSize))))) return false;
  std::vector<Token> tokens = m->tokenize(r);
  std::vector<Line> lines = m->layout(r, tokens);

  int total = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    total += i + 1 < lines.size() ? static_cast<int>(std::lround(lines[i].skip * r.lineSpacing))
                                  : lines[i].ascent + lines[i].descent;
  int top = r.vAlign == TextVAlign::Top      ? 0
            : r.vAlign == TextVAlign::Middle ? (r.boxHeight - total) / 2
                                             : r.boxHeight - total;

  // The image covers just the laid-out lines (a short label in a wide box stays small), clipped to
  // the box when asked.
  int minX = INT_MAX, minY = top, maxX = INT_MIN, maxY = top + total;
  std::vector<int> lineX(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    int w = lines[i].width;
    lineX[i] = r.hAlign == TextHAlign::Left     ? 0
               : r.hAlign == TextHAlign::Center ? (r.boxWidth - w) / 2
                                                : r.boxWidth - w;
    minX = std::min(minX, lineX[i]);
    maxX = std::max(maxX, lineX[i] + w);
  }
  // Italic overhang and antialiased edges reach a little past the measured advance.
  int slack = static_cast<int>(std::ceil(r.fontSize * 0.25f));
  minX -= slack;
  maxX += slack;
  if (r.clip) {
    minX = std::max(minX, 0);
    minY = std::max(minY, 0);
    maxX = std::min(maxX, r.boxWidth);
    maxY = std::min(maxY, r.boxHeight);
  }
  if (maxX <= minX || maxY <= minY) {
    minX = minY = 0;
    maxX = maxY = 1;
  }
  out.offsetX = minX;
  out.offsetY = minY;
  out.pixels.resize(std::max(1, maxX - minX), std::max(1, maxY - minY));

  int lastTop = top;
  for (size_t i = 0; i + 1 < lines.size(); ++i)
    lastTop += static_cast<int>(std::lround(lines[i].skip * r.lineSpacing));
  out.caretX = lineX.back() + lines.back().width + m->trailingSpace;
  out.caretY = lastTop;
  out.caretHeight = lines.back().ascent + lines.back().descent;

  int y = top - minY;
  for (size_t i = 0; i < lines.size(); ++i) {
    int baseline = y + lines[i].ascent;
    int x = lineX[i] - minX;
    for (const Piece& p : lines[i].pieces) {
      m->drawPiece(out.pixels, p, x, baseline);
      x += p.width;
    }
    y += static_cast<int>(std::lround(lines[i].skip * r.lineSpacing));
  }
  // Glyph edges keep the colour of their run, not black, so filtering never darkens the outline.
  for (int yy = 0; yy < out.pixels.height; ++yy)
    for (int xx = 0; xx < out.pixels.width; ++xx) {
      uint8_t* d = out.pixels.at(xx, yy);
      if (d[3] == 0) d[0] = d[1] = d[2] = 0;
    }
  return true;
}

bool SdlImageSource::renderEmoji(const std::string& utf8, int pixelSize, PixelImage& out) {
  if (utf8.empty()) return false;
  size_t i = 0;
  uint32_t cp = nextCodePoint(utf8, i);
  Face face = kEmoji;
  TTF_Font* f = m->font(kEmoji, pixelSize);
  if (!f || !TTF_GlyphIsProvided32(f, cp)) {
    face = kSymbols;
    f = m->font(kSymbols, pixelSize);
    if (!f || !TTF_GlyphIsProvided32(f, cp)) return false;
  }
  // Outline symbols draw dark so they read on the light panels they usually sit on; the image's tint
  // can still colour them.
  SDL_Color ink = face == kEmoji ? SDL_Color{255, 255, 255, 255} : SDL_Color{40, 40, 48, 255};
  SDL_Surface* s = asArgb(TTF_RenderUTF8_Blended(f, utf8.c_str(), ink));
  if (!s) return false;
  out.resize(s->w, s->h);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      uint32_t p = argbAt(s, x, y);
      uint8_t* d = out.at(x, y);
      d[0] = (p >> 16) & 255;
      d[1] = (p >> 8) & 255;
      d[2] = p & 255;
      d[3] = p >> 24;
    }
  SDL_FreeSurface(s);
  return true;
}

bool SdlImageSource::savePng(const std::string& path, const PixelImage& image) {
  if (image.empty()) return false;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                         32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) logWarning("screenshot: cannot write " + path + ": " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

} // namespace lp
