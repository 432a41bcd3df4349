/*
 * Turns the JSON scene list of a build into entries and hands them to the world, which looks
 * scenes up there by name. Parsing collects problems as it goes, so one run can report several bad
 * entries. The list reaches the world only if parsing added no error, and its first entry is the
 * scene the game boots into.
 */
#include "platform/data/BuildList.h"

#include "platform/core/Content.h"
#include "platform/data/ContentPath.h"
#include "platform/data/SceneMessages.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace lp {

namespace {
const std::vector<std::string> kEntryKeys{"name", "file"};
} // namespace

// Returns true only if this call added no error; errors already in the vector do not count. Good
// entries are appended to the output even when others fail, so a caller must check the result
// before using them.
bool parseBuildList(std::string_view file, std::string_view text, std::vector<SceneEntry>& out,
                    std::vector<std::string>& errors) {
  using scenefile::describeValue;
  using scenefile::inQuotes;
  size_t before = errors.size();
  std::string f(file);
  auto error = [&](const std::string& message) { errors.push_back(f + ": " + message); };
  nlohmann::json doc;
  if (std::string problem; !scenefile::parseJson(text, doc, problem)) {
    error(problem);
    return false;
  }
  auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
  if (!doc.is_object() || scenes == doc.end() || !scenes->is_array()) {
    error("expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
    return false;
  }
  for (auto& [key, value] : doc.items())
    if (key != "scenes") error(key + ": unknown key");
  // The game starts at the list's first scene, so an empty list is a build that cannot start.
  if (scenes->empty()) error("scenes: the list is empty; it needs the boot scene first");
  for (size_t i = 0; i < scenes->size(); ++i) {
    const nlohmann::json& e = (*scenes)[i];
    std::string where = "scenes[" + std::to_string(i) + "]: ";
    if (!e.is_object()) {
      error(where + "expected an object, got " + describeValue(e));
      continue;
    }
    // An unknown key does not stop the entry from being added, but the error still makes the whole
    // parse fail.
    for (auto& [key, value] : e.items())
      if (std::find(kEntryKeys.begin(), kEntryKeys.end(), key) == kEntryKeys.end())
        error(where + key + ": unknown key" + scenefile::suggestion(key, kEntryKeys, "known keys"));
    auto name = e.find("name");
    auto path = e.find("file");
    // The order of the tests matters: the string is read only once the key is known to exist and
    // hold one.
    if (name == e.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
      error(where + "an entry needs a \"name\" string");
      continue;
    }
    if (path == e.end() || !path->is_string()) {
      error(where + "an entry needs a \"file\" string");
      continue;
    }
    SceneEntry entry{name->get<std::string>(), path->get<std::string>()};
    if (!isSafeContentPath(entry.file) || !entry.file.ends_with(".json")) {
      error(where + "file: " + inQuotes(entry.file) + " is not a .json path inside the content folder");
      continue;
    }
    // Compares with the accepted entries, including those the caller passed in. If the first
    // "menu" was refused for its path, a second "menu" is not a duplicate.
    if (std::any_of(out.begin(), out.end(), [&](const SceneEntry& o) { return o.name == entry.name; })) {
      error(where + "scene " + inQuotes(entry.name) + " is listed twice");
      continue;
    }
    out.push_back(std::move(entry));
  }
  return errors.size() == before;
}

// On failure the world keeps its previous list, and the problems are joined into one text, one per
// line.
bool loadBuildList(World& world, std::string& error) {
  std::optional<std::string> text = readContent(kBuildListFile);
  if (!text) {
    error = std::string(kBuildListFile) + ": " + unreadableReason(kBuildListFile);
    return false;
  }
  std::vector<SceneEntry> scenes;
  std::vector<std::string> errors;
  if (!parseBuildList(kBuildListFile, *text, scenes, errors)) {
    error.clear();
    for (const std::string& e : errors) error += (error.empty() ? "" : "\n") + e;
    return false;
  }
  world.setBuildList(std::move(scenes));
  return true;
}

// Null for an empty list. The pointer refers to the world's own list, so do not keep it across
// setBuildList.
const SceneEntry* bootScene(const World& world) {
  return world.buildList().empty() ? nullptr : &world.buildList().front();
}

} // namespace lp
