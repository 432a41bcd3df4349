/*
 * Holds typed values in a map in memory and hands the whole map to the backing to be saved. The
 * setters go through put, which, like the two delete calls, marks the store dirty only when the
 * map really changes. flush and flushIfDue both end in save while the store is dirty, but only
 * flushIfDue respects the wait in nextSaveAt_. save sets that wait after success and failure
 * alike, so the frame loop can ask every frame.
 */
#include "platform/prefs/PrefsStore.h"

#include "platform/prefs/PrefsFile.h"

#include "platform/core/BitCast.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace lp {
namespace {

// Floats compare by bits, so NaN equals itself (no rewrite every frame) and -0 differs from 0.
bool sameValue(const PrefsValue& a, const PrefsValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a))
    return lp::bitCast<std::uint32_t>(*fa) == lp::bitCast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

std::string envOr(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

} // namespace

PrefsStore PrefsStore::inMemory() { return PrefsStore(nullptr); }

PrefsStore PrefsStore::openFile(std::string path) {
  return PrefsStore(std::make_unique<PrefsFile>(std::move(path)));
}

PrefsStore::PrefsStore(std::unique_ptr<PrefsBacking> backing) : backing_(std::move(backing)) {
  if (backing_) values_ = backing_->load();
  // An empty function selects the steady clock, so clock_ can be called from here on.
  setClock({});
}

void PrefsStore::setClock(std::function<double()> clock) {
  if (!clock)
    clock = [] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
  clock_ = std::move(clock);
  // A wait measured on the old clock means nothing on the new one.
  nextSaveAt_ = 0;
}

std::string PrefsStore::defaultDataDir() {
  // A variable set to an empty string counts as unset. This folder is used as it stands, with no
  // subfolder added.
  if (std::string dir = envOr("LIFEPATH_DATA_DIR"); !dir.empty()) return dir;
  if (std::string dir = envOr("XDG_DATA_HOME"); !dir.empty()) return dir + "/lifepath";
  if (std::string home = envOr("HOME"); !home.empty()) return home + "/.local/share/lifepath";
  return ".";
}

template <class T>
const T* PrefsStore::find(std::string_view key) const {
  auto it = values_.find(key);
  // get_if gives null for a value of another type, so the getters treat a wrong type like a
  // missing key.
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int PrefsStore::getInt(std::string_view key, int def) const {
  const int* v = find<int>(key);
  return v ? *v : def;
}

float PrefsStore::getFloat(std::string_view key, float def) const {
  const float* v = find<float>(key);
  return v ? *v : def;
}

std::string PrefsStore::getString(std::string_view key, std::string def) const {
  const std::string* v = find<std::string>(key);
  return v ? *v : def;
}

bool PrefsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::setInt(std::string_view key, int value) { put(key, value); }

void PrefsStore::setFloat(std::string_view key, float value) { put(key, value); }

void PrefsStore::setString(std::string_view key, std::string value) { put(key, std::move(value)); }

// Setting the value a key already holds is no change, so a game that saves its best score every frame does
// not rewrite the file every frame.
void PrefsStore::put(std::string_view key, PrefsValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    if (sameValue(it->second, value)) return;
    it->second = std::move(value);
  }
  dirty_ = true;
}

void PrefsStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PrefsStore::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool PrefsStore::flush() { return !dirty_ || save(); }

bool PrefsStore::flushIfDue() {
  if (!dirty_) return true;
  // Nothing is written while waiting; the store stays dirty, so a later frame saves the newest
  // values.
  if (clock_() < nextSaveAt_) return false;
  return save();
}

bool PrefsStore::save() {
  PrefsSaveResult r = backing_ ? backing_->save(values_) : PrefsSaveResult{};
  // Read after the write, so the time the write took does not shorten the wait.
  const double now = clock_();
  if (r.ok()) {
    dirty_ = false;
    failuresInARow_ = 0;
    saveProblem_.clear();
    noticeGiven_ = false;
    nextSaveAt_ = now + kSaveInterval;
    return true;
  }
  ++failuresInARow_;
  saveProblem_ = r.reason.empty() ? r.problem : r.reason;
  // Failures 1, 2 and 3 wait 0.5, 1 and 2 seconds; the seventh would wait 32 and is held to 30.
  // Capping the exponent at 16 keeps the power small however long saves fail.
  const double delay = kSaveInterval * std::pow(2.0, std::min(failuresInARow_ - 1, 16));
  nextSaveAt_ = now + std::min(delay, kMaxRetryDelay);
  // A single failure stays quiet. The flag stops later failures from raising the notice again
  // until a save succeeds.
  if (failuresInARow_ >= kFailuresBeforeNotice && !noticeGiven_) {
    noticeGiven_ = true;
    notice_ = "Progress cannot be saved: " + saveProblem_;
    log("prefs: " + *notice_);
  }
  return false;
}

std::optional<std::string> PrefsStore::takePlayerNotice() {
  std::optional<std::string> n;
  // Swapping empties the member; moving from an optional would leave it holding a moved-from
  // string.
  n.swap(notice_);
  return n;
}

} // namespace lp
