#pragma once
// Names from data files that become content paths (a template name, a scene's file) pass this check first,
// so a file can never reach outside the content folder or name something odd on another platform.

#include <string_view>

namespace lp {

/// Names separated by '/', each of letters, digits, '_', '-' and '.', none of them "." or "..".
[[nodiscard]] bool isSafeContentPath(std::string_view path);

} // namespace lp
