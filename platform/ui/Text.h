#pragma once
// A text label. With rich text on (the default) the colour tags of RichText.h colour parts of it.

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

#include <string>
#include <vector>

namespace lp {

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

template <>
struct EnumNames<TextAlign> {
  static inline const std::vector<std::string> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class Text : public Graphic {
public:
  std::string text;
  std::string font;  ///< a font name for the renderer; empty is its default font
  int fontSize = 14; ///< in canvas units
  TextAlign alignment = TextAlign::UpperLeft;
  bool richText = true;

  static void describe(TypeBuilder<Text>& t);

  /// The runs to draw, in the draw colour (rich-text tags applied when richText is on).
  [[nodiscard]] std::vector<TextRun> runs() const { return runsIn(drawColor()); }
  /// The runs starting from `base`: tagged colours replace its colour and keep its alpha as a factor.
  [[nodiscard]] std::vector<TextRun> runsIn(Color base) const;
  /// The text as a player reads it: without tags when richText is on.
  [[nodiscard]] std::string plainText() const;

  /// The "SetText" operation that buttons and animation events bind.
  void setText(const std::string& s) { text = s; }
};

} // namespace lp
