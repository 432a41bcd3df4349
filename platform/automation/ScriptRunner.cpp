// The frame-by-frame playing of a script: each call of beforeFrame plays commands until one needs a frame
// to run (a wait, a finger or key that must stay down, a condition not met yet), then lets that frame run.
#include "platform/automation/ScriptRunner.h"

#include "platform/automation/ScriptInput.h"
#include "platform/automation/ScriptNames.h"
#include "platform/automation/ScriptQueries.h"
#include "platform/automation/ScriptWidgets.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace lp {
namespace {

using namespace script;

std::string seconds(double s) {
  std::ostringstream out;
  out << s << " s";
  return out.str();
}

// The pointers refer to strings inside `h`, so the command must outlive the list. The main axis
// comes first, then the others in script order.
std::vector<const std::string*> axisNames(const HoldAxis& h) {
  std::vector<const std::string*> names{&h.axis};
  for (const auto& more : h.more) names.push_back(&more.first);
  return names;
}

// The commands that preload applies ahead of the first frame. A kind added here also needs a
// branch in applySetup, or preload would skip over it with no effect.
bool isSetup(const Command& c) {
  return std::holds_alternative<SetPrefs>(c) || std::holds_alternative<Seed>(c);
}

void applySetup(World& world, const Command& c) {
  if (const auto* s = std::get_if<SetPrefs>(&c)) {
    PrefsStore& prefs = world.prefs();
    // The type of the value picks the setter, and so the type the key is stored with; checkPrefs
    // later reads the wanted value by that stored type.
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, int>)
            prefs.setInt(s->key, v);
          else if constexpr (std::is_same_v<V, float>)
            prefs.setFloat(s->key, v);
          else
            prefs.setString(s->key, v);
        },
        s->value);
  } else if (const auto* seed = std::get_if<Seed>(&c)) {
    world.random().setSeed(seed->seed);
  }
}

} // namespace

// A zero, negative or NaN frame time falls back to 1/60, so framesFor never divides by zero. The
// log mark is taken here, so lines logged between construction and the first frame count for log
// conditions.
ScriptRunner::ScriptRunner(Script script, float dt)
    : m_script(std::move(script)), m_dt(dt > 0 ? dt : 1.0f / 60.0f), m_logMark(Log::mark()) {}

ScriptRunner ScriptRunner::fromFile(const std::string& path, float dt, const ScriptParseOptions& options) {
  ScriptParseResult parsed = readScriptFile(path, options);
  ScriptRunner runner(std::move(parsed.script), dt);
  // A script that does not parse still yields a runner, already finished with exit code 2; a
  // failing step gives 1. preload and beforeFrame then play nothing.
  if (!parsed.ok()) runner.failWith(parsed.error, 2);
  return runner;
}

ScriptRunner ScriptRunner::fromText(std::string_view text, const std::string& file, float dt,
                                    const ScriptParseOptions& options) {
  ScriptParseResult parsed = parseScript(text, file, options);
  ScriptRunner runner(std::move(parsed.script), dt);
  if (!parsed.ok()) runner.failWith(parsed.error, 2);
  return runner;
}

int ScriptRunner::currentLine() const {
  // A failing step does not advance m_next, so its line is still reported after the failure. Once
  // every step has played, the result is 0.
  return m_next < m_script.steps.size() && !(m_finished && m_exitCode == 0) ? m_script.steps[m_next].line : 0;
}

void ScriptRunner::preload(World& world) {
  if (m_finished || m_preloadCalled) return;
  // Set even if preload fails below. It makes a second call do nothing, and lets playSetup tell a
  // script that was not preloaded from a setup command that comes too late.
  m_preloadCalled = true;
  // Counts only the unbroken run of setup commands at the top: SetPrefs, Seed, Wait, Seed gives 2,
  // and the last Seed fails in playSetup when its turn comes.
  size_t n = 0;
  while (n < m_script.steps.size() && isSetup(m_script.steps[n].command)) ++n;
  // A scene that is already loaded matters only if there is setup to apply; without any, the
  // script may start in it.
  if (n > 0 && !world.activeSceneName().empty()) {
    const ScriptStep& step = m_script.steps.front();
    fail(step, std::string(commandName(step.command)) + " before the first scene loads",
         "the scene " + quoteText(world.activeSceneName()) + " is already loaded");
    return;
  }
  for (size_t i = 0; i < n; ++i) applySetup(world, m_script.steps[i].command);
  // Remembers the first step that was not preloaded, which playSetup names in its message, while
  // m_next moves on as the script plays.
  m_preloaded = n;
  m_next = n;
}

// Returns true when the caller should run a frame and call again, false when the script has ended,
// well or badly. One call can play several commands, as those that need no frame follow each other
// in the loop.
bool ScriptRunner::beforeFrame(World& world) {
  while (!m_finished && m_next < m_script.steps.size()) {
    switch (play(world, m_script.steps[m_next])) {
    case Progress::Failed:
      return false;
    case Progress::NextFrame:
      // Counts the frames the current step has used, so that the step can resume where it left
      // off. It goes back to 0 for the next command, whose handler relies on 0 to mean its first
      // call.
      ++m_stepFrame;
      ++m_framesRun;
      return true;
    case Progress::NextCommand:
      ++m_next;
      m_stepFrame = 0;
      break;
    }
  }
  // The test keeps an earlier failure: without it, finish() would reset the exit code to 0.
  if (!m_finished) finish();
  return false;
}

ScriptRunner::Progress ScriptRunner::play(World& world, const ScriptStep& step) {
  const Command& c = step.command;
  // A wait of 3 frames returns NextFrame at step frames 0, 1 and 2; at 3 the next command starts
  // within the same call. A wait that rounds to 0 frames uses none.
  if (const auto* w = std::get_if<Wait>(&c))
    return m_stepFrame < framesFor(w->seconds) ? Progress::NextFrame : Progress::NextCommand;
  if (const auto* f = std::get_if<Frames>(&c))
    return m_stepFrame < f->count ? Progress::NextFrame : Progress::NextCommand;
  if (std::holds_alternative<Tap>(c) || std::holds_alternative<TapText>(c) ||
      std::holds_alternative<Drag>(c) || std::holds_alternative<DragBy>(c))
    return playPointer(world, step);
  if (std::holds_alternative<Until>(c) || std::holds_alternative<Expect>(c)) return playChecks(world, step);
  // Preloaded setup commands lie before m_next, so one that arrives here was not applied in time,
  // and playSetup always fails it.
  if (isSetup(c)) return playSetup(step);
  if (std::holds_alternative<Screenshot>(c)) return playScreenshot(step);
  if (std::holds_alternative<Hold>(c)) return playHold(world, step);
  // Whatever is left goes to playKeys, whose last branch assumes HoldAxis; a new command needs its
  // own test above or std::get throws there.
  return playKeys(world, step);
}

ScriptRunner::Progress ScriptRunner::playPointer(World& world, const ScriptStep& step) {
  ScriptInput input(world);
  const Command& c = step.command;
  const auto* drag = std::get_if<Drag>(&c);
  const auto* dragBy = std::get_if<DragBy>(&c);
  const bool isDrag = drag || dragBy;

  // Targets are looked up only on the first call. Later frames use the stored m_from and m_to, so
  // an object that moves meanwhile does not drag the finger's path along.
  if (m_stepFrame == 0) {
    if (!input.available()) return noInput(step);
    const Vec2 screen = input.screenSize();

    // The object the finger goes down on.
    const SceneObject* source = nullptr;
    std::string sourceName;
    if (const auto* t = std::get_if<TapText>(&c)) {
      source = findButtonByLabel(world, t->label);
      if (!source) return fail(step, "an active button reading " + quoteText(t->label), "none reads that");
      sourceName = source->path();
    } else {
      sourceName = std::get_if<Tap>(&c) ? std::get<Tap>(c).target : drag ? drag->from : dragBy->from;
      source = findTarget(world, sourceName);
      if (!source)
        return fail(step, std::string("to ") + commandName(c) + " " + sourceName, missingTarget(sourceName));
    }
    TouchPoint from = touchPointOf(world, *source, screen, !isDrag);
    if (!from.ok) return fail(step, std::string("to ") + commandName(c) + " " + sourceName, from.why);
    // m_to starts out equal to m_from, which makes a tap lift exactly where it pressed.
    m_from = m_to = from.pixel;

    // The destination is checked before touchDown, so a drag that fails here leaves no finger
    // down.
    if (drag) {
      const SceneObject* dest = findTarget(world, drag->to);
      if (!dest) return fail(step, "to drag onto " + drag->to, missingTarget(drag->to));
      if (!dest->activeInHierarchy()) return fail(step, "to drag onto " + drag->to, whyInactive(*dest));
      TouchPoint to = pointOf(world, *dest, screen);
      if (!to.ok) return fail(step, "to drag onto " + drag->to, to.why);
      m_to = to.pixel;
    } else if (dragBy) {
      // The offset is given for the reference screen and scaled to the real one: on a screen twice
      // that size both ways, a dx of 100 moves 200 pixels.
      m_to = m_from + Vec2(dragBy->dx, dragBy->dy) * (screen / kReferenceScreen);
    }
    input.touchDown(m_from);
    return Progress::NextFrame;
  }

  // Taps lift on the next frame; drags move over their frames, then lift where they arrived.
  const int64_t moves = isDrag ? std::max<int64_t>(1, framesFor(drag ? drag->seconds : dragBy->seconds)) : 0;
  // With 3 moves, the finger goes down at step frame 0, moves at 1, 2 and 3 with t = 1/3, 2/3 and
  // 1, lifts at 4, and the step ends at 5. A tap has 0 moves and arrives here at step frame 1 or
  // later, so it skips this branch and its division by zero.
  if (m_stepFrame <= moves) {
    float t = static_cast<float>(m_stepFrame) / static_cast<float>(moves);
    input.touchMove(m_from + (m_to - m_from) * t);
    return Progress::NextFrame;
  }
  if (m_stepFrame == moves + 1) {
    input.touchUp(m_to);
    return Progress::NextFrame;
  }
  return Progress::NextCommand;
}

ScriptRunner::Progress ScriptRunner::playHold(World& world, const ScriptStep& step) {
  ScriptInput input(world);
  const auto& h = std::get<Hold>(step.command);
  if (m_stepFrame == 0) {
    if (!input.available()) return noInput(step);
    const Vec2 screen = input.screenSize();
    // Every target is checked before any finger goes down, so a failing line leaves nothing pressed.
    m_held.clear();
    for (const std::string& name : h.targets) {
      const SceneObject* target = findTarget(world, name);
      if (!target) return fail(step, "to hold " + name, missingTarget(name));
      TouchPoint at = touchPointOf(world, *target, screen);
      if (!at.ok) return fail(step, "to hold " + name, at.why);
      m_held.push_back(at.pixel);
    }
    // The index in m_held serves as the finger number, and the release below must use the same one
    // to lift the right finger.
    for (size_t i = 0; i < m_held.size(); ++i) input.touchDown(m_held[i], static_cast<int>(i));
    return Progress::NextFrame;
  }
  // At least one frame passes between press and release, even for 0 seconds. One second at 1/60 s
  // presses at step frame 0, lifts at 60 and ends at 61.
  const int64_t frames = std::max<int64_t>(1, framesFor(h.seconds));
  if (m_stepFrame < frames) return Progress::NextFrame;
  if (m_stepFrame == frames) {
    for (size_t i = 0; i < m_held.size(); ++i) input.touchUp(m_held[i], static_cast<int>(i));
    return Progress::NextFrame;
  }
  return Progress::NextCommand;
}

ScriptRunner::Progress ScriptRunner::playKeys(World& world, const ScriptStep& step) {
  ScriptInput input(world);
  const Command& c = step.command;
  if (!input.available()) return noInput(step);

  if (const auto* p = std::get_if<Press>(&c)) {
    // Uses no frame, so several presses in a row reach the game together. A release right after a
    // press also comes before any frame has run; KeyTap gives each its own frame.
    input.keyDown(p->key);
    return Progress::NextCommand;
  }
  if (const auto* r = std::get_if<Release>(&c)) {
    input.keyUp(r->key);
    return Progress::NextCommand;
  }
  if (const auto* k = std::get_if<KeyTap>(&c)) {
    if (m_stepFrame == 0) {
      input.keyDown(k->key);
      return Progress::NextFrame;
    }
    if (m_stepFrame == 1) {
      input.keyUp(k->key);
      return Progress::NextFrame;
    }
    return Progress::NextCommand;
  }
  if (const auto* t = std::get_if<TypeText>(&c)) {
    // The whole text is entered on the first call; the second only ends the step, after a frame
    // has run with it.
    if (m_stepFrame > 0) return Progress::NextCommand;
    input.typeText(t->text);
    return Progress::NextFrame;
  }
  const auto& h = std::get<HoldAxis>(c);
  if (!input.hasAxes()) return fail(step, "a touch-input layer to play hold-axis", "the world has none");
  // All names are checked before any axis is set, so an unknown one leaves the others untouched.
  if (m_stepFrame == 0) {
    for (const std::string* name : axisNames(h))
      if (!input.knowsAxis(*name))
        return fail(step, "an axis that a control or the game uses, named " + quoteText(*name),
                    "nothing in the running game reads or writes it (the standard axes are " +
                        standardAxisList() + ")");
  }
  // The axes are set again on every frame of the hold. The call that sets them to 0 ends the step
  // without a frame, so a hold-axis that follows on the same axis takes over before the game sees
  // the 0. A hold that rounds to 0 frames only sets 0.
  const bool holding = m_stepFrame < framesFor(h.seconds);
  // Letting go sets 0, as a thumb leaving the joystick.
  input.setAxis(h.axis, holding ? h.value : 0);
  for (const auto& [axis, value] : h.more) input.setAxis(axis, holding ? value : 0);
  return holding ? Progress::NextFrame : Progress::NextCommand;
}

ScriptRunner::Progress ScriptRunner::playChecks(World& world, const ScriptStep& step) {
  if (const auto* e = std::get_if<Expect>(&step.command)) {
    CheckResult r = checkCondition(world, e->condition, m_logMark);
    return r.ok ? Progress::NextCommand : fail(step, r.expected, r.actual);
  }
  const auto& u = std::get<Until>(step.command);
  CheckResult r = checkCondition(world, u.condition, m_logMark);
  // Tested before the timeout, so a condition met on the very last check still passes. A timeout
  // of 1 s at 1/60 s allows 61 checks, at step frames 0 to 60; a timeout of 0 checks once, as
  // `expect` does.
  if (r.ok) return Progress::NextCommand;
  if (m_stepFrame >= framesFor(u.timeout))
    return fail(step, r.expected + " within " + seconds(u.timeout),
                r.actual + " after " + seconds(u.timeout));
  return Progress::NextFrame;
}

ScriptRunner::Progress ScriptRunner::playSetup(const ScriptStep& step) {
  std::string expected = std::string(commandName(step.command)) + " before the first scene loads";
  if (!m_preloadCalled) return fail(step, expected, "the program did not preload the script");
  return fail(step, expected + " (at the top of the script)",
              "it comes after line " + std::to_string(m_script.steps[m_preloaded].line) +
                  ", which played once the scene was loaded");
}

ScriptRunner::Progress ScriptRunner::playScreenshot(const ScriptStep& step) {
  const auto& s = std::get<Screenshot>(step.command);
  // The output folder wins over the script's own folder; with neither, the name is used as it
  // stands. An absolute file name replaces the base when the two are joined.
  const std::string& base = m_outputFolder.empty() ? m_script.folder : m_outputFolder;
  std::filesystem::path path =
      base.empty() ? std::filesystem::path(s.file) : std::filesystem::path(base) / s.file;
  std::string file = path.lexically_normal().string();
  // Without a capture callback the step is logged and passed over, so the same script can also run
  // with no window.
  if (!screenshot) {
    log("screenshot " + file + ": no window, nothing to capture");
    return Progress::NextCommand;
  }
  std::error_code ignored; // a folder that cannot be made shows up as the capture failing
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  return screenshot(file) ? Progress::NextCommand
                          : fail(step, "a screenshot in " + file, "it could not be written");
}

ScriptRunner::Progress ScriptRunner::noInput(const ScriptStep& step) {
  return fail(step, std::string("an input system to play ") + commandName(step.command),
              "the world has none");
}

// Builds "file:line: expected X but Y" with exit code 1, so both texts must read well in that
// sentence. Returning Failed lets handlers end with `return fail(...)`.
ScriptRunner::Progress ScriptRunner::fail(const ScriptStep& step, const std::string& expected,
                                          const std::string& actual) {
  failWith(m_script.file + ":" + std::to_string(step.line) + ": expected " + expected + " but " + actual, 1);
  return Progress::Failed;
}

// Ends the run: with m_finished set, beforeFrame returns false from now on. The text is printed
// from m_failure because `message` has been moved from.
void ScriptRunner::failWith(std::string message, int exitCode) {
  m_failure = std::move(message);
  m_exitCode = exitCode;
  m_finished = true;
  std::fprintf(stderr, "%s\n", m_failure.c_str());
}

void ScriptRunner::finish() {
  m_finished = true;
  m_exitCode = 0;
}

// Rounds to the nearest frame: at 1/60 s, 0.5 s is 30 frames, 0.01 s is 1 and 0.008 s is 0.
// Callers that need at least one frame apply their own minimum.
int64_t ScriptRunner::framesFor(double secs) const {
  // The parser bounds the seconds, but the frame time is the program's: keep the count in range whatever
  // the two are.
  double frames = std::round(secs / static_cast<double>(m_dt));
  // The limit is applied before the cast, since converting a double too large for int64_t is
  // undefined. 1e15 is exact as a double and well inside the range.
  constexpr double kMost = 1e15;
  return frames >= kMost ? static_cast<int64_t>(kMost) : frames <= 0 ? 0 : static_cast<int64_t>(frames);
}

} // namespace lp
