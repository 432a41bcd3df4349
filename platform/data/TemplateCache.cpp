/*
 * Holds prepared templates in a map by path; the mutex covers one map operation at a time, so
 * another thread may change an entry between a find and a later store or restamp.
 */
#include "platform/data/TemplateCache.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace lp::scenefile {

TemplateCache& TemplateCache::shared() {
  static TemplateCache cache;
  return cache;
}

// Returns a copy, whose shared_ptr keeps the template alive even if the entry is replaced or
// cleared meanwhile.
std::optional<TemplateCache::Entry> TemplateCache::find(const std::string& path) const {
  std::lock_guard lock(m_mutex);
  auto it = m_entries.find(path);
  if (it == m_entries.end()) return std::nullopt;
  return it->second;
}

void TemplateCache::store(const std::string& path, Entry entry) {
  std::lock_guard lock(m_mutex);
  m_entries.insert_or_assign(path, std::move(entry));
}

void TemplateCache::restamp(const std::string& path, size_t hash, const ContentStamp& stamp) {
  std::lock_guard lock(m_mutex);
  // An entry stored since with other bytes keeps its own stamp.
  if (auto it = m_entries.find(path); it != m_entries.end() && it->second.hash == hash)
    it->second.stamp = stamp;
}

void TemplateCache::clear() {
  std::lock_guard lock(m_mutex);
  m_entries.clear();
}

ContentStamp TemplateCache::trusted(const std::optional<ContentStamp>& stamp) {
  using Clock = std::filesystem::file_time_type::clock;
  constexpr auto kSettled = std::chrono::seconds(2);
  if (!stamp) return {};
  const auto age = Clock::now().time_since_epoch() - Clock::duration(stamp->modified);
  // An age of 3 s passes; exactly 2 s, or a negative age from a future file time, gives the empty
  // stamp.
  return age > kSettled ? *stamp : ContentStamp{};
}

size_t TemplateCache::hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

} // namespace lp::scenefile
