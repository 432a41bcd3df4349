// The saved game under SIGKILL: a process saving as fast as it can is killed at random moments, again and
// again, each run going on from what the one before left. After every kill the main file is there and the
// store opens on the last finished save or the one in progress, whole: never an older one, never a mix.
#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/platform/prefs/PrefsTestFolder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace lp {
namespace {

// The values of save number `n`: three types, and a string whose length changes, so the file does too.
void fill(PrefsStore& prefs, int n) {
  prefs.setInt("counter", n);
  prefs.setFloat("half", static_cast<float>(n) * 0.5f);
  prefs.setString("text", std::string(static_cast<size_t>(n % 300), static_cast<char>('a' + n % 26)) +
                              std::to_string(n));
}

// Save 0 is none at all: a run killed before its first save finished leaves an empty store.
bool holds(const PrefsStore& prefs, int n) {
  if (n == 0) return !prefs.hasKey("counter") && !prefs.hasKey("half") && !prefs.hasKey("text");
  return prefs.getInt("counter", -1) == n && prefs.getFloat("half", -1) == static_cast<float>(n) * 0.5f &&
         prefs.getString("text") ==
             std::string(static_cast<size_t>(n % 300), static_cast<char>('a' + n % 26)) + std::to_string(n);
}

// The child: opens the store as the game does at start, then saves save after save, telling the parent
// the number of each one that finished. It only ever ends by being killed.
[[noreturn]] void saveUntilKilled(const std::string& path, int reportFd) {
  Log::setQuiet(true);
  PrefsStore prefs = PrefsStore::openFile(path);
  int n = prefs.getInt("counter", 0);
  for (;;) {
    fill(prefs, ++n);
    if (!prefs.flush()) ::_exit(3);
    if (::write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(4);
  }
}

TEST(PrefsCrash, KilledAtRandomMomentsTheSaveIsTheLastFinishedOneOrTheOneInProgress) {
  test::PrefsTestFolder folder;
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.file(std::string(PrefsStore::kFileName));
  std::mt19937 rng(20261225);
  std::uniform_int_distribution<int> delayMicros(0, 6000);

  constexpr int kKills = 120;
  int onDisk = 0; // the save the last check found
  int killedMidway = 0;
  for (int k = 0; k < kKills; ++k) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      saveUntilKilled(path, fds[1]);
    }
    ::close(fds[1]);
    // Every other run is killed at a moment counted from its start, so some kills land while the store
    // opens (and recovers); the others from its first finished save on, so every such run gets past it.
    int finished = onDisk;
    if (k % 2 == 1) {
      int n = 0;
      ASSERT_EQ(::read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
      finished = n;
    }
    ::usleep(static_cast<useconds_t>(delayMicros(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself, code "
                                     << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    for (int n = 0; ::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) finished = n;
    ::close(fds[0]);

    SCOPED_TRACE("kill " + std::to_string(k) + ", last finished save " + std::to_string(finished));
    if (finished > 0) {
      ASSERT_TRUE(std::filesystem::exists(path)) << "the main file is never missing";
    }
    size_t mark = Log::mark();
    PrefsStore prefs = PrefsStore::openFile(path);
    const int found = prefs.getInt("counter", 0);
    ASSERT_TRUE(found == finished || found == finished + 1) << "found save " << found;
    ASSERT_TRUE(holds(prefs, found)) << "save " << found << " is not whole";
    EXPECT_EQ(Log::countSince(mark, "damaged"), 0u);
    EXPECT_EQ(Log::countSince(mark, "missing"), 0u);
    if (found == finished + 1) ++killedMidway;
    onDisk = found;
  }
  EXPECT_GE(onDisk, kKills / 2) << "every other run finished a save at least";
  RecordProperty("recovered_in_progress", killedMidway);
}

} // namespace
} // namespace lp
