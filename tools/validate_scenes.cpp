// validate_scenes [CONTENT_FOLDER]: checks every scene, template and level file of a content folder
// (default: the game's own) the way loading them would, printing one line per error. Exits 1 if any.
#include "platform/core/Content.h"
#include "platform/data/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr const char* kUsage =
    "usage: validate_scenes [CONTENT_FOLDER]\n"
    "Checks every scene, template and level file of CONTENT_FOLDER (default: the\n"
    "game's own) as loading them would; one line per error, exit status 1 if any.\n";
} // namespace

int main(int argc, char** argv) {
  std::string_view arg = argc >= 2 ? argv[1] : "";
  if (arg == "--help" || arg == "-h") {
    std::cout << kUsage;
    return 0;
  }
  // A folder name starting with '-' can still be given as ./-name.
  if (argc > 2 || arg.starts_with('-')) {
    std::cerr << (argc > 2 ? "validate_scenes: one CONTENT_FOLDER at most\n"
                           : "validate_scenes: unknown option " + std::string(arg) + "\n")
              << kUsage;
    return 2;
  }
  std::string root = argc == 2 ? argv[1] : lp::contentRoot();
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    std::cerr << "validate_scenes: no content folder at " << root << "\n";
    return 2;
  }
  lp::setContentRoot(root);

  std::vector<std::string> files;
  for (const char* folder : {"scenes", "templates", "levels"}) {
    fs::path dir = fs::path(root) / folder;
    if (!fs::is_directory(dir, ec)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
      if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
        files.push_back(fs::relative(entry.path(), root, ec).generic_string());
  }
  std::sort(files.begin(), files.end());

  std::vector<std::string> errors = lp::checkContentFiles(files);
  for (const std::string& e : errors) std::cout << e << "\n";
  std::cout << "validate_scenes: " << files.size() << (files.size() == 1 ? " file, " : " files, ")
            << errors.size() << (errors.size() == 1 ? " error\n" : " errors\n");
  return errors.empty() ? 0 : 1;
}
