#pragma once
// A folder of the test's own under the system's temporary folder, unique to the process and removed
// with the object, so tests that run at the same time never share a file.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace lp::test {

class ScratchFolder {
public:
  explicit ScratchFolder(const std::string& prefix = "lifepath") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) m_path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  /// False when the folder could not be made.
  [[nodiscard]] bool ok() const { return !m_path.empty(); }
  [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
  /// The path of `name` inside the folder; nothing is made.
  [[nodiscard]] std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
  std::filesystem::path m_path;
};

} // namespace lp::test
