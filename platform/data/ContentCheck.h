#pragma once
// Checking a whole content folder the way loading would, for the scene validator and the tests.

#include <string>
#include <vector>

namespace lp {

/// Checks content files, given relative to the content folder: scenes/scenes.json as the build's scene
/// list (each scene it names must exist and be good), templates/NAME.json as template NAME,
/// levels/NAME.json as the level root template "levels/NAME", any other .json as a scene. Returns one line per error, each once, in the order found.
[[nodiscard]] std::vector<std::string> checkContentFiles(const std::vector<std::string>& files);

} // namespace lp
