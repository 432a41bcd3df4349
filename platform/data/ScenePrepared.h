#pragma once
// The checked form of a scene or template file (internal to the data module). Template instances are
// expanded in place, so a file is one flat list of objects in creation order (parents before children),
// and every reference was resolved to an index in that list while the file was checked.

#include "platform/core/Math.h"
#include "platform/core/Type.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lp::scenefile {

using Json = nlohmann::json;

/// An object of a prepared file, or one of its behaviours.
struct Target {
  int32_t node = -1;
  int32_t component = -1; // -1: the object itself
};

/// One field value to write when building. `value` points at the values of the file that gave it.
struct FieldWrite {
  const FieldInfo* field = nullptr;
  const Json* value = nullptr;
  std::vector<Target> targets; // the references in `value`, in the order the field writer meets them
};

struct PreparedComponent {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<FieldWrite> writes;
};

struct PreparedNode {
  int32_t parent = -1;
  std::string name;
  std::string tag = "Untagged";
  std::string fileId; // the id the top file reaches this object by ("" if none)
  bool active = true;
  bool persistent = false;
  Vec3 position{0, 0, 0};
  Quat rotation = kIdentity;
  Vec3 scale{1, 1, 1};
  std::vector<PreparedComponent> components;
  std::vector<int32_t> children;
};

struct PreparedFile {
  std::string file;         // relative to the content folder, for messages
  Json doc;                 // while the file is read; freed once it is read without an error
  std::vector<Json> values; // the field values of the file's own writes, moved out of `doc`
  std::vector<std::shared_ptr<const PreparedFile>> templates; // keeps their values alive
  std::vector<PreparedNode> nodes;
  std::unordered_map<std::string, Target> ids; // without the '#'; "hud/timer" inside instance "hud"
  std::vector<int32_t> roots;
  int32_t depth = 0; // levels of objects below and including the roots, templates expanded
  size_t size = 0;   // objects, components and references, templates expanded
};

/// The path of names from the file's roots to `node`: "Canvas/Popup/OK".
[[nodiscard]] std::string nodePath(const PreparedFile& file, int32_t node);
/// The node at a path of names from the file's roots, or -1; like the world's find, the first match wins.
[[nodiscard]] int32_t findPath(const PreparedFile& file, std::string_view path);
/// The node at a path of names below `from` ("" is `from` itself), or -1.
[[nodiscard]] int32_t findBelow(const PreparedFile& file, int32_t from, std::string_view path);

} // namespace lp::scenefile
