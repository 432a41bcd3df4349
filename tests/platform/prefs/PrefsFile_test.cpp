/*
 * Saves preferences to real files, reopens them and checks what survives: exact values, deletions,
 * damaged or missing files, interrupted saves and failed writes. Most tests let a PrefsStore
 * flush, then change the main, backup or temporary file by hand and open the path again. Each
 * flush over a good main file turns that file into the backup, so the order of saves decides what
 * a fallback finds. A Log::mark() taken just before an action limits the log checks to the lines
 * that action wrote.
 */
#include "platform/core/Log.h"
#include "platform/prefs/PrefsJson.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/platform/prefs/PrefsTestFolder.h"

#include <bit>
#include <cfloat>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace lp {
namespace {

using test::readText;
using test::writeText;

// A pattern that is not found fails the test, since the text would otherwise come back undamaged
// and the case would prove nothing. EXPECT is used because ASSERT cannot return from a function
// with a result.
std::string replaceOnce(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Both texts must be in the same log line; one in each of two lines does not count.
bool hasLineWith(size_t mark, const std::string& a, const std::string& b) {
  for (const std::string& line : Log::since(mark))
    if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
  return false;
}

class PrefsFileTest : public test::PrefsFilesTest {
protected:
  // Two saves: the main file then holds {"coins": 2} and the backup the previous {"coins": 1}.
  void saveTwoGenerations() {
    // A failed ASSERT in here leaves only this helper; the calling test carries on.
    PrefsStore prefs = PrefsStore::openFile(path);
    prefs.setInt("coins", 1);
    ASSERT_TRUE(prefs.flush());
    prefs.setInt("coins", 2);
    ASSERT_TRUE(prefs.flush());
    ASSERT_TRUE(std::filesystem::exists(bak));
  }
};

TEST_F(PrefsFileTest, EveryTypeRoundTripsThroughTheFile) {
  // The strings cover what JSON has to escape, text outside ASCII, and content that itself looks
  // like a preferences file. The one with a NUL needs its length of 10 spelled out, because a
  // plain literal would end at the NUL.
  const std::vector<std::string> strings = {
      "",
      "plain",
      "two\nlines\r\nand a tab\t",
      "she said \"hi\" \\ 'bye'",
      "Zoë — 日本語 — 🎮",
      std::string("nul\0inside", 10),
      "\x01\x1f control",
      "{\"format\": 1, \"ints\": {}}",
  };
  // JSON has no number for infinity or NaN, so these need a form of their own in the file.
  // 16777217 is one more than 2^24 and is already rounded to 16777216 as a float; the round trip
  // must keep that float.
  const std::vector<float> floats = {
      0.1f,
      1.0f / 3.0f,
      16777217.0f,
      -0.0f,
      FLT_MIN,
      FLT_MAX,
      -FLT_MAX,
      std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(),
      std::nextafter(1.0f, 2.0f),
  };
  const std::vector<int> ints = {0, -1, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

  {
    // The block destroys this store before the next one opens, so everything checked below has
    // come through the file.
    PrefsStore prefs = PrefsStore::openFile(path);
    for (size_t i = 0; i < strings.size(); ++i) prefs.setString("s" + std::to_string(i), strings[i]);
    for (size_t i = 0; i < floats.size(); ++i) prefs.setFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < ints.size(); ++i) prefs.setInt("i" + std::to_string(i), ints[i]);
    // Awkward keys, and a float that looks like an integer, which must stay a float.
    prefs.setInt("", 7);
    prefs.setInt("key with \"quotes\"\nand newline", 8);
    prefs.setInt("ключ", 9);
    prefs.setFloat("whole", 2.0f);
    ASSERT_TRUE(prefs.flush());
  }

  PrefsStore prefs = PrefsStore::openFile(path);
  for (size_t i = 0; i < strings.size(); ++i)
    EXPECT_EQ(prefs.getString("s" + std::to_string(i), "missing"), strings[i]) << "string " << i;
  for (size_t i = 0; i < floats.size(); ++i) {
    ASSERT_TRUE(prefs.hasKey("f" + std::to_string(i)));
    // The fallback is a value that was never stored, so a lost entry cannot pass for a good one.
    float got = prefs.getFloat("f" + std::to_string(i), 12345.0f);
    // Bits are compared because NaN is unequal to itself and -0 equals 0, so == would fail on the
    // first and miss a lost sign on the second.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(floats[i]))
        << "float " << i << ": " << got << " vs " << floats[i];
  }
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(prefs.getInt("i" + std::to_string(i), -7), ints[i]);
  EXPECT_EQ(prefs.getInt(""), 7);
  EXPECT_EQ(prefs.getInt("key with \"quotes\"\nand newline"), 8);
  EXPECT_EQ(prefs.getInt("ключ"), 9);
  EXPECT_EQ(prefs.getFloat("whole"), 2.0f);
  // Reading a key as another type gives the fallback and does not convert the value.
  EXPECT_EQ(prefs.getInt("whole", -1), -1);
  EXPECT_EQ(prefs.getFloat("i2", -1.0f), -1.0f) << "an int must not come back as a float";
  EXPECT_FALSE(prefs.dirty());
}

TEST_F(PrefsFileTest, DeletionsPersistAfterFlush) {
  {
    PrefsStore prefs = PrefsStore::openFile(path);
    prefs.setInt("keep", 1);
    prefs.setInt("drop", 2);
    ASSERT_TRUE(prefs.flush());
    // Removing a key has to count as a change, or the second flush would have nothing to write and
    // the key would be back on reopening.
    prefs.deleteKey("drop");
    ASSERT_TRUE(prefs.flush());
  }
  {
    PrefsStore prefs = PrefsStore::openFile(path);
    EXPECT_TRUE(prefs.hasKey("keep"));
    EXPECT_FALSE(prefs.hasKey("drop"));
    prefs.deleteAll();
    ASSERT_TRUE(prefs.flush());
  }
  EXPECT_FALSE(PrefsStore::openFile(path).hasKey("keep"));
}

TEST_F(PrefsFileTest, UnflushedChangesNeverReachTheFileAndCleanFlushWritesNothing) {
  {
    PrefsStore prefs = PrefsStore::openFile(path);
    EXPECT_TRUE(prefs.flush());
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing changed, nothing to write";
    // The store goes out of scope with this change pending, which shows that its destructor does
    // not save.
    prefs.setInt("coins", 5);
  }
  EXPECT_FALSE(PrefsStore::openFile(path).hasKey("coins"));
}

TEST_F(PrefsFileTest, FirstFlushCreatesTheMissingFolders) {
  const std::string deep = folder.file("a/b/c/prefs.json");
  PrefsStore prefs = PrefsStore::openFile(deep);
  prefs.setString("name", "Ann");
  ASSERT_TRUE(prefs.flush());
  EXPECT_EQ(PrefsStore::openFile(deep).getString("name"), "Ann");
}

TEST_F(PrefsFileTest, DamagedMainFileIsReportedAndTheLastGoodCopyIsLoaded) {
  saveTwoGenerations();
  // The main file says 2 and the backup 1, so reading 1 below proves that the backup was used.
  const std::string good = readText(path);
  struct Case {
    const char* what;
    std::string content;
  };
  // The early cases break the syntax or the expected layout. The edit from 2 to 3 leaves
  // well-formed JSON with the right types, so only the checksum can give it away.
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"empty", ""},
      {"garbage", "\x89PNG\r\n\x1a\n\xff\xfe not prefs at all"},
      {"not an object", "[1, 2, 3]\n"},
      {"foreign JSON", "{\"coins\": 99}\n"},
      {"wrong value type", "{\"format\": 1, \"ints\": {\"coins\": \"two\"}}\n"},
      {"int out of range", "{\"format\": 1, \"ints\": {\"coins\": 9999999999}}\n"},
      {"float out of range", "{\"format\": 1, \"floats\": {\"volume\": 1e300}}\n"},
      {"key under two types", "{\"format\": 1, \"ints\": {\"coins\": 2}, \"strings\": {\"coins\": \"2\"}}\n"},
      {"value changed under its checksum", replaceOnce(good, "\"coins\": 2", "\"coins\": 3")},
      {"checksum changed", replaceOnce(good, "\"checksum\": \"", "\"checksum\": \"0")},
      {"format missing", replaceOnce(good, "\"format\": 1,", "")},
  };
  for (const Case& c : cases) {
    // Just the main file is rewritten for each case. Opening must leave the backup alone, or later
    // cases would no longer find 1 there.
    writeText(path, c.content);
    size_t mark = Log::mark();
    PrefsStore prefs = PrefsStore::openFile(path);
    EXPECT_EQ(prefs.getInt("coins"), 1) << c.what;
    EXPECT_TRUE(hasLineWith(mark, path + " is damaged", bak)) << c.what;
    EXPECT_EQ(Log::since(mark).size(), 1u) << c.what << ": one line per damaged file";
  }
}

TEST_F(PrefsFileTest, SavingAfterAFallbackKeepsTheGoodBackup) {
  saveTwoGenerations();
  writeText(path, "{ broken");
  {
    PrefsStore prefs = PrefsStore::openFile(path);
    // The store now holds coins 1 from the backup plus gems 3, and the flush replaces the broken
    // main file with both. Finding coins without gems at the end shows that the backup is still
    // the older save.
    prefs.setInt("gems", 3);
    ASSERT_TRUE(prefs.flush());
  }
  // The broken file must not have been moved over the good backup.
  writeText(path, "{ broken again");
  PrefsStore prefs = PrefsStore::openFile(path);
  EXPECT_EQ(prefs.getInt("coins"), 1);
  EXPECT_FALSE(prefs.hasKey("gems"));
}

TEST_F(PrefsFileTest, NeitherFileReadableStartsEmptyAndRecovers) {
  saveTwoGenerations();
  writeText(path, "garbage");
  writeText(bak, "");
  size_t mark = Log::mark();
  PrefsStore prefs = PrefsStore::openFile(path);
  EXPECT_FALSE(prefs.hasKey("coins"));
  EXPECT_TRUE(hasLineWith(mark, path, "starting with no preferences"));

  // An empty start must not block saving: the next flush replaces the unreadable main file with
  // one that opens.
  prefs.setInt("coins", 9);
  ASSERT_TRUE(prefs.flush());
  EXPECT_EQ(PrefsStore::openFile(path).getInt("coins"), 9);
}

TEST_F(PrefsFileTest, MissingMainFileWithABackupLoadsTheBackup) {
  saveTwoGenerations();
  std::filesystem::remove(path);
  size_t mark = Log::mark();
  EXPECT_EQ(PrefsStore::openFile(path).getInt("coins"), 1);
  EXPECT_TRUE(hasLineWith(mark, path + " is missing", bak));
}

TEST_F(PrefsFileTest, CrashBeforeTheRenameLeavesTheOldFileLoadable) {
  saveTwoGenerations();
  const std::string next = readText(path);
  // The process died while writing the next save: only part of the temporary file exists.
  writeText(tmp, next.substr(0, next.size() / 3));
  size_t mark = Log::mark();
  {
    PrefsStore prefs = PrefsStore::openFile(path);
    EXPECT_EQ(prefs.getInt("coins"), 2);
    EXPECT_TRUE(Log::since(mark).empty()) << "an interrupted save is not damage";
    prefs.setInt("coins", 3);
    ASSERT_TRUE(prefs.flush()) << "a stale temporary file must not block the next save";
  }
  EXPECT_EQ(PrefsStore::openFile(path).getInt("coins"), 3);
  // A finished flush renames the temporary file into place, so the stale piece is gone as well.
  EXPECT_FALSE(std::filesystem::exists(tmp));
}

// The game stopped after the next save was written out in full but before it was renamed into place: that
// save is the newest and is taken, whether the main file is still there or not.
TEST_F(PrefsFileTest, AFinishedSaveLeftInTheTemporaryFileIsRecovered) {
  bool replaced = false;
  const std::string third = encodePrefs({{"coins", 3}}, replaced);
  for (bool mainThere : {true, false}) {
    SCOPED_TRACE(mainThere ? "main file still there" : "main file gone");
    // Each round starts from an empty folder, so no file of the previous round can decide the
    // result.
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directories(folder.path());
    saveTwoGenerations();
    if (!mainThere) std::filesystem::remove(path);
    // Written last, so it is not older than the main file; an older one would be ignored.
    writeText(tmp, third);
    size_t mark = Log::mark();
    EXPECT_EQ(PrefsStore::openFile(path).getInt("coins"), 3);
    EXPECT_TRUE(hasLineWith(mark, "recovered", tmp));
    EXPECT_FALSE(std::filesystem::exists(tmp)) << "moved into place";
    // The recovered file is the same text byte for byte.
    EXPECT_EQ(readText(path), third);
    // With the main file there, its 2 moves to the backup. With it gone there is nothing to move,
    // and the backup keeps its 1.
    EXPECT_EQ(PrefsStore::openFile(bak).getInt("coins"), mainThere ? 2 : 1)
        << "the one it replaced is the backup";
  }
}

// Only a save proven whole is recovered: one cut short, one that lost its checksum on the way, or one from
// before the main file was last written is left for the next save to replace.
TEST_F(PrefsFileTest, ATemporaryFileThatIsNotProvenWholeAndNewIsIgnored) {
  bool replaced = false;
  const std::string third = encodePrefs({{"coins", 3}}, replaced);
  struct Case {
    const char* what;
    std::string text;
    bool older;
  };
  const Case cases[] = {
      {"cut short", third.substr(0, third.size() - 3), false},
      {"without a checksum", "{\"format\": 1, \"ints\": {\"coins\": 3}}\n", false},
      {"older than the main file", third, true},
  };
  for (const Case& c : cases) {
    // Saving again in each round sets 1 and then 2 over the previous round's 2, so both flushes
    // have a change to write, and they replace the temporary file left behind.
    saveTwoGenerations();
    writeText(tmp, c.text);
    if (c.older)
      std::filesystem::last_write_time(tmp,
                                       std::filesystem::last_write_time(path) - std::chrono::seconds(10));
    EXPECT_EQ(PrefsStore::openFile(path).getInt("coins"), 2) << c.what;
  }
}

TEST_F(PrefsFileTest, FailedFlushKeepsTheDataDirtyAndTheNextFlushRetries) {
  // A regular file where the folder should be: nothing can be written beneath it, not even by root.
  const std::string blocker = folder.file("data");
  writeText(blocker, "");
  const std::string blockedPath = blocker + "/prefs.json";

  PrefsStore prefs = PrefsStore::openFile(blockedPath);
  // This is the only change made to the store. The flush after the blocker is removed can write it
  // only because the failed ones kept it pending.
  prefs.setInt("coins", 4);
  size_t mark = Log::mark();
  EXPECT_FALSE(prefs.flush());
  EXPECT_TRUE(prefs.dirty());
  EXPECT_TRUE(hasLineWith(mark, "could not save", blockedPath));

  // The same failure is not logged again; the second one in a row is the player's to know.
  mark = Log::mark();
  EXPECT_FALSE(prefs.flush());
  EXPECT_TRUE(prefs.dirty());
  EXPECT_EQ(Log::countSince(mark, "could not save"), 0u);
  EXPECT_EQ(prefs.takePlayerNotice(), "Progress cannot be saved: " + prefs.saveProblem());
  EXPECT_NE(prefs.saveProblem(), "");

  // With the blocker gone, the retry can create the folder itself.
  std::filesystem::remove(blocker);
  EXPECT_TRUE(prefs.flush());
  EXPECT_FALSE(prefs.dirty());
  EXPECT_EQ(PrefsStore::openFile(blockedPath).getInt("coins"), 4);
}

TEST_F(PrefsFileTest, InvalidUtf8IsSavedWithReplacementsInsteadOfFailing) {
  PrefsStore prefs = PrefsStore::openFile(path);
  prefs.setString("name", "bad \xff\xfe bytes");
  prefs.setInt("coins", 1);
  size_t mark = Log::mark();
  ASSERT_TRUE(prefs.flush());
  EXPECT_TRUE(hasLineWith(mark, path, "UTF-8"));

  PrefsStore reread = PrefsStore::openFile(path);
  // Each of the two bad bytes becomes one U+FFFD, which is EF BF BD in UTF-8, and the text around
  // them is kept.
  EXPECT_EQ(reread.getString("name"), "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes");
  EXPECT_EQ(reread.getInt("coins"), 1);
}

// Whatever is in the file, opening it neither throws nor crashes.
TEST_F(PrefsFileTest, AnyFileContentOpensSafely) {
  {
    PrefsStore prefs = PrefsStore::openFile(path);
    prefs.setInt("coins", 12);
    prefs.setFloat("volume", 0.25f);
    prefs.setString("name", "Zoë \"Z\"\n");
    ASSERT_TRUE(prefs.flush());
  }
  const std::string good = readText(path);
  std::filesystem::remove(path);

  // Cut at every byte: each value comes back right or not at all (a number cut short is not taken for the
  // real one), and the cut is reported.
  for (size_t n = 0; n + 1 < good.size(); ++n) {
    writeText(path, good.substr(0, n));
    size_t mark = Log::mark();
    // Each fallback equals the saved value, so a lost entry passes and a wrong one fails: a 12 cut
    // down to 1 would be read as 1 and caught.
    EXPECT_NO_THROW({
      PrefsStore prefs = PrefsStore::openFile(path);
      EXPECT_EQ(prefs.getInt("coins", 12), 12) << "cut at " << n;
      EXPECT_EQ(prefs.getFloat("volume", 0.25f), 0.25f) << "cut at " << n;
      EXPECT_EQ(prefs.getString("name", "Zoë \"Z\"\n"), "Zoë \"Z\"\n") << "cut at " << n;
      EXPECT_TRUE(hasLineWith(mark, path, "damaged")) << "cut at " << n;
    }) << "cut at "
       << n;
  }

  std::vector<std::string> inputs;
  // The fixed seed gives the same inputs on every run, so a failing input number can be
  // reproduced.
  std::mt19937 rng(1234);
  for (int i = 0; i < 200; ++i) {
    std::string mutated = good;
    // Up to three bytes change, since a position may be picked twice or get the value it already
    // had.
    for (int flips = 0; flips < 3; ++flips) mutated[rng() % mutated.size()] = static_cast<char>(rng() % 256);
    inputs.push_back(mutated);
  }
  for (int i = 0; i < 50; ++i) {
    // Lengths run from 0 to 199, so an empty file is possible too.
    std::string noise(rng() % 200, '\0');
    for (char& ch : noise) ch = static_cast<char>(rng() % 256);
    inputs.push_back(noise);
  }
  // A parser that calls itself for each of these 100,000 levels could run out of stack, which
  // would end the process instead of throwing.
  inputs.push_back(std::string(100000, '[') + std::string(100000, ']'));
  inputs.push_back("{\"format\": 1, \"ints\": {\"a\": {\"b\": [1, 2, {\"c\": null}]}}}");
  inputs.push_back("{\"format\": 1, \"floats\": {\"a\": \"Infinity\"}, \"strings\": {\"b\": 5}}");
  inputs.push_back("{\"format\": 1.5}");
  inputs.push_back("\xef\xbb\xbf{\"format\": 1}");
  for (size_t i = 0; i < inputs.size(); ++i) {
    writeText(path, inputs[i]);
    // Only opening and reading without an exception is asked for here; what the values are is left
    // open.
    EXPECT_NO_THROW({
      PrefsStore prefs = PrefsStore::openFile(path);
      (void)prefs.getString("name");
    }) << "input "
       << i;
  }
}

} // namespace
} // namespace lp
