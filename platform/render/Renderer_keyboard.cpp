// The on-screen keyboard: its panel, the preview of what is typed with a caret, and the keys of the
// open keyboard's layout, the one under a finger lit.
#include "platform/core/World.h"
#include "platform/render/RendererImpl.h"

#include <algorithm>
#include <cmath>

namespace lp {

namespace {

// Draws the keyboard KeyboardPanel reports open, or nothing when there is none. Work goes back to
// front, since later pieces cover earlier ones: the two plain rectangles, the key faces, their
// labels, then the typed text and its caret. Key faces and labels take separate passes over the
// same caps, so the faces share one texture run. The caller's batch is handed by reference through
// the queue calls, which keeps this drawing in order with the UI around it.
constexpr Color kPanel{0.16f, 0.18f, 0.22f, 0.97f};
constexpr Color kPreview{0.09f, 0.1f, 0.13f, 1};
constexpr Color kKey{0.93f, 0.94f, 0.96f, 1};
constexpr Color kSpecialKey{0.6f, 0.64f, 0.71f, 1};
constexpr Color kDoneKey{0.22f, 0.55f, 0.96f, 1};
constexpr Color kPressedKey{0.55f, 0.78f, 1.0f, 1};
constexpr Color kDarkLabel{0.1f, 0.1f, 0.13f, 1};
constexpr Color kLightLabel{1, 1, 1, 1};

// Text too long for its box is cut, not wrapped. The minimums keep a tiny screen from asking for
// an empty box: a width of 0.3 rounds to 0 and becomes 1.
TextRequest label(const std::string& text, Rect r, float size, Color c, TextHAlign h = TextHAlign::Center) {
  TextRequest t;
  t.spans = {{text, c}};
  t.fontSize = std::max(6.0f, std::round(size));
  t.boxWidth = std::max(1, static_cast<int>(std::lround(r.width)));
  t.boxHeight = std::max(1, static_cast<int>(std::lround(r.height)));
  t.hAlign = h;
  t.vAlign = TextVAlign::Middle;
  t.wrap = false;
  t.clip = true;
  return t;
}

} // namespace

void Renderer::Impl::drawKeyboard(World& world, IVec2 screen, unsigned& batch) {
  std::shared_ptr<ScreenKeyboard> kb = KeyboardPanel::openKeyboard(world);
  if (!kb) return;
  Vec2 s(screen);
  Rect panel = KeyboardPanel::panelRect(s), preview = KeyboardPanel::previewRect(s);
  queueRect(panel, kPanel, batch, screen);
  queueRect(preview, kPreview, batch, screen);

  std::vector<KeyCap> caps = keyboard.keys(*kb, s);
  const GpuTexture& rounded = textures.get("ui:rounded");
  // Chosen before the loop because appendUiImage is not given the batch.
  useUiTexture(rounded.id, batch, screen);
  for (size_t i = 0; i < caps.size(); ++i) {
    const KeyCap& k = caps[i];
    if (k.action == KeyCap::Action::Hide) continue; // drawn as a bare symbol on the strip
    Color c = k.action == KeyCap::Action::Done ? kDoneKey : k.special() ? kSpecialKey : kKey;
    // pressedKey() is an index into caps, so skipped keys must still be counted. The later test
    // wins: a pressed shift key that is on shows kKey.
    if (static_cast<int>(i) == keyboard.pressedKey()) c = kPressedKey;
    if (k.action == KeyCap::Action::Shift && keyboard.shifted()) c = kKey;
    DrawItem item;
    item.sprite = "ui:rounded";
    item.color = c;
    item.corners = {Vec2(k.rect.x, k.rect.y), Vec2(k.rect.x + k.rect.width, k.rect.y),
                    Vec2(k.rect.x + k.rect.width, k.rect.y + k.rect.height),
                    Vec2(k.rect.x, k.rect.y + k.rect.height)};
    appendUiImage(uiVertices, item, rounded, screen);
  }
  for (size_t i = 0; i < caps.size(); ++i) {
    const KeyCap& k = caps[i];
    if (k.label.empty()) continue;
    bool light = k.action == KeyCap::Action::Done || k.action == KeyCap::Action::Hide;
    const bool word = k.label.size() > 3 && k.action != KeyCap::Action::Type;
    // A word on a key 100 high and 40 wide starts at size 40; with four letters it is cut to 40 *
    // 1.4 / 4 = 14.
    float size = k.rect.height * (word ? 0.4f : 0.56f);
    // A tall key (the number pad's done key) sizes its word by its width, or the word runs off the key.
    if (word) size = std::min(size, k.rect.width * 1.4f / static_cast<float>(k.label.size()));
    queueText(label(k.label, k.rect, size, light ? kLightLabel : kDarkLabel), {k.rect.x, k.rect.y}, 1, batch,
              screen);
  }

  // What is typed so far, masked for secrets, with the caret after it.
  std::string shown = kb->text();
  if (kb->secure()) {
    shown.clear();
    // One mark per character, not per byte, so accented letters do not lengthen the mask.
    for (size_t n = utf8Length(kb->text()); n > 0; --n) shown += "\xE2\x80\xA2";
  }
  float pad = preview.height * 0.35f;
  // The extra preview.height leaves a square free at the right end.
  Rect textBox{preview.x + pad, preview.y, preview.width - pad * 2 - preview.height, preview.height};
  float size = preview.height * 0.5f;
  // Used when nothing is typed, as there is then no text texture to give a caret place.
  Vec2 caretAt(textBox.x, preview.y + (preview.height - size * 1.17f) / 2);
  float caretHeight = size * 1.17f;
  if (!shown.empty()) {
    const TextTexture& t = queueText(label(shown, textBox, size, kLightLabel, TextHAlign::Left),
                                     {textBox.x, textBox.y}, 1, batch, screen);
    caretAt = Vec2(textBox.x + static_cast<float>(t.caretX), textBox.y + static_cast<float>(t.caretY));
    caretHeight = static_cast<float>(t.caretHeight);
  }
  // Shown for the first half of each second: at 12.3 it is drawn, at 12.7 not.
  if (std::fmod(world.time().unscaledTime, 1.0) < 0.5)
    queueRect({std::round(caretAt.x) + 1, std::round(caretAt.y), std::max(1.0f, std::round(size * 0.07f)),
               caretHeight},
              kDoneKey, batch, screen);
}

} // namespace lp
