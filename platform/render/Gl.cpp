/*
 * Defines the function pointers that Gl.h declares and fills them by name through the caller's
 * loader.
 */
#include "platform/render/Gl.h"

namespace lp::gl {

#define LP_GL_DEFINE(type, name) type name = nullptr;
LP_GL_FUNCTIONS(LP_GL_DEFINE)
#undef LP_GL_DEFINE

bool load(ProcLoader loader, std::string& missing) {
// The return leaves load itself: entries before the missing one stay set, and later ones are not
// looked up.
#define LP_GL_LOAD(type, name)                                                                               \
  name = reinterpret_cast<type>(loader(#name));                                                              \
  if (!name) {                                                                                               \
    missing = #name;                                                                                         \
    return false;                                                                                            \
  }
  LP_GL_FUNCTIONS(LP_GL_LOAD)
#undef LP_GL_LOAD
  return true;
}

} // namespace lp::gl
