#pragma once
// A fresh folder per test, the store's file names in it, and whole-file helpers for planting damaged files.

#include "platform/prefs/PrefsStore.h"
#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace lp::test {

/// A fresh folder per test, removed afterwards.
class PrefsTestFolder : public ScratchFolder {
public:
  PrefsTestFolder() : ScratchFolder("lp_prefs") {}
};

/// A test with a folder of its own and the paths of the store's files in it.
class PrefsFilesTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(folder.ok()); }

  PrefsTestFolder folder;
  std::string path = folder.file(std::string(PrefsStore::kFileName));
  std::string bak = path + ".bak";
  std::string tmp = path + ".tmp";
  std::string damaged = path + ".damaged";
};

inline void writeText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

} // namespace lp::test
