#pragma once
// An automation script, parsed: one step per command line, each with the line it came from.
//
// The text form: one command per line, arguments separated by spaces, "quoted strings" in which `\"` is a
// quote and `\\` a backslash. A `#` at the start of a line or standing alone starts a comment; `#okButton` is
// a target.
//
//   wait SECONDS                 frames N
//   tap TARGET                   tap-text TEXT
//   drag TARGET TARGET [SECONDS] drag-by TARGET DX DY [SECONDS]   (0.3 s by default; 1920x1080 pixels)
//   hold-axis NAME VALUE [NAME VALUE ...] SECONDS                 press KEY    release KEY    key KEY
//   hold TARGET [TARGET ...] SECONDS                              (a finger on each, all at once)
//   type TEXT
//   until CONDITION [TIMEOUT]    expect CONDITION                 (60 s by default)
//   set-prefs KEY VALUE          seed N                           (only at the top of the script)
//   screenshot FILE                                               (relative, inside the output folder)
//
// Conditions: scene NAME, active TARGET, inactive TARGET, missing TARGET, text TARGET "TEXT",
// text-contains TARGET "TEXT", prefs KEY VALUE, log "TEXT", fill TARGET OP NUMBER (0 to 1),
// timescale OP NUMBER (0 to 100), with OP one of < <= == >= >, heard CLIP (a sound of the clip has
// started), playing CLIP (music or a loop of the clip plays now), color TARGET COLOUR (the first mesh
// renderer on the target is drawn in COLOUR, "#rrggbb" or a colour name, to the 8 bits of a channel).
// A TARGET is an object path from the scene root ("Canvas/PopCanvas/OK"), a bare object name, or "#id" for
// the id the object has in its scene file.
// Every condition but `missing` needs its target to exist: `inactive` on an object that is not there fails.
//
// Checked before anything plays: KEY is a key name ("a", "7", "space", "return", "left shift", "f5"); an
// axis NAME is case-sensitive, and one other than Horizontal, Vertical, Mouse X, Mouse Y and
// Mouse ScrollWheel must be known to the running game when the line plays; SECONDS and TIMEOUT are at most
// 86400, N at most 86400000, a hold-axis VALUE from -1 to 1, DX and DY from -10000 to 10000, a bare
// set-prefs number fits a 32-bit int or float. A script needs at least one command. See ScriptRunner for how
// the steps play out frame by frame.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lp {

namespace script {

// ---- conditions (for `until` and `expect`) ----

enum class CompareOp { Less, LessEqual, Equal, GreaterEqual, Greater };

struct SceneIs {
  std::string name;
};
struct IsActive {
  std::string target;
};
/// The target exists (inactive or not) and is hidden; `missing` is the check for an object that is gone.
struct IsInactive {
  std::string target;
};
/// No object answers to the target (never made, or destroyed).
struct IsMissing {
  std::string target;
};
struct TextIs {
  std::string target;
  std::string text;
};
struct TextContains {
  std::string target;
  std::string text;
};
/// Compared as the type the store holds at `key`: `value` is read as an int, a float or a string then.
struct PrefsIs {
  std::string key;
  std::string value;
};
struct LogContains {
  std::string text;
};
struct FillCompare {
  std::string target;
  CompareOp op = CompareOp::Equal;
  float number = 0;
};
struct TimeScaleCompare {
  CompareOp op = CompareOp::Equal;
  float number = 0;
};
/// A sound of the clip has started since the world began.
struct SoundHeard {
  std::string clip;
};
/// A source plays the clip as its main (music or loop) clip now.
struct SoundPlaying {
  std::string clip;
};
/// What a costume or a colour swap shows: the colour of the first mesh renderer on the target.
struct ColorIs {
  std::string target;
  std::string text; ///< as the script wrote it
  float r = 1, g = 1, b = 1, a = 1;
};

using Condition = std::variant<SceneIs, IsActive, IsInactive, IsMissing, TextIs, TextContains, PrefsIs,
                               LogContains, FillCompare, TimeScaleCompare, SoundHeard, SoundPlaying, ColorIs>;

// ---- commands ----

struct Wait {
  double seconds = 0;
};
struct Frames {
  int64_t count = 0;
};
struct Tap {
  std::string target;
};
struct TapText {
  std::string label;
};
struct Drag {
  std::string from;
  std::string to;
  double seconds = 0.3;
};
/// `dx`, `dy` are pixels of the 1920x1080 reference screen.
struct DragBy {
  std::string from;
  float dx = 0;
  float dy = 0;
  double seconds = 0.3;
};
/// Holds one axis, or several at once (a stick forwards while steering), for `seconds`.
struct HoldAxis {
  std::string axis;
  float value = 0;
  double seconds = 0;
  std::vector<std::pair<std::string, float>> more; ///< further axes held together with the first
};
struct Press {
  std::string key;
};
struct Release {
  std::string key;
};
struct KeyTap {
  std::string key;
};
struct TypeText {
  std::string text;
};
struct Until {
  Condition condition;
  double timeout = 60;
};
struct Expect {
  Condition condition;
};
/// A quoted value is always a string; a bare one is an int ("3"), a float ("0.5", "1e3") or else a string.
struct SetPrefs {
  std::string key;
  std::variant<int, float, std::string> value;
};
struct Seed {
  uint64_t seed = 0;
};
struct Screenshot {
  std::string file; // as written: relative, checked at parse time
};
/// A finger down on each target together (a pedal and a steering button), held still for `seconds`.
struct Hold {
  std::vector<std::string> targets;
  double seconds = 0;
};

using Command = std::variant<Wait, Frames, Tap, TapText, Drag, DragBy, HoldAxis, Press, Release, KeyTap,
                             TypeText, Until, Expect, SetPrefs, Seed, Screenshot, Hold>;

} // namespace script

/// One command and where it was written.
struct ScriptStep {
  int line = 0;
  std::string source; // the line as written, trimmed
  script::Command command;
};

struct Script {
  std::string file;   // for messages: "FILE:LINE: ..."
  std::string folder; // the script's folder; screenshots land here unless the program names another
  std::vector<ScriptStep> steps;
};

struct ScriptParseOptions {
  /// Lets screenshot paths be absolute or climb out with "..". Off for scripts from anywhere but the
  /// developer's own command line.
  bool allowAnyPath = false;
};

struct ScriptParseResult {
  Script script;
  std::string error; // "FILE:LINE: expected ... but ..." for the first malformed line; empty if it parsed
  [[nodiscard]] bool ok() const { return error.empty(); }
};

/// Parses script text; `file` names it in messages. The whole text is checked before anything runs.
[[nodiscard]] ScriptParseResult parseScript(std::string_view text, const std::string& file,
                                            const ScriptParseOptions& options = {});
/// Reads and parses the script file at `path`.
[[nodiscard]] ScriptParseResult readScriptFile(const std::string& path,
                                               const ScriptParseOptions& options = {});

/// True if `path` stays inside the folder it is relative to: not absolute, no ".." part, not empty.
[[nodiscard]] bool isContainedPath(std::string_view path);

/// The command's name as a script writes it ("hold-axis").
[[nodiscard]] const char* commandName(const script::Command& c);

/// Quotes text as a script writes it, escaping quotes and backslashes; for messages.
[[nodiscard]] std::string quoteText(std::string_view text);

/// The written name of a comparison ("<=").
[[nodiscard]] const char* compareOpName(script::CompareOp op);
/// Values this close count as equal, so a bar filled in frame-sized steps reads as the number a script wrote.
inline constexpr float kCompareTolerance = 1e-5f;
/// Applies a comparison, with equality up to kCompareTolerance.
[[nodiscard]] bool compare(float lhs, script::CompareOp op, float rhs);

} // namespace lp
