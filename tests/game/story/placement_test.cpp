// Every behaviour the game registers runs somewhere a player can reach: a class no shipped scene, template
// or level names is either dead code or a piece of the story that was never put in.
#include "platform/core/Type.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

void collectTypes(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    if (auto it = j.find("type"); it != j.end() && it->is_string()) out.insert(it->get<std::string>());
    for (const auto& [key, value] : j.items()) collectTypes(value, out);
  } else if (j.is_array()) {
    for (const auto& value : j) collectTypes(value, out);
  }
}

std::string fullName(const std::type_info& t) {
  int status = 0;
  char* name = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string s = status == 0 ? name : t.name();
  std::free(name);
  return s;
}

} // namespace

TEST(Placement, everyBehaviourTheGameRegistersIsNamedByShippedContent) {
  std::set<std::string> named;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(LP_CONTENT_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false, /*comments=*/true);
    ASSERT_FALSE(j.is_discarded()) << entry.path();
    collectTypes(j, named);
  }
  std::vector<std::string> unplaced;
  for (const lp::TypeInfo* info : lp::TypeRegistry::all())
    if (info->cppType && fullName(*info->cppType).starts_with("game::") && !named.contains(info->name))
      unplaced.push_back(info->name);
  std::string list;
  for (const std::string& n : unplaced) list += " " + n;
  EXPECT_TRUE(unplaced.empty()) << unplaced.size() << " classes no shipped file names:" << list;
}
