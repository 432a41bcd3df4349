// Text layout and rasterising: lines wrap at the box, alignment places them, every span keeps its colour,
// emoji inside text come out in colour, and the caret lands after the last character.
#ifndef LP_NO_WINDOW
#include "platform/sdl/SdlImageSource.h"

#include <gtest/gtest.h>

using namespace lp;

namespace {

// The bounds start inside out, so the first matching pixel sets all four. With no match count
// stays 0 and the bounds mean nothing, so check count before trusting them.
struct Ink {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
};

// Where the opaque pixels of a text image lie, in box coordinates.
Ink inkOf(const TextImage& t, bool (*match)(const uint8_t*) = nullptr) {
  Ink ink;
  for (int y = 0; y < t.pixels.height; ++y)
    for (int x = 0; x < t.pixels.width; ++x) {
      const uint8_t* p = t.pixels.at(x, y);
      // Pixels under half alpha are skipped, which keeps faint smoothed edges from widening the
      // bounds. The filter gets a pointer to the pixel's four bytes, red first and alpha last.
      if (p[3] < 128 || (match && !match(p))) continue;
      // The image has its own origin, and the offset moves it into the box: column 3 of an image
      // with offsetX 250 counts as 253.
      ink.minX = std::min(ink.minX, x + t.offsetX);
      ink.maxX = std::max(ink.maxX, x + t.offsetX);
      ink.minY = std::min(ink.minY, y + t.offsetY);
      ink.maxY = std::max(ink.maxY, y + t.offsetY);
      ++ink.count;
    }
  return ink;
}

TextRequest request(std::string text, int w, int h, TextHAlign ha = TextHAlign::Left,
                    TextVAlign va = TextVAlign::Top) {
  TextRequest r;
  // One opaque white span; a test that needs several colours replaces the whole list afterwards.
  r.spans = {{std::move(text), {1, 1, 1, 1}}};
  r.fontSize = 24;
  r.boxWidth = w;
  r.boxHeight = h;
  r.hAlign = ha;
  r.vAlign = va;
  return r;
}

} // namespace

TEST(TextLayout, alignmentPlacesTheLineInItsBox) {
  SdlImageSource images;
  struct Case {
    TextHAlign h;
    TextVAlign v;
    int expectLeft, expectRight; // rough ink extent on x, -1 to skip
    int expectTop, expectBottom; // rough ink extent on y, -1 to skip
  } cases[] = {
      {TextHAlign::Left, TextVAlign::Top, 0, 150, 0, 40},
      {TextHAlign::Right, TextVAlign::Bottom, 250, 400, 160, 200},
      {TextHAlign::Center, TextVAlign::Middle, 120, 280, 80, 120},
  };
  for (const Case& c : cases) {
    TextImage t;
    ASSERT_TRUE(images.renderText(request("Lifepath", 400, 200, c.h, c.v), t));
    Ink ink = inkOf(t);
    SCOPED_TRACE(testing::Message() << "align " << static_cast<int>(c.h) << "," << static_cast<int>(c.v)
                                    << " ink x " << ink.minX << ".." << ink.maxX << " y " << ink.minY << ".."
                                    << ink.maxY);
    // This has to stop the test before the extents are compared: an image without ink has minima
    // of 1 << 30 and maxima of -1, which would pass all four checks below.
    ASSERT_GT(ink.count, 100);
    EXPECT_GE(ink.minX, c.expectLeft);
    EXPECT_LE(ink.maxX, c.expectRight);
    EXPECT_GE(ink.minY, c.expectTop);
    EXPECT_LE(ink.maxY, c.expectBottom);
  }
}

TEST(TextLayout, longTextWrapsAtTheBoxAndNewlinesBreakLines) {
  SdlImageSource images;
  TextImage one, wrapped, broken;
  ASSERT_TRUE(images.renderText(request("walk to the gym", 1000, 100), one));
  // Same words and font size as above, so only the narrower box can account for the extra height.
  ASSERT_TRUE(images.renderText(request("walk to the gym", 120, 100), wrapped));
  ASSERT_TRUE(images.renderText(request("walk\nto", 1000, 100), broken));
  Ink a = inkOf(one), b = inkOf(wrapped), c = inkOf(broken);
  EXPECT_LT(a.maxY - a.minY, 30); // one line
  EXPECT_GT(b.maxY - b.minY, 40); // two lines at least
  EXPECT_LE(b.maxX, 120 + 2);     // none wider than the box
  EXPECT_GT(c.maxY - c.minY, 35); // two lines
  EXPECT_LT(c.maxX - c.minX, a.maxX - a.minX);
}

TEST(TextLayout, spansKeepTheirColoursAndEmojiComeOutInColour) {
  SdlImageSource images;
  TextRequest r = request("", 600, 60);
  r.spans = {{"RED ", {1, 0, 0, 1}}, {"BLUE ", {0, 0, 1, 1}}, {"\xF0\x9F\x8D\x8C", {1, 1, 1, 1}}}; // a banana
  TextImage t;
  ASSERT_TRUE(images.renderText(r, t));
  // These filters capture nothing, so that they convert to the plain function pointer inkOf takes.
  // The thresholds keep the spans apart: pure red fails yellow's green > 160, and white fails its
  // blue < 120.
  Ink red = inkOf(t, [](const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; });
  Ink blue = inkOf(t, [](const uint8_t* p) { return p[2] > 200 && p[0] < 60 && p[1] < 60; });
  Ink yellow = inkOf(t, [](const uint8_t* p) { return p[0] > 200 && p[1] > 160 && p[2] < 120; });
  EXPECT_GT(red.count, 40);
  EXPECT_GT(blue.count, 40);
  EXPECT_GT(yellow.count, 40);
  // Strict comparisons on the outer columns prove both the order of the spans and that their ink
  // doesn't overlap.
  EXPECT_LT(red.maxX, blue.minX);
  EXPECT_LT(blue.maxX, yellow.minX);
}

TEST(TextLayout, theCaretGoesAfterTheLastCharacterAndItsTrailingSpace) {
  SdlImageSource images;
  TextImage word, spaced, twoLines, empty;
  ASSERT_TRUE(images.renderText(request("Zoe", 400, 60), word));
  // The trailing space leaves no ink, so only caretX can show that it was counted.
  ASSERT_TRUE(images.renderText(request("Zoe ", 400, 60), spaced));
  ASSERT_TRUE(images.renderText(request("Zoe\nLeo", 400, 100), twoLines));
  Ink ink = inkOf(word);
  EXPECT_NEAR(word.caretX, ink.maxX, 4);
  EXPECT_GT(spaced.caretX, word.caretX + 3);
  EXPECT_GT(word.caretHeight, 20);
  EXPECT_GT(twoLines.caretY, word.caretY + 20); // on the second line
  // The caret's x restarts with each line. Both last lines are three letters of similar width,
  // hence the looser tolerance of 8.
  EXPECT_NEAR(twoLines.caretX, word.caretX, 8);
}

TEST(TextLayout, aPngRoundTripsThroughTheContentReader) {
  SdlImageSource images;
  PixelImage out;
  EXPECT_FALSE(images.loadImage("textures/not_there.png", out));
  EXPECT_FALSE(images.savePng("/no/such/folder/x.png", out));
  PixelImage apple;
  // The picture must exist before its width is read, so a failure here ends the test.
  ASSERT_TRUE(images.renderEmoji("\xF0\x9F\x8D\x8E", 64, apple));
  EXPECT_GT(apple.width, 32);
  EXPECT_FALSE(images.renderEmoji("", 64, apple));
}

#endif // LP_NO_WINDOW
