// The lifepath program as a player or a CI job runs it: flags, exit codes and what it prints.
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An exit code of -1 stands for a run without a normal exit status: popen failed, or the process
// it started was ended by a signal. Real statuses run from 0 to 255, so the two cannot be
// confused.
struct ProgramRun {
  int exitCode = -1;
  std::string output; // stdout and stderr together
};

// Every run of this program gets a folder of its own: several checkouts run these tests side by side on
// one machine, and fixed names in the shared temporary folder let one run overwrite another's script.
const std::filesystem::path& scratch() {
  // Made on first use and shared by every test in this process, so tests that need different files
  // must give them different names.
  static const lp::test::ScratchFolder folder("lifepath-program-test");
  return folder.path();
}

// Runs the program through the shell and blocks until it ends. The arguments are joined in
// unquoted, so the shell splits them at spaces and a path passed in must hold none.
ProgramRun run(const std::string& args) {
  // Counts up across all tests, giving data-1, data-2 and so on, so no run reads what an earlier
  // one saved.
  static int serial = 0;
  auto data = scratch() / ("data-" + std::to_string(++serial));
  std::filesystem::remove_all(data);
  // popen hands back stdout only; joining stderr to it lets the tests find error messages in the
  // same string.
  std::string cmd = std::string(LP_LIFEPATH_BIN) + " --data-dir " + data.string() + " " + args + " 2>&1";
  ProgramRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  // The output is read to its end first: a program still writing into a full pipe would never
  // exit, and pclose waits for that exit.
  int status = pclose(p);
  // pclose returns a wait status, not the exit code itself, so the code has to be unpacked from
  // it.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string writeScript(const std::string& name, const std::string& text) {
  auto path = scratch() / name;
  // The unnamed stream closes at the end of this statement, so the text is on disk before the path
  // reaches a program run. A file of the same name is overwritten.
  std::ofstream(path) << text;
  return path.string();
}

} // namespace

TEST(Program, helpListsEveryFlag) {
  ProgramRun r = run("--help");
  EXPECT_EQ(r.exitCode, 0);
  // The list is kept by hand: a new flag is checked only once it is added here.
  for (const char* flag : {"--headless", "--scene", "--frames", "--dt", "--seed", "--data-dir", "--content",
                           "LIFEPATH_CONTENT_DIR", "--script", "--screenshot", "--verbose", "--debug-keys",
                           "--record", "--replay"})
    EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

TEST(Program, headlessSceneRunsItsFramesAndExitsZero) {
  ProgramRun r = run("--headless --quiet --scene Menu --frames 30");
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(Program, anUnknownSceneOrFlagExitsNonZeroSayingWhy) {
  ProgramRun scene = run("--headless --quiet --scene NoSuchScene --frames 1");
  EXPECT_NE(scene.exitCode, 0);
  EXPECT_NE(scene.output.find("NoSuchScene"), std::string::npos) << scene.output;

  ProgramRun flag = run("--headless --no-such-flag");
  EXPECT_NE(flag.exitCode, 0);
  EXPECT_NE(flag.output.find("--no-such-flag"), std::string::npos) << flag.output;
}

TEST(Program, aFailedExpectationExitsNonZeroNamingItsLine) {
  std::string script = writeScript("lifepath-failing.txt", "# waits, then expects the wrong scene\n"
                                                           "wait 0.1\n"
                                                           "expect scene NotThisOne\n");
  ProgramRun r = run("--headless --quiet --scene Menu --script " + script);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("lifepath-failing.txt:3: expected"), std::string::npos) << r.output;
}

TEST(Program, aMalformedScriptIsRejectedBeforeAnythingRuns) {
  std::string script = writeScript("lifepath-malformed.txt", "wait 1\nfly-to-the-moon now\n");
  ProgramRun r = run("--headless --quiet --scene Menu --script " + script);
  EXPECT_NE(r.exitCode, 0);
  // Only the file name and line are checked, so the wording after the colon may change freely.
  EXPECT_NE(r.output.find("lifepath-malformed.txt:2:"), std::string::npos) << r.output;
}

TEST(Program, aScriptStartsInTheSceneItsHeaderNames) {
  std::string named = writeScript("lifepath-named.txt", "# scene: Menu\nexpect scene Menu\n");
  EXPECT_EQ(run("--headless --quiet --script " + named).exitCode, 0);
  // With neither a header nor --scene, the run starts in Boot.
  std::string unnamed = writeScript("lifepath-unnamed.txt", "expect scene Boot\n");
  EXPECT_EQ(run("--headless --quiet --script " + unnamed).exitCode, 0);
}

struct BadFlags {
  const char* args;
  const char* says;
};

TEST(Program, aFlagMissingItsValueOrOutOfRangeSaysWhatItNeeds) {
  // The frame count 99999999999 is past 2147483647, the largest signed 32-bit number, so it must
  // be refused rather than wrapped to some other count.
  const BadFlags cases[] = {
      // The next option is not the value: the scene name is what is missing.
      {"--headless --scene --frames 3", "lifepath: --scene needs a scene name"},
      {"--headless --frames 99999999999", "lifepath: --frames needs a whole number from 0 to 2147483647"},
      {"--headless --content", "lifepath: --content needs a folder"},
      {"--headless --content /nonexistent/lifepath-content --frames 1",
       "lifepath: --content /nonexistent/lifepath-content is not a folder"},
  };
  for (const BadFlags& c : cases) {
    ProgramRun r = run(c.args);
    // Bad usage exits with 2, apart from the 1 that a failed script or a differing replay gives.
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
}

TEST(Program, contentComesFromTheFolderTheFlagNames) {
  auto dir =
      std::filesystem::temp_directory_path() / ("lifepath-program-content-" + std::to_string(getpid()));
  // Process numbers are reused, so a folder of this name may be left from an earlier run.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes/scenes.json")
      << R"({"scenes": [{"name": "Only", "file": "scenes/Only.json"}]})";
  std::ofstream(dir / "scenes/Only.json") << R"({"objects": [{"name": "Marker"}]})";
  std::string script = writeScript("content_flag.txt", "expect scene Only\nexpect active Marker\n");
  // Neither the flags nor the script name a scene, so the run has to start in the only one this
  // folder lists.
  ProgramRun r = run("--headless --content " + dir.string() + " --script " + script);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The game's own content has no such scene.
  EXPECT_NE(run("--headless --quiet --scene Only --frames 1").exitCode, 0);
}

TEST(Program, theConsoleShowsProblemsAndTheGamesDebugLinesOnlyWhenVerbose) {
  // The boot scene writes diagnostic lines; a scene that is not there is an error.
  ProgramRun plain = run("--headless --scene Boot --frames 30");
  // The same scene and frame count as the plain run, so --verbose alone accounts for the
  // difference in output.
  ProgramRun verbose = run("--headless --verbose --scene Boot --frames 30");
  EXPECT_EQ(plain.exitCode, 0);
  EXPECT_EQ(verbose.exitCode, 0);
  EXPECT_EQ(plain.output.find("New Equalizer"), std::string::npos) << plain.output;
  EXPECT_NE(verbose.output.find("New Equalizer"), std::string::npos) << verbose.output;
  ProgramRun broken = run("--headless --scene NoSuchScene --frames 1");
  EXPECT_NE(broken.output.find("NoSuchScene"), std::string::npos) << broken.output;
}

TEST(Program, aScriptedRunRecordedWithRecordReplaysHeadlessToTheSameWorld) {
  std::string script = writeScript("menu_wait.txt", "# scene: Menu\nwait 1\n");
  std::string replay = (scratch() / "menu_wait.replay").string();
  ProgramRun rec = run("--headless --quiet --script " + script + " --record " + replay);
  ASSERT_EQ(rec.exitCode, 0) << rec.output;
  ProgramRun r = run("--headless --quiet --replay " + replay);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // One second of waiting is recorded as 60 frames, a step of 1/60 second; another default step
  // would change this count and the "end 60" searched for below.
  EXPECT_NE(r.output.find("replay: 60 frames, digest "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("matches the recording"), std::string::npos) << r.output;

  // A recording whose end says otherwise: the replay says where the two part.
  std::ifstream in(replay);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Searched from the back because the end line closes the recording.
  size_t end = text.rfind("end 60 ");
  ASSERT_NE(end, std::string::npos) << text;
  // "end 60 " is 7 characters long, so this is the first character of the digest. Swapping 0 for
  // 1, and anything else for 0, always changes it while keeping the line well formed.
  text[end + 7] = text[end + 7] == '0' ? '1' : '0';
  std::string other = writeScript("menu_wait_other.replay", text);
  ProgramRun d = run("--headless --quiet --replay " + other);
  // The altered file is still readable and plays through, hence 1 for a different outcome and not
  // the 2 of a refused recording.
  EXPECT_EQ(d.exitCode, 1) << d.output;
  EXPECT_NE(d.output.find("differs from the recording after frame 60"), std::string::npos) << d.output;
}

TEST(Program, aFailingScriptSaysWhereItsRecordingIsAndTheRecordingIsWhole) {
  std::string script = writeScript("menu_fail.txt", "# scene: Menu\nwait 0.5\nexpect active NoSuchThing\n");
  std::string replay = (scratch() / "menu_fail.replay").string();
  ProgramRun rec = run("--headless --quiet --script " + script + " --record " + replay);
  EXPECT_EQ(rec.exitCode, 1) << rec.output;
  EXPECT_NE(rec.output.find("replay it with: lifepath --replay " + replay + " --headless"), std::string::npos)
      << rec.output;
  ProgramRun r = run("--headless --quiet --replay " + replay);
  // The replay succeeds although the recorded run failed: it compares the world with the recording
  // and does not repeat the script's expectations. A recording cut short by the failure would be
  // refused for lacking its end line.
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(Program, aDamagedRecordingIsRefusedWithItsLineAndReplayStandsAlone) {
  std::string bad =
      writeScript("cut.replay", "lifepath-replay 1\nscene \"Menu\"\nseed 1\nscreen 1920 1080\nframes\n"
                                "@0.0166666675 idle 30\n");
  ProgramRun r = run("--headless --quiet --replay " + bad);
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find(bad + ":7: expected the end line"), std::string::npos) << r.output;

  // The damaged file serves as both values; the complaint must be about combining the two flags.
  ProgramRun both = run("--headless --replay " + bad + " --script " + bad);
  EXPECT_EQ(both.exitCode, 2) << both.output;
  EXPECT_NE(both.output.find("--replay plays a recording on its own"), std::string::npos) << both.output;
}
