// The lifepath program as a player or a CI job runs it: flags, exit codes and what it prints.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string output; // stdout and stderr together
};

// Each test runs in a process of its own, at the same time as others (and other checkouts'): the process
// id keeps their folders and scripts apart.
std::string own(const std::string& name) { return std::to_string(::getpid()) + "-" + name; }

ProgramRun run(const std::string& args) {
  static int serial = 0;
  auto data =
      std::filesystem::temp_directory_path() / ("lifepath-program-test-" + own(std::to_string(++serial)));
  std::filesystem::remove_all(data);
  std::string cmd = std::string(LP_LIFEPATH_BIN) + " --data-dir " + data.string() + " " + args + " 2>&1";
  ProgramRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string writeScript(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / own(name);
  std::ofstream(path) << text;
  return path.string();
}

} // namespace

TEST(Program, helpListsEveryFlag) {
  ProgramRun r = run("--help");
  EXPECT_EQ(r.exitCode, 0);
  for (const char* flag :
       {"--headless", "--scene", "--frames", "--dt", "--seed", "--data-dir", "--script", "--screenshot"})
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
  EXPECT_NE(r.output.find("lifepath-malformed.txt:2:"), std::string::npos) << r.output;
}

TEST(Program, aScriptStartsInTheSceneItsHeaderNames) {
  std::string named = writeScript("lifepath-named.txt", "# scene: Menu\nexpect scene Menu\n");
  EXPECT_EQ(run("--headless --quiet --script " + named).exitCode, 0);
  std::string unnamed = writeScript("lifepath-unnamed.txt", "expect scene Boot\n");
  EXPECT_EQ(run("--headless --quiet --script " + unnamed).exitCode, 0);
}
