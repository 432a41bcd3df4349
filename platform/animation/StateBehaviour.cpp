/*
 * Keeps a process-wide table from class name to state behaviour type and turns text settings into
 * typed field values. Types enter through add, find looks one up by name, and applySetting writes
 * into an instance of that type. Bool, number or enum text that does not parse leaves the field as
 * it was.
 */
#include "platform/animation/StateBehaviour.h"

#include "platform/core/Charconv.h"

#include <map>

namespace lp {

namespace {

std::map<std::string, const StateBehaviourType*, std::less<>>& registry() {
  // Built on first call, so registrations made by static initialisers in other source files find a
  // ready map whatever their order.
  static std::map<std::string, const StateBehaviourType*, std::less<>> r;
  return r;
}

// Writes `out` only when the whole text is a number.
template <class N>
bool parseNumber(const std::string& text, N& out) {
  N n{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = lp::fromChars(text.data(), end, n);
  // Leftover characters fail the parse: "12px" stops at the p, and out keeps its old value.
  if (ec != std::errc() || ptr != end || text.empty()) return false;
  out = n;
  return true;
}

} // namespace

bool StateBehaviourRegistry::add(const StateBehaviourType& type) {
  // Only the pointer is kept, so type must outlive the table; a later type of the same name
  // replaces the earlier one.
  registry()[type.name] = &type;
  return true;
}

const StateBehaviourType* StateBehaviourRegistry::find(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

bool StateBehaviourRegistry::applySetting(const StateBehaviourType& type, StateBehaviour& instance,
                                          std::string_view name, const std::string& value,
                                          std::string& error) {
  const FieldInfo* field = nullptr;
  for (const FieldInfo& f : type.fields)
    if (f.name == name) field = &f;
  if (!field) {
    error = type.name + " has no setting " + std::string(name);
    return false;
  }
  // The accessor casts back from StateBehaviour*, so it must be given the base address.
  void* p = field->access(&instance);
  const FieldType& ft = *field->type;
  switch (ft.kind) {
  case FieldKind::Bool:
    if (value == "true" || value == "1") return *static_cast<bool*>(p) = true, true;
    if (value == "false" || value == "0") return *static_cast<bool*>(p) = false, true;
    break;
  case FieldKind::Int:
    if (parseNumber(value, *static_cast<int*>(p))) return true;
    break;
  case FieldKind::Float:
    if (parseNumber(value, *static_cast<float*>(p))) return true;
    break;
  case FieldKind::String:
    if (ft.setString) return ft.setString(p, value);
    *static_cast<std::string*>(p) = value;
    return true;
  case FieldKind::Enum:
    for (size_t i = 0; i < ft.enumNames.size(); ++i)
      if (ft.enumNames[i] == value) return ft.setInt(p, static_cast<int>(i)), true;
    // Names are tried before numbers: with the names music and effects, both "effects" and "1"
    // store 1.
    if (int n = 0; parseNumber(value, n)) return ft.setInt(p, n), true;
    break;
  default:
    error = type.name + "." + field->name + " is a " + ft.name + ", which a setting cannot hold";
    return false;
  }
  error = type.name + "." + field->name + " takes " + ft.name + ", not \"" + value + "\"";
  return false;
}

} // namespace lp
