#pragma once
// The saved game in a browser: the same atomic file as on the desktop, in a folder of Emscripten's file
// system kept in the browser's IndexedDB. The page mounts and loads that folder before the game starts;
// every save that reached the file is then copied to IndexedDB, so progress survives closing the tab.

#include "platform/prefs/PrefsBacking.h"

#include <memory>
#include <string>

namespace lp {

/// A backing over the file at `path` that hands every successful save on to the browser's storage.
[[nodiscard]] std::unique_ptr<PrefsBacking> browserPrefsBacking(std::string path);

} // namespace lp
