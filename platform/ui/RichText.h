#pragma once
// The rich-text tags of UI text: <color=red>...</color>, <color=#rrggbb> (or #rrggbbaa), <b>, <i> and
// <size=N>. Tags nest; an unknown or malformed tag stays in the text as written, as does a closing tag
// with nothing open; a tag left open runs to the end.

#include "platform/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace lp {

/// A stretch of text drawn in one style.
struct TextRun {
  std::string text;
  Color color;
  float size = 0;
  bool bold = false;
  bool italic = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Splits `text` into runs, starting from `base` colour and `baseSize`; neighbouring runs of one style
/// are merged and empty ones dropped.
[[nodiscard]] std::vector<TextRun> parseRichText(std::string_view text, Color base, float baseSize);
/// The text without its tags.
[[nodiscard]] std::string stripRichText(std::string_view text);
/// A colour by name ("red", "lime", ...) or as #rgb, #rrggbb or #rrggbbaa.
[[nodiscard]] bool parseColor(std::string_view text, Color& out);

} // namespace lp
