// Every UI canvas from the toolkit's draw list (images with their fills, text), then the screen overlays
// (the fader) on top. Quads sharing a texture and a mask's cut go out in one draw call; the cut is the
// scissor test.
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Gl.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/UiGeometry.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace lp {

using namespace gl;

namespace {

constexpr const char* kRounded = "ui:rounded";
constexpr float kRoundedBorder = 16.0f / 64.0f; // the corner of the built-in rounded sprite, in its UV

Vec4 rgba(Color c) { return {c.r, c.g, c.b, c.a}; }

TextHAlign hAlignOf(TextAlign a) {
  switch (a) {
  case TextAlign::UpperCenter:
  case TextAlign::MiddleCenter:
  case TextAlign::LowerCenter:
    return TextHAlign::Center;
  case TextAlign::UpperRight:
  case TextAlign::MiddleRight:
  case TextAlign::LowerRight:
    return TextHAlign::Right;
  default:
    return TextHAlign::Left;
  }
}

TextVAlign vAlignOf(TextAlign a) {
  switch (a) {
  case TextAlign::MiddleLeft:
  case TextAlign::MiddleCenter:
  case TextAlign::MiddleRight:
    return TextVAlign::Middle;
  case TextAlign::LowerLeft:
  case TextAlign::LowerCenter:
  case TextAlign::LowerRight:
    return TextVAlign::Bottom;
  default:
    return TextVAlign::Top;
  }
}

// Collects the quads of one batch in the unit square of a widget and maps them onto its screen quad.
class UiBatch {
public:
  UiBatch(std::vector<UiVertex>& out, const Quad& quad, Vec4 color)
      : m_out(out), m_quad(quad), m_color(color) {}
  /// A quad given by its unit-square corners (top left, top right, bottom right, bottom left) and UVs.
  void quad(const std::array<Vec2, 4>& unit, const std::array<Vec2, 4>& uv) {
    for (int i = 0; i < 4; ++i) m_out.push_back({onQuad(m_quad, unit[i]), uv[i], m_color});
  }
  /// An axis-aligned part of the unit square with its UV rectangle.
  void rect(Vec2 u0, Vec2 u1, Vec2 t0, Vec2 t1) {
    quad({u0, Vec2(u1.x, u0.y), u1, Vec2(u0.x, u1.y)}, {t0, Vec2(t1.x, t0.y), t1, Vec2(t0.x, t1.y)});
  }
  /// A triangle, sent as a quad whose last corner repeats.
  void triangle(Vec2 a, Vec2 b, Vec2 c, Vec2 uvScale, Vec2 uvOffset) {
    auto uv = [&](Vec2 p) { return uvOffset + p * uvScale; };
    quad({a, b, c, c}, {uv(a), uv(b), uv(c), uv(c)});
  }

private:
  std::vector<UiVertex>& m_out;
  const Quad& m_quad;
  Vec4 m_color;
};

} // namespace

void Renderer::Impl::flushUi(unsigned texture, IVec2) {
  if (uiVertices.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  size_t quads = uiVertices.size() / 4;
  for (size_t start = 0; start < quads; start += uiCapacity) {
    size_t n = std::min(uiCapacity, quads - start);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * 4 * sizeof(UiVertex)),
                 uiVertices.data() + start * 4, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
    ++stats->drawCalls;
  }
  stats->uiQuads += static_cast<int>(quads);
  uiVertices.clear();
  glBindVertexArray(0);
}

namespace {} // namespace

// The image part of a widget: its fill, its nine-slice and its aspect, as quads in its unit square.
void appendUiImage(std::vector<UiVertex>& out, const DrawItem& item, const GpuTexture& tex, IVec2 screen) {
  Quad q = item.corners;
  Vec2 size(glm::length(q[1] - q[0]), glm::length(q[3] - q[0]));
  if (size.x <= 0 || size.y <= 0) return;
  if (item.preserveAspect && tex.found && tex.width > 0 && tex.height > 0) {
    // Fit the sprite's shape inside the rectangle, centred.
    float rectAspect = size.x / size.y, spriteAspect = static_cast<float>(tex.width) / tex.height;
    Vec2 lo(0), hi(1);
    if (spriteAspect > rectAspect) {
      float k = rectAspect / spriteAspect;
      lo.y = (1 - k) / 2, hi.y = (1 + k) / 2;
    } else {
      float k = spriteAspect / rectAspect;
      lo.x = (1 - k) / 2, hi.x = (1 + k) / 2;
    }
    q = {onQuad(item.corners, lo), onQuad(item.corners, {hi.x, lo.y}), onQuad(item.corners, hi),
         onQuad(item.corners, {lo.x, hi.y})};
    size *= hi - lo;
  }
  UiBatch b(out, q, rgba(item.color));

  // The part of the unit square a fill leaves showing: all of it unless the image is filled.
  Vec2 lo(0), hi(1);
  if (item.imageType == ImageType::Filled) {
    float f = clamp01(item.fillAmount);
    if (f <= 0) return;
    if (item.fillMethod == FillMethod::Horizontal) {
      lo.x = item.fillOrigin == 1 ? 1 - f : 0, hi.x = item.fillOrigin == 1 ? 1 : f;
    } else if (item.fillMethod == FillMethod::Vertical) {
      lo.y = item.fillOrigin == 1 ? 0 : 1 - f, hi.y = item.fillOrigin == 1 ? f : 1;
    } else {
      for (const auto& t : radialFillTriangles(item.fillMethod, item.fillOrigin, item.fillClockwise, f))
        b.triangle(t[0], t[1], t[2], Vec2(1), Vec2(0));
      return;
    }
  }

  if (item.sprite == kRounded) {
    // Nine slices: corners keep their size on screen, edges and the middle stretch. A fill cuts the
    // slices where it ends, so a filling bar keeps its rounded start.
    float border = std::min(
        {16.0f * std::max(static_cast<float>(screen.y) / 1080.0f, 0.5f) * 1.25f, size.x / 2, size.y / 2});
    Vec2 bu(border / size.x, border / size.y);
    const float xs[4] = {0, bu.x, 1 - bu.x, 1}, ys[4] = {0, bu.y, 1 - bu.y, 1};
    const float ts[4] = {0, kRoundedBorder, 1 - kRoundedBorder, 1};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        Vec2 a(xs[c], ys[r]), z(xs[c + 1], ys[r + 1]), ta(ts[c], ts[r]), tz(ts[c + 1], ts[r + 1]);
        Vec2 from = glm::max(a, lo), to = glm::min(z, hi);
        if (from.x >= to.x || from.y >= to.y) continue;
        auto uv = [&](Vec2 p) { return ta + (tz - ta) * (p - a) / glm::max(z - a, Vec2(1e-6f)); };
        b.rect(from, to, uv(from), uv(to));
      }
    return;
  }

  if (item.imageType == ImageType::Filled) {
    b.rect(lo, hi, lo, hi);
    return;
  }
  if (item.imageType == ImageType::Tiled && tex.found && tex.width > 0) {
    // The sprite repeats at its own size in screen pixels.
    b.rect({0, 0}, {1, 1}, {0, 0}, {size.x / tex.width, size.y / tex.height});
    return;
  }
  b.rect({0, 0}, {1, 1}, {0, 0}, {1, 1});
}

namespace {

TextRequest textRequest(const DrawItem& item, Vec2 box) {
  TextRequest r;
  // Whole pixels keep the cache from filling with near-identical layouts while a label animates.
  r.fontSize = std::max(1.0f, std::round(item.fontSize));
  r.boxWidth = std::max(1, static_cast<int>(std::lround(box.x)));
  r.boxHeight = std::max(1, static_cast<int>(std::lround(box.y)));
  r.hAlign = hAlignOf(item.alignment);
  r.vAlign = vAlignOf(item.alignment);
  r.wrap = true;
  r.clip = false;
  // The widget's own alpha goes on the vertices, so a fading label reuses its texture; runs keep only
  // their alpha relative to it.
  float base = std::max(item.color.a, 1e-4f);
  for (const TextRun& run : item.runs) {
    TextSpan s;
    s.text = run.text;
    s.color = {run.color.r, run.color.g, run.color.b, clamp01(run.color.a / base)};
    s.bold = run.bold;
    s.italic = run.italic;
    s.sizeScale = run.size > 0 && item.fontSize > 0 ? std::round(run.size) / r.fontSize : 1.0f;
    r.spans.push_back(std::move(s));
  }
  return r;
}

} // namespace

void Renderer::Impl::useUiTexture(unsigned texture, unsigned& batchTexture, IVec2 screen) {
  if (texture == batchTexture) return;
  flushUi(batchTexture, screen);
  batchTexture = texture;
}

void Renderer::Impl::queueRect(Rect r, Color c, unsigned& batchTexture, IVec2 screen) {
  useUiTexture(textures.white().id, batchTexture, screen);
  Quad q{Vec2(r.x, r.y), Vec2(r.x + r.width, r.y), Vec2(r.x + r.width, r.y + r.height),
         Vec2(r.x, r.y + r.height)};
  UiBatch(uiVertices, q, rgba(c)).rect({0, 0}, {1, 1}, {0, 0}, {1, 1});
}

const TextTexture& Renderer::Impl::queueText(const TextRequest& request, Vec2 topLeft, float alpha,
                                             unsigned& batchTexture, IVec2 screen) {
  const TextTexture& t = textures.text(request);
  if (!t.texture.found) return t;
  useUiTexture(t.texture.id, batchTexture, screen);
  Vec2 o = glm::round(topLeft) + Vec2(t.offsetX, t.offsetY);
  Vec2 e = o + Vec2(t.texture.width, t.texture.height);
  Quad q{o, Vec2(e.x, o.y), e, Vec2(o.x, e.y)};
  UiBatch(uiVertices, q, {1, 1, 1, alpha}).rect({0, 0}, {1, 1}, {0, 0}, {1, 1});
  return t;
}

namespace {

// Focused input fields, found by the object of the text they show.
struct Caret {
  const InputField* field;
  bool drawn = false;
};

} // namespace

void Renderer::Impl::drawUi(World& world, IVec2 screen) {
  std::vector<DrawItem> list = drawList(world);
  bool keyboardOpen = KeyboardPanel::openKeyboard(world) != nullptr;
  if (list.empty() && !keyboardOpen) return;
  glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
  glViewport(0, 0, screen.x, screen.y);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  uiShader.use();
  uiShader.set("uScreen", Vec2(screen));

  // The caret blinks twice a second on real time, so it blinks in a paused game too.
  bool caretOn = std::fmod(world.time().unscaledTime, 1.0) < 0.5;
  std::vector<Caret> carets;
  // A focused field is the event system's selection, so its caret needs no search of the world.
  if (const EventSystem* es = EventSystem::of(world); es && es->selected())
    for (const InputField* f : es->selected()->getAll<InputField>())
      if (f->isFocused() && f->textComponent) carets.push_back({f});
  auto caretFor = [&](const SceneObject* textObject) -> Caret* {
    for (Caret& c : carets)
      if (&c.field->textComponent->object() == textObject) return &c;
    return nullptr;
  };
  auto caretRect = [&](Vec2 top, float height, float fontSize) {
    float w = std::max(1.0f, std::round(fontSize * 0.07f));
    return Rect{std::round(top.x), std::round(top.y), w, std::max(height, 1.0f)};
  };

  unsigned current = 0;
  // The scissor box of the quads queued so far; none while they are drawn whole.
  std::optional<glm::ivec4> scissor;
  auto cutTo = [&](const std::optional<Rect>& clip) {
    std::optional<glm::ivec4> box;
    if (clip) box = scissorBox(*clip, screen);
    if (box == scissor) return;
    flushUi(current, screen);
    scissor = box;
    if (box) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(box->x, box->y, box->z, box->w);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
  };
  bool keyboardDrawn = false;
  for (const DrawItem& item : list) {
    if (item.kind == DrawItem::Kind::ScreenFill && keyboardOpen && !keyboardDrawn) {
      // The keyboard sits over every canvas but under the fader.
      cutTo(std::nullopt);
      drawKeyboard(world, screen, current);
      keyboardDrawn = true;
    }
    if (item.color.a <= 0) continue;
    cutTo(item.clip);
    switch (item.kind) {
    case DrawItem::Kind::Image: {
      const GpuTexture& tex = textures.get(item.sprite);
      useUiTexture(tex.id, current, screen);
      appendUiImage(uiVertices, item, tex, screen);
      break;
    }
    case DrawItem::Kind::Text: {
      const Quad& q = item.corners;
      Vec2 box(glm::length(q[1] - q[0]), glm::length(q[3] - q[0]));
      if (box.x <= 0 || box.y <= 0 || item.runs.empty()) break;
      TextRequest request = textRequest(item, box);
      const TextTexture& t = textures.text(request);
      if (!t.texture.found) break;
      useUiTexture(t.texture.id, current, screen);
      Quad placed = q;
      bool upright = std::abs(q[1].y - q[0].y) < 0.01f && std::abs(q[3].x - q[0].x) < 0.01f;
      if (upright) {
        // Whole-pixel placement keeps glyphs as crisp as they were rasterised.
        Vec2 shift = glm::round(q[0]) - q[0];
        for (Vec2& c : placed) c += shift;
      }
      Vec2 u0(t.offsetX / box.x, t.offsetY / box.y);
      Vec2 u1((t.offsetX + t.texture.width) / box.x, (t.offsetY + t.texture.height) / box.y);
      UiBatch(uiVertices, placed, {1, 1, 1, item.color.a}).rect(u0, u1, {0, 0}, {1, 1});
      if (Caret* c = caretFor(item.object)) {
        c->drawn = true;
        if (caretOn && upright) {
          const TextRun& last = item.runs.back();
          queueRect(caretRect(placed[0] + Vec2(t.caretX, t.caretY), static_cast<float>(t.caretHeight),
                              item.fontSize),
                    last.color, current, screen);
        }
      }
      break;
    }
    case DrawItem::Kind::ScreenFill: {
      useUiTexture(textures.white().id, current, screen);
      Quad full{Vec2(0, 0), Vec2(screen.x, 0), Vec2(screen.x, screen.y), Vec2(0, screen.y)};
      UiBatch(uiVertices, full, rgba(item.color)).rect({0, 0}, {1, 1}, {0, 0}, {1, 1});
      break;
    }
    }
    // An empty focused field has no text to draw: its caret goes where the first letter will.
    for (Caret& c : carets) {
      if (c.drawn || item.object != &c.field->object() || !caretOn) continue;
      const Text& text = *c.field->textComponent;
      if (!c.field->text().empty() || !text.rect()) continue;
      c.drawn = true;
      Rect r = text.rect()->screenRect();
      float px = static_cast<float>(text.fontSize) * std::abs(text.object().lossyScale().y);
      TextHAlign h = hAlignOf(text.alignment);
      float x = h == TextHAlign::Left ? r.x : h == TextHAlign::Center ? r.x + r.width / 2 : r.x + r.width;
      TextVAlign v = vAlignOf(text.alignment);
      float y = v == TextVAlign::Top      ? r.y
                : v == TextVAlign::Middle ? r.y + (r.height - px * 1.17f) / 2
                                          : r.y + r.height - px * 1.17f;
      queueRect(caretRect({x, y}, px * 1.17f, px), text.color, current, screen);
    }
  }
  cutTo(std::nullopt);
  if (keyboardOpen && !keyboardDrawn) drawKeyboard(world, screen, current);
  flushUi(current, screen);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

} // namespace lp
