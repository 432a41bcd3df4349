/*
 * Looks up one string by reading the file, parsing it and checking the value's type in turn. Each
 * failure logs its own line and returns an empty string, so a caller cannot tell a failure from a
 * setting that is empty.
 */
#include "platform/data/ContentSettings.h"

#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/data/SceneMessages.h"

namespace lp {

std::string contentSetting(std::string_view name) {
  const std::optional<std::string> text = readContent(kSettingsFile);
  if (!text) {
    log(std::string(kSettingsFile) + ": not found; setting " + std::string(name) + " reads empty");
    return {};
  }
  nlohmann::json doc;
  std::string problem;
  if (!scenefile::parseJson(*text, doc, problem) || !doc.is_object()) {
    // An empty `problem` here means the text parsed but its top level is no object.
    log(std::string(kSettingsFile) + ": " + (problem.empty() ? "not an object of settings" : problem));
    return {};
  }
  const auto it = doc.find(std::string(name));
  if (it == doc.end()) {
    log(std::string(kSettingsFile) + ": no setting " + std::string(name));
    return {};
  }
  if (!it->is_string()) {
    log(std::string(kSettingsFile) + ": " + std::string(name) + ": expected a string, got " +
        scenefile::describeValue(*it));
    return {};
  }
  return it->get<std::string>();
}

} // namespace lp
