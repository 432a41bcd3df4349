#pragma once
// Building a prepared file into a world (internal to the data module).

#include "platform/data/ScenePrepared.h"

#include <string>
#include <vector>

namespace lp {
class SceneObject;
class World;
} // namespace lp

namespace lp::scenefile {

/// Makes the objects of `file` under `parent` (or as roots), sets their fields, references, enabled and
/// active flags, and appends the roots it made to `roots`. Runs inside a construction batch of its own
/// (nested in the caller's, if any), so no behaviour wakes before every reference is set. On failure
/// it destroys everything it made, leaves `roots` as it was and returns false with `error`.
bool buildPrepared(World& world, const PreparedFile& file, SceneObject* parent,
                   std::vector<SceneObject*>& roots, std::string& error);

} // namespace lp::scenefile
