// The saved game under damage and in the way of things: what survives a bad value, a flipped bit, a folder
// or a planted link where the store's files go.
#include "platform/core/Log.h"
#include "platform/prefs/PrefsJson.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/platform/prefs/PrefsTestFolder.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace lp {
namespace {

namespace fs = std::filesystem;
using test::readText;

// Equal values, floats compared by their bits (so NaN equals itself and -0 differs from 0).
bool sameBits(const PrefsValues& a, const PrefsValues& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
    const float* fa = std::get_if<float>(&ia->second);
    if (fa ? std::bit_cast<std::uint32_t>(*fa) != std::bit_cast<std::uint32_t>(std::get<float>(ib->second))
           : ia->second != ib->second)
      return false;
  }
  return true;
}
using test::writeText;

using PrefsRecoveryTest = test::PrefsFilesTest;

// A file with one thing wrong in it and no backup: that one thing is dropped with a line naming it, and
// every other value is kept. The file itself is kept as it was, beside the next save.
TEST_F(PrefsRecoveryTest, AnUnreadableValueIsDroppedAloneAndTheFileIsKeptBesideTheNextSave) {
  struct Case {
    const char* what;
    std::string text;
    std::string named; // the log names this
    std::vector<std::string> lost;
  };
  auto file = [](const std::string& ints, const std::string& head = "\"format\": 1, ",
                 const std::string& tail = "}") {
    return "{" + head + "\"ints\": {\"Coins\": 40, \"key\": 3" + ints +
           "}, \"floats\": {\"GlobalVolume\": 0.25}, \"strings\": {\"Name\": \"Ann\"" + tail;
  };
  const Case cases[] = {
      {"an int stored as text", file(", \"openlevel\": \"7\"") + "}", "openlevel", {"openlevel"}},
      {"a fraction where an int goes", file(", \"openlevel\": 7.5") + "}", "openlevel", {"openlevel"}},
      {"no format", file("", "") + "}", "format", {}},
      {"a misspelled section",
       file("", "\"format\": 1, \"Ints\": {\"openlevel\": 7}, ") + "}",
       "Ints",
       {"openlevel"}},
      {"cut short after the values it keeps",
       file("", "\"format\": 1, ", ", \"x\": \"cut sh"),
       "breaks off",
       {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder.path());
    fs::create_directories(folder.path());
    writeText(path, c.text);
    size_t mark = Log::mark();
    {
      PrefsStore prefs = PrefsStore::openFile(path);
      EXPECT_EQ(prefs.getInt("Coins"), 40);
      EXPECT_EQ(prefs.getInt("key"), 3);
      EXPECT_EQ(prefs.getFloat("GlobalVolume"), 0.25f);
      EXPECT_EQ(prefs.getString("Name"), "Ann");
      for (const std::string& key : c.lost) EXPECT_FALSE(prefs.hasKey(key)) << key;
      EXPECT_TRUE(Log::containsSince(mark, c.named));

      prefs.setInt("openlevel", 4);
      ASSERT_TRUE(prefs.flush());
    }
    EXPECT_EQ(readText(damaged), c.text) << "the damaged file, byte for byte";
    PrefsStore reread = PrefsStore::openFile(path);
    EXPECT_EQ(reread.getInt("openlevel"), 4);
    EXPECT_EQ(reread.getInt("Coins"), 40);
  }
}

// With the main file gone and the backup damaged, the backup's readable values are the game's; the backup
// is set aside as `.damaged` before the first save that replaces it, never lost.
TEST_F(PrefsRecoveryTest, ADamagedBackupIsKeptBeforeASaveReplacesIt) {
  const std::string backup = "{\"format\": 1, \"ints\": {\"Coins\": 4, \"openlevel\": \"x\"}}";
  writeText(bak, backup);
  PrefsStore prefs = PrefsStore::openFile(path);
  EXPECT_EQ(prefs.getInt("Coins"), 4);
  for (int coins = 5; coins <= 7; ++coins) {
    prefs.setInt("Coins", coins);
    ASSERT_TRUE(prefs.flush());
  }
  EXPECT_EQ(readText(damaged), backup);
  EXPECT_EQ(PrefsStore::openFile(bak).getInt("Coins"), 6);
  EXPECT_EQ(PrefsStore::openFile(path).getInt("Coins"), 7);
}

// A value that is read fine but is not the one saved (0.25 flipped to 1.25) must never pass for a whole
// save. Every single-bit flip anywhere in a saved file either leaves the values as they were or is caught,
// and a caught file sends the store to its last good copy.
TEST_F(PrefsRecoveryTest, NoSingleBitFlipPassesForAWholeSave) {
  const PrefsValues values = {{"openlevel", 7},
                              {"Coins", 1250},
                              {"GlobalVolume", 0.25f},
                              {"GlobalMusicVolume", 1.0f},
                              {"Name", std::string("NameBea")}};
  bool replaced = false;
  const std::string good = encodePrefs(values, replaced);
  int caught = 0, flips = 0;
  for (size_t i = 0; i < good.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit, ++flips) {
      std::string flipped = good;
      flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
      PrefsDecoded d = decodePrefs(flipped);
      if (d.clean()) {
        ASSERT_EQ(d.values, values) << "byte " << i << " bit " << bit << " changed a value unnoticed:\n"
                                    << flipped;
      } else {
        ++caught;
      }
    }
  }
  EXPECT_GT(caught, flips * 9 / 10);

  {
    PrefsStore prefs = PrefsStore::openFile(path);
    prefs.setFloat("GlobalVolume", 0.5f);
    ASSERT_TRUE(prefs.flush());
    prefs.setFloat("GlobalVolume", 0.25f);
    ASSERT_TRUE(prefs.flush());
  }
  std::string text = readText(path);
  text.replace(text.find("0.25"), 4, "1.25"); // one bit: '0' is 0x30, '1' is 0x31
  writeText(path, text);
  EXPECT_EQ(PrefsStore::openFile(path).getFloat("GlobalVolume"), 0.5f);
}

// Something in the way of the backup, of the temporary file or of a copy on its way must not stop saving:
// the backup is given up, the temporary file goes through a name of its own.
TEST_F(PrefsRecoveryTest, AFolderWhereAFileOfTheStoreGoesDoesNotStopSaving) {
  struct Case {
    const char* what;
    std::string folderAt;
    bool withFileInside;
  };
  const Case cases[] = {
      {"folder at the backup", bak, true},
      {"empty folder at the temporary file", tmp, false},
      {"folder at the temporary file", tmp, true},
      {"folder at the backup's staging name", bak + ".new", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder.path());
    fs::create_directories(c.folderAt);
    if (c.withFileInside) writeText(c.folderAt + "/keep", "someone's");
    PrefsStore prefs = PrefsStore::openFile(path);
    for (int coins = 1; coins <= 3; ++coins) {
      prefs.setInt("Coins", coins);
      EXPECT_TRUE(prefs.flush()) << "save " << coins;
    }
    EXPECT_EQ(PrefsStore::openFile(path).getInt("Coins"), 3);
    if (c.withFileInside) {
      EXPECT_EQ(readText(c.folderAt + "/keep"), "someone's") << "nothing of theirs is touched";
    }
  }
}

// A link planted under any name the store writes must not make it write through the link.
TEST_F(PrefsRecoveryTest, ALinkPlantedWhereTheStoreWritesIsNeverWrittenThrough) {
  const std::string victim = folder.file("victim.txt");
  for (const std::string& name : {tmp, bak + ".new", damaged + ".new"}) {
    SCOPED_TRACE(name);
    writeText(victim, "precious");
    {
      PrefsStore prefs = PrefsStore::openFile(path);
      prefs.setInt("Coins", 1);
      ASSERT_TRUE(prefs.flush());
    }
    writeText(path, "{ damaged"); // so the next save keeps it through the `.damaged` staging name too
    fs::remove(name);
    fs::create_symlink(victim, name);
    PrefsStore prefs = PrefsStore::openFile(path);
    prefs.setInt("Coins", 2);
    EXPECT_TRUE(prefs.flush());
    prefs.setInt("Coins", 3); // and once more, so the backup is made through its staging name
    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(readText(victim), "precious");
    EXPECT_EQ(PrefsStore::openFile(path).getInt("Coins"), 3);
  }
}

TEST_F(PrefsRecoveryTest, ABackupIsAlwaysTheSaveBeforeAndTheMainFileStaysInPlace) {
  PrefsStore prefs = PrefsStore::openFile(path);
  for (int coins = 1; coins <= 4; ++coins) {
    prefs.setInt("Coins", coins);
    ASSERT_TRUE(prefs.flush());
    if (coins > 1) {
      EXPECT_EQ(PrefsStore::openFile(bak).getInt("Coins"), coins - 1);
    }
  }
  EXPECT_FALSE(fs::exists(tmp));
  EXPECT_FALSE(fs::exists(bak + ".new"));
  EXPECT_FALSE(fs::exists(damaged)) << "nothing was damaged";
}

// The decoder on its own: pure, with the text's problems as lines, and what it encodes reads back verified.
TEST(PrefsJson, WhatIsEncodedDecodesVerifiedAndAChangedValueDoesNot) {
  const PrefsValues values = {{"Coins", 5}, {"GlobalVolume", 0.25f}, {"Name", std::string("Ann")}};
  bool replaced = false;
  const std::string text = encodePrefs(values, replaced);
  PrefsDecoded d = decodePrefs(text);
  EXPECT_TRUE(d.verified());
  EXPECT_EQ(d.values, values);

  std::string changed = text;
  changed.replace(changed.find("0.25"), 4, "1.25");
  PrefsDecoded c = decodePrefs(changed);
  EXPECT_FALSE(c.clean());
  EXPECT_EQ(std::get<float>(c.values.at("GlobalVolume")), 1.25f) << "read, but marked as not to be trusted";

  PrefsDecoded old = decodePrefs("{\"format\": 1, \"ints\": {\"Coins\": 5}}");
  EXPECT_TRUE(old.clean()) << "a file from before the checksum";
  EXPECT_FALSE(old.verified());
  // Whatever a damaged text gives, saving that again reads back whole and the same, bit for bit.
  std::mt19937 rng(77);
  for (int i = 0; i < 300; ++i) {
    std::string mutated = text;
    for (int n = 0; n < 4; ++n) mutated[rng() % mutated.size()] = static_cast<char>(rng() % 256);
    PrefsDecoded first = decodePrefs(mutated);
    PrefsDecoded again = decodePrefs(encodePrefs(first.values, replaced));
    EXPECT_TRUE(again.verified()) << mutated;
    EXPECT_TRUE(sameBits(again.values, first.values)) << mutated;
  }
}

} // namespace
} // namespace lp
