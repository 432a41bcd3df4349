// The recording's text: what is written reads back exactly, idle frames fold into one line, and a damaged
// or cut-off file is refused with the line at fault.
#include "platform/replay/Recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using lp::InputEvent;
using Kind = lp::InputEvent::Kind;

namespace {

// The defaults let a call name just the fields its kind uses. The order is name, position, id,
// value, so an event with an id but no name or position must still pass `{}` for both.
InputEvent event(Kind k, std::string_view name = {}, lp::Vec2 p = {0, 0}, int id = 0, float value = 0) {
  return InputEvent::of(k, name, p, id, value);
}

// The values here are ones a text format loses easily: floats with no short decimal form, a NaN,
// quotes, line breaks and non-ASCII text. A new event kind or header field needs an entry here to
// be covered by the round trip.
lp::Recording everyKindOfThing() {
  lp::Recording r;
  r.scene = "Gameplay";
  // This is the largest 64-bit unsigned value. Reading it through a signed integer or a double
  // would change it or fail.
  r.seed = 18446744073709551615ull;
  r.screen = {1280, 720};
  r.ads = "alternate";
  r.developerKeys = true;
  r.prefs["key"] = 7;
  r.prefs["GlobalVolume"] = 0.1f;
  // NaN compares unequal even to itself, so the test checks this entry with `isnan` instead of
  // comparing it.
  r.prefs["odd"] = std::numeric_limits<float>::quiet_NaN();
  // The quote, the backslash and the line break would each end or garble a quoted, one-line value
  // if they were written unescaped.
  r.prefs["Name with spaces"] = std::string("Sam \"the\" \\ one\nsecond line \xC3\xA9");
  const float dt = 1.0f / 60.0f;
  r.frames.push_back({dt, {}});
  // The text event holds a semicolon and quotes, the same characters that separate events and
  // delimit names in the file. The positions are on a 1280 x 720 screen but are written for 1920 x
  // 1080, so they must survive scaling by 1.5 and back without losing a bit.
  r.frames.push_back({dt,
                      {event(Kind::TouchDown, {}, {333.3f, 17.01f}, 0), event(Kind::KeyDown, "left shift"),
                       event(Kind::Text, "a;b \"c\""), event(Kind::MouseMove, {}, {1279.9f, 0.5f}),
                       event(Kind::MouseDown, {}, {}, 1), event(Kind::Scroll, {}, {0, -2})}});
  r.frames.push_back(
      {0.0173f,
       {event(Kind::Axis, "Vertical", {}, 0, -0.33f), event(Kind::AxisForFrame, "Mouse X", {}, 0, 0.8f),
        event(Kind::ButtonHold, "Jump", {}, 2), event(Kind::ButtonLetGo, "Jump", {}, 2),
        event(Kind::ButtonDown, "Action"), event(Kind::ButtonUp, "Action")}});
  // After the screen changes, positions are read against the new size.
  r.frames.push_back(
      {dt,
       {event(Kind::Screen, {}, {1917, 1033}), event(Kind::TouchMove, {}, {1000.7f, 1.3f}, 4),
        event(Kind::TouchUp, {}, {999.99f, 1032.5f}, 4), event(Kind::TouchCancel, {}, {}, 3)}});
  r.frames.push_back(
      {dt,
       {event(Kind::KeyboardType, "é"), event(Kind::KeyboardBackspace), event(Kind::KeyboardSubmit),
        event(Kind::KeyboardCancel), event(Kind::FocusLost), event(Kind::FocusGained),
        event(Kind::KeyUp, "left shift"), event(Kind::MouseUp, {}, {}, 1)}});
  // One entry with a repeat of 3 stands for three idle frames, so the recording has five single
  // frames plus 3, which is 8.
  r.frames.push_back({dt, {}, 3});
  // The digest frames count played frames, not entries in `frames`: the second one, 8, is the end
  // of the recording although there are only six entries. Both values use all 16 hex digits, which
  // shows up dropped leading zeros or high bits.
  r.digests = {{2, 0x0123456789abcdefull}, {8, 0xfedcba9876543210ull}};
  return r;
}

// Floats are compared exactly on purpose, as a tolerance would hide bits lost in the text.
void expectSame(const InputEvent& a, const InputEvent& b) {
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.position.x, b.position.x);
  EXPECT_EQ(a.position.y, b.position.y);
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.value, b.value);
}

} // namespace

TEST(Recording, everyEventAndSavedValueReadsBackBitForBit) {
  const lp::Recording r = everyKindOfThing();
  const std::string text = lp::writeRecording(r);
  lp::RecordingParseResult back = lp::parseRecording(text, "bug.replay");
  // The test stops here on a parse error, since the checks below would only report an unfilled
  // recording. The text is printed to show the line the error names.
  ASSERT_TRUE(back.ok()) << back.error << "\n" << text;
  const lp::Recording& b = back.recording;
  EXPECT_EQ(b.scene, r.scene);
  EXPECT_EQ(b.seed, r.seed);
  EXPECT_EQ(b.screen, r.screen);
  EXPECT_EQ(b.ads, r.ads);
  EXPECT_TRUE(b.developerKeys);
  ASSERT_EQ(b.prefs.size(), r.prefs.size());
  // `std::get` throws if the value came back as another type, so these lines check that an int
  // stays an int and a float stays a float, as well as the value.
  EXPECT_EQ(std::get<int>(b.prefs.at("key")), 7);
  EXPECT_EQ(std::get<float>(b.prefs.at("GlobalVolume")), 0.1f);
  EXPECT_TRUE(std::isnan(std::get<float>(b.prefs.at("odd"))));
  EXPECT_EQ(std::get<std::string>(b.prefs.at("Name with spaces")),
            std::get<std::string>(r.prefs.at("Name with spaces")));
  // The sizes are asserted before the loops index both sides, so a lost frame or event ends the
  // test instead of reading past the end.
  ASSERT_EQ(b.frames.size(), r.frames.size());
  for (size_t i = 0; i < r.frames.size(); ++i) {
    EXPECT_EQ(b.frames[i].dt, r.frames[i].dt) << "frame " << i;
    EXPECT_EQ(b.frames[i].repeat, r.frames[i].repeat) << "frame " << i;
    ASSERT_EQ(b.frames[i].events.size(), r.frames[i].events.size()) << "frame " << i;
    for (size_t k = 0; k < r.frames[i].events.size(); ++k)
      expectSame(b.frames[i].events[k], r.frames[i].events[k]);
  }
  ASSERT_EQ(b.digests.size(), 2u);
  EXPECT_EQ(b.digests[0].digest, r.digests[0].digest);
  EXPECT_EQ(b.digests[1].frame, 8u);
  // Written again, it is the same text.
  EXPECT_EQ(lp::writeRecording(b), text);
}

TEST(Recording, framesWithoutInputAreOneLineAndPositionsAreInTheReferenceScreen) {
  lp::Recording r;
  r.scene = "Menu";
  r.screen = {1280, 720};
  // The idle frames are added one by one, each as its own entry, so folding them into one line is
  // the writer's work and not the test's.
  for (int i = 0; i < 600; ++i) r.frames.push_back({1.0f / 60.0f, {}});
  r.frames.push_back({1.0f / 60.0f, {event(Kind::TouchDown, {}, {640, 360}, 0)}});
  r.digests = {{601, 42}};
  const std::string text = lp::writeRecording(r);
  // The touch at 640, 360 on a 1280 x 720 screen is written as 960 540, which is 1.5 times each.
  // The touch line has no `@` because its frame time is the same as before. The last digest falls
  // on frame 601, the final one, so it becomes the `end` line, with 42 as 2a padded to 16 digits.
  EXPECT_NE(text.find("\n@0.016666668 idle 600\ntouch-down 0 960 540\nend 601 000000000000002a\n"),
            std::string::npos)
      << text;
}

TEST(Recording, aDamagedOrCutOffRecordingIsRefusedWithItsLine) {
  const std::string head = "lifepath-replay 1\nscene \"Gameplay\"\nseed 1\nscreen 1920 1080\nframes\n";
  struct Case {
    const char* what;
    std::string text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", 1, "the file is empty"},
      {"not a recording", "# scene: Gameplay\ntap #ok\n", 2, "not a recording"},
      {"another version", "lifepath-replay 2\n", 1, "version 2"},
      {"header cut off", "lifepath-replay 1\nscene \"Gameplay\"\n", 3, "truncated"},
      {"no seed", "lifepath-replay 1\nscene \"Gameplay\"\nscreen 1920 1080\nframes\n", 4, "a seed line"},
      {"unknown header line", "lifepath-replay 1\ncolour blue\n", 2, "\"colour\""},
      {"no frame time", head + "idle 3\nend 3 0000000000000000\n", 6, "frame time"},
      {"frames cut off", head + "@0.02 idle 30\ntouch-down 0 1 2\n", 8, "after frame 31 (truncated?)"},
      {"line cut in a quote", head + "@0.02 key-down \"lef\n", 6, "closing quote"},
      {"unknown event", head + "@0.02 tuch-down 0 1 2\n", 6, "\"tuch-down\""},
      {"event missing a value", head + "@0.02 idle 2\ntouch-down 0 1\n", 7, "touch-down ID X Y"},
      {"a number spoilt", head + "@0.02 touch-move 0 1x 2\n", 6, "a position"},
      // Finite as written, but past what a float holds: it would be kept as infinite and written as "inf".
      {"a position past a float", head + "@0.02 touch-up 0 9" + std::string(60, '4') + " 540\n", 6,
       "a position"},
      {"a dangling separator", head + "@0.02 key-down \"a\";\n", 6, "after \";\""},
      {"a negative frame time", head + "@-1 idle 2\n", 6, "from 0 to 10"},
      {"digest at the wrong frame", head + "@0.02 idle 5\ndigest 4 0000000000000001\n", 7, "names frame 4"},
      {"digest before any frame", head + "digest 0 0000000000000001\n", 6, "before the first"},
      {"digest damaged", head + "@0.02 idle 5\ndigest 5 00zz\n", 7, "16 hex digits"},
      {"end at the wrong frame", head + "@0.02 idle 5\nend 6 0000000000000001\n", 7, "names frame 6"},
      {"something after the end", head + "@0.02 idle 5\nend 5 0000000000000001\nidle 3\n", 8,
       "nothing after"},
  };
  for (const Case& c : cases) {
    lp::RecordingParseResult r = lp::parseRecording(c.text, "bug.replay");
    EXPECT_FALSE(r.ok()) << c.what;
    EXPECT_NE(r.error.find("bug.replay:" + std::to_string(c.line) + ": "), std::string::npos)
        << c.what << ": " << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
  }
}
