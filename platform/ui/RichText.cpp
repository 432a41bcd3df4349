/*
 * Splits tagged text into runs of one style, and reads colours by name or hex. The parser collects
 * characters in a pending buffer; an accepted opening tag saves the current style on a stack and
 * changes it, and the matching closing tag restores it. Text is flushed into a run before each
 * style change, so it keeps the style it was read under. Stripping tags reuses the same parser, so
 * both agree on what counts as a tag.
 */
#include "platform/ui/RichText.h"

#include "platform/core/Charconv.h"

#include <cctype>
#include <utility>

namespace lp {
namespace {

struct NamedColor {
  const char* name;
  unsigned rgb;
};

// The names the text tags accept.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
};

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
  // which bytes above 127 would give where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

struct Style {
  Color color;
  float size = 0;
  bool bold = false;
  bool italic = false;
  friend bool operator==(const Style&, const Style&) = default;
};

enum class TagKind { Color, Size, Bold, Italic };

bool tagKind(std::string_view name, TagKind& kind) {
  if (name == "color")
    kind = TagKind::Color;
  else if (name == "size")
    kind = TagKind::Size;
  else if (name == "b")
    kind = TagKind::Bold;
  else if (name == "i")
    kind = TagKind::Italic;
  else
    return false;
  return true;
}

} // namespace

// Matches names without regard to case and writes `out` only on success, so a caller keeps its old
// colour when the text is rejected.
bool parseColor(std::string_view text, Color& out) {
  text = unquote(text);
  if (!text.empty() && text.front() == '#') {
    std::string_view hex = text.substr(1);
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return false;
    int digits[8] = {};
    for (size_t i = 0; i < hex.size(); ++i)
      if ((digits[i] = hexDigit(hex[i])) < 0) return false;
    float c[4] = {1, 1, 1, 1};
    if (hex.size() == 3) {
      // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, and f becomes 255.
      for (int i = 0; i < 3; ++i) c[i] = static_cast<float>(digits[i] * 17) / 255.0f;
    } else {
      // Six digits fill three channels and leave alpha at its initial 1; eight fill all four.
      for (size_t i = 0; i < hex.size() / 2; ++i)
        c[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  std::string name = lower(text);
  for (const NamedColor& n : kNamedColors)
    if (name == n.name) {
      out = {static_cast<float>((n.rgb >> 16) & 0xff) / 255.0f,
             static_cast<float>((n.rgb >> 8) & 0xff) / 255.0f, static_cast<float>(n.rgb & 0xff) / 255.0f,
             1.0f};
      return true;
    }
  return false;
}

std::vector<TextRun> parseRichText(std::string_view text, Color base, float baseSize) {
  std::vector<TextRun> runs;
  Style style{base, baseSize, false, false};
  // Each entry holds the tag's kind and the style in force before it, which its closing tag brings
  // back.
  std::vector<std::pair<TagKind, Style>> open;
  std::string pending;

  auto flush = [&] {
    if (pending.empty()) return;
    // Merges with the last run if the style is equal, as when a tag pair encloses no text or sets
    // the style already in force.
    if (!runs.empty()) {
      TextRun& last = runs.back();
      if (last.color == style.color && last.size == style.size && last.bold == style.bold &&
          last.italic == style.italic) {
        last.text += pending;
        pending.clear();
        return;
      }
    }
    runs.push_back({std::move(pending), style.color, style.size, style.bold, style.italic});
    pending.clear();
  };

  // Applies the tag between '<' and '>' if it is one; false leaves it as literal text.
  auto applyTag = [&](std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') {
      TagKind kind;
      // Only the innermost open tag can be closed: in "<b><i>x</b>" the "</b>" stays as text and
      // both styles run on. `kind` is read only after tagKind has set it.
      if (!tagKind(lower(tag.substr(1)), kind) || open.empty() || open.back().first != kind) return false;
      flush();
      style = open.back().second;
      open.pop_back();
      return true;
    }
    size_t eq = tag.find('=');
    std::string name = lower(tag.substr(0, eq));
    TagKind kind;
    if (!tagKind(name, kind)) return false;
    Style next = style;
    if (kind == TagKind::Bold || kind == TagKind::Italic) {
      if (eq != std::string_view::npos) return false;
      (kind == TagKind::Bold ? next.bold : next.italic) = true;
    } else {
      if (eq == std::string_view::npos) return false;
      std::string_view value = unquote(tag.substr(eq + 1));
      if (kind == TagKind::Color) {
        if (!parseColor(value, next.color)) return false;
      } else {
        float size = 0;
        auto [ptr, ec] = lp::fromChars(value.data(), value.data() + value.size(), size);
        // The number must use up the whole value, so "12px" is refused. Writing the test as !(size
        // > 0) also refuses NaN, which size <= 0 would let through.
        if (ec != std::errc() || ptr != value.data() + value.size() || !(size > 0)) return false;
        next.size = size;
      }
    }
    flush();
    open.emplace_back(kind, style);
    style = next;
    return true;
  };

  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      size_t close = text.find('>', i + 1);
      // On failure only the '<' becomes text and scanning resumes right after it. In "a < b
      // <b>x</b>" the first '<' pairs with the '>' of "<b>" and fails, yet "<b>" is still found
      // later.
      if (close != std::string_view::npos && applyTag(text.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    pending += text[i++];
  }
  flush();
  return runs;
}

std::string stripRichText(std::string_view text) {
  std::string out;
  for (const TextRun& r : parseRichText(text, {}, 1)) out += r.text;
  return out;
}

} // namespace lp
