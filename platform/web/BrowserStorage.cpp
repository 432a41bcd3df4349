#include "platform/web/BrowserStorage.h"

#include "platform/prefs/PrefsFile.h"

#include <emscripten.h>

namespace lp {
namespace {

class BrowserPrefsFile final : public PrefsBacking {
public:
  explicit BrowserPrefsFile(std::string path) : m_file(std::move(path)) {}

  PrefsValues load() override { return m_file.load(); }

  PrefsSaveResult save(const PrefsValues& values) override {
    PrefsSaveResult r = m_file.save(values);
    // The copy to IndexedDB runs on its own; the page counts finished copies for whoever waits on them.
    if (r.ok())
      EM_ASM({
        Module.lifepathSyncs = (Module.lifepathSyncs || 0) + 1;
        FS.syncfs(
            false, function(err) {
              if (err) console.warn("lifepath: the saved game did not reach the browser's storage: " + err);
              Module.lifepathSynced = (Module.lifepathSynced || 0) + 1;
            });
      });
    return r;
  }

private:
  PrefsFile m_file;
};

} // namespace

std::unique_ptr<PrefsBacking> browserPrefsBacking(std::string path) {
  return std::make_unique<BrowserPrefsFile>(std::move(path));
}

} // namespace lp
