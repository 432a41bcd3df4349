/*
 * Writes input recordings as lines of text and reads them back. A file is a magic line, header
 * lines, "frames", one line per eventful frame or run of idle frames, digest lines between them,
 * and an end line. RecordingWriter appends these in the order start, then frame and digest, then
 * end; writeRecording drives it over a whole Recording. Reader splits each line into tokens and
 * handles them by the part of the file it has reached, stopping at the first error. Both sides
 * share the table of event words, carry the last frame time forward, and follow screen changes,
 * since pointer positions are stored relative to a reference screen.
 */
#include "platform/replay/Recording.h"

#include "platform/core/BitCast.h"
#include "platform/core/Charconv.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace lp {
namespace {

using Kind = InputEvent::Kind;

// How each event is written: its word and what follows it.
enum class Args { None, Name, Text, Point, TouchPoint, Touch, Button, Steps, Size, NameValue, NameSource };
// One row serves both directions: eventText picks the word and the layout of its values by kind,
// and readEvent finds the row by word and checks the values against the same layout.
struct EventSpelling {
  Kind kind;
  std::string_view word;
  Args args;
};
// A new kind needs a row here and a larger array size. The lookup by kind falls back to the first
// row, so a kind without one would be written as "key-down". Changing a word makes recordings that
// use the old one unreadable.
constexpr std::array<EventSpelling, 24> kSpellings{{
    {Kind::KeyDown, "key-down", Args::Name},
    {Kind::KeyUp, "key-up", Args::Name},
    {Kind::MouseMove, "mouse-move", Args::Point},
    {Kind::MouseDown, "mouse-down", Args::Button},
    {Kind::MouseUp, "mouse-up", Args::Button},
    {Kind::Scroll, "scroll", Args::Steps},
    {Kind::TouchDown, "touch-down", Args::TouchPoint},
    {Kind::TouchMove, "touch-move", Args::TouchPoint},
    {Kind::TouchUp, "touch-up", Args::TouchPoint},
    {Kind::TouchCancel, "touch-cancel", Args::Touch},
    {Kind::Text, "text", Args::Text},
    {Kind::Screen, "screen", Args::Size},
    {Kind::Axis, "axis", Args::NameValue},
    {Kind::AxisForFrame, "axis-frame", Args::NameValue},
    {Kind::ButtonDown, "button-down", Args::Name},
    {Kind::ButtonUp, "button-up", Args::Name},
    {Kind::ButtonHold, "button-hold", Args::NameSource},
    {Kind::ButtonLetGo, "button-let-go", Args::NameSource},
    {Kind::KeyboardType, "keyboard-type", Args::Text},
    {Kind::KeyboardBackspace, "keyboard-backspace", Args::None},
    {Kind::KeyboardSubmit, "keyboard-submit", Args::None},
    {Kind::KeyboardCancel, "keyboard-cancel", Args::None},
    {Kind::FocusLost, "focus-lost", Args::None},
    {Kind::FocusGained, "focus-gained", Args::None},
}};

const EventSpelling& spellingOf(Kind k) {
  for (const EventSpelling& s : kSpellings)
    if (s.kind == k) return s;
  return kSpellings.front();
}

// Null for an unknown word, which readEvent reports as an error, unlike the lookup by kind.
const EventSpelling* spellingOf(std::string_view word) {
  for (const EventSpelling& s : kSpellings)
    if (s.word == word) return &s;
  return nullptr;
}

// ---- numbers and text, written so they read back bit for bit ----

template <class T>
std::string number(T v) {
  char buf[64];
  // The lambda is called on the spot so that both branches hand their end pointer and error code
  // to one binding; the floating-point branch goes through the project's own conversion.
  auto [end, ec] = [&] {
    if constexpr (std::is_floating_point_v<T>)
      return lp::toChars(buf, buf + sizeof buf, v);
    else
      return std::to_chars(buf, buf + sizeof buf, v);
  }();
  return ec == std::errc() ? std::string(buf, end) : "0";
}

std::string floatText(float v) {
  // Shortest text that reads back as the same float; a NaN keeps its bits.
  if (std::isnan(v)) {
    char buf[32];
    // Eight hex digits, zero padded, make 12 characters with the prefix, the exact length
    // parseFloat asks for. The bits 0x7fc00000 become "nan:7fc00000".
    std::snprintf(buf, sizeof buf, "nan:%08x", lp::bitCast<uint32_t>(v));
    return buf;
  }
  return number(v);
}

// Escapes what would break the line format: the reader cuts the text at newlines before it looks
// at quotes, so a raw newline inside a name would split its line in two.
std::string quotedText(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      // The cast matters where char is signed: the bytes of UTF-8 characters would be negative
      // there and be escaped as control characters. As it is they pass through unchanged, while
      // byte 1 becomes "\x01".
      if (static_cast<unsigned char>(c) < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
        out += buf;
      } else {
        out += c;
      }
    }
  }
  return out + "\"";
}

// Pointer positions in the reference screen, in doubles: back on the same screen they give the same floats.
std::string referenceText(float pixel, float screen, float reference) {
  // With a reference width of 1920, pixel 270 on a 1280 wide screen is written as 405, and
  // fromReference gives 405 * 1280 / 1920 = 270. The cast comes first so that the whole sum is
  // done in double.
  return number(static_cast<double>(pixel) * reference / screen);
}

float fromReference(double ref, float screen, float reference) {
  return static_cast<float>(ref * screen / reference);
}

// `screen` must be the size in force when the event happened, as pointer and touch positions are
// scaled by it.
std::string eventText(const InputEvent& e, Vec2 screen) {
  const EventSpelling& s = spellingOf(e.kind);
  std::string out(s.word);
  const Vec2 ref = Recording::kReferenceScreen;
  auto point = [&] {
    return " " + referenceText(e.position.x, screen.x, ref.x) + " " +
           referenceText(e.position.y, screen.y, ref.y);
  };
  switch (s.args) {
  case Args::None:
    break;
  case Args::Name:
  case Args::Text:
    out += " " + quotedText(e.name);
    break;
  case Args::Point:
    out += point();
    break;
  case Args::TouchPoint:
    out += " " + number(e.id) + point();
    break;
  case Args::Touch:
  case Args::Button:
    out += " " + number(e.id);
    break;
  case Args::Steps:
  case Args::Size:
    // Written unscaled: scroll steps are not positions, and a screen size is itself what later
    // positions are scaled by.
    out += " " + floatText(e.position.x) + " " + floatText(e.position.y);
    break;
  case Args::NameValue:
    out += " " + quotedText(e.name) + " " + floatText(e.value);
    break;
  case Args::NameSource:
    out += " " + quotedText(e.name) + " " + number(e.id);
    break;
  }
  return out;
}

} // namespace

// Zero padded to 16 digits because parseDigest refuses other lengths; 255 becomes
// "00000000000000ff".
std::string digestText(uint64_t digest) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(digest));
  return buf;
}

// ---- writing ---------------------------------------------------------------------------------------------

void RecordingWriter::start(const Recording& h) {
  // The starting size for scaling positions; frame() replaces it whenever a screen event passes.
  m_screen = h.screen;
  m_out += std::string(Recording::kMagic) + " " + number(Recording::kVersion) + "\n";
  m_out += "scene " + quotedText(h.scene) + "\n";
  m_out += "seed " + number(h.seed) + "\n";
  m_out += "screen " + floatText(h.screen.x) + " " + floatText(h.screen.y) + "\n";
  // Written without quotes or checks, so it must be one of the words readHeader takes: always,
  // never, alternate or default.
  m_out += "ads " + h.ads + "\n";
  m_out += std::string("developer-keys ") + (h.developerKeys ? "on" : "off") + "\n";
  // The type word lets the reader restore the same alternative of the variant: an int 1 and a
  // float 1 would otherwise look alike in the file.
  for (const auto& [key, value] : h.prefs) {
    if (const int* i = std::get_if<int>(&value))
      m_out += "pref int " + quotedText(key) + " " + number(*i) + "\n";
    else if (const float* f = std::get_if<float>(&value))
      m_out += "pref float " + quotedText(key) + " " + floatText(*f) + "\n";
    else
      m_out += "pref string " + quotedText(key) + " " + quotedText(std::get<std::string>(value)) + "\n";
  }
  m_out += "frames\n";
}

// Puts the frame time in front of a line when it differs from the last one written, as the reader
// carries it forward. A NaN is written each time, since it equals nothing.
void RecordingWriter::writeDt(float dt) {
  if (dt == m_dt && !std::isnan(dt)) return;
  m_dt = dt;
  m_out += "@" + floatText(dt) + " ";
}

// Writes the pending run of empty frames as one line. Anything else that adds a line after the
// header must call this first, or the run would land after events or digests that came later.
void RecordingWriter::flushIdle() {
  if (m_idle == 0) return;
  writeDt(m_idleDt);
  m_out += "idle " + number(m_idle) + "\n";
  m_idle = 0;
}

void RecordingWriter::frame(const RecordedFrame& f) {
  if (f.events.empty()) {
    // A run has a single frame time, so a change of time closes it and begins another. Three empty
    // frames at 0.02 and two at 0.03 become "@0.02 idle 3" and "@0.03 idle 2".
    if (m_idle > 0 && f.dt != m_idleDt) flushIdle();
    m_idleDt = f.dt;
    m_idle += f.repeat;
    return;
  }
  flushIdle();
  writeDt(f.dt);
  for (size_t i = 0; i < f.events.size(); ++i) {
    if (i > 0) m_out += "; ";
    m_out += eventText(f.events[i], m_screen);
    // Later events are scaled by the new size, even those on the same line. The reader switches at
    // the same point; if either side moved, the positions that follow would come back wrong.
    if (f.events[i].kind == Kind::Screen) m_screen = f.events[i].position;
  }
  m_out += "\n";
}

// Ends a pending run first, so that the frames written above this line add up to d.frame, which
// readDigest insists on.
void RecordingWriter::digest(const RecordedDigest& d) {
  flushIdle();
  m_out += "digest " + number(d.frame) + " " + digestText(d.digest) + "\n";
}

void RecordingWriter::end(const RecordedDigest& d) {
  flushIdle();
  m_out += "end " + number(d.frame) + " " + digestText(d.digest) + "\n";
}

// Replays a whole recording through the writer. Digests must be in frame order, because `next`
// moves forward and does not come back for an earlier one.
std::string writeRecording(const Recording& r) {
  std::string out;
  RecordingWriter w(out);
  w.start(r);
  size_t next = 0;
  // Every digest but the last (the end's) follows the frame it was taken after, inside a run too.
  const size_t middle = r.digests.empty() ? 0 : r.digests.size() - 1;
  uint64_t done = 0;
  for (const RecordedFrame& f : r.frames) {
    RecordedFrame part = f;
    uint64_t left = f.repeat;
    while (left > 0) {
      // Cuts a run where a digest falls inside it. Ten idle frames with digests at 4 and 10 give
      // "idle 4", the digest of 4, "idle 6" and the end line for 10.
      part.repeat = left;
      if (next < middle && r.digests[next].frame > done && r.digests[next].frame < done + left)
        part.repeat = r.digests[next].frame - done;
      w.frame(part);
      done += part.repeat;
      left -= part.repeat;
      while (next < middle && r.digests[next].frame == done) w.digest(r.digests[next++]);
    }
  }
  // The last digest becomes the end line. With no digests there is none, and the reader then takes
  // the text for cut short.
  if (!r.digests.empty()) w.end(r.digests.back());
  return out;
}

// ---- reading ---------------------------------------------------------------------------------------------

namespace {

// `quoted` keeps data apart from structure: a name that is ";" must not separate events, and a
// string that begins with "#" must not start a comment.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words, quoted strings and ";" separators. False with `why` for a broken quote.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& why) {
  // The line: key-down "a"; text "x;y" gives five tokens, with the quoted semicolon left inside
  // its string. The texts put in `why` are worded to follow "expected" in fail().
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    // Taking a carriage return as a blank lets files with CRLF line ends read the same.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == ';') {
      out.push_back({";", false});
      ++i;
    } else if (c == '"') {
      Token t{"", true};
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char q = line[i++];
        if (q == '"') {
          closed = true;
          break;
        }
        if (q != '\\') {
          t.text += q;
          continue;
        }
        // A backslash as the last character leaves the string open, so it is reported as a missing
        // closing quote.
        if (i >= line.size()) break;
        char e = line[i++];
        if (e == 'n')
          t.text += '\n';
        else if (e == 'r')
          t.text += '\r';
        else if (e == 't')
          t.text += '\t';
        else if (e == '"' || e == '\\')
          t.text += e;
        else if (e == 'x' && i + 2 <= line.size()) {
          unsigned v = 0;
          auto [p, ec] = std::from_chars(line.data() + i, line.data() + i + 2, v, 16);
          // from_chars stops without an error at the first character that is not a hex digit, so
          // the end pointer must be checked too: "\x4g" converts just the 4 and is refused.
          if (ec != std::errc() || p != line.data() + i + 2) {
            why = "a \\x escape with two hex digits";
            return false;
          }
          t.text += static_cast<char>(v);
          i += 2;
        } else {
          why = std::string("a known escape (\\\" \\\\ \\n \\r \\t \\xHH) but \\") + e;
          return false;
        }
      }
      if (!closed) {
        why = "a closing quote";
        return false;
      }
      out.push_back(std::move(t));
    } else {
      size_t start = i;
      // A quote also ends a bare word, so a"b" is read as two tokens.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != ';' &&
             line[i] != '"')
        ++i;
      out.push_back({std::string(line.substr(start, i - start)), false});
    }
  }
  return true;
}

template <class T>
bool parseNumber(const std::string& s, T& out) {
  // The whole text has to be used up, so "12px" is no number although it starts with one.
  auto [p, ec] = lp::fromChars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool parseFloat(const std::string& s, float& out) {
  if (s.rfind("nan:", 0) == 0) {
    uint32_t bits = 0;
    auto [p, ec] = std::from_chars(s.data() + 4, s.data() + s.size(), bits, 16);
    // Length 12 is "nan:" and eight digits. The test below refuses bits that are not a NaN, such
    // as "nan:3f800000", which would be 1.0.
    if (ec != std::errc() || p != s.data() + s.size() || s.size() != 12) return false;
    out = lp::bitCast<float>(bits);
    return std::isnan(out);
  }
  return parseNumber(s, out);
}

bool parseDigest(const std::string& s, uint64_t& out) {
  // from_chars would take fewer digits, so a digest that lost some of them is caught by its
  // length.
  if (s.size() != 16) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
  return ec == std::errc() && p == s.data() + s.size();
}

// Parses one text, once. m_part moves from Magic through Header and Frames to Ended, set by the
// magic, "frames" and end lines. The methods return false after calling fail(), and that result is
// passed straight up to run().
class Reader {
public:
  Reader(std::string_view text, const std::string& file) : m_text(text), m_file(file) {}

  RecordingParseResult run() {
    RecordingParseResult result;
    // Points into the local result, so m_rec is good just while run() is working. On an error the
    // recording returned holds whatever was read before it.
    m_rec = &result.recording;
    if (!readAll()) result.error = m_error;
    return result;
  }

private:
  enum class Part { Magic, Header, Frames, Ended };

  // Returns false so that a caller can report and leave in one statement. The message reads
  // "FILE:LINE: expected ... but ...", so both arguments must fit that sentence.
  bool fail(const std::string& expected, const std::string& actual) {
    m_error = m_file + ":" + std::to_string(m_line) + ": expected " + expected + " but " + actual;
    return false;
  }

  bool readAll() {
    size_t pos = 0;
    while (pos <= m_text.size()) {
      size_t nl = m_text.find('\n', pos);
      std::string_view line =
          m_text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
      ++m_line;
      // Going one past the size ends the loop after a last line that has no newline.
      pos = nl == std::string_view::npos ? m_text.size() + 1 : nl + 1;
      if (nl == std::string_view::npos && line.empty()) {
        --m_line;
        break;
      }
      if (!readLine(line)) return false;
    }
    ++m_line; // where the missing part would have been
    if (m_part == Part::Magic) return fail("\"lifepath-replay 1\" on the first line", "the file is empty");
    if (m_part == Part::Header)
      return fail("\"frames\" after the header", "the recording stops (truncated?)");
    if (m_part == Part::Frames)
      return fail("the end line (\"end FRAMES DIGEST\")",
                  "the recording stops after frame " + std::to_string(m_count) + " (truncated?)");
    return true;
  }

  bool readLine(std::string_view line) {
    std::vector<Token> t;
    std::string why;
    if (!tokenize(line, t, why)) return fail(why, "the line breaks off");
    // Blank lines and comments are skipped in each part of the file, even before the magic line
    // and after the end line.
    if (t.empty() || (!t[0].quoted && t[0].text.starts_with("#"))) return true;
    switch (m_part) {
    case Part::Magic:
      return readMagic(t);
    case Part::Header:
      return readHeader(t);
    case Part::Frames:
      return readFrameLine(t);
    case Part::Ended:
      return fail("nothing after the end line", "\"" + std::string(line) + "\"");
    }
    return true;
  }

  bool readMagic(const std::vector<Token>& t) {
    if (t[0].text != Recording::kMagic)
      return fail("\"lifepath-replay 1\" on the first line", "\"" + t[0].text + "\": not a recording");
    int version = 0;
    if (t.size() != 2 || !parseNumber(t[1].text, version))
      return fail("a version number after lifepath-replay", t.size() < 2 ? "none" : "\"" + t[1].text + "\"");
    // The version has to match exactly, so raising kVersion makes recordings written before it
    // unreadable.
    if (version != Recording::kVersion)
      return fail("version " + std::to_string(Recording::kVersion),
                  "version " + std::to_string(version) + " (made by another build of the game)");
    m_part = Part::Header;
    return true;
  }

  // Header lines may come in any order, and a repeated one replaces the earlier value. Scene, seed
  // and screen are required and tracked in m_have; the others keep the defaults of Recording when
  // absent.
  bool readHeader(const std::vector<Token>& t) {
    const std::string& w = t[0].text;
    // `n` counts the keyword itself, while the message counts just the values. This has to pass
    // before t[1] and later tokens are touched.
    auto count = [&](size_t n) {
      return t.size() == n ? true
                           : fail(w + " with " + std::to_string(n - 1) + " values",
                                  std::to_string(t.size() - 1) + " were given");
    };
    if (w == "scene") {
      if (!count(2)) return false;
      m_rec->scene = t[1].text;
      m_have |= 1;
    } else if (w == "seed") {
      if (!count(2)) return false;
      if (!parseNumber(t[1].text, m_rec->seed))
        return fail("a whole number for the seed", "\"" + t[1].text + "\"");
      m_have |= 2;
    } else if (w == "screen") {
      if (!count(3)) return false;
      if (!parseFloat(t[1].text, m_rec->screen.x) || !parseFloat(t[2].text, m_rec->screen.y) ||
          !(m_rec->screen.x >= 1) || !(m_rec->screen.y >= 1))
        return fail("a screen size in pixels", "\"" + t[1].text + " " + t[2].text + "\"");
      m_screen = m_rec->screen;
      m_have |= 4;
    } else if (w == "ads") {
      if (!count(2)) return false;
      const std::string& v = t[1].text;
      if (v != "always" && v != "never" && v != "alternate" && v != "default")
        return fail("ads always, never, alternate or default", "\"" + v + "\"");
      m_rec->ads = v;
    } else if (w == "developer-keys") {
      if (!count(2)) return false;
      if (t[1].text != "on" && t[1].text != "off")
        return fail("developer-keys on or off", "\"" + t[1].text + "\"");
      m_rec->developerKeys = t[1].text == "on";
    } else if (w == "pref") {
      if (!count(4)) return false;
      const std::string& type = t[1].text;
      if (type == "int") {
        int v = 0;
        if (!parseNumber(t[3].text, v))
          return fail("a whole number for " + t[2].text, "\"" + t[3].text + "\"");
        m_rec->prefs[t[2].text] = v;
      } else if (type == "float") {
        float v = 0;
        if (!parseFloat(t[3].text, v)) return fail("a number for " + t[2].text, "\"" + t[3].text + "\"");
        m_rec->prefs[t[2].text] = v;
      } else if (type == "string") {
        // Quotes are required here so that an unquoted word is not silently taken as a string
        // value.
        if (!t[3].quoted) return fail("a quoted string for " + t[2].text, t[3].text);
        m_rec->prefs[t[2].text] = t[3].text;
      } else {
        return fail("pref int, float or string", "pref " + type);
      }
    } else if (w == "frames") {
      if (!count(1)) return false;
      // The bits add up to 7 when all three lines were seen; 5 means scene and screen without a
      // seed.
      if ((m_have & 1) == 0) return fail("a scene line before the frames", "there is none");
      if ((m_have & 2) == 0) return fail("a seed line before the frames", "there is none");
      if ((m_have & 4) == 0) return fail("a screen line before the frames", "there is none");
      m_part = Part::Frames;
    } else {
      return fail("scene, seed, screen, ads, developer-keys, pref or frames", "\"" + w + "\"");
    }
    return true;
  }

  bool readDigest(const std::vector<Token>& t, bool isEnd) {
    RecordedDigest d;
    if (t.size() != 3 || !parseNumber(t[1].text, d.frame) || !parseDigest(t[2].text, d.digest))
      return fail(t[0].text + " FRAME DIGEST (16 hex digits)", "a damaged line");
    // The number must match the frames counted so far, which reveals frame lines that were lost or
    // added.
    if (d.frame != m_count)
      return fail(t[0].text + " after frame " + std::to_string(m_count),
                  "it names frame " + std::to_string(d.frame));
    // Digests inside the recording must rise strictly from frame 1. The end line is exempt: it may
    // stand at frame 0, or at the same frame as the digest before it.
    if (!isEnd && d.frame == 0) return fail("a digest after a frame", "it comes before the first");
    if (!isEnd && !m_rec->digests.empty() && m_rec->digests.back().frame >= d.frame)
      return fail("one digest a frame", "frame " + std::to_string(d.frame) + " has two");
    m_rec->digests.push_back(d);
    if (isEnd) m_part = Part::Ended;
    return true;
  }

  // Reads an optional "@SECONDS" and then a digest, an idle run or the events of one frame. The
  // time stays in force for later lines: "@0.02 idle 3" followed by a key-down line gives two
  // entries, both at 0.02, and a count of 4.
  bool readFrameLine(const std::vector<Token>& t) {
    size_t i = 0;
    if (!t[0].quoted && t[0].text.starts_with("@")) {
      float dt = 0;
      // The negated test also refuses a NaN, which `dt < 0` would let through.
      if (!parseFloat(t[0].text.substr(1), dt) || !(dt >= 0) || dt > 10)
        return fail("a frame time \"@SECONDS\" from 0 to 10", "\"" + t[0].text + "\"");
      m_dt = dt;
      m_haveDt = true;
      ++i;
    }
    if (i >= t.size()) return fail("a frame after " + t[0].text, "nothing follows");
    const std::string& w = t[i].text;
    // Recognised just as the first word; after a frame time these words are looked up as events
    // and refused.
    if (i == 0 && (w == "digest" || w == "end")) return readDigest(t, w == "end");
    if (!m_haveDt) return fail("the frame time (\"@SECONDS\") on the first frame line", "there is none");
    if (w == "idle") {
      uint64_t n = 0;
      if (t.size() != i + 2 || !parseNumber(t[i + 1].text, n) || n == 0 || n > 100000000)
        return fail("idle with a count of frames", "a damaged line");
      // The run stays one entry with a repeat count, while m_count grows by its full length so
      // that digest frame numbers still match.
      m_rec->frames.push_back(RecordedFrame{m_dt, {}, n});
      m_count += n;
      return true;
    }
    RecordedFrame f{m_dt, {}};
    while (i < t.size()) {
      size_t end = i;
      while (end < t.size() && !(t[end].text == ";" && !t[end].quoted)) ++end;
      InputEvent e;
      if (!readEvent(t, i, end, e)) return false;
      f.events.push_back(std::move(e));
      i = end + 1;
      // Here the separator just passed was the last token. Without this test the loop would end
      // and accept the dangling ";".
      if (end + 1 == t.size()) return fail("an event after \";\"", "the line ends");
    }
    m_rec->frames.push_back(std::move(f));
    ++m_count;
    return true;
  }

  // Reads the event in tokens `from` up to but not including `to`: first its word, then the values
  // the table prescribes. A screen event also changes m_screen for the events after it.
  bool readEvent(const std::vector<Token>& t, size_t from, size_t to, InputEvent& e) {
    if (from >= to) return fail("an event", "an empty one between \";\"");
    const EventSpelling* s = t[from].quoted ? nullptr : spellingOf(t[from].text);
    if (!s) return fail("an event (touch-down, key-down, axis, ...)", "\"" + t[from].text + "\"");
    e.kind = s->kind;
    const size_t n = to - from - 1;
    // Does no bounds check, so want() must have confirmed the number of values first. The &&
    // chains and early returns in the switch below keep that order.
    auto arg = [&](size_t k) -> const Token& { return t[from + 1 + k]; };
    auto want = [&](size_t count, const char* what) {
      return n == count ? true
                        : fail(std::string(s->word) + " " + what,
                               std::to_string(n) + " value" + (n == 1 ? "" : "s") + " after it");
    };
    auto point = [&](size_t k) {
      double x = 0, y = 0;
      // Finite as read and as kept: a huge finite number would become an infinite float, which the file
      // cannot hold, so a recording written from it would not read back.
      bool ok = parseNumber(arg(k).text, x) && parseNumber(arg(k + 1).text, y) && std::isfinite(x) &&
                std::isfinite(y);
      if (ok) {
        e.position = {fromReference(x, m_screen.x, Recording::kReferenceScreen.x),
                      fromReference(y, m_screen.y, Recording::kReferenceScreen.y)};
        ok = std::isfinite(e.position.x) && std::isfinite(e.position.y);
      }
      if (!ok)
        return fail(std::string("a position for ") + std::string(s->word),
                    "\"" + arg(k).text + " " + arg(k + 1).text + "\"");
      return true;
    };
    auto whole = [&](size_t k) {
      return parseNumber(arg(k).text, e.id)
                 ? true
                 : fail(std::string("a whole number after ") + std::string(s->word),
                        "\"" + arg(k).text + "\"");
    };
    auto name = [&](size_t k) {
      if (!arg(k).quoted)
        return fail(std::string("a quoted name after ") + std::string(s->word), arg(k).text);
      e.name = arg(k).text;
      return true;
    };
    // Reads two floats as they stand, for scroll steps and screen sizes, with none of the scaling
    // that point() applies.
    auto pair = [&](size_t k) {
      if (!parseFloat(arg(k).text, e.position.x) || !parseFloat(arg(k + 1).text, e.position.y))
        return fail(std::string("two numbers after ") + std::string(s->word),
                    "\"" + arg(k).text + " " + arg(k + 1).text + "\"");
      return true;
    };
    switch (s->args) {
    case Args::None:
      return want(0, "alone");
    case Args::Name:
    case Args::Text:
      return want(1, "with a quoted text") && name(0);
    case Args::Point:
      return want(2, "X Y") && point(0);
    case Args::TouchPoint:
      return want(3, "ID X Y") && whole(0) && point(1);
    case Args::Touch:
    case Args::Button:
      return want(1, "with a number") && whole(0);
    case Args::Steps:
      return want(2, "X Y") && pair(0);
    case Args::Size:
      if (!want(2, "WIDTH HEIGHT") || !pair(0)) return false;
      if (!(e.position.x >= 1) || !(e.position.y >= 1))
        return fail("a screen of at least 1 x 1 pixels", "\"" + arg(0).text + " " + arg(1).text + "\"");
      // Done while parsing, so the next event on this same line is already scaled by the new size,
      // as the writer did.
      m_screen = e.position;
      return true;
    case Args::NameValue:
      if (!want(2, "\"NAME\" VALUE") || !name(0)) return false;
      return parseFloat(arg(1).text, e.value) ? true
                                              : fail("a number for the axis", "\"" + arg(1).text + "\"");
    case Args::NameSource:
      return want(2, "\"NAME\" SOURCE") && name(0) && whole(1);
    }
    return true;
  }

  std::string_view m_text;
  // A reference, and m_text is a view: both the file name and the text must outlive the Reader.
  const std::string& m_file;
  Recording* m_rec = nullptr;
  std::string m_error;
  int m_line = 0;
  Part m_part = Part::Magic;
  int m_have = 0; // bits: scene, seed, screen
  // A placeholder; the required screen line replaces it before the first frame can be read.
  Vec2 m_screen{1920, 1080};
  float m_dt = 0;
  // Needed beside m_dt because 0 is a valid frame time and cannot stand for "not given yet".
  bool m_haveDt = false;
  uint64_t m_count = 0; // frames read so far, runs counted out
};

} // namespace

// `file` is used in error messages and not opened.
RecordingParseResult parseRecording(std::string_view text, const std::string& file) {
  return Reader(text, file).run();
}

RecordingParseResult readRecordingFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    RecordingParseResult r;
    r.error = path + ": cannot be read";
    return r;
  }
  std::ostringstream text;
  // An empty file puts `text` in a failed state, but str() still gives an empty string, and the
  // parser reports the file as empty.
  text << in.rdbuf();
  // The temporary string lasts until the call returns, which is long enough because the tokens
  // copy their text out of the view.
  return parseRecording(text.str(), path);
}

} // namespace lp
