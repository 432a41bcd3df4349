/*
 * Turns a label's string into coloured runs for drawing, or into plain text, parsing tags only
 * when richText is on.
 */
#include "platform/ui/Text.h"

namespace lp {

void Text::describe(TypeBuilder<Text>& t) {
  describeGraphic(t);
  t.field("text", &Text::text);
  t.field("font", &Text::font);
  t.field("fontSize", &Text::fontSize);
  t.field("alignment", &Text::alignment);
  t.field("richText", &Text::richText);
  t.op("SetText", &Text::setText);
}

LP_REGISTER(Text);

std::vector<TextRun> Text::runsIn(Color base) const {
  const float size = static_cast<float>(fontSize);
  if (!richText) {
    if (text.empty()) return {};
    return {TextRun{text, base, size, false, false}};
  }
  // Parsed with alpha 1 so that the base alpha is applied once, below: at base alpha 0.5, untagged
  // text ends at 0.5 and a tag's 0.5 at 0.25.
  std::vector<TextRun> runs = parseRichText(text, {base.r, base.g, base.b, 1.0f}, size);
  for (TextRun& r : runs) r.color.a *= base.a;
  return runs;
}

std::string Text::plainText() const { return richText ? stripRichText(text) : text; }

} // namespace lp
