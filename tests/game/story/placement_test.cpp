// Every behaviour the game registers runs somewhere a player can reach: a class no shipped scene, template
// or level names is either dead code or a piece of the story that was never put in. The classes built
// before they had a place are listed; the list only shrinks, so a class placed since must leave it.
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

// Built and tested, waiting for a level where they make sense.
const std::set<std::string> kNotPlacedYet = {
    "BumperTrigger", "ControlObjectives", "ControllerPointerUI", "ControlsShift", "CursorLockHide",
    "EnablerExample", "IntegrationTimedRewards", "Player", "Transponder", "aioff", "bloodbowldrop", "cageon",
    "carchase", "carchasehealth", "carhealthcom", "catchplayer", "characterselection", "characterselectpoint",
    "controlsoff", "crosspromoadd", "errorshow", "goalcompl", "help", "levelcomp", "mobc", "parkingsys2",
    "playerchanger", "rigizero", "scancontrols", "scriptext", "test_mera_ch", "vcontroloff"};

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
  std::string unplaced, placedSince;
  std::set<std::string> registered;
  for (const lp::TypeInfo* info : lp::TypeRegistry::all()) {
    if (!info->cppType || !fullName(*info->cppType).starts_with("game::")) continue;
    registered.insert(info->name);
    if (named.contains(info->name) && kNotPlacedYet.contains(info->name)) placedSince += " " + info->name;
    if (!named.contains(info->name) && !kNotPlacedYet.contains(info->name)) unplaced += " " + info->name;
  }
  EXPECT_TRUE(unplaced.empty()) << "no shipped file names:" << unplaced;
  EXPECT_TRUE(placedSince.empty()) << "placed now, so off the waiting list:" << placedSince;
  for (const std::string& name : kNotPlacedYet)
    EXPECT_TRUE(registered.contains(name)) << name << " is on the waiting list but no longer registered";
}
