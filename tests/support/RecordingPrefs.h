#pragma once
// A preferences store whose storage is a record: every save attempt is counted and every saved set of
// values kept, and saving can be made to fail, so a test sees when and what the game saves.

#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"

#include <memory>
#include <string>
#include <vector>

namespace lp::test {

struct SaveRecord {
  /// What the store finds when it opens.
  PrefsValues initial;
  /// Set to make every save fail with this reason.
  std::string failWith;
  int attempts = 0;
  std::vector<PrefsValues> saved;

  /// The int `key` held in the last saved values, or `def` if it was not there (or nothing was saved).
  [[nodiscard]] int lastInt(const std::string& key, int def = -1) const {
    if (saved.empty()) return def;
    auto it = saved.back().find(key);
    const int* v = it == saved.back().end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : def;
  }
};

class RecordingBacking final : public PrefsBacking {
public:
  explicit RecordingBacking(std::shared_ptr<SaveRecord> record) : m_record(std::move(record)) {}
  PrefsValues load() override { return m_record->initial; }
  PrefsSaveResult save(const PrefsValues& values) override {
    ++m_record->attempts;
    if (!m_record->failWith.empty())
      return {"cannot write the test storage (" + m_record->failWith + ")", m_record->failWith};
    m_record->saved.push_back(values);
    return {};
  }

private:
  std::shared_ptr<SaveRecord> m_record;
};

/// Gives `world` a store over a fresh record, opened with `initial`.
inline std::shared_ptr<SaveRecord> recordSaves(World& world, PrefsValues initial = {}) {
  auto record = std::make_shared<SaveRecord>();
  record->initial = std::move(initial);
  world.setPrefs(std::make_unique<PrefsStore>(std::make_unique<RecordingBacking>(record)));
  return record;
}

} // namespace lp::test
