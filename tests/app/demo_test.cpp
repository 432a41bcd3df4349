// The demo a player gets without a display: it plays on a throwaway profile of its own, made fresh in the
// temporary folder, and leaves nothing there, not even a folder someone else made under the old fixed name.
#include "tests/support/ScratchFolder.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace {

TEST(Demo, playsInAFreshPrivateFolderAndLeavesAnotherUsersFolderAlone) {
  lp::test::ScratchFolder tmp("lp_demo");
  ASSERT_TRUE(tmp.ok());
  // Someone made the demo's old fixed folder first, open to all, ready to plant links in.
  const auto planted = tmp.path() / "lifepath-demo";
  std::filesystem::create_directories(planted);
  std::filesystem::permissions(planted, std::filesystem::perms::all);
  std::ofstream(planted / "theirs.txt") << "not the game's";

  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR=" + tmp.path().string() + " " +
                          LP_LIFEPATH_BIN + " --frames 20 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string output;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) output.append(buf.data(), n);
  int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("No display found"), std::string::npos) << output;

  EXPECT_TRUE(std::filesystem::exists(planted / "theirs.txt")) << "their folder is not the demo's";
  EXPECT_FALSE(std::filesystem::exists(planted / "prefs.json"));
  EXPECT_FALSE(std::filesystem::exists(planted / "lifepath.log"));
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
    if (e.path() != planted) left.push_back(e.path().filename().string());
  EXPECT_TRUE(left.empty()) << "the demo's own folder goes when it ends; left: "
                            << (left.empty() ? "" : left[0]);
}

} // namespace
