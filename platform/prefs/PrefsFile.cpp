#include "platform/prefs/PrefsFile.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefsJson.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace lp {
namespace {

namespace fs = std::filesystem;

struct ReadResult {
  enum class State { Missing, Loaded, Bad };
  State state = State::Missing;
  PrefsValues values;
  std::string problem;
};

ReadResult readPrefsFile(const std::string& path) {
  ReadResult r;
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return r;
  r.state = ReadResult::State::Bad;
  if (ec) {
    r.problem = "cannot be examined (" + ec.message() + ")";
    return r;
  }
  if (status.type() != fs::file_type::regular) {
    r.problem = "is not a regular file";
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    r.problem = "cannot be opened";
    return r;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (auto values = decodePrefs(text.str(), r.problem)) {
    r.state = ReadResult::State::Loaded;
    r.values = std::move(*values);
  }
  return r;
}

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Empty on success.
std::string writeAndSync(const std::string& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    int err = errno;
    return "cannot open " + path + " (" + errnoText(err) + ")";
  }
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : EIO;
      ::close(fd);
      return "cannot write " + path + " (" + errnoText(err) + ")";
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  // Without this a power cut after the rename could leave an empty file under the real name.
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return "cannot sync " + path + " (" + errnoText(err) + ")";
  }
  if (::close(fd) != 0) {
    int err = errno;
    return "cannot close " + path + " (" + errnoText(err) + ")";
  }
  return {};
}

void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems refuse to sync a folder; the rename has happened either way, so that is no failure.
  (void)::fsync(fd);
  ::close(fd);
}

} // namespace

PrefsFile::PrefsFile(std::string path) : path_(std::move(path)) {}

PrefsValues PrefsFile::load() {
  using State = ReadResult::State;
  ReadResult main = readPrefsFile(path_);
  mainGood_ = main.state == State::Loaded;
  if (mainGood_) return std::move(main.values);

  // A stale `.tmp` is never read: it may be a save cut short, and the main file or the backup is older
  // but whole.
  const std::string bak = backupPath();
  ReadResult backup = readPrefsFile(bak);
  if (main.state == State::Missing && backup.state == State::Missing) return {};

  std::string what = main.state == State::Missing ? "prefs: " + path_ + " is missing"
                                                  : "prefs: " + path_ + " is damaged (" + main.problem + ")";
  switch (backup.state) {
  case State::Loaded:
    log(what + "; loaded the last good copy " + bak);
    return std::move(backup.values);
  case State::Missing:
    log(what + " and there is no backup; starting with no preferences");
    return {};
  case State::Bad:
    log(what + " and the backup " + bak + " is damaged too (" + backup.problem +
        "); starting with no preferences");
    return {};
  }
  return {};
}

bool PrefsFile::save(const PrefsValues& values) {
  bool replaced = false;
  std::string text = encodePrefs(values, replaced);
  if (replaced)
    logOnce("prefs-invalid-text:" + path_,
            "prefs: " + path_ + ": a key or string is not valid UTF-8; its bad bytes were saved as U+FFFD");

  std::string problem = writeAtomically(text);
  if (problem.empty()) {
    lastSaveProblem_.clear();
    mainGood_ = true;
    return true;
  }
  if (problem != lastSaveProblem_) log("prefs: could not save " + path_ + ": " + problem + "; will retry");
  lastSaveProblem_ = problem;
  return false;
}

std::string PrefsFile::writeAtomically(const std::string& text) {
  const fs::path folder = fs::path(path_).parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot create folder " + folder.string() + " (" + ec.message() + ")";
  }

  const std::string tmp = tempPath();
  if (std::string problem = writeAndSync(tmp, text); !problem.empty()) return problem;

  // The old file becomes the backup only if it is good; a damaged one is simply replaced. A crash right
  // after this leaves no main file, and load then takes the backup.
  const std::string bak = backupPath();
  if (mainGood_ && ::rename(path_.c_str(), bak.c_str()) != 0) {
    int err = errno;
    if (err != ENOENT) return "cannot keep the previous copy as " + bak + " (" + errnoText(err) + ")";
  }
  if (::rename(tmp.c_str(), path_.c_str()) != 0) {
    int err = errno;
    return "cannot rename " + tmp + " to " + path_ + " (" + errnoText(err) + ")";
  }
  syncFolder(folder);
  return {};
}

} // namespace lp
