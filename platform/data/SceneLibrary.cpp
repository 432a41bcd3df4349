/*
 * Turns scene and template files into checked PreparedFiles and avoids reading a template twice.
 * Reads nest: templateFor calls prepareText for a template while the file that uses it is still
 * being read, and the session, the file stack and the template stack follow that nesting. A
 * template is looked for first among those of the current session, then in the process-wide cache,
 * where it counts only if it and its inner templates still match the disk, and is read last of
 * all.
 */
#include "platform/data/SceneLibrary.h"

#include "platform/core/Content.h"
#include "platform/data/ContentPath.h"
#include "platform/data/SceneMessages.h"
#include "platform/data/TemplateCache.h"

#include <algorithm>

namespace lp::scenefile {

std::string templateFile(std::string_view name) {
  // A level scene holds its levels' roots as instances of the files under levels/.
  if (name.starts_with(kLevelTemplatePrefix)) return std::string(name) + ".json";
  return "templates/" + std::string(name) + ".json";
}

SceneLibrary::Session::Session(SceneLibrary& library) : m_library(library) {
  // Files may change between reads, never during one.
  if (m_library.m_depth++ == 0) {
    m_library.m_failed.clear();
    m_library.m_templates.clear();
    m_library.m_fresh.clear();
  }
}

SceneLibrary::Session::~Session() { --m_library.m_depth; }

std::shared_ptr<const PreparedFile> SceneLibrary::prepareScene(std::string_view file,
                                                               std::vector<std::string>& errors) {
  std::optional<std::string> text = readContent(file);
  if (!text) {
    errors.push_back(std::string(file) + ": " + unreadableReason(file));
    return nullptr;
  }
  return prepareText(file, *text, false, errors);
}

std::shared_ptr<const PreparedFile> SceneLibrary::prepareText(std::string_view file, std::string_view text,
                                                              bool isTemplate,
                                                              std::vector<std::string>& errors) {
  Session session(*this);
  auto out = std::make_shared<PreparedFile>();
  out->file = file;
  std::string problem;
  if (!parseJson(text, out->doc, problem)) {
    errors.push_back(out->file + ": " + problem);
    return nullptr;
  }
  // The caller's list may already hold errors from elsewhere, so only growth during this read
  // rejects the file.
  size_t before = errors.size();
  m_files.push_back(out->file);
  readDocument(*this, *out, isTemplate, errors);
  m_files.pop_back();
  if (errors.size() != before) return nullptr;
  return out;
}

std::string SceneLibrary::fileChain() const {
  // A runaway chain is thousands of files long; its two ends say where it starts and where it was cut.
  constexpr size_t kShown = 4;
  std::string out;
  auto add = [&](const std::string& f) { out += (out.empty() ? "" : " -> ") + f; };
  // Up to 8 files are listed in full. With 10, the first 4 and last 4 appear around "(2 more)".
  if (m_files.size() <= 2 * kShown) {
    for (const std::string& f : m_files) add(f);
  } else {
    for (size_t i = 0; i < kShown; ++i) add(m_files[i]);
    add("(" + std::to_string(m_files.size() - 2 * kShown) + " more)");
    for (size_t i = m_files.size() - kShown; i < m_files.size(); ++i) add(m_files[i]);
  }
  return out.empty() ? out : " (in " + out + ")";
}

std::shared_ptr<const PreparedFile> SceneLibrary::templateFor(std::string_view name, const std::string& user,
                                                              std::vector<std::string>& errors) {
  Session session(*this);
  std::string key(name);
  if (auto it = m_templates.find(key); it != m_templates.end()) return it->second;
  // Checked before the name becomes a path. An ending of ".json" is refused because templateFile
  // adds one: "hud.json" would look for templates/hud.json.json.
  if (!isSafeContentPath(key) || key.ends_with(".json")) {
    errors.push_back(user + "bad template name " + inQuotes(key) +
                     " (names of letters, digits, '_', '-' and '.', separated by '/', without \".json\")");
    return nullptr;
  }
  if (m_failed.contains(key)) return nullptr;
  // A name still on the stack is being read further out, so reading it again would never end. With
  // x, a and b open, a request for a reports "a -> b -> a", leaving out x, which only leads to the
  // cycle.
  if (auto it = std::find(m_reading.begin(), m_reading.end(), key); it != m_reading.end()) {
    std::string chain;
    for (; it != m_reading.end(); ++it) chain += *it + " -> ";
    errors.push_back(user + "template cycle: " + chain + key);
    return nullptr;
  }
  std::string file = templateFile(key);
  if (auto cached = cachedTemplate(file)) {
    m_templates.emplace(key, cached);
    return cached;
  }
  std::optional<ContentStamp> stamp = contentStamp(file);
  std::optional<std::string> text = readContent(file);
  if (!text) {
    errors.push_back(user + "unknown template " + inQuotes(key) + " (no file " + file + ")");
    m_failed.insert(key);
    return nullptr;
  }
  // The key stays on the stack just while its document is read, which is what lets a nested
  // request detect the cycle.
  m_reading.push_back(key);
  std::shared_ptr<const PreparedFile> prepared = prepareText(file, *text, true, errors);
  m_reading.pop_back();
  if (!prepared) {
    m_failed.insert(key);
    return nullptr;
  }
  // The stamp is taken before the read: a file written in between shows another one next time.
  TemplateCache::shared().store(contentPath(file),
                                {prepared, TemplateCache::trusted(stamp), TemplateCache::hashOf(*text)});
  // Its bytes were read in this session, so fresh() can accept it without going back to the disk.
  m_fresh.emplace(prepared.get(), prepared);
  m_templates.emplace(key, prepared);
  return prepared;
}

void SceneLibrary::clearTemplates() { TemplateCache::shared().clear(); }

std::shared_ptr<const PreparedFile> SceneLibrary::cachedTemplate(const std::string& file) {
  std::optional<TemplateCache::Entry> entry = TemplateCache::shared().find(contentPath(file));
  if (!entry || !fresh(entry->prepared)) return nullptr;
  return entry->prepared;
}

// Goes from cheap to costly: already confirmed in this session, still the cached object, same
// stamp, same content hash, then the inner templates by recursion. The object check matters for
// those: if hud holds button and button was read again, the cache has a new button, so the old hud
// is stale although its own file never changed.
bool SceneLibrary::fresh(const std::shared_ptr<const PreparedFile>& prepared) {
  if (m_fresh.contains(prepared.get())) return true;
  const std::string path = contentPath(prepared->file);
  std::optional<TemplateCache::Entry> entry = TemplateCache::shared().find(path);
  if (!entry || entry->prepared != prepared) return false;
  std::optional<ContentStamp> stamp = contentStamp(prepared->file);
  if (!stamp) return false;
  if (*stamp != entry->stamp) {
    // Touched, or written again: only other bytes make it stale.
    std::optional<std::string> text = readContent(prepared->file);
    if (!text || TemplateCache::hashOf(*text) != entry->hash) return false;
    // The bytes are the same, so the entry takes the new stamp and a later check can pass without
    // reading the file.
    TemplateCache::shared().restamp(path, entry->hash, TemplateCache::trusted(stamp));
  }
  // A template inside it that was edited (or read again since) was copied in as it was then.
  for (const auto& inner : prepared->templates)
    if (!fresh(inner)) return false;
  // Recorded only after every inner template has passed, so a stale one inside cannot be hidden by
  // an early entry for its user.
  m_fresh.emplace(prepared.get(), prepared);
  return true;
}

} // namespace lp::scenefile
