#pragma once
// All content files (scenes, templates, sounds, fonts) are read through here, so a packed or preloaded
// content folder can stand in for the file system on phones and in the browser.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lp {

/// The content folder; defaults to the source tree's content/ (or $LIFEPATH_CONTENT_DIR).
[[nodiscard]] const std::string& contentRoot();
void setContentRoot(std::string root);
/// The file-system path of a content file ("scenes/Menu.json" -> ".../content/scenes/Menu.json").
[[nodiscard]] std::string contentPath(std::string_view relative);
/// The whole file, or nothing if it cannot be read. Paths that climb out of the folder ("..") are refused,
/// and so is anything that is not a regular file (a folder reads as nothing, not as an empty file).
[[nodiscard]] std::optional<std::string> readContent(std::string_view relative);
/// When a content file was last written and how long it is, to tell that it changed without reading it.
struct ContentStamp {
  int64_t modified = 0; // file clock ticks
  uintmax_t size = 0;
  bool operator==(const ContentStamp&) const = default;
};
/// The stamp of a regular content file, or nothing (as readContent would give).
[[nodiscard]] std::optional<ContentStamp> contentStamp(std::string_view relative);
/// Why readContent gives nothing for `relative`, for messages: "cannot read the file" or "is a folder, not
/// a file".
[[nodiscard]] std::string unreadableReason(std::string_view relative);

} // namespace lp
