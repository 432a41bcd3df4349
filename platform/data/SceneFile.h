#pragma once
// Scene files (content/scenes/) and templates (content/templates/): the world's scene source.
//
// A scene file is { "objects": [OBJECT, ...] }; a template file is one OBJECT, its root. Comments
// (// and /* */) are allowed.
//
// OBJECT
//   "name": "Play"             required, without '/'
//   "id": "play"               optional, unique in the file, without '/', '#' or spaces
//   "tag": "Player"            default "Untagged"
//   "active": false            default true
//   "persistent": true         root objects only: the object survives scene loads
//   "transform": {"position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z]}
//                              each optional; rotation in degrees, or a quaternion [x, y, z, w]
//   "components": [{"type": "Button", "id": "playButton", "enabled": false, "interactable": true, ...}]
//                              fields by name; they may also sit in "fields": {...}, which a field named
//                              type, id, enabled or fields needs
//   "children": [OBJECT, ...]
//
// TEMPLATE INSTANCE: an OBJECT with "template": "hud" (content/templates/hud.json; a name starting with
// "levels/" is a level root under content/levels/: "levels/level01" is levels/level01.json). Its name
// (default: the template root's), id, tag, active, persistent and transform replace the root's; its
// components and children are added to the root; and
//   "overrides": [{"path": "Canvas/Timer", "active": true, "type": "Text", "enabled": true,
//                  "fields": {"text": "90"}}]
// changes objects inside it. "path" is a path of names below the instance ("" for the instance itself)
// or "#id" of an id in the template; "type" picks the first component of that type there. Templates may
// hold instances of other templates, never (through any chain) of themselves.
//
// REFERENCES name objects of the same file and are resolved after the whole file is read, so order
// never matters. An object field takes "#id", a path of names from the file's roots ("Canvas/Popup/OK")
// or null. A behaviour field takes "#componentId", "#objectId" or a path (the first behaviour there
// that fits the field), {"object": "#id or path", "type": "Button"}, or null. Inside the instance with
// id "hud" the template's id "timer" is "#hud/timer", and so on down nested instances; an instance
// without an id keeps its inside to itself. A built object keeps the id it was reached by as its
// fileId ("hud/timer"), for automation scripts.
//
// VALUES: bool; int (whole numbers in range); float; string; vec2, vec3, vec4 as arrays of numbers;
// color as [r, g, b], [r, g, b, a] or "#rrggbb", "#rrggbbaa"; rotation as above; enum as a value name
// or its number; arrays; records as objects of their fields; types of other modules that read a string
// (a sound clip) take that string; actions as
//   [{"target": "#id, path or {object, type}", "op": "OperationName", "arg": optional bool/number/string}]
// where an object target takes "SetActive" or passes the operation to those of its behaviours that have
// it. A field the file leaves out keeps the behaviour's constructor default.
//
// Every mistake is an error that names the file, the object path and the field:
//   scenes/Menu.json: Canvas/Play: Button.interactable: expected bool, got string "yes"

#include "platform/core/World.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

namespace scenefile {
class SceneLibrary;
}

class SceneFileSource final : public SceneSource {
public:
  SceneFileSource();
  ~SceneFileSource() override;
  SceneFileSource(const SceneFileSource&) = delete;
  SceneFileSource& operator=(const SceneFileSource&) = delete;

  // ---- the world's scene source ----
  /// Reads and fully checks scene `file` (relative to the content folder). Empty, with every error (one
  /// per line) in `error`, if anything is wrong.
  std::shared_ptr<const void> prepare(const std::string& file, std::string& error) override;
  /// Builds a prepared scene's objects as roots of `world`. If the world refuses anything, destroys what
  /// it made (nothing of it wakes) and returns false with `error`.
  bool build(World& world, const std::shared_ptr<const void>& prepared, std::string& error) override;
  /// Builds template `templateName` under `parent` (or as a root) in a construction batch of its own;
  /// its root, or nullptr with `error`. Checked templates are shared by the process while their files
  /// stay unchanged.
  SceneObject* instantiate(World& world, std::string_view templateName, SceneObject* parent,
                           std::string& error) override;

  // ---- checking, for tools and tests ----
  /// Like prepare, with each error kept apart.
  [[nodiscard]] std::shared_ptr<const void> prepareScene(std::string_view file,
                                                         std::vector<std::string>& errors);
  /// Prepares scene text held in memory; `file` names it in messages.
  [[nodiscard]] std::shared_ptr<const void> prepareText(std::string_view file, std::string_view text,
                                                        std::vector<std::string>& errors);
  /// Reads and checks template `name` (templates/<name>.json).
  [[nodiscard]] std::shared_ptr<const void> prepareTemplate(std::string_view name,
                                                            std::vector<std::string>& errors);
  /// Forgets the checked templates of the whole process, so every file is read again (an edited file is
  /// read again without it).
  static void clearTemplateCache();

private:
  std::unique_ptr<scenefile::SceneLibrary> m_library;
};

/// Gives `world` a SceneFileSource and the build's scene list (see loadBuildList). The source is set even
/// when the list cannot be read; then false, with the reason in `error`.
bool installSceneFiles(World& world, std::string* error = nullptr);

} // namespace lp
