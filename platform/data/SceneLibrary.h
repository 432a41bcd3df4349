#pragma once
// Reading and checking scene and template files (internal to the data module): the templates of the
// current read (checked templates are shared by the whole process, see TemplateCache.h), the prototypes
// values are checked on, and the templates being read (to find cycles).

#include "platform/data/SceneFields.h"
#include "platform/data/ScenePrepared.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lp::scenefile {

/// Template names starting with this are level roots: "levels/level01" is the file levels/level01.json.
inline constexpr std::string_view kLevelTemplatePrefix = "levels/";
/// The content file of template `name`: templates/<name>.json, or levels/<rest>.json for a level root.
[[nodiscard]] std::string templateFile(std::string_view name);

class SceneLibrary {
public:
  /// Reads and checks scene `file` (relative to the content folder); nullptr if it has any error.
  std::shared_ptr<const PreparedFile> prepareScene(std::string_view file, std::vector<std::string>& errors);
  /// Parses and checks `text` as scene or template `file`; nullptr if it has any error.
  std::shared_ptr<const PreparedFile> prepareText(std::string_view file, std::string_view text,
                                                  bool isTemplate, std::vector<std::string>& errors);
  /// Template `name` (its templateFile): the process's checked copy while its files are unchanged, else
  /// read and checked again. `user` starts the messages about the template itself ("scenes/Level.json:
  /// Level/HUD: "); the template's own errors name its file.
  std::shared_ptr<const PreparedFile> templateFor(std::string_view name, const std::string& user,
                                                  std::vector<std::string>& errors);
  /// Forgets the checked templates of the whole process, so every file is read again.
  static void clearTemplates();
  [[nodiscard]] Prototypes& prototypes() { return m_prototypes; }

  // ---- limits over a whole load, templates included ----
  /// Objects may nest this deep, counted through every template instance of the chain.
  static constexpr int kMaxNesting = 200;
  /// A load may expand to this many objects, components and references: far above any real scene, low
  /// enough that a file instancing ten copies of the next, eight files deep, stops at once.
  static constexpr size_t kMaxSize = 500000;
  /// Objects nested open right now, across the files being read; readers count through it.
  [[nodiscard]] int& nesting() { return m_nesting; }
  /// The files being read, outermost first, for messages: " (in scenes/A.json -> templates/b.json)".
  [[nodiscard]] std::string fileChain() const;

private:
  // One top-level read (a scene, or a template asked for from outside) and the reads it leads to. A
  // template that failed is reported once in it, however often the files use it.
  class Session {
  public:
    explicit Session(SceneLibrary& library);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

  private:
    SceneLibrary& m_library;
  };

  // The process's checked copy of template file `file` if it and the templates inside it are unchanged.
  std::shared_ptr<const PreparedFile> cachedTemplate(const std::string& file);
  // Whether `prepared` is the process's current copy of its file and was read from the bytes there now.
  bool fresh(const std::shared_ptr<const PreparedFile>& prepared);

  std::unordered_map<std::string, std::shared_ptr<const PreparedFile>> m_templates; // in this session
  // Templates found unchanged in this session, held so that no other can take their place in memory.
  std::unordered_map<const PreparedFile*, std::shared_ptr<const PreparedFile>> m_fresh;
  std::vector<std::string> m_reading;       // templates being read, outermost first
  std::unordered_set<std::string> m_failed; // templates that failed in this session
  int m_depth = 0;                          // sessions open, nested
  std::vector<std::string> m_files;         // files being read, outermost first
  int m_nesting = 0;
  Prototypes m_prototypes;
};

/// Reads `out.doc` into `out` (a scene's object list, or a template's one root object) and checks it.
void readDocument(SceneLibrary& library, PreparedFile& out, bool isTemplate,
                  std::vector<std::string>& errors);

} // namespace lp::scenefile
