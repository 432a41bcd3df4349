#pragma once
// The checked templates of the whole process (internal to the data module), shared by every world's scene
// library: a second world, or the next level, instancing a template already read uses it as it is instead
// of parsing and checking its file again. An entry remembers what its file was when it was read, so an
// edited file (or one a template inside it comes from) is read again. Only templates without errors are
// kept: a broken one is read, and its errors reported, on every load that uses it.
//
// A prepared template is never changed once stored, so worlds may share it; every world builds its own
// objects from it. Any thread may look up and store.

#include "platform/core/Content.h"
#include "platform/data/ScenePrepared.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lp::scenefile {

class TemplateCache {
public:
  struct Entry {
    std::shared_ptr<const PreparedFile> prepared;
    ContentStamp stamp; // the file's time and size when it was read
    size_t hash = 0;    // of its bytes, to tell a touched file from an edited one
  };

  /// The one cache of the process.
  static TemplateCache& shared();

  /// The entry of content file `path` (a full path, so content folders never mix).
  [[nodiscard]] std::optional<Entry> find(const std::string& path) const;
  void store(const std::string& path, Entry entry);
  /// The file was touched but still holds the bytes hashed `hash`: its entry takes the new stamp.
  void restamp(const std::string& path, size_t hash, const ContentStamp& stamp);
  void clear();

  [[nodiscard]] static size_t hashOf(std::string_view text);
  /// `stamp` if it can tell this version of the file from the next, else an empty one, which matches no
  /// file and so has its bytes compared. A file written moments ago may be written again within the file
  /// clock's tick, at the same length, under the same stamp.
  [[nodiscard]] static ContentStamp trusted(const std::optional<ContentStamp>& stamp);

private:
  mutable std::mutex m_mutex;
  std::unordered_map<std::string, Entry> m_entries;
};

} // namespace lp::scenefile
