/*
 * Feeds short scripts to parseScript and readScriptFile and checks the steps or the error that
 * come back; nothing is played. Good lines go through parseOne, which parses one line and lets the
 * Describe visitor turn its command into text that a table can compare. Bad lines are placed third
 * in a small script, so the reported line number is checked along with the message. The remaining
 * tests cover comments, scripts without commands, key and axis names, screenshot paths and reading
 * from disk.
 */
#include "platform/automation/Script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace lp {
namespace {

using namespace script;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// One readable line per parsed command, so a table can say what each line must become.
struct Describe {
  // The overloads serve conditions as well as commands, because Until and Expect hold a condition
  // variant of their own. There is no catch-all, so std::visit stops compiling when a variant
  // gains a type that has no overload here.
  std::string operator()(const SceneIs& c) const { return "scene " + c.name; }
  std::string operator()(const IsActive& c) const { return "active " + c.target; }
  std::string operator()(const IsInactive& c) const { return "inactive " + c.target; }
  std::string operator()(const IsMissing& c) const { return "missing " + c.target; }
  std::string operator()(const TextIs& c) const { return "text " + c.target + " [" + c.text + "]"; }
  std::string operator()(const TextContains& c) const {
    return "text-contains " + c.target + " [" + c.text + "]";
  }
  std::string operator()(const PrefsIs& c) const { return "prefs " + c.key + " [" + c.value + "]"; }
  std::string operator()(const LogContains& c) const { return "log [" + c.text + "]"; }
  std::string operator()(const FillCompare& c) const {
    return "fill " + c.target + " " + compareOpName(c.op) + " " + num(c.number);
  }
  std::string operator()(const TimeScaleCompare& c) const {
    return std::string("timescale ") + compareOpName(c.op) + " " + num(c.number);
  }
  std::string operator()(const SoundHeard& c) const { return "heard " + c.clip; }
  std::string operator()(const SoundPlaying& c) const { return "playing " + c.clip; }
  std::string operator()(const ColorIs& c) const {
    // Prints the colour both as written and as parsed channels, so a wrong conversion can't hide
    // behind the right text. For #ff000080 the last channel is 0x80 / 255 = 128 / 255, which num
    // prints as 0.501961.
    return "color " + c.target + " " + c.text + " (" + num(c.r) + " " + num(c.g) + " " + num(c.b) + " " +
           num(c.a) + ")";
  }

  std::string operator()(const Wait& c) const { return "wait " + num(c.seconds); }
  // Whole counts use std::to_string because num keeps six significant digits and would turn
  // 12345678 into 1.23457e+07.
  std::string operator()(const Frames& c) const { return "frames " + std::to_string(c.count); }
  std::string operator()(const Tap& c) const { return "tap " + c.target; }
  std::string operator()(const TapText& c) const { return "tap-text [" + c.label + "]"; }
  std::string operator()(const Drag& c) const { return "drag " + c.from + " " + c.to + " " + num(c.seconds); }
  std::string operator()(const DragBy& c) const {
    return "drag-by " + c.from + " " + num(c.dx) + " " + num(c.dy) + " " + num(c.seconds);
  }
  std::string operator()(const HoldAxis& c) const {
    // The first axis has fields of its own and further pairs are in c.more, so both are needed to
    // get the line back in its written order, with the seconds last.
    std::string s = "hold-axis " + c.axis + " " + num(c.value);
    for (const auto& [axis, value] : c.more) s += " " + axis + " " + num(value);
    return s + " " + num(c.seconds);
  }
  std::string operator()(const Press& c) const { return "press " + c.key; }
  std::string operator()(const Release& c) const { return "release " + c.key; }
  std::string operator()(const KeyTap& c) const { return "key " + c.key; }
  std::string operator()(const TypeText& c) const { return "type [" + c.text + "]"; }
  std::string operator()(const Until& c) const {
    // Visits the nested condition with this same object. The timeout is printed even when the line
    // left it out, which exposes the default of 60.
    return "until " + std::visit(*this, c.condition) + " within " + num(c.timeout);
  }
  std::string operator()(const Expect& c) const { return "expect " + std::visit(*this, c.condition); }
  std::string operator()(const SetPrefs& c) const {
    // Indexed by the variant's active alternative, so these names must keep the order of the types
    // in SetPrefs. Without the kind, 42 as an int and "42" as a string would look alike.
    const char* kinds[] = {"int", "float", "string"};
    std::string v = std::visit(
        [](const auto& x) {
          std::ostringstream s;
          s << x;
          return s.str();
        },
        c.value);
    return "set-prefs " + c.key + " " + kinds[c.value.index()] + " [" + v + "]";
  }
  std::string operator()(const Seed& c) const { return "seed " + std::to_string(c.seed); }
  std::string operator()(const Screenshot& c) const { return "screenshot " + c.file; }
  std::string operator()(const Hold& c) const {
    std::string s = "hold";
    for (const std::string& t : c.targets) s += " " + t;
    return s + " " + num(c.seconds);
  }

  // Default stream formatting drops trailing zeros and keeps six significant digits: 2.0 prints as
  // 2, and 0.3f widened to double prints as 0.3. Differences beyond the sixth digit don't show in
  // the tables.
  static std::string num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
};

// Returns text for failures too, so an unexpected error or step count appears in the caller's
// EXPECT_EQ output and steps[0] is read only when there is exactly one step.
std::string parseOne(const std::string& line) {
  ScriptParseResult r = parseScript(line, "t.txt");
  if (!r.ok()) return "error: " + r.error;
  if (r.script.steps.size() != 1) return "steps: " + std::to_string(r.script.steps.size());
  return std::visit(Describe{}, r.script.steps[0].command);
}

struct GoodLine {
  const char* line;
  const char* parsed;
};

TEST(ScriptParser, EveryCommandParsesWithItsArgumentsAndDefaults) {
  // The condition takes its own arguments first and until reads what is left as the timeout, so in
  // "until fill #bar == 1 10" the 1 belongs to the comparison and the 10 is the time limit. For
  // set-prefs the spelling picks the type: 3 is an int, 0.5 and 1e3 are floats, and "42" in quotes
  // or 1.2.3 is a string.
  const GoodLine cases[] = {
      {"wait 2", "wait 2"},
      {"wait 0", "wait 0"},
      {"frames 10", "frames 10"},
      {"tap Canvas/PopCanvas/OK", "tap Canvas/PopCanvas/OK"},
      {"tap #okButton", "tap #okButton"},
      {"tap-text \"Play Now\"", "tap-text [Play Now]"},
      {"tap-text Shop", "tap-text [Shop]"},
      {"drag Canvas/Apple #basket", "drag Canvas/Apple #basket 0.3"},
      {"drag Canvas/Apple #basket 1.5", "drag Canvas/Apple #basket 1.5"},
      {"drag-by Canvas/Slider 300 -40", "drag-by Canvas/Slider 300 -40 0.3"},
      {"drag-by Canvas/Slider 300 -40 2", "drag-by Canvas/Slider 300 -40 2"},
      {"hold-axis Vertical 1 2.5", "hold-axis Vertical 1 2.5"},
      {"hold-axis Horizontal -0.5 0", "hold-axis Horizontal -0.5 0"},
      {"hold-axis Vertical 1 Horizontal -0.4 1.5", "hold-axis Vertical 1 Horizontal -0.4 1.5"},
      {"hold #throttle 2", "hold #throttle 2"},
      {"hold #throttle Canvas/Car/SteerRight 1.5", "hold #throttle Canvas/Car/SteerRight 1.5"},
      {"press W", "press W"},
      {"release W", "release W"},
      {"key Space", "key Space"},
      {"type \"say \\\"hi\\\" \\\\ bye\"", "type [say \"hi\" \\ bye]"},
      {"until scene Menu", "until scene Menu within 60"},
      {"until active #popup 5", "until active #popup within 5"},
      {"until inactive Canvas/Loading 0.5", "until inactive Canvas/Loading within 0.5"},
      {"expect text Canvas/Score \"10\"", "expect text Canvas/Score [10]"},
      {"expect text Canvas/Score \"\"", "expect text Canvas/Score []"},
      {"expect text-contains Canvas/Title \"Level 3\"", "expect text-contains Canvas/Title [Level 3]"},
      {"expect prefs coins 100", "expect prefs coins [100]"},
      {"expect prefs name \"Sam Lee\"", "expect prefs name [Sam Lee]"},
      {"expect log \"No Objective Found\"", "expect log [No Objective Found]"},
      {"expect fill Canvas/Bar >= 0.75", "expect fill Canvas/Bar >= 0.75"},
      {"until fill #bar == 1 10", "until fill #bar == 1 within 10"},
      {"expect timescale < 1", "expect timescale < 1"},
      {"expect color Player/Body/Hips #ff000080", "expect color Player/Body/Hips #ff000080 (1 0 0 0.501961)"},
      {"until color #shirt white 2", "until color #shirt white (1 1 1 1) within 2"},
      {"expect heard win_jingle", "expect heard win_jingle"},
      {"until playing \"level_music_loop\" 3", "until playing level_music_loop within 3"},
      {"expect timescale > 0", "expect timescale > 0"},
      {"expect timescale <= 1", "expect timescale <= 1"},
      {"set-prefs key 3", "set-prefs key int [3]"},
      {"set-prefs volume 0.5", "set-prefs volume float [0.5]"},
      {"set-prefs big 1e3", "set-prefs big float [1000]"},
      {"set-prefs name Sam", "set-prefs name string [Sam]"},
      {"set-prefs code \"42\"", "set-prefs code string [42]"},
      {"set-prefs version 1.2.3", "set-prefs version string [1.2.3]"},
      {"seed 12345", "seed 12345"},
      {"screenshot shots/level01-end.png", "screenshot shots/level01-end.png"},
      {"  \twait 1  ", "wait 1"},
  };
  for (const GoodLine& c : cases) {
    EXPECT_EQ(parseOne(c.line), c.parsed) << "line: " << c.line;
    ScriptParseResult r = parseScript(c.line, "t.txt");
    std::istringstream words(c.line);
    std::string first;
    words >> first;
    // A row that failed to parse was already reported by the comparison above; without this test
    // steps[0] would be read from an empty list.
    if (r.ok() && r.script.steps.size() == 1) {
      EXPECT_EQ(commandName(r.script.steps[0].command), first) << "messages name the command as written";
    }
  }
}

TEST(ScriptParser, CommentsAndBlankLinesAreSkippedAndStepsKeepTheirLineNumbers) {
  // A hash that opens a line, indented or not, makes it a comment. After a command, a hash
  // followed by a space or the line end starts one, while a hash joined to a word stays part of an
  // id such as #ok. Inside quotes it is plain text.
  ScriptParseResult r = parseScript("# level 1 playthrough\n"
                                    "\n"
                                    "tap #ok   # the intro popup\n"
                                    "   # indented comment\n"
                                    "#no space after the hash is still a comment\n"
                                    "wait 1 #\n"
                                    "\r\n"
                                    "expect text #title \"# not a comment\"\r\n",
                                    "level01.txt");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.script.steps.size(), 3u);
  EXPECT_EQ(r.script.steps[0].line, 3);
  EXPECT_EQ(std::visit(Describe{}, r.script.steps[0].command), "tap #ok");
  EXPECT_EQ(r.script.steps[1].line, 6);
  EXPECT_EQ(r.script.steps[2].line, 8);
  EXPECT_EQ(std::visit(Describe{}, r.script.steps[2].command), "expect text #title [# not a comment]");
  // The stored source has lost the carriage return of its line ending, so a file with Windows line
  // ends gives the same text.
  EXPECT_EQ(r.script.steps[2].source, "expect text #title \"# not a comment\"");
}

struct BadLine {
  const char* line;
  const char* message; // what follows "t.txt:3: "
};

// Argument counts follow the shape of each command. Pairs of name and value plus the seconds make
// an odd number for hold-axis, so "Vertical 1 Horizontal 2" with four is refused. expect has no
// timeout, so the 5 in "expect scene Menu 5" is a surplus argument, whereas until would take it as
// its limit.
TEST(ScriptParser, AMalformedLineIsRejectedWithItsLineNumberAndWhatWasExpected) {
  // Several rows sit one step beyond a limit: 86401 seconds against 86400, 86400001 frames against
  // 86400000, and a seed of 2^64 where the largest is 2^64 - 1. A frame count too large for a
  // signed 64-bit integer gets that type's range in its message instead of the command's own.
  const BadLine cases[] = {
      {"wiat 2", "expected a command (wait, frames, tap, "},
      {"\"wait\" 2", "expected a command without quotes but got \"wait\""},
      {"wait", "expected \"wait SECONDS\" but it has 0 arguments"},
      {"wait 1 2", "expected \"wait SECONDS\" but it has 2 arguments"},
      {"wait soon", "expected SECONDS to be a number but got \"soon\""},
      {"wait -1", "expected SECONDS to be zero or more seconds but got -1"},
      {"wait nan", "expected SECONDS to be a number but got \"nan\""},
      {"frames 2.5", "expected N to be a whole number but got \"2.5\""},
      {"frames -3", "expected N to be a whole number from 0 to 86400000 but got -3"},
      {"frames 86400001", "expected N to be a whole number from 0 to 86400000 but got 86400001"},
      {"frames 99999999999999999999",
       "expected N to be a whole number from -9223372036854775808 to 9223372036854775807 but got"},
      // Once a wait too long to count in frames, now out of range with the line it is on.
      {"wait 1e19", "expected SECONDS to be at most 86400 seconds (a day) but got 1e19"},
      {"drag A B 86401", "expected SECONDS to be at most 86400 seconds"},
      {"until active #door 1e300", "expected TIMEOUT to be at most 86400 seconds"},
      {"hold-axis Vertical 1 1e19", "expected SECONDS to be at most 86400 seconds"},
      {"hold-axis Vertical 2 1", "expected VALUE to be from -1 to 1 but got 2"},
      {"drag-by A 20000 0", "expected DX to be from -10000 to 10000 but got 20000"},
      {"drag-by A 0 -1e9", "expected DY to be from -10000 to 10000 but got -1e9"},
      {"expect fill #bar > 1.5", "expected NUMBER to be from 0 to 1 but got 1.5"},
      {"expect color #shirt #12345",
       "expected COLOUR to be #rrggbb, #rrggbbaa or a colour name but got \"#12345\""},
      {"expect timescale >= -1", "expected NUMBER to be from 0 to 100 but got -1"},
      {"seed 18446744073709551616", "expected N to be a whole number from 0 to 18446744073709551615"},
      // Key and axis names are checked before anything plays.
      {"key NoSuchKey", "expected a KEY name (a to z, 0 to 9, f1 to f12, space, return, "},
      {"press retrun", "expected a KEY name"},
      {"press retrun", "(did you mean \"return\"?)"},
      {"release leftshift", "(did you mean \"left shift\"?)"},
      {"hold-axis vertical 1 0.5", "expected an axis NAME (Horizontal, Vertical, Mouse X, Mouse Y, Mouse "},
      {"hold-axis vertical 1 0.5", "(did you mean \"Vertical\"?)"},
      {"expect missing", "expected \"missing TARGET\" but it has 0 arguments"},
      {"tap", "expected \"tap TARGET\" but it has 0 arguments"},
      {"tap Canvas/OK Canvas/Cancel", "expected \"tap TARGET\" but it has 2 arguments"},
      {"tap Canvas//OK", "expected a TARGET (an object path or #id) but got \"Canvas//OK\""},
      {"tap \"\"", "expected a TARGET (an object path or #id) but got \"\""},
      {"tap Canvas/", "expected a TARGET"},
      {"tap-text \"Play", "expected a closing quote but the line ends first"},
      {"tap-text \"Play\"Now", "expected a space after the closing quote but got \"N\""},
      {"tap-text Play\"Now\"", "expected a space before the opening quote but got \"Play\\\"\""},
      {"type \"a\\nb\"", "expected \\\" or \\\\ after a backslash but got \"\\\\n\""},
      {"drag Canvas/Apple", "expected \"drag TARGET TARGET [SECONDS]\" but it has 1 argument"},
      {"drag A B slow", "expected SECONDS to be a number but got \"slow\""},
      {"drag-by A 10", "expected \"drag-by TARGET DX DY [SECONDS]\" but it has 2 arguments"},
      {"drag-by A ten 5", "expected DX to be a number but got \"ten\""},
      {"hold-axis Vertical 1",
       "expected \"hold-axis NAME VALUE [NAME VALUE ...] SECONDS\" but it has 2 arguments"},
      {"hold-axis Vertical 1 Horizontal 2",
       "expected \"hold-axis NAME VALUE [NAME VALUE ...] SECONDS\" but it has 4 arguments"},
      {"hold-axis Vertical 1 Horizontal left 2", "expected VALUE to be a number but got \"left\""},
      {"hold-axis Vertical full 2", "expected VALUE to be a number but got \"full\""},
      {"hold #throttle", "expected \"hold TARGET [TARGET ...] SECONDS\" but it has 1 argument"},
      {"hold #throttle long", "expected SECONDS to be a number but got \"long\""},
      {"hold #a #b #c #d #e #f 1", "expected at most 5 targets to hold but it has 6"},
      {"press", "expected \"press KEY\" but it has 0 arguments"},
      {"until", "expected \"until CONDITION\" with a condition (scene, active, "},
      {"until visible #door", "expected a condition (scene, active, inactive, missing, text, "},
      {"until scene", "expected \"scene NAME\" but it has 0 arguments"},
      {"until scene Menu 5 6", "expected \"scene NAME\" but it has 3 arguments"},
      {"until scene Menu 0", "expected TIMEOUT to be more than zero seconds but got 0"},
      {"expect scene Menu 5", "expected \"scene NAME\" but it has 2 arguments"},
      {"expect text #title", "expected \"text TARGET \\\"TEXT\\\"\" but it has 1 argument"},
      {"expect fill #bar ~ 0.5", "expected one of < <= == >= > but got \"~\""},
      {"expect fill #bar \">\" 0.5", "expected one of < <= == >= > but got \">\""},
      {"expect fill #bar >= half", "expected NUMBER to be a number but got \"half\""},
      {"expect timescale 1", "expected \"timescale OP NUMBER\" but it has 1 argument"},
      {"expect log \"\"", "expected the TEXT to look for in the log but got an empty string"},
      {"set-prefs coins", "expected \"set-prefs KEY VALUE\" but it has 1 argument"},
      {"set-prefs coins 99999999999", "expected an int VALUE that fits 32 bits but got 99999999999"},
      {"set-prefs volume 1e39", "expected a float VALUE that fits 32 bits but got 1e39"},
      {"seed -3", "expected N to be a whole number but got \"-3\""},
      {"screenshot /tmp/end.png",
       "expected a FILE inside the output folder but \"/tmp/end.png\" is absolute"},
      {"screenshot ../end.png",
       "expected a FILE inside the output folder but \"../end.png\" climbs out with \"..\""},
      {"screenshot shots/../../end.png", "expected a FILE inside the output folder"},
      {"screenshot ..\\end.png", "expected a FILE inside the output folder"},
      {"screenshot C:/end.png", "expected a FILE inside the output folder"},
  };
  for (const BadLine& c : cases) {
    ScriptParseResult r =
        parseScript(std::string("wait 1\n# two good lines first\n") + c.line + "\nwait 1\n", "t.txt");
    EXPECT_FALSE(r.ok()) << "line: " << c.line;
    EXPECT_THAT(r.error, StartsWith("t.txt:3: expected")) << "line: " << c.line;
    // A substring is enough, so a row may quote a fragment from further along, as the "did you
    // mean" rows do. Two rows with the same line check two parts of one message.
    EXPECT_THAT(r.error, HasSubstr(c.message)) << "line: " << c.line;
    // Steps gathered before the error must be dropped, so a caller that overlooks ok() can't play
    // half a script.
    EXPECT_TRUE(r.script.steps.empty()) << "a rejected script keeps no steps: " << c.line;
  }
}

TEST(ScriptParser, AScriptWithoutCommandsIsAnErrorRatherThanAPass) {
  // Covers empty text, bare newlines, comments alone and a lone UTF-8 byte order mark. Without the
  // error each would be a script of zero steps, with nothing in it that could fail.
  for (const char* text : {"", "\n\n", "# scene: Menu\n# only comments\n", "\xEF\xBB\xBF"}) {
    ScriptParseResult r = parseScript(text, "t.txt");
    EXPECT_FALSE(r.ok()) << quoteText(text);
    EXPECT_THAT(r.error, HasSubstr("expected at least one command but the script has none"))
        << quoteText(text);
  }
}

TEST(ScriptParser, KnownKeysAndAxesParseInAnyCaseTheWindowWritesThem) {
  // Names with a space need quotes to stay one argument. Key names ignore case, but the standard
  // axis names don't: vertical is refused in the table above with a suggestion. Steer passes
  // although it isn't a standard axis, because the parser can't know which axes the game uses.
  ScriptParseResult r = parseScript("key Return\npress \"left shift\"\nrelease \"LEFT SHIFT\"\nkey f5\nkey "
                                    "7\nhold-axis \"Mouse X\" -1 0.5\n"
                                    "hold-axis Steer 1 0.5\nexpect missing #gone\n",
                                    "t.txt");
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.script.steps.size(), 8u);
}

TEST(ScriptParser, TheProgramMayAllowScreenshotsOutsideTheOutputFolder) {
  ScriptParseOptions options;
  // Lifts both refusals that the default options give, the one for an absolute path and the one
  // for climbing out with "..".
  options.allowAnyPath = true;
  ScriptParseResult r = parseScript("screenshot /tmp/end.png\nscreenshot ../up.png", "t.txt", options);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.script.steps.size(), 2u);
}

TEST(ScriptParser, AScriptFileThatCannotBeReadSaysSoAndTheFolderComesFromThePath) {
  // There is no line to point at, so the path alone stands before the message.
  ScriptParseResult missing = readScriptFile("/nonexistent/folder/level01.txt");
  EXPECT_EQ(missing.error,
            "/nonexistent/folder/level01.txt: expected a readable script file but there is none");
  // A folder exists but can't be read as a script, so it has a message of its own. Just the end is
  // compared because the temporary path differs between machines.
  ScriptParseResult folder = readScriptFile(::testing::TempDir());
  EXPECT_THAT(folder.error, EndsWith(": expected a readable script file but it is a folder"));

  const std::string path = ::testing::TempDir() + "script_parser_folder.txt";
  {
    // The inner block closes the stream before the file is read; otherwise the buffered text might
    // not be on disk yet.
    std::ofstream out(path);
    out << "wait 1\n";
  }
  ScriptParseResult read = readScriptFile(path);
  ASSERT_TRUE(read.ok()) << read.error;
  // TempDir ends with a separator and folder doesn't, so one is added for the comparison.
  EXPECT_EQ(read.script.folder + "/", ::testing::TempDir());
  EXPECT_EQ(read.script.file, path);
}

} // namespace
} // namespace lp
