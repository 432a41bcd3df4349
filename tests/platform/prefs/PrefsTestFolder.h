#pragma once
// A fresh folder per test, removed afterwards, and whole-file helpers for planting damaged files in it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace lp::test {

class PrefsTestFolder {
public:
  PrefsTestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lp_prefs_XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~PrefsTestFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  PrefsTestFolder(const PrefsTestFolder&) = delete;
  PrefsTestFolder& operator=(const PrefsTestFolder&) = delete;

  [[nodiscard]] bool ok() const { return !path_.empty(); }
  [[nodiscard]] std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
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
