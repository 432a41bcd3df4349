#pragma once
// A fresh folder per test and whole-file helpers for planting damaged files in it.

#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <sstream>
#include <string>

namespace lp::test {

/// A fresh folder per test, removed afterwards.
class PrefsTestFolder : public ScratchFolder {
public:
  PrefsTestFolder() : ScratchFolder("lp_prefs") {}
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
