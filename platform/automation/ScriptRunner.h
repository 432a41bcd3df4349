#pragma once
// Plays an automation script against a World, one frame at a time, the same way headless and in a window.
// The program drives it:
//
//   ScriptRunner runner = ScriptRunner::fromFile(path, dt);
//   if (runner.finished()) return runner.exitCode();   // the script did not parse
//   runner.preload(world);                             // its opening set-prefs and seed lines
//   world.loadSceneNow(firstScene);
//   while (runner.beforeFrame(world)) world.frame(dt);
//   return runner.exitCode();
//
// Time is counted in frames of the program's fixed `dt`: `wait 2` at 1/60 s is 120 frames. A tap or a key
// takes two frames (down, then up), `type` one, a drag one to put the finger down, its moves, and one to
// lift it, `hold` one to put its fingers down, its seconds and one to lift them; `press`, `release`,
// `expect`, `screenshot` take none, and `until` as many as it waits. Input reaches the game only through the
// Input system's feeding calls, and checks read only what a player sees, the preferences store and the log,
// so a script cannot pass by touching private state.

#include "platform/automation/Script.h"
#include "platform/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lp {

class World;

class ScriptRunner {
public:
  /// Plays an already parsed script at `dt` seconds a frame.
  ScriptRunner(Script script, float dt);
  /// Reads and parses the script at `path`. If it does not parse, the runner is already finished with exit
  /// code 2 and the parse error (already printed to stderr) as its failure.
  [[nodiscard]] static ScriptRunner fromFile(const std::string& path, float dt,
                                             const ScriptParseOptions& options = {});
  /// Parses script text, as fromFile does; for tests and tools. `file` names it in messages.
  [[nodiscard]] static ScriptRunner fromText(std::string_view text, const std::string& file, float dt,
                                             const ScriptParseOptions& options = {});

  // ---- what the program calls ----

  /// Applies the set-prefs and seed lines that open the script (before any other command). Call it once,
  /// before the first scene loads; those commands met later fail the script.
  void preload(World& world);
  /// Feeds this frame's input and checks conditions. Call it before every world.frame(dt); false means the
  /// script is over (it ended or failed) and no more frames should run for it.
  bool beforeFrame(World& world);

  /// Where screenshot files go; relative names resolve here. Defaults to the script's folder.
  void setOutputFolder(std::string folder) { m_outputFolder = std::move(folder); }
  /// Takes a screenshot of the last drawn frame to `path`; false if it could not be written. The window
  /// program sets it; while it is empty (headless) a screenshot command logs one line and succeeds.
  std::function<bool(const std::string& path)> screenshot;

  // ---- results ----

  [[nodiscard]] bool finished() const { return m_finished; }
  /// 0 while running and once the script ended; 1 after a failed command; 2 if the script did not parse.
  [[nodiscard]] int exitCode() const { return m_exitCode; }
  /// "FILE:LINE: expected ... but ..." for the first failure, empty if none.
  [[nodiscard]] const std::string& failure() const { return m_failure; }
  /// The line of the command being played or that failed; 0 once the script has ended.
  [[nodiscard]] int currentLine() const;
  /// Frames run so far under this script (calls of beforeFrame that returned true).
  [[nodiscard]] uint64_t framesRun() const { return m_framesRun; }
  [[nodiscard]] const Script& script() const { return m_script; }

  /// The reference screen that drag-by distances are written in.
  static constexpr Vec2 kReferenceScreen{1920, 1080};

private:
  enum class Progress { NextFrame, NextCommand, Failed };

  Progress play(World& world, const ScriptStep& step);
  Progress playPointer(World& world, const ScriptStep& step);
  Progress playKeys(World& world, const ScriptStep& step);
  Progress playChecks(World& world, const ScriptStep& step);
  Progress playSetup(const ScriptStep& step);
  Progress playScreenshot(const ScriptStep& step);
  Progress playHold(World& world, const ScriptStep& step);

  Progress fail(const ScriptStep& step, const std::string& expected, const std::string& actual);
  Progress noInput(const ScriptStep& step);
  void failWith(std::string message, int exitCode);
  void finish();
  [[nodiscard]] int64_t framesFor(double seconds) const;

  Script m_script;
  float m_dt;
  std::string m_outputFolder;
  size_t m_logMark = 0;

  size_t m_next = 0;      // the step being played
  size_t m_preloaded = 0; // steps preload applied
  bool m_preloadCalled = false;
  int64_t m_stepFrame = 0;  // frames the current step has let run
  Vec2 m_from{0, 0};        // pointer steps: where the finger went down
  Vec2 m_to{0, 0};          // and where it lifts
  std::vector<Vec2> m_held; // hold: where each finger is down

  uint64_t m_framesRun = 0;
  bool m_finished = false;
  int m_exitCode = 0;
  std::string m_failure;
};

} // namespace lp
