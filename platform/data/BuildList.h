#pragma once
// The build's scene list, content/scenes/scenes.json:
//   {"scenes": [{"name": "Boot", "file": "scenes/Boot.json"}, {"name": "Menu", "file": "scenes/Menu.json"}]}
// Scenes load by name; the first entry is the boot scene.

#include "platform/core/World.h"

#include <string>
#include <string_view>
#include <vector>

namespace lp {

/// Where the list lives, relative to the content folder.
inline constexpr std::string_view kBuildListFile = "scenes/scenes.json";

/// Reads a scene list from `text`. Every problem goes to `errors`, naming `file`; false if there was any.
bool parseBuildList(std::string_view file, std::string_view text, std::vector<SceneEntry>& out,
                    std::vector<std::string>& errors);
/// Reads scenes/scenes.json into the world's build list. False with `error` (one problem per line), and
/// the world's list untouched, if the file is missing or wrong.
bool loadBuildList(World& world, std::string& error);
/// The scene the game starts with, or nullptr if the build list is empty.
[[nodiscard]] const SceneEntry* bootScene(const World& world);

} // namespace lp
