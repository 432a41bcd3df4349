/*
 * Finds operations and fields by name within one type, and types by name in a process-wide map.
 * LP_REGISTER lines fill that map during static initialisation. Operations and fields are scanned
 * in the order describe listed them, so the first match wins.
 */
#include "platform/core/Type.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

namespace lp {

std::string detail::demangle(const std::type_info& t) {
  int status = 0;
  char* s = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && s ? s : t.name();
  std::free(s);
  return out;
}

const Operation* TypeInfo::findOperation(std::string_view op) const {
  for (const Operation& o : operations)
    if (o.name == op) return &o;
  return nullptr;
}

const Operation* TypeInfo::findOperation(std::string_view op, const Value& arg) const {
  const ArgKind given = static_cast<ArgKind>(arg.index()); // Value's alternatives follow ArgKind's order
  const Operation* named = nullptr;
  const Operation* convertible = nullptr;
  // Given int 3 and overloads taking string then float, no kind matches exactly, string cannot
  // convert, and float is chosen.
  for (const Operation& o : operations) {
    if (o.name != op) continue;
    if (o.arg == given) return &o;
    if (!named) named = &o;
    Value unused;
    if (!convertible && convertValue(arg, o.arg, unused)) convertible = &o;
  }
  // Falling back to the name alone means null says the name is unknown, not that the argument is
  // wrong.
  return convertible ? convertible : named;
}

const FieldInfo* TypeInfo::findField(std::string_view field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

namespace {
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
  // Built on first call, so registrations from any source file's static initialisers find it
  // ready.
  static std::map<std::string, const TypeInfo*, std::less<>> r;
  return r;
}
} // namespace

bool TypeRegistry::add(const TypeInfo& info) {
  // Keeps only the address, so info must outlive the map; a repeated name replaces the earlier
  // entry.
  registry()[info.name] = &info;
  return true;
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() {
  std::vector<const TypeInfo*> out;
  for (auto& [name, info] : registry()) out.push_back(info);
  return out;
}

} // namespace lp
