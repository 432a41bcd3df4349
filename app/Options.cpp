/*
 * Turns the argument list into one Options value, or into a printed reason and nothing.
 * parseOptions starts from the struct's defaults and walks argv once from left to right, each flag
 * overwriting its own field, so a repeated flag keeps its last value. Numbers are range-checked as
 * they are read, and the first bad one ends the parse. Rules that span several flags wait until
 * the walk is over, so they hold in whatever order the flags were typed.
 */
#include "app/Options.h"

#include "platform/core/Charconv.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace app {

// The whole text is printf's format string and no arguments follow it, so a literal percent sign
// added here has to be doubled. It goes to stdout, while parse errors go to stderr.
void printUsage() {
  std::printf(
      "Usage: lifepath [options]\n"
      "\n"
      "Plays Lifepath. Without --scene the game starts at the boot scene.\n"
      "\n"
      "  --headless          run without a window, at a fixed frame time, as fast as possible\n"
      "  --scene NAME        start at scene NAME of the build's scene list\n"
      "  --frames N          stop after N frames\n"
      "  --draw-every N      in a window, draw only every Nth frame (a script on a slow GPU)\n"
      "  --dt SECONDS        frame time of a headless or scripted run (default 0.016667)\n"
      "  --seed N            seed of the world's random generator\n"
      "  --data-dir DIR      keep the saved game and the log in DIR (also: LIFEPATH_DATA_DIR)\n"
      "  --content DIR       read scenes, templates and sounds from DIR (also: LIFEPATH_CONTENT_DIR)\n"
      "  --script FILE       play an automation script; exits non-zero at its first failed expectation\n"
      "  --screenshot FILE   save a PNG of the last frame (window runs)\n"
      "  --record FILE       record the session (with --script: the scripted run) into FILE\n"
      "  --replay FILE       play a recorded session back (with --headless: without a window) on a\n"
      "                      throwaway saved game unless --data-dir is given, and say whether it ends\n"
      "                      as the recording did; exits 1 when it differs, 2 for a damaged file\n"
      "  --size WxH          window size (default 1280x720)\n"
      "  --fullscreen        start in fullscreen (F11 toggles)\n"
      "  --monkey SECONDS    random taps, drags, keys and axes from what is on screen, headless, for "
      "SECONDS\n"
      "                      of game time; fails on a crash, a hang or a stuck screen (with --seed N)\n"
      "  --monkey-levels A-B the monkey plays each level from A to B instead of the front end\n"
      "  --debug-keys        let the keys 1 and 0 win or fail a level at once (on with --script)\n"
      "  --quiet             write nothing to stderr (the log file still fills)\n"
      "  --verbose           also show the game's debug lines on stderr, not only warnings and errors\n"
      "  --help              show this help\n");
}

namespace {
// Succeeds only if the number uses up the whole text: for "12x" the parse stops at the x, p falls
// short of the end and the result is false. Callers pass fields of Options directly and check the
// range afterwards; a bad number left there does no harm because the failed parse discards the
// Options.
template <class T>
bool parseNumber(std::string_view s, T& out) {
  auto [p, ec] = lp::fromChars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
} // namespace

// Callers need two checks: an empty result means a bad command line, and a filled one may still
// come with exitNow set, in which case nothing should be played.
std::optional<Options> parseOptions(int argc, char** argv, bool& exitNow) {
  Options o;
  exitNow = false;
  // Returns the empty optional itself, so a branch can report and leave in one statement.
  auto fail = [](const std::string& why) -> std::optional<Options> {
    std::fprintf(stderr, "lifepath: %s (try --help)\n", why.c_str());
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // An option's value never starts with "--": "--scene --data-dir X" lacks the scene name.
    auto value = [&](std::string_view& out) {
      // The bounds test comes first, so argv is not read past its last argument. A single dash is
      // let through: "--frames -5" reaches the number check and is refused there for its range.
      if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) return false;
      // Advancing i here consumes the value, so the loop does not meet it again as an option.
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--help" || a == "-h") {
      printUsage();
      exitNow = true;
      // Help ends the walk at once: later arguments are not looked at, while a bad one before it
      // has already failed the parse.
      return o;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--debug-keys") {
      o.debugKeys = true;
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--scene") {
      if (!value(v)) return fail("--scene needs a scene name");
      o.scene = v;
    } else if (a == "--frames") {
      // 0 is a valid budget. Negative numbers are refused, so the default of -1, which means no
      // limit, can only come from leaving the flag out.
      if (!value(v) || !parseNumber(v, o.frames) || o.frames < 0)
        return fail("--frames needs a whole number from 0 to " +
                    std::to_string(std::numeric_limits<int>::max()));
    } else if (a == "--draw-every") {
      if (!value(v) || !parseNumber(v, o.drawEvery) || o.drawEvery < 1 || o.drawEvery > 60)
        return fail("--draw-every needs a whole number from 1 to 60");
    } else if (a == "--dt") {
      // Written as !(dt > 0) so that NaN, which compares false with everything, is refused too.
      // Exactly 1 is accepted, exactly 0 is not.
      if (!value(v) || !parseNumber(v, o.dt) || !(o.dt > 0) || o.dt > 1)
        return fail("--dt needs seconds between 0 and 1");
    } else if (a == "--seed") {
      // Parsed into a plain integer first because the field is an optional, which stays empty
      // without the flag; that keeps "no seed given" apart from seed 0.
      uint64_t s = 0;
      if (!value(v) || !parseNumber(v, s))
        return fail("--seed needs a whole number from 0 to " +
                    std::to_string(std::numeric_limits<uint64_t>::max()));
      o.seed = s;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
      o.dataDir = v;
    } else if (a == "--monkey") {
      if (!value(v) || !parseNumber(v, o.monkeySeconds) || o.monkeySeconds < 1 || o.monkeySeconds > 86400)
        return fail("--monkey needs seconds from 1 to 86400");
    } else if (a == "--monkey-levels") {
      // A missing value also ends up as npos, so the one test below covers both that and a missing
      // dash. For "3-7" the dash is at 1, giving first level 3 and last level 7; "5-5" plays a
      // single level. Level 0 is refused because a first level of 0 selects the front end.
      size_t dash = value(v) ? v.find('-') : std::string_view::npos;
      if (dash == std::string_view::npos || !parseNumber(v.substr(0, dash), o.monkeyFirstLevel) ||
          !parseNumber(v.substr(dash + 1), o.monkeyLastLevel) || o.monkeyFirstLevel < 1 ||
          o.monkeyLastLevel < o.monkeyFirstLevel || o.monkeyLastLevel > 999)
        return fail("--monkey-levels needs A-B, e.g. 1-30");
    } else if (a == "--content") {
      if (!value(v) || v.empty()) return fail("--content needs a folder");
      o.content = v;
    } else if (a == "--script") {
      if (!value(v)) return fail("--script needs a file");
      o.script = v;
    } else if (a == "--record") {
      if (!value(v) || v.empty()) return fail("--record needs a file");
      o.record = v;
    } else if (a == "--replay") {
      if (!value(v) || v.empty()) return fail("--replay needs a recording");
      o.replay = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return fail("--screenshot needs a PNG file");
      o.screenshot = v;
    } else if (a == "--size") {
      if (!value(v)) return fail("--size needs WxH");
      size_t x = v.find('x');
      // For "1280x720" the x is at 4, so the halves are "1280" and "720". With "1280x720x2" the
      // second half is "720x2", which parseNumber refuses.
      if (x == std::string_view::npos || !parseNumber(v.substr(0, x), o.width) ||
          !parseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64)
        return fail("--size needs WxH, e.g. 1280x720");
    } else {
      // Stray words without dashes end here as well, since there are no positional arguments.
      return fail("unknown option " + std::string(a));
    }
  }
  // Non-empty text and seconds above 0 can stand for "the flag was given" because --record and
  // --replay refuse an empty value and --monkey refuses anything below 1.
  if (!o.replay.empty() && (!o.record.empty() || !o.script.empty() || o.monkeySeconds > 0))
    return fail("--replay plays a recording on its own, without --record, --script or --monkey");
  if (!o.record.empty() && o.monkeySeconds > 0) return fail("--record does not record the monkey");
  return o;
}

} // namespace app
