// Rich text: the colour tags the game writes into labels, split into runs for the renderer.
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace lp;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kLime{0, 1, 0, 1};

// Flattens runs into one string so that a failed comparison prints readably, for example
// "[OK|1.00,0.00,0.00,1.00|20]". Colours are compared to two decimals only, so 128/255 reads as
// 0.50, and the size is cut to a whole number.
std::string describe(const std::vector<TextRun>& runs) {
  std::string out;
  for (const TextRun& r : runs) {
    char colour[64];
    std::snprintf(colour, sizeof colour, "%.2f,%.2f,%.2f,%.2f", r.color.r, r.color.g, r.color.b, r.color.a);
    out += "[" + r.text + "|" + colour + (r.bold ? "|b" : "") + (r.italic ? "|i" : "") + "|" +
           std::to_string(static_cast<int>(r.size)) + "]";
  }
  return out;
}

} // namespace

TEST(RichText, ColourTagsSplitTextIntoRuns) {
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  // An inner tag covers its own text and closing it brings the outer colour back, as "c" turns red
  // again after the lime "b". A tag left open runs to the end, and a pair with nothing inside
  // gives no run at all.
  const Case cases[] = {
      {"plain", {{"plain", kWhite, 20}}},
      {"<color=red>Disable</color>", {{"Disable", kRed, 20}}},
      {"<color=lime>Enable</color>", {{"Enable", kLime, 20}}},
      {"Press <color=#ff0000>OK</color> now",
       {{"Press ", kWhite, 20}, {"OK", kRed, 20}, {" now", kWhite, 20}}},
      {"<color=#00FF0080>half</color>", {{"half", {0, 1, 0, 128.0f / 255.0f}, 20}}},
      {"<color=\"red\">quoted</color>", {{"quoted", kRed, 20}}},
      {"<color=red>a<color=lime>b</color>c</color>", {{"a", kRed, 20}, {"b", kLime, 20}, {"c", kRed, 20}}},
      {"<color=red>left open", {{"left open", kRed, 20}}},
      {"<color=red></color>", {}},
      {"<b>bold</b> <i>it</i>",
       {{"bold", kWhite, 20, true}, {" ", kWhite, 20}, {"it", kWhite, 20, false, true}}},
      {"<size=40>big</size>", {{"big", kWhite, 40}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    // White and 20 are the base style, which text outside any tag must keep.
    EXPECT_EQ(describe(parseRichText(k.text, kWhite, 20)), describe(k.runs));
  }
}

TEST(RichText, WhatIsNotATagStaysInTheText) {
  const char* literal[] = {"a < b",        "<colour=red>x", "<color=nosuch>x", "</color>x",
                           "<color=#12>x", "<size=big>x",   "<b=1>x",          "<color=red>x</b>y"};
  // Paired with the array above by index, so both need the same length. In the last entry the red
  // tag is valid and disappears, while the </b> that closes nothing stays.
  const char* shown[] = {"a < b",        "<colour=red>x", "<color=nosuch>x", "</color>x",
                         "<color=#12>x", "<size=big>x",   "<b=1>x",          "x</b>y"};
  for (size_t i = 0; i < std::size(literal); ++i)
    EXPECT_EQ(stripRichText(literal[i]), shown[i]) << literal[i];
}

TEST(RichText, LabelsApplyTheirOwnColourAndAlpha) {
  Text label; // not attached: only its text fields are used
  label.text = "<color=red>Disable</color> now";
  label.fontSize = 30;
  // The label's colour is the base style. A tag replaces its red, green and blue, but the label's
  // alpha still applies: 1 times 0.5 gives the 0.5 expected for the red run.
  auto runs = label.runsIn({0.5f, 0.5f, 0.5f, 0.5f});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(runs[1].color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(label.plainText(), "Disable now");
  // With rich text off the tags are ordinary characters.
  label.richText = false;
  EXPECT_EQ(label.plainText(), "<color=red>Disable</color> now");
}
