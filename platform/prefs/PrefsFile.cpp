#include "platform/prefs/PrefsFile.h"

#include "platform/core/Log.h"
#include "platform/prefs/PrefsJson.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace lp {
namespace {

namespace fs = std::filesystem;

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

PrefsSaveResult failure(std::string problem, std::string reason) {
  return {std::move(problem), std::move(reason)};
}

PrefsSaveResult errnoFailure(const std::string& what, int err) {
  return failure(what + " (" + errnoText(err) + ")", errnoText(err));
}

struct FileRead {
  enum class State { Missing, Unreadable, Read };
  State state = State::Missing;
  PrefsDecoded decoded;
  std::string problem; // why it is unreadable
  struct timespec mtime {};
};

bool notOlder(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec >= b.tv_nsec;
}

// Appends the rest of `fd` to `text`; 0, or the errno of a failed read.
int readAll(int fd, std::string& text) {
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    text.append(buf, static_cast<size_t>(n));
  }
}

FileRead readPrefsFile(const std::string& path) {
  FileRead r;
  // Non-blocking, so a pipe planted under the name cannot hang the game; a regular file ignores it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    int err = errno;
    if (err != ENOENT) {
      r.state = FileRead::State::Unreadable;
      r.problem = "cannot be opened (" + errnoText(err) + ")";
    }
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    r.state = FileRead::State::Unreadable;
    r.problem = "is not a regular file";
    return r;
  }
  r.mtime = st.st_mtim;
  std::string text;
  int err = readAll(fd, text);
  ::close(fd);
  if (err != 0) {
    r.state = FileRead::State::Unreadable;
    r.problem = "cannot be read (" + errnoText(err) + ")";
    return r;
  }
  r.state = FileRead::State::Read;
  r.decoded = decodePrefs(text);
  return r;
}

bool whole(const FileRead& f) { return f.state == FileRead::State::Read && f.decoded.clean(); }
bool damaged(const FileRead& f) { return f.state == FileRead::State::Read && !f.decoded.clean(); }

// The problems in one line, the first few only.
std::string summary(const PrefsDecoded& d) {
  constexpr size_t kShown = 3;
  std::string out;
  for (size_t i = 0; i < d.problems.size() && i < kShown; ++i) out += (i ? "; " : "") + d.problems[i];
  if (d.problems.size() > kShown) out += "; and " + std::to_string(d.problems.size() - kShown) + " more";
  return out;
}

std::string describe(const std::string& path, const FileRead& f) {
  switch (f.state) {
  case FileRead::State::Missing:
    return path + " is missing";
  case FileRead::State::Unreadable:
    return path + " " + f.problem;
  case FileRead::State::Read:
    break;
  }
  return path + " is damaged (" + summary(f.decoded) + ")";
}

// Writes `text` into a new file at `path`: never through a link planted under the name, never into a file
// someone else made there first.
PrefsSaveResult writeNewFile(const std::string& path, const std::string& text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errnoFailure("cannot create " + path, errno);
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int err = n < 0 ? errno : EIO;
      ::close(fd);
      return errnoFailure("cannot write " + path, err);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  // Without this a power cut after the rename could leave an empty file under the real name.
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return errnoFailure("cannot sync " + path, err);
  }
  if (::close(fd) != 0) return errnoFailure("cannot close " + path, errno);
  return {};
}

// Clears `path` for a new file: a file or link there is removed, and so is an empty folder.
bool clearName(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  return ::rmdir(path.c_str()) == 0;
}

// Makes `to` hold what `from` holds while `from` stays where it is: a hard link (or, where the file system
// has none, a synced copy) under a staging name, renamed over `to` in one step, so `to` too is never
// missing or half written.
PrefsSaveResult keepCopy(const std::string& from, const std::string& to) {
  const std::string staging = to + ".new";
  if (!clearName(staging)) return errnoFailure("cannot clear " + staging, errno);
  if (::link(from.c_str(), staging.c_str()) != 0) {
    int err = errno;
    if (err != EPERM && err != EXDEV && err != EMLINK && err != EOPNOTSUPP)
      return errnoFailure("cannot link " + from + " to " + staging, err);
    int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errnoFailure("cannot open " + from, errno);
    std::string text;
    err = readAll(fd, text);
    ::close(fd);
    if (err != 0) return errnoFailure("cannot read " + from, err);
    if (PrefsSaveResult r = writeNewFile(staging, text); !r.ok()) return r;
  }
  if (::rename(staging.c_str(), to.c_str()) != 0) {
    int err = errno;
    ::unlink(staging.c_str());
    return errnoFailure("cannot rename " + staging + " to " + to, err);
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

PrefsFile::PrefsFile(std::string path) : m_path(std::move(path)) {}

PrefsValues PrefsFile::load() {
  FileRead main = readPrefsFile(m_path);
  FileRead tmp = readPrefsFile(tempPath());
  m_mainGood = whole(main);
  m_mainDamaged = damaged(main);
  m_backupDamaged = false;

  // The game stopped after a save was written out but before it was renamed into place: that save is the
  // newest. Only a verified one is taken; a half-written one is stale and the next save replaces it.
  if (tmp.state == FileRead::State::Read && tmp.decoded.verified() &&
      (main.state != FileRead::State::Read || !m_mainGood || notOlder(tmp.mtime, main.mtime))) {
    PrefsSaveResult kept = m_mainGood      ? keepCopy(m_path, backupPath())
                           : m_mainDamaged ? keepDamaged(m_path)
                                           : PrefsSaveResult{};
    if (!kept.ok()) log("prefs: " + kept.problem);
    if (kept.ok() && ::rename(tempPath().c_str(), m_path.c_str()) == 0) {
      syncFolder(fs::path(m_path).parent_path());
      m_mainGood = true;
      m_mainDamaged = false;
      log("prefs: recovered the save that was being written when the game stopped (" + tempPath() + ")");
    } else {
      // The values are still the newest; the next save writes them under the real name.
      log("prefs: using the unfinished save " + tempPath() + " as it is; it could not be moved into place");
    }
    return std::move(tmp.decoded.values);
  }

  if (m_mainGood) return std::move(main.decoded.values);

  FileRead backup = readPrefsFile(backupPath());
  if (main.state == FileRead::State::Missing && backup.state == FileRead::State::Missing) return {};

  const std::string what = "prefs: " + describe(m_path, main);
  if (whole(backup)) {
    log(what + "; loaded the last good copy " + backupPath());
    return std::move(backup.decoded.values);
  }

  // No whole copy anywhere: keep every value that can still be read, from the newest file that has any.
  m_backupDamaged = damaged(backup) && !m_mainDamaged;
  const bool fromMain = main.state == FileRead::State::Read;
  FileRead* best = fromMain ? &main : backup.state == FileRead::State::Read ? &backup : nullptr;
  std::string why = fromMain ? "prefs: " + m_path + " is damaged" : what;
  if (backup.state == FileRead::State::Missing)
    why += " and there is no backup";
  else if (fromMain || !best)
    why += "; " + describe(backupPath(), backup);
  else
    why += "; " + backupPath() + " is damaged too";
  if (!best || best->decoded.values.empty()) {
    if (best)
      for (const std::string& p : best->decoded.problems)
        log("prefs: " + (fromMain ? m_path : backupPath()) + ": " + p);
    log(why + "; starting with no preferences");
    return {};
  }
  const std::string& source = fromMain ? m_path : backupPath();
  for (const std::string& p : best->decoded.problems) log("prefs: " + source + ": " + p);
  log(why + "; kept the " + std::to_string(best->decoded.values.size()) + " values that could be read from " +
      source + "; it is kept as " + damagedPath() + " before anything replaces it");
  return std::move(best->decoded.values);
}

PrefsSaveResult PrefsFile::save(const PrefsValues& values) {
  bool replaced = false;
  std::string text = encodePrefs(values, replaced);
  if (replaced)
    logOnce("prefs-invalid-text:" + m_path,
            "prefs: " + m_path + ": a key or string is not valid UTF-8; its bad bytes were saved as U+FFFD");

  PrefsSaveResult r = writeAtomically(text);
  if (r.ok()) {
    m_lastSaveProblem.clear();
    m_mainGood = true;
    return r;
  }
  if (r.problem != m_lastSaveProblem)
    log("prefs: could not save " + m_path + ": " + r.problem + "; will retry");
  m_lastSaveProblem = r.problem;
  return r;
}

PrefsSaveResult PrefsFile::keepDamaged(const std::string& from) {
  PrefsSaveResult r = keepCopy(from, damagedPath());
  if (r.ok()) log("prefs: kept the damaged " + from + " as " + damagedPath());
  return r;
}

PrefsSaveResult PrefsFile::writeAtomically(const std::string& text) {
  const fs::path folder = fs::path(m_path).parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
      return failure("cannot create folder " + folder.string() + " (" + ec.message() + ")", ec.message());
  }

  // The old temporary file goes first, so the new one is made fresh. Something that cannot be cleared
  // away (a folder with files in it) must not stop saving: the save then goes through a name of its own.
  std::string tmp = tempPath();
  bool ownName = false;
  if (!clearName(tmp)) {
    std::string pattern = tmp + ".XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return errnoFailure("cannot clear " + tmp + " nor make a temporary file beside it", errno);
    ::close(fd);
    ::unlink(pattern.c_str()); // recreated below with the same checks as the usual name
    tmp = pattern;
    ownName = true;
  }
  if (PrefsSaveResult r = writeNewFile(tmp, text); !r.ok()) {
    ::unlink(tmp.c_str());
    return r;
  }

  if (m_mainDamaged) {
    // A damaged file is never replaced before it is kept; with that impossible, nothing is replaced.
    if (PrefsSaveResult r = keepDamaged(m_path); !r.ok()) {
      ::unlink(tmp.c_str());
      return r;
    }
    m_mainDamaged = false;
  } else if (m_mainGood) {
    if (m_backupDamaged) {
      if (PrefsSaveResult r = keepDamaged(backupPath()); r.ok()) m_backupDamaged = false;
    }
    // The backup is a second line of defence: failing to make it is logged, and the save goes on.
    PrefsSaveResult r = m_backupDamaged ? PrefsSaveResult{} : keepCopy(m_path, backupPath());
    if (!r.ok() && r.problem != m_lastBackupProblem)
      log("prefs: could not keep the previous save as " + backupPath() + ": " + r.problem +
          "; saving without it");
    m_lastBackupProblem = r.problem;
  }

  if (::rename(tmp.c_str(), m_path.c_str()) != 0) {
    int err = errno;
    // The usual name stays: it holds the newest values, and the next start recovers them from it.
    if (ownName) ::unlink(tmp.c_str());
    return errnoFailure("cannot rename " + tmp + " to " + m_path, err);
  }
  syncFolder(folder);
  return {};
}

} // namespace lp
