/*
 * Pins down what a key-value store promises its callers, using stores that live only in memory, so
 * no test touches a file or depends on another. Values go in through the typed setters and come
 * back through the typed getters, where a missing key or a different type yields the caller's
 * default. The dirty flag ties changes to saving: a real change raises it and a successful flush
 * lowers it.
 */
#include "platform/prefs/PrefsStore.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace lp {
namespace {

TEST(PrefsStore, MissingKeysGiveZeroEmptyOrTheGivenDefault) {
  PrefsStore prefs = PrefsStore::inMemory();
  EXPECT_EQ(prefs.getInt("coins"), 0);
  EXPECT_EQ(prefs.getFloat("volume"), 0.0f);
  EXPECT_EQ(prefs.getString("name"), "");
  EXPECT_EQ(prefs.getInt("coins", 50), 50);
  EXPECT_EQ(prefs.getFloat("volume", 0.8f), 0.8f);
  EXPECT_EQ(prefs.getString("name", "Player"), "Player");
  EXPECT_FALSE(prefs.hasKey("coins"));
}

TEST(PrefsStore, ReadingAKeyAsAnotherTypeGivesTheDefaultNotAConversion) {
  PrefsStore prefs = PrefsStore::inMemory();
  prefs.setInt("level", 3);
  prefs.setFloat("volume", 0.5f);
  prefs.setString("name", "7");

  // A conversion would give 3.0 here, so 0.0 shows that the type is checked before the value is
  // handed out.
  EXPECT_EQ(prefs.getFloat("level"), 0.0f);
  EXPECT_EQ(prefs.getFloat("level", -1.0f), -1.0f);
  EXPECT_EQ(prefs.getString("level", "none"), "none");
  EXPECT_EQ(prefs.getInt("volume", -1), -1);
  EXPECT_EQ(prefs.getString("volume"), "");
  // The text "7" would parse as a number, yet the int getter must still fall back to -1.
  EXPECT_EQ(prefs.getInt("name", -1), -1);
  EXPECT_EQ(prefs.getFloat("name", -1.0f), -1.0f);

  // The stored values are untouched by the mismatched reads.
  EXPECT_TRUE(prefs.hasKey("level"));
  EXPECT_EQ(prefs.getInt("level"), 3);
  EXPECT_EQ(prefs.getFloat("volume"), 0.5f);
  EXPECT_EQ(prefs.getString("name"), "7");
}

TEST(PrefsStore, SettingAKeyAgainReplacesItsType) {
  PrefsStore prefs = PrefsStore::inMemory();
  prefs.setInt("best", 10);
  prefs.setString("best", "ten");
  EXPECT_EQ(prefs.getInt("best", -1), -1);
  EXPECT_EQ(prefs.getString("best"), "ten");
}

TEST(PrefsStore, KeysAreCaseSensitive) {
  PrefsStore prefs = PrefsStore::inMemory();
  prefs.setInt("Coins", 1);
  prefs.setInt("coins", 2);
  EXPECT_EQ(prefs.getInt("Coins"), 1);
  EXPECT_EQ(prefs.getInt("coins"), 2);
  EXPECT_FALSE(prefs.hasKey("COINS"));
  // Deleting a spelling that was never set must leave both of its near-twins alone.
  prefs.deleteKey("COINS");
  EXPECT_TRUE(prefs.hasKey("Coins"));
  EXPECT_TRUE(prefs.hasKey("coins"));
}

TEST(PrefsStore, DeleteKeyRemovesOnlyThatKeyAndDeleteAllRemovesEverything) {
  PrefsStore prefs = PrefsStore::inMemory();
  prefs.setInt("a", 1);
  prefs.setFloat("b", 2.0f);
  prefs.setString("c", "3");

  prefs.deleteKey("b");
  EXPECT_FALSE(prefs.hasKey("b"));
  // The default 9 differs from the deleted 2, so a leftover value would show.
  EXPECT_EQ(prefs.getFloat("b", 9.0f), 9.0f);
  EXPECT_TRUE(prefs.hasKey("a"));
  EXPECT_TRUE(prefs.hasKey("c"));

  prefs.deleteAll();
  EXPECT_FALSE(prefs.hasKey("a"));
  EXPECT_FALSE(prefs.hasKey("c"));
  EXPECT_EQ(prefs.getString("c"), "");
}

TEST(PrefsStore, OnlyRealChangesMakeTheStoreDirty) {
  PrefsStore prefs = PrefsStore::inMemory();
  EXPECT_FALSE(prefs.dirty());

  prefs.setInt("best", 5);
  EXPECT_TRUE(prefs.dirty());
  EXPECT_TRUE(prefs.flush());
  EXPECT_FALSE(prefs.dirty());

  // The same value again, every frame, is no change.
  prefs.setInt("best", 5);
  prefs.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
  ASSERT_TRUE(prefs.flush());
  // NaN never equals itself under ==, so a plain comparison would call this a change and a NaN set
  // every frame would keep the store dirty.
  prefs.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
  prefs.deleteKey("never-set");
  EXPECT_FALSE(prefs.dirty());

  struct Case {
    const char* what;
    void (*change)(PrefsStore&);
  };
  // The cases share one store and run in order: "delete" needs the "best" set before it, and
  // "delete all" still finds "nan" and "zero" to remove.
  const Case changes[] = {
      {"new value", [](PrefsStore& p) { p.setInt("best", 6); }},
      {"same number, other type", [](PrefsStore& p) { p.setFloat("best", 6.0f); }},
      {"negative zero after zero",
       [](PrefsStore& p) {
         p.setFloat("zero", 0.0f);
         // Clears the flag raised by the new key, so only the change of sign can raise it again;
         // 0.0 == -0.0 holds, so == would miss it.
         ASSERT_TRUE(p.flush());
         p.setFloat("zero", -0.0f);
       }},
      {"delete", [](PrefsStore& p) { p.deleteKey("best"); }},
      {"delete all", [](PrefsStore& p) { p.deleteAll(); }},
  };
  for (const Case& c : changes) {
    // Each case starts from a clean store, otherwise the flag left by the one before would let it
    // pass.
    ASSERT_TRUE(prefs.flush());
    c.change(prefs);
    EXPECT_TRUE(prefs.dirty()) << c.what;
  }
  ASSERT_TRUE(prefs.flush());
  prefs.deleteAll();
  EXPECT_FALSE(prefs.dirty()) << "delete all on an empty store";
}

TEST(PrefsStore, InMemoryFlushKeepsTheValues) {
  PrefsStore prefs = PrefsStore::inMemory();
  prefs.setString("name", "Ann");
  EXPECT_TRUE(prefs.flush());
  EXPECT_EQ(prefs.getString("name"), "Ann");
}

} // namespace
} // namespace lp
