#pragma once
// What a script may look at in a world: objects by path or scene-file id, what the player sees of them,
// the preferences store and the log. Each check says what it expected and what it found, for the
// "expected ... but ..." line of a failure.

#include "platform/automation/Script.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace lp {

class SceneObject;
class World;

struct CheckResult {
  bool ok = false;
  std::string expected; // "Canvas/OK to be active"
  std::string actual;   // "it is inactive"
};

/// The object `target` names: "#id" by its scene-file id, else a path from a scene root ("Canvas/OK") or a
/// bare name (the first object with it). Inactive objects count; objects queued for destruction do not.
[[nodiscard]] SceneObject* findTarget(const World& world, std::string_view target);

/// Why `target` cannot be found, for messages: "no object has the path Canvas/OK".
[[nodiscard]] std::string missingTarget(std::string_view target);

/// Why an inactive object is hidden: "it is inactive" or "its parent Canvas/Popup is inactive".
[[nodiscard]] std::string whyInactive(const SceneObject& object);

/// Checks a condition now. `logMark` is where the script's part of the log begins.
[[nodiscard]] CheckResult checkCondition(World& world, const script::Condition& condition, size_t logMark);

} // namespace lp
