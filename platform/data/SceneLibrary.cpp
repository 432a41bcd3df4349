#include "platform/data/SceneLibrary.h"

#include "platform/core/Content.h"
#include "platform/data/ContentPath.h"
#include "platform/data/SceneMessages.h"

#include <algorithm>

namespace lp::scenefile {

std::string templateFile(std::string_view name) {
  // A level scene holds its levels' roots as instances of the files under levels/.
  if (name.starts_with(kLevelTemplatePrefix)) return std::string(name) + ".json";
  return "templates/" + std::string(name) + ".json";
}

SceneLibrary::Session::Session(SceneLibrary& library) : m_library(library) {
  if (m_library.m_depth++ == 0) m_library.m_failed.clear();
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
  if (!isSafeContentPath(key) || key.ends_with(".json")) {
    errors.push_back(user + "bad template name " + inQuotes(key) +
                     " (names of letters, digits, '_', '-' and '.', separated by '/', without \".json\")");
    return nullptr;
  }
  if (m_failed.contains(key)) return nullptr;
  if (auto it = std::find(m_reading.begin(), m_reading.end(), key); it != m_reading.end()) {
    std::string chain;
    for (; it != m_reading.end(); ++it) chain += *it + " -> ";
    errors.push_back(user + "template cycle: " + chain + key);
    return nullptr;
  }
  std::string file = templateFile(key);
  std::optional<std::string> text = readContent(file);
  if (!text) {
    errors.push_back(user + "unknown template " + inQuotes(key) + " (no file " + file + ")");
    m_failed.insert(key);
    return nullptr;
  }
  m_reading.push_back(key);
  std::shared_ptr<const PreparedFile> prepared = prepareText(file, *text, true, errors);
  m_reading.pop_back();
  if (!prepared) {
    m_failed.insert(key);
    return nullptr;
  }
  m_templates.emplace(key, prepared);
  return prepared;
}

} // namespace lp::scenefile
