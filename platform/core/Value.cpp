/*
 * Fits an argument to the kind an operation takes. Bool and int convert both ways and int becomes
 * float; otherwise the kinds must match. A failed conversion leaves out untouched.
 */
#include "platform/core/Value.h"

namespace lp {

bool convertValue(const Value& v, ArgKind kind, Value& out) {
  switch (kind) {
  // Accepts any value and drops it, so an operation without an argument counts as convertible in
  // findOperation.
  case ArgKind::None: out = std::monostate{}; return true;
  case ArgKind::Bool:
    if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
    // Int 5 becomes true, which converts back to 1.
    if (auto* i = std::get_if<int>(&v)) return out = (*i != 0), true;
    return false;
  case ArgKind::Int:
    if (auto* i = std::get_if<int>(&v)) return out = *i, true;
    if (auto* b = std::get_if<bool>(&v)) return out = int(*b), true;
    return false;
  case ArgKind::Float:
    if (auto* f = std::get_if<float>(&v)) return out = *f, true;
    if (auto* i = std::get_if<int>(&v)) return out = float(*i), true;
    return false;
  case ArgKind::String:
    if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
    return false;
  }
  return false;
}

const char* argKindName(ArgKind k) {
  switch (k) {
  case ArgKind::None: return "nothing";
  case ArgKind::Bool: return "bool";
  case ArgKind::Int: return "int";
  case ArgKind::Float: return "float";
  case ArgKind::String: return "string";
  }
  return "?";
}

} // namespace lp
