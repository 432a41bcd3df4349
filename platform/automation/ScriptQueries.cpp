// Conditions of `until` and `expect`, read from what a player sees, the preferences store and the log.
#include "platform/automation/ScriptQueries.h"

#include "platform/audio/Audio.h"
#include "platform/automation/ScriptWidgets.h"
#include "platform/core/BitCast.h"
#include "platform/core/Charconv.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>

namespace lp {
namespace {

using namespace script;

// Default stream formatting keeps six significant digits and drops trailing zeros: 1.0 prints as
// "1", 0.25 as "0.25". Values that differ further down read alike in a message.
std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// A channel as "#rrggbb" holds it, so a colour read from a scene file compares equal to the one written.
int byte(float channel) { return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

std::string hexColor(const Color& c) {
  // Room for "#", eight hex digits and the closing zero. byte() keeps each channel in 0..255, so
  // it fills exactly two digits: opaque red gives "#ff0000ff".
  char text[10];
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return text;
}

enum class StoredType { None, Int, Float, String };

// The store reads a key of another type as the default, so two different defaults tell the type apart.
StoredType storedType(const PrefsStore& prefs, const std::string& key) {
  // Asked first because String is merely what remains when both probes below fail; an absent key
  // must not end up there.
  if (!prefs.hasKey(key)) return StoredType::None;
  // A stored int 7 comes back as 7 twice, while a key of another type gives 0 and then 1.
  if (prefs.getInt(key, 0) == prefs.getInt(key, 1)) return StoredType::Int;
  // Bits are compared because a stored NaN is not equal to itself under ==, and would then be
  // taken for a String.
  if (lp::bitCast<uint32_t>(prefs.getFloat(key, 0.0f)) == lp::bitCast<uint32_t>(prefs.getFloat(key, 1.0f)))
    return StoredType::Float;
  return StoredType::String;
}

// Succeeds only if the number uses up the whole text: "12" passes, "12x" stops short of the end,
// and an empty text is refused.
template <class T>
bool parseWhole(const std::string& s, T& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = lp::fromChars(s.data(), end, out);
  return !s.empty() && ec == std::errc() && p == end;
}

CheckResult checkPrefs(World& world, const PrefsIs& c) {
  PrefsStore& prefs = world.prefs();
  CheckResult r;
  r.expected = "prefs " + quoteText(c.key) + " to be " + c.value;
  // The stored type decides how c.value is read. "5" matches both the int 5 and the string "5",
  // but "5.0" does not match the int, as parsing stops at the dot. A key that is not set leaves
  // r.ok at its default, false.
  switch (storedType(prefs, c.key)) {
  case StoredType::None:
    r.actual = "it is not set";
    break;
  case StoredType::Int: {
    int stored = prefs.getInt(c.key), wanted = 0;
    r.ok = parseWhole(c.value, wanted) && wanted == stored;
    r.actual = "it holds the int " + std::to_string(stored);
    break;
  }
  case StoredType::Float: {
    float stored = prefs.getFloat(c.key), wanted = 0;
    // The wanted value is parsed as a float so that it rounds as the stored one did; 0.1 read as a
    // double would differ from 0.1f.
    r.ok = parseWhole(c.value, wanted) && compare(stored, CompareOp::Equal, wanted);
    r.actual = "it holds the float " + number(stored);
    break;
  }
  case StoredType::String: {
    std::string stored = prefs.getString(c.key);
    r.ok = stored == c.value;
    r.actual = "it holds the string " + quoteText(stored);
    break;
  }
  }
  return r;
}

// Visitor for std::visit, with one overload per kind of condition; a new kind without an overload
// does not compile. The braces in the returns follow the field order of CheckResult: ok, expected,
// actual. Several overloads fill `actual` with the failure wording even when the check passes, so
// read it only when ok is false.
struct Check {
  World& world;
  // Where LogContains starts to search; a matching line logged earlier does not count.
  size_t logMark;

  CheckResult operator()(const SceneIs& c) const {
    const std::string& scene = world.activeSceneName();
    return {scene == c.name, "scene " + quoteText(c.name),
            scene.empty() ? "no scene is loaded" : "the scene is " + quoteText(scene)};
  }
  CheckResult operator()(const IsActive& c) const {
    SceneObject* o = findTarget(world, c.target);
    if (!o) return {false, c.target + " to be active", missingTarget(c.target)};
    // The whole chain of parents counts: an object that is itself active still fails under an
    // inactive parent, and whyInactive then names that parent.
    return {o->activeInHierarchy(), c.target + " to be active",
            o->activeInHierarchy() ? "" : whyInactive(*o)};
  }
  CheckResult operator()(const IsInactive& c) const {
    // A target that is not there fails: a misspelt path must not pass as "hidden". `missing` checks absence.
    SceneObject* o = findTarget(world, c.target);
    if (!o) return {false, c.target + " to be inactive", missingTarget(c.target)};
    return {!o->activeInHierarchy(), c.target + " to be inactive", "it is active"};
  }
  CheckResult operator()(const IsMissing& c) const {
    SceneObject* o = findTarget(world, c.target);
    // findTarget also returns inactive objects, so a merely hidden object is not missing and fails
    // this check.
    return {!o, "no object at " + c.target, o ? "there is " + o->path() : ""};
  }
  CheckResult operator()(const TextIs& c) const {
    CheckResult r{false, c.target + " to read " + quoteText(c.text), ""};
    // readText fills r.actual through the reference, so the early return already carries the
    // reason while ok is still false.
    if (!readText(c.target, r.actual, [&](const std::string& t) { return t == c.text; })) return r;
    r.ok = true;
    return r;
  }
  CheckResult operator()(const TextContains& c) const {
    CheckResult r{false, c.target + " to contain " + quoteText(c.text), ""};
    if (!readText(c.target, r.actual,
                  [&](const std::string& t) { return t.find(c.text) != std::string::npos; }))
      return r;
    r.ok = true;
    return r;
  }
  CheckResult operator()(const PrefsIs& c) const { return checkPrefs(world, c); }
  CheckResult operator()(const LogContains& c) const {
    return {Log::containsSince(logMark, c.text), "the log to contain " + quoteText(c.text),
            "no line written since the script began does"};
  }
  CheckResult operator()(const FillCompare& c) const {
    std::string expected = "the fill of " + c.target + " " + compareOpName(c.op) + " " + number(c.number);
    SceneObject* o = findTarget(world, c.target);
    if (!o) return {false, expected, missingTarget(c.target)};
    std::optional<float> fill = fillOf(*o);
    // Stops before the comparison, so an object without an image cannot pass a "less than"
    // condition as if its fill were 0.
    if (!fill) return {false, expected, "it has no image"};
    return {compare(*fill, c.op, c.number), expected, "it is " + number(*fill)};
  }
  CheckResult operator()(const TimeScaleCompare& c) const {
    float scale = world.time().timeScale;
    return {compare(scale, c.op, c.number),
            std::string("the time scale ") + compareOpName(c.op) + " " + number(c.number),
            "it is " + number(scale)};
  }

  CheckResult operator()(const SoundHeard& c) const {
    const Audio* audio = world.system<Audio>();
    // A world without an Audio system counts as zero starts, so the check fails in the ordinary
    // way instead of following a null pointer.
    const size_t times = audio ? audio->timesStarted(c.clip) : 0;
    return {times > 0, "the sound " + quoteText(c.clip) + " to have been heard", "it has not played"};
  }
  CheckResult operator()(const ColorIs& c) const {
    std::string expected = c.target + " to be drawn in " + c.text;
    SceneObject* o = findTarget(world, c.target);
    if (!o) return {false, expected, missingTarget(c.target)};
    std::optional<Color> drawn = meshColorOf(*o);
    if (!drawn) return {false, expected, "it has no mesh renderer"};
    const Color want{c.r, c.g, c.b, c.a};
    // Channels are compared after rounding to 0..255, which absorbs small float differences: 0.5
    // and 0.502 both become 128 and match.
    return {byte(drawn->r) == byte(want.r) && byte(drawn->g) == byte(want.g) &&
                byte(drawn->b) == byte(want.b) && byte(drawn->a) == byte(want.a),
            expected, "it is " + hexColor(*drawn)};
  }
  CheckResult operator()(const SoundPlaying& c) const {
    const Audio* audio = world.system<Audio>();
    return {audio && audio->playingMain(c.clip), quoteText(c.clip) + " to be playing", "it is not playing"};
  }

  // What the player reads on `target`; false with `actual` set when it does not match.
  bool readText(const std::string& target, std::string& actual,
                const std::function<bool(const std::string&)>& matches) const {
    SceneObject* o = findTarget(world, target);
    if (!o) {
      actual = missingTarget(target);
      return false;
    }
    std::optional<std::string> text = textOf(*o);
    if (!text) {
      actual = "it has no text";
      return false;
    }
    // Set before matching, so that a mismatch reports the text that was really there.
    actual = "it reads " + quoteText(*text);
    return matches(*text);
  }
};

} // namespace

SceneObject* findTarget(const World& world, std::string_view target) {
  // "#42" is looked up as the id "42". The '#' is tested first, so an object whose own name starts
  // with '#' cannot be found by its bare name.
  if (target.starts_with('#')) {
    return world.findByFileId(target.substr(1));
  }
  return world.findIncludingInactive(target);
}

// Only words the message and does no search. The tests run in the order findTarget uses, so "#a/b"
// is described as an id, not a path.
std::string missingTarget(std::string_view target) {
  if (target.starts_with('#')) return "no object has the id " + std::string(target);
  if (target.find('/') != std::string_view::npos) return "no object has the path " + std::string(target);
  return "no object is named " + std::string(target);
}

std::string whyInactive(const SceneObject& object) {
  if (!object.activeSelf()) return "it is inactive";
  // Climbs to the nearest inactive ancestor: if both Canvas and Canvas/Popup are inactive, an
  // object in Popup is told about Canvas/Popup.
  const SceneObject* hidden = object.parent();
  while (hidden && hidden->activeSelf()) hidden = hidden->parent();
  // Running out of parents means that nothing in the chain is inactive, so callers should ask only
  // about an object already known to be hidden.
  return hidden ? "its parent " + hidden->path() + " is inactive" : "it is inactive";
}

CheckResult checkCondition(World& world, const Condition& condition, size_t logMark) {
  // Evaluates the condition once, without waiting; repeating it over frames is up to the caller.
  return std::visit(Check{world, logMark}, condition);
}

} // namespace lp
