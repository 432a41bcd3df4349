#pragma once
// Field values of scene files (internal to the data module). One writer both checks a value and writes
// it: while a file is prepared it writes into a scratch behaviour of the field's type (a prototype), so a
// value that passed the check is written by the very same code when the scene is built, and a
// reference's type is tested against a real instance of the behaviour it names.

#include "platform/data/ScenePrepared.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lp {
class SceneBehaviour;
class SceneObject;
} // namespace lp

namespace lp::scenefile {

/// One scratch behaviour per type, never woken and never in a world.
class Prototypes {
public:
  Prototypes();
  ~Prototypes();
  Prototypes(const Prototypes&) = delete;
  Prototypes& operator=(const Prototypes&) = delete;

  /// The scratch instance of `type` (which is not abstract).
  [[nodiscard]] SceneBehaviour& of(const TypeInfo& type);

private:
  std::unordered_map<const TypeInfo*, std::unique_ptr<SceneBehaviour>> m_byType;
};

/// Checks `value` for `field` of a behaviour of type `owner` on object `node` of `file`. Appends the
/// value's references to `targets`, in the order building meets them, and each problem to `errors`.
bool checkFieldValue(const PreparedFile& file, int32_t node, Prototypes& prototypes, const TypeInfo& owner,
                     const FieldInfo& field, const Json& value, std::vector<Target>& targets,
                     std::vector<std::string>& errors);

/// Checks and reads a value that holds no references (an object's tag, a transform's position) into
/// `storage`, of type `type`. Messages read `<file>: <here>: <label><labelEnd><key>: ...`, as in
/// "scenes/Menu.json: Canvas: transform.scale: ..." (without "<here>: " when `here` is empty).
bool readPlainValue(const FieldType& type, const Json& value, void* storage, std::string_view file,
                    std::string_view here, std::string_view label, std::string_view labelEnd,
                    std::string_view key, std::vector<std::string>& errors);

/// The objects and behaviours a build made, by node and component index of the prepared file.
struct BuiltObjects {
  std::vector<SceneObject*> objects;
  std::vector<SceneBehaviour*> behaviours;
  std::vector<size_t> firstBehaviour; // per node: index of its first behaviour in `behaviours`
};

/// Writes a checked field into `target`, a behaviour of object `node`. False with `error` if the world
/// refused a value that passed the check.
bool applyFieldWrite(const PreparedFile& file, int32_t node, const BuiltObjects& built,
                     const FieldWrite& write, SceneBehaviour& target, std::string& error);

} // namespace lp::scenefile
