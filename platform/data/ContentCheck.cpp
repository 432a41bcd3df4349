/*
 * Prepares each content file as a load would and gathers what goes wrong. The path picks the
 * reading: the scene list, a template, a level root or a plain scene. One scene source serves the
 * whole call, and the errors of each file pass through a set that drops repeats but keeps the
 * order in which they were found.
 */
#include "platform/data/ContentCheck.h"

#include "platform/core/Content.h"
#include "platform/data/BuildList.h"
#include "platform/data/SceneFile.h"
#include "platform/data/SceneMessages.h"

#include <algorithm>
#include <unordered_set>

namespace lp {

std::vector<std::string> checkContentFiles(const std::vector<std::string>& files) {
  SceneFileSource source;
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  // A template's errors come back with every scene that uses it; one line each is enough.
  auto report = [&](const std::vector<std::string>& errors) {
    for (const std::string& e : errors)
      if (seen.insert(e).second) out.push_back(e);
  };
  auto listed = [&](const std::string& f) { return std::find(files.begin(), files.end(), f) != files.end(); };

  bool hasSceneFiles = false;
  for (const std::string& f : files) {
    std::vector<std::string> errors;
    if (f == kBuildListFile) {
      std::optional<std::string> text = readContent(f);
      std::vector<SceneEntry> scenes;
      if (!text)
        errors.push_back(f + ": " + unreadableReason(f));
      else
        parseBuildList(f, *text, scenes, errors);
      for (size_t i = 0; i < scenes.size(); ++i) {
        const SceneEntry& s = scenes[i];
        // A named scene that cannot be read is an error of the list. One that can be read but is
        // not among `files` is prepared here, since it gets no turn of its own in the outer loop.
        if (!readContent(s.file)) {
          errors.push_back(f + ": scenes[" + std::to_string(i) + "]: scene " + scenefile::inQuotes(s.name) +
                           ": no file " + s.file);
        } else if (!listed(s.file)) {
          (void)source.prepareScene(s.file, errors);
        }
      }
    } else if (f.starts_with("templates/") && f.ends_with(".json")) {
      // Cuts the 10 characters of "templates/" and the 5 of ".json":
      // "templates/dressing/grass_tuft.json" becomes "dressing/grass_tuft". Level names below keep
      // their folder.
      std::string name = f.substr(10, f.size() - 10 - 5);
      (void)source.prepareTemplate(name, errors);
    } else if (f.starts_with("levels/") && f.ends_with(".json")) {
      (void)source.prepareTemplate(f.substr(0, f.size() - 5), errors);
    } else if (f.ends_with(".json")) {
      hasSceneFiles = hasSceneFiles || f.starts_with("scenes/");
      (void)source.prepareScene(f, errors);
    }
    report(errors);
  }
  // A set of files with only templates and levels needs no scene list.
  if (hasSceneFiles && !listed(std::string(kBuildListFile)))
    out.push_back(std::string(kBuildListFile) + ": missing: the build needs its scene list");
  return out;
}

} // namespace lp
