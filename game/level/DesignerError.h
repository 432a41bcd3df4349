#pragma once
// A designer error in a scene (a missing reference, an index past an array) is logged once, naming the
// object and what is wrong, and the step is skipped; it never stops the level.

#include "platform/core/Log.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/core/SceneObject.h"

#include <string>
#include <string_view>

namespace game {

inline void designerError(const lp::SceneBehaviour& b, std::string_view what) {
  std::string line = b.object().path() + ": " + b.type().name + ": " + std::string(what);
  lp::logOnce(line, line);
}

/// True if `ref` is set; otherwise logs once that `field` is missing, for the step that needed it.
template <class T>
bool present(const lp::SceneBehaviour& b, const lp::Ref<T>& ref, std::string_view field) {
  if (ref) return true;
  designerError(b, std::string(field) + " is not set");
  return false;
}

} // namespace game
