// Script text to steps. Every line is checked before anything runs, so a typo on line 80 is reported
// before the first 79 lines have played for minutes.
#include "platform/automation/Script.h"
#include "platform/automation/ScriptNames.h"
#include "platform/automation/ScriptTokens.h"
#include "platform/core/Charconv.h"
#include "platform/ui/RichText.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

namespace lp {
namespace {

using namespace script;

// Every number a script writes has a range: a day of game time is far more than any playthrough needs,
// and it keeps every count of frames far from overflowing.
constexpr double kMaxSeconds = 86400;
// The product, 86400000, fits the int it is computed in before it is widened.
constexpr int64_t kMaxFrames = 86400 * 1000;
constexpr float kMaxDragPixels = 10000; // of the 1920x1080 reference screen
constexpr size_t kMaxHeldFingers = 5;   // a hand's worth: more would never be a player's
constexpr float kMaxTimeScale = 100;

// A stream prints 86400 as "86400", where std::to_string would give "86400.000000". It keeps six
// significant digits, so a limit of 1000000 would read "1e+06".
std::string numberText(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Reads one line's arguments by position. A reader returns false with its message in error, and
// may have written to out by then. The tokens and options are references, so they must outlive
// this object.
struct Args {
  const std::vector<ScriptToken>& tokens; // without the command name
  const ScriptParseOptions& options;
  std::string error;

  [[nodiscard]] size_t size() const { return tokens.size(); }
  // Does not check the index; parseLine and readCondition compare the argument count with the
  // syntax tables before a reader runs.
  [[nodiscard]] const ScriptToken& at(size_t i) const { return tokens[i]; }

  // Returns false so that a reader can record its message and give up in one statement.
  bool fail(std::string message) {
    error = std::move(message);
    return false;
  }

  bool number(size_t i, const char* what, double& out) {
    const std::string& s = at(i).text;
    const char* end = s.data() + s.size();
    // The number must use up the whole token: "3s" stops at the s, so p is not end and the text is
    // refused.
    auto [p, ec] = lp::fromChars(s.data(), end, out);
    if (s.empty() || ec != std::errc() || p != end || !std::isfinite(out))
      return fail(std::string("expected ") + what + " to be a number but got " + quoteText(s));
    return true;
  }
  bool number(size_t i, const char* what, float& out) {
    // Read as a double first, so that 1e39, which a double holds and a float does not, gets a
    // message about its size.
    double d = 0;
    if (!number(i, what, d)) return false;
    if (std::fabs(d) > std::numeric_limits<float>::max())
      return fail(std::string("expected ") + what + " to fit a float but got " + quoteText(at(i).text));
    out = static_cast<float>(d);
    return true;
  }
  /// A number from `low` to `high`.
  bool number(size_t i, const char* what, float& out, float low, float high) {
    if (!number(i, what, out)) return false;
    // Both ends are allowed, and the test is made after the narrowing to float: 1.00000001 has
    // already become 1 and passes a limit of 1.
    if (out < low || out > high)
      return fail(std::string("expected ") + what + " to be from " + numberText(low) + " to " +
                  numberText(high) + " but got " + at(i).text);
    return true;
  }
  // With allowZero, 0 is a valid length, as in "wait 0"; a timeout is read without it and must be
  // above zero.
  bool seconds(size_t i, const char* what, double& out, bool allowZero) {
    if (!number(i, what, out)) return false;
    if (out < 0 || (!allowZero && out == 0))
      return fail(std::string("expected ") + what +
                  (allowZero ? " to be zero or more" : " to be more than zero") + " seconds but got " +
                  at(i).text);
    if (out > kMaxSeconds)
      return fail(std::string("expected ") + what + " to be at most " + numberText(kMaxSeconds) +
                  " seconds (a day) but got " + at(i).text);
    return true;
  }
  template <class Int>
  bool integer(size_t i, const char* what, Int& out) {
    const std::string& s = at(i).text;
    const char* end = s.data() + s.size();
    auto [p, ec] = lp::fromChars(s.data(), end, out);
    // Tells a number that is too large from text that is no number. Digits up to the end that
    // overflow get the allowed range in the message, while overflowing digits with letters after
    // them fall to the next check.
    if (ec == std::errc::result_out_of_range && p == end)
      return fail(std::string("expected ") + what + " to be a whole number from " +
                  std::to_string(std::numeric_limits<Int>::min()) + " to " +
                  std::to_string(std::numeric_limits<Int>::max()) + " but got " + quoteText(s));
    if (s.empty() || ec != std::errc() || p != end)
      return fail(std::string("expected ") + what + " to be a whole number but got " + quoteText(s));
    return true;
  }
  bool count(size_t i, const char* what, int64_t& out) {
    if (!integer(i, what, out)) return false;
    if (out < 0 || out > kMaxFrames)
      return fail(std::string("expected ") + what + " to be a whole number from 0 to " +
                  std::to_string(kMaxFrames) + " but got " + at(i).text);
    return true;
  }
  bool key(size_t i, std::string& out) {
    if (!word(i, "a KEY", out)) return false;
    // The name is kept as written, so "Space" stays "Space" in the step; isKeyName ignores case,
    // and ScriptInput lowers the name when it feeds the key.
    if (isKeyName(out)) return true;
    std::string close = closestKeyName(out);
    return fail("expected a KEY name (a to z, 0 to 9, f1 to f12, space, return, escape, backspace, tab, up, "
                "down, left, right, left shift, ...) but got " +
                quoteText(out) + (close.empty() ? "" : " (did you mean " + quoteText(close) + "?)"));
  }
  bool axis(size_t i, std::string& out) {
    if (!word(i, "an axis NAME", out)) return false;
    // Designers may name more axes; those are checked when the line plays, against the running game.
    std::string close = closestStandardAxis(out);
    // Refuses a name just when it is not standard but lies close to one, as "vertical" does. A
    // name close to none goes through.
    if (isStandardAxis(out) || close.empty()) return true;
    return fail("expected an axis NAME (" + standardAxisList() +
                " or one a control in the scene names) but got " + quoteText(out) + " (did you mean " +
                quoteText(close) + "?)");
  }
  bool target(size_t i, std::string& out) {
    const std::string& s = at(i).text;
    // No part of a path may be empty: "Canvas/OK" passes, while "/Canvas", "Canvas/" and
    // "Canvas//OK" fail. The empty test must come first, because front() and back() need a
    // character.
    bool badPath =
        s.empty() || s == "#" || s.front() == '/' || s.back() == '/' || s.find("//") != std::string::npos;
    if (badPath) return fail("expected a TARGET (an object path or #id) but got " + quoteText(s));
    out = s;
    return true;
  }
  bool word(size_t i, const char* what, std::string& out) {
    if (at(i).text.empty()) return fail(std::string("expected ") + what + " but got an empty string");
    out = at(i).text;
    return true;
  }
  // Picks the stored type by trying int, then float, then string. "3" becomes an int; "0.5" fails
  // as a whole number and becomes a float; "1.2.3" fails as both and stays a string.
  bool prefsValue(size_t i, std::variant<int, float, std::string>& out) {
    const ScriptToken& t = at(i);
    // The character set keeps words such as "nan" and "0x10" as strings, and the need for a digit
    // does the same for a lone "-" or "e".
    bool numeric = !t.quoted && t.text.find_first_not_of("0123456789+-.eE") == std::string::npos &&
                   t.text.find_first_of("0123456789") != std::string::npos;
    if (!numeric) {
      out = t.text;
      return true;
    }
    // Read as 64 bits so that 3000000000 is recognised as a whole number and reported as too large
    // for an int, not quietly stored as a rounded float.
    int64_t whole = 0;
    if (integer(i, "VALUE", whole)) {
      if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return fail("expected an int VALUE that fits 32 bits but got " + t.text +
                    " (quote it to store a string)");
      out = static_cast<int>(whole);
      return true;
    }
    // The failed whole-number reading left its message behind; it is dropped because the text may
    // still be a valid float or string.
    error.clear();
    double d = 0;
    if (number(i, "VALUE", d)) {
      // A number too large for the store's floats is a mistake, not a string.
      if (std::fabs(d) > std::numeric_limits<float>::max())
        return fail("expected a float VALUE that fits 32 bits but got " + t.text +
                    " (quote it to store a string)");
      out = static_cast<float>(d);
      return true;
    }
    error.clear();
    out = t.text; // "1.2.3" reads as a version string, not a broken number
    return true;
  }
  bool op(size_t i, CompareOp& out) {
    static const std::pair<const char*, CompareOp> ops[] = {{"<", CompareOp::Less},
                                                            {"<=", CompareOp::LessEqual},
                                                            {"==", CompareOp::Equal},
                                                            {">=", CompareOp::GreaterEqual},
                                                            {">", CompareOp::Greater}};
    // Whole tokens are compared, so "<" cannot match the start of "<=" and the order of the table
    // does not matter. A quoted operator is refused.
    for (auto& [name, value] : ops)
      if (!at(i).quoted && at(i).text == name) {
        out = value;
        return true;
      }
    return fail("expected one of < <= == >= > but got " + quoteText(at(i).text));
  }
};

// ---- conditions ----

struct ConditionSyntax {
  const char* name;
  const char* usage;
  // The number of tokens after the condition's name. readCondition enforces it, so a reader can
  // take that many from first on.
  size_t arity;
  // The index first is that of the token after the condition's name. The readers fill a local
  // value and assign the Condition last, so a failed read leaves it untouched.
  std::function<bool(Args&, size_t first, Condition&)> read;
};

// Drives both the reading and the error messages, so a condition added here is accepted and listed
// at once. Its struct must also be an alternative of Condition.
const std::vector<ConditionSyntax>& conditionTable() {
  static const std::vector<ConditionSyntax> table = {
      {"scene", "scene NAME", 1,
       [](Args& a, size_t i, Condition& c) {
         SceneIs s;
         if (!a.word(i, "a scene NAME", s.name)) return false;
         c = s;
         return true;
       }},
      {"active", "active TARGET", 1,
       [](Args& a, size_t i, Condition& c) {
         IsActive s;
         if (!a.target(i, s.target)) return false;
         c = s;
         return true;
       }},
      {"inactive", "inactive TARGET", 1,
       [](Args& a, size_t i, Condition& c) {
         IsInactive s;
         if (!a.target(i, s.target)) return false;
         c = s;
         return true;
       }},
      {"missing", "missing TARGET", 1,
       [](Args& a, size_t i, Condition& c) {
         IsMissing s;
         if (!a.target(i, s.target)) return false;
         c = s;
         return true;
       }},
      {"text", "text TARGET \"TEXT\"", 2,
       [](Args& a, size_t i, Condition& c) {
         TextIs s;
         if (!a.target(i, s.target)) return false;
         // Taken without the check for emptiness that text-contains makes, so a script can expect
         // a label with no text.
         s.text = a.at(i + 1).text;
         c = s;
         return true;
       }},
      {"text-contains", "text-contains TARGET \"TEXT\"", 2,
       [](Args& a, size_t i, Condition& c) {
         TextContains s;
         if (!a.target(i, s.target)) return false;
         // An empty string is part of every text, so looking for one would prove nothing.
         if (!a.word(i + 1, "the TEXT to look for", s.text)) return false;
         c = s;
         return true;
       }},
      {"prefs", "prefs KEY VALUE", 2,
       [](Args& a, size_t i, Condition& c) {
         PrefsIs s;
         if (!a.word(i, "a preferences KEY", s.key)) return false;
         // Stays text, even when it looks like a number: unlike set-prefs, this chooses no type
         // while parsing.
         s.value = a.at(i + 1).text;
         c = s;
         return true;
       }},
      {"log", "log \"TEXT\"", 1,
       [](Args& a, size_t i, Condition& c) {
         LogContains s;
         if (!a.word(i, "the TEXT to look for in the log", s.text)) return false;
         c = s;
         return true;
       }},
      {"fill", "fill TARGET OP NUMBER", 3,
       [](Args& a, size_t i, Condition& c) {
         FillCompare s;
         // The reads stop at the first that fails, so the message is about the leftmost wrong
         // argument.
         if (!a.target(i, s.target) || !a.op(i + 1, s.op) || !a.number(i + 2, "NUMBER", s.number, 0, 1))
           return false;
         c = s;
         return true;
       }},
      {"heard", "heard CLIP", 1,
       [](Args& a, size_t i, Condition& c) {
         SoundHeard s;
         if (!a.word(i, "the CLIP name of a sound", s.clip)) return false;
         c = s;
         return true;
       }},
      {"playing", "playing CLIP", 1,
       [](Args& a, size_t i, Condition& c) {
         SoundPlaying s;
         if (!a.word(i, "the CLIP name of music or a loop", s.clip)) return false;
         c = s;
         return true;
       }},
      {"color", "color TARGET COLOUR", 2,
       [](Args& a, size_t i, Condition& c) {
         ColorIs s;
         Color parsed;
         if (!a.target(i, s.target)) return false;
         s.text = a.at(i + 1).text;
         // The colour is parsed here so that a misspelled one fails at its line. The written text
         // is kept beside the four channels.
         if (!parseColor(s.text, parsed))
           return a.fail("expected COLOUR to be #rrggbb, #rrggbbaa or a colour name but got " +
                         quoteText(s.text));
         s.r = parsed.r;
         s.g = parsed.g;
         s.b = parsed.b;
         s.a = parsed.a;
         c = s;
         return true;
       }},
      {"timescale", "timescale OP NUMBER", 2,
       [](Args& a, size_t i, Condition& c) {
         TimeScaleCompare s;
         // There is no target, so the operator is the first argument and the number the second.
         if (!a.op(i, s.op) || !a.number(i + 1, "NUMBER", s.number, 0, kMaxTimeScale)) return false;
         c = s;
         return true;
       }},
  };
  return table;
}

std::string conditionNames() {
  std::string names;
  for (const ConditionSyntax& s : conditionTable())
    names += (names.empty() ? "" : ", ") + std::string(s.name);
  return names;
}

// Reads the condition starting at token `first`; `extra` is how many optional tokens may follow it.
bool readCondition(Args& a, const char* command, size_t first, size_t extra, Condition& out, size_t& used) {
  // The command table lets until and expect through with no arguments, so a line that holds just
  // the command is caught here.
  if (a.size() <= first)
    return a.fail(std::string("expected \"") + command + " CONDITION\" with a condition (" +
                  conditionNames() + ") but the line ends");
  const ScriptToken& name = a.at(first);
  for (const ConditionSyntax& s : conditionTable()) {
    if (name.quoted || name.text != s.name) continue;
    // For "until fill Bar >= 0.5 10" there are 5 tokens, so given is 4. The arity of 3 and one
    // extra allow that, used becomes 4, and the caller finds the timeout at index 4.
    size_t given = a.size() - first - 1;
    if (given < s.arity || given > s.arity + extra)
      return a.fail("expected " + quoteText(s.usage) + " but it has " + std::to_string(given) +
                    (given == 1 ? " argument" : " arguments"));
    used = 1 + s.arity;
    return s.read(a, first + 1, out);
  }
  return a.fail("expected a condition (" + conditionNames() + ") but got " + quoteText(name.text));
}

// ---- commands ----

struct CommandSyntax {
  const char* name;
  const char* usage;
  // These bounds count the tokens after the command name. parseLine checks them before read runs,
  // so a reader may use the first minArgs tokens without asking for the size.
  size_t minArgs;
  size_t maxArgs; // conditions check their own counts
  std::function<bool(Args&, Command&)> read;
};

// The order here shapes just the list of names in messages; commandName goes by the order of
// Command's alternatives. Names must differ, because parseLine stops at the first match.
const std::vector<CommandSyntax>& commandTable() {
  static const std::vector<CommandSyntax> table = {
      {"wait", "wait SECONDS", 1, 1,
       [](Args& a, Command& c) {
         Wait w;
         if (!a.seconds(0, "SECONDS", w.seconds, true)) return false;
         c = w;
         return true;
       }},
      {"frames", "frames N", 1, 1,
       [](Args& a, Command& c) {
         Frames f;
         if (!a.count(0, "N", f.count)) return false;
         c = f;
         return true;
       }},
      {"tap", "tap TARGET", 1, 1,
       [](Args& a, Command& c) {
         Tap t;
         if (!a.target(0, t.target)) return false;
         c = t;
         return true;
       }},
      {"tap-text", "tap-text TEXT", 1, 1,
       [](Args& a, Command& c) {
         TapText t;
         if (!a.word(0, "the TEXT of a button", t.label)) return false;
         c = t;
         return true;
       }},
      {"drag", "drag TARGET TARGET [SECONDS]", 2, 3,
       [](Args& a, Command& c) {
         Drag d;
         if (!a.target(0, d.from) || !a.target(1, d.to)) return false;
         // When the third argument is left out, d.seconds keeps the default from its struct.
         if (a.size() > 2 && !a.seconds(2, "SECONDS", d.seconds, true)) return false;
         c = d;
         return true;
       }},
      {"drag-by", "drag-by TARGET DX DY [SECONDS]", 3, 4,
       [](Args& a, Command& c) {
         DragBy d;
         if (!a.target(0, d.from) || !a.number(1, "DX", d.dx, -kMaxDragPixels, kMaxDragPixels) ||
             !a.number(2, "DY", d.dy, -kMaxDragPixels, kMaxDragPixels))
           return false;
         if (a.size() > 3 && !a.seconds(3, "SECONDS", d.seconds, true)) return false;
         c = d;
         return true;
       }},
      {"hold-axis", "hold-axis NAME VALUE [NAME VALUE ...] SECONDS", 3, SIZE_MAX,
       [](Args& a, Command& c) {
         HoldAxis h;
         // Pairs plus one duration make an odd count. "hold-axis Horizontal 1 Vertical 0.5 2" has
         // 5 arguments: the first pair at 0 and 1, the second at 2 and 3, the duration at 4.
         if (a.size() % 2 == 0)
           return a.fail("expected \"hold-axis NAME VALUE [NAME VALUE ...] SECONDS\" but it has " +
                         std::to_string(a.size()) + " arguments");
         const size_t last = a.size() - 1;
         if (!a.axis(0, h.axis) || !a.number(1, "VALUE", h.value, -1, 1) ||
             !a.seconds(last, "SECONDS", h.seconds, true))
           return false;
         // As last is even, i + 1 stays below it, so the duration is never read as an axis value.
         for (size_t i = 2; i < last; i += 2) {
           std::pair<std::string, float> axis;
           if (!a.axis(i, axis.first) || !a.number(i + 1, "VALUE", axis.second, -1, 1)) return false;
           h.more.push_back(std::move(axis));
         }
         c = h;
         return true;
       }},
      {"hold", "hold TARGET [TARGET ...] SECONDS", 2, SIZE_MAX,
       [](Args& a, Command& c) {
         Hold h;
         // The table asks for at least 2 arguments, so last is 1 or more and there is a target to
         // hold. Five targets and a duration pass; a sixth target is refused.
         const size_t last = a.size() - 1;
         if (last > kMaxHeldFingers)
           return a.fail("expected at most " + std::to_string(kMaxHeldFingers) +
                         " targets to hold but it has " + std::to_string(last));
         for (size_t i = 0; i < last; ++i) {
           // The slot is added first so that target can write straight into it; on failure the
           // whole local Hold is dropped.
           h.targets.emplace_back();
           if (!a.target(i, h.targets.back())) return false;
         }
         if (!a.seconds(last, "SECONDS", h.seconds, true)) return false;
         c = h;
         return true;
       }},
      {"press", "press KEY", 1, 1,
       [](Args& a, Command& c) {
         Press p;
         if (!a.key(0, p.key)) return false;
         c = p;
         return true;
       }},
      {"release", "release KEY", 1, 1,
       [](Args& a, Command& c) {
         Release r;
         if (!a.key(0, r.key)) return false;
         c = r;
         return true;
       }},
      {"key", "key KEY", 1, 1,
       [](Args& a, Command& c) {
         KeyTap k;
         if (!a.key(0, k.key)) return false;
         c = k;
         return true;
       }},
      {"type", "type TEXT", 1, 1,
       [](Args& a, Command& c) {
         TypeText t;
         if (!a.word(0, "the TEXT to type", t.text)) return false;
         c = t;
         return true;
       }},
      {"until", "until CONDITION [TIMEOUT]", 0, SIZE_MAX,
       [](Args& a, Command& c) {
         Until u;
         size_t used = 0;
         if (!readCondition(a, "until", 0, 1, u.condition, used)) return false;
         // A token left over after the condition is the timeout. Zero is refused here, and without
         // the token u.timeout keeps its default.
         if (a.size() > used && !a.seconds(used, "TIMEOUT", u.timeout, false)) return false;
         c = u;
         return true;
       }},
      {"expect", "expect CONDITION", 0, SIZE_MAX,
       [](Args& a, Command& c) {
         Expect e;
         size_t used = 0;
         // With no extra tokens allowed, "expect scene Menu 5" fails: scene takes one argument and
         // is given two.
         if (!readCondition(a, "expect", 0, 0, e.condition, used)) return false;
         c = e;
         return true;
       }},
      {"set-prefs", "set-prefs KEY VALUE", 2, 2,
       [](Args& a, Command& c) {
         SetPrefs s;
         if (!a.word(0, "a preferences KEY", s.key) || !a.prefsValue(1, s.value)) return false;
         c = s;
         return true;
       }},
      {"seed", "seed N", 1, 1,
       [](Args& a, Command& c) {
         Seed s;
         // The type of s.seed selects the unsigned 64-bit reading, so that type sets the range an
         // overflow message names.
         if (!a.integer(0, "N", s.seed)) return false;
         c = s;
         return true;
       }},
      {"screenshot", "screenshot FILE", 1, 1,
       [](Args& a, Command& c) {
         Screenshot s;
         if (!a.word(0, "a FILE name", s.file)) return false;
         if (!a.options.allowAnyPath && !isContainedPath(s.file)) {
           // Chooses the wording alone, as the path is already refused: "../a.png" climbs out,
           // while "/a/../b.png" is called absolute. word has turned away an empty name, so
           // front() has a character to read.
           bool climbs = s.file.find("..") != std::string::npos && s.file.front() != '/';
           return a.fail("expected a FILE inside the output folder but " + quoteText(s.file) +
                         (climbs ? " climbs out with \"..\"" : " is absolute"));
         }
         c = s;
         return true;
       }},
  };
  return table;
}

std::string commandNames() {
  std::string names;
  for (const CommandSyntax& s : commandTable()) names += (names.empty() ? "" : ", ") + std::string(s.name);
  return names;
}

// A line of spaces alone gives an empty string, because the second loop stops at b.
std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && isScriptSpace(s[b])) ++b;
  while (e > b && isScriptSpace(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

// Parses one line; false with `error` if malformed, true with no command for a blank or comment line.
bool parseLine(std::string_view line, const ScriptParseOptions& options, std::optional<Command>& out,
               std::string& error) {
  std::vector<ScriptToken> tokens;
  if (!tokenizeScriptLine(line, tokens, error)) return false;
  // Leaves out empty, which tells parseScript to add no step for this line.
  if (tokens.empty()) return true;
  const ScriptToken& name = tokens.front();
  // Copied without the command name, so index 0 is the first argument. Args refers to this vector,
  // which must live until the reader is done.
  std::vector<ScriptToken> rest(tokens.begin() + 1, tokens.end());
  for (const CommandSyntax& s : commandTable()) {
    // A quoted name matches no entry and so reaches the message about quotes after the loop.
    if (name.quoted || name.text != s.name) continue;
    if (rest.size() < s.minArgs || rest.size() > s.maxArgs) {
      error = "expected " + quoteText(s.usage) + " but it has " + std::to_string(rest.size()) +
              (rest.size() == 1 ? " argument" : " arguments");
      return false;
    }
    Args args{rest, options, {}};
    // Starts as the first alternative, Wait, until the reader assigns its own; out is set after
    // success alone, so a refused line yields no command.
    Command c;
    if (!s.read(args, c)) {
      error = args.error;
      return false;
    }
    out = std::move(c);
    return true;
  }
  error = name.quoted ? "expected a command without quotes but got " + quoteText(name.text)
                      : "expected a command (" + commandNames() + ") but got " + quoteText(name.text);
  return false;
}

} // namespace

// Cuts the text at newlines, counts lines from 1 and parses them in order. The result holds either
// steps or an error, never both.
ScriptParseResult parseScript(std::string_view text, const std::string& file,
                              const ScriptParseOptions& options) {
  ScriptParseResult result;
  result.script.file = file;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3); // a byte-order mark from a Windows editor
  int lineNo = 0;
  size_t pos = 0;
  // The test includes the end of the text, so "tap A" with a newline after it gives a second,
  // empty line, which adds no step. An empty script still counts one line, which the error below
  // can name.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    std::optional<Command> command;
    std::string error;
    if (!parseLine(line, options, command, error)) {
      // Drops the steps already read, so a caller cannot play the first half of a script that has
      // an error.
      result.script.steps.clear();
      result.error = file + ":" + std::to_string(lineNo) + ": " + error;
      return result;
    }
    if (command) result.script.steps.push_back({lineNo, trim(line), std::move(*command)});
  }
  // An empty script would pass without playing anything, which proves nothing.
  if (result.script.steps.empty())
    result.error =
        file + ":" + std::to_string(lineNo) + ": expected at least one command but the script has none";
  return result;
}

ScriptParseResult readScriptFile(const std::string& path, const ScriptParseOptions& options) {
  // Passing this to the filesystem calls makes them return false on an error where they would
  // otherwise throw.
  std::error_code ec;
  std::ifstream in;
  // A folder opens as an empty stream on some systems; only a regular file is a script.
  bool regular = std::filesystem::is_regular_file(path, ec);
  // Binary mode hands the bytes to the parser without translating line endings.
  if (regular) in.open(path, std::ios::binary);
  if (!regular || !in) {
    ScriptParseResult r;
    r.script.file = path;
    bool folder = std::filesystem::is_directory(path, ec);
    r.error = path + ": expected a readable script file but " +
              (folder                              ? "it is a folder"
               : std::filesystem::exists(path, ec) ? "it cannot be read"
                                                   : "there is none");
    return r;
  }
  std::ostringstream text;
  text << in.rdbuf();
  ScriptParseResult r = parseScript(text.str(), path, options);
  // Set once parsing is over, whether or not it worked. "tests/run.txt" gives "tests", and a bare
  // "run.txt" has no parent, so the folder becomes ".".
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  r.script.folder = folder.empty() ? "." : folder.string();
  return r;
}

} // namespace lp
