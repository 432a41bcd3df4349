/*
 * Writes JSON values into typed fields, with one Writer walking the field's type and the value
 * side by side. Checking writes to a scratch behaviour and records the target of each reference;
 * building walks the same value again and takes those targets back in order, so no id or path is
 * looked up twice. The two walks must therefore meet references in the same order, as only their
 * position links them. Plain reading fills storage that belongs to no object and refuses
 * references other than null. Problems are collected as messages that start with the file, the
 * place and the field path.
 */
#include "platform/data/SceneFields.h"

#include "platform/core/ActionList.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/data/SceneMessages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace lp::scenefile {

Prototypes::Prototypes() = default;
Prototypes::~Prototypes() = default;

// Makes one scratch behaviour for each type on first request and hands the same one out
// afterwards. Its fields keep whatever earlier checks wrote to them, so a caller must not count on
// default values.
SceneBehaviour& Prototypes::of(const TypeInfo& type) {
  auto& slot = m_byType[&type];
  if (!slot) slot = type.create();
  return *slot;
}

namespace {

// These lists decide which keys are accepted and also supply the suggestions for a misspelt one.
const std::vector<std::string> kBindingKeys{"target", "op", "arg"};
const std::vector<std::string> kTypedRefKeys{"object", "type"};

// "Ref<lp::Button>" -> "Button": the behaviour a reference field wants, as the designer calls it.
std::string wantedTypeName(const FieldType& t) {
  std::string s = displayTypeName(t.name);
  // "Ref<Button>" has 11 characters: dropping the 4 in front and the ">" leaves the 6 of "Button".
  if (s.starts_with("Ref<") && s.ends_with(">")) return s.substr(4, s.size() - 5);
  return s;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes "#rrggbb" or "#rrggbbaa" and leaves `out` alone if any digit is bad. "#ff8000" gives 1,
// 128 / 255 = about 0.502 and 0, and alpha stays at 1.
bool parseHexColor(const std::string& s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float c[4] = {1, 1, 1, 1};
  // i steps over digit pairs that start at i + 1, behind the '#': 0, 2 and 4 for seven characters,
  // with 6 added for nine. Halving i gives the channel.
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// A Writer serves one field value and is then dropped, since the path and the count of targets
// taken belong to that single walk. It keeps views and pointers from its Context, so what they
// refer to must outlive it.
class Writer {
public:
  enum class Mode { Check, Build, Plain };

  // Each mode fills its own part. Check needs file, node, prototypes and recorded; Build needs
  // file, node, built and targets; Plain needs only the two `where` views. A null file is also
  // what tells fail() to use those views.
  struct Context {
    // The object whose field is written: for messages and for resolving references.
    const PreparedFile* file = nullptr;
    int32_t node = -1;
    // Where a plain value sits when there is no object: "<file>: <here>: " starts its messages.
    std::string_view whereFile;
    // May be empty, in which case messages go straight from the file to the field path.
    std::string_view whereHere;
    // Checking.
    Prototypes* prototypes = nullptr;
    std::vector<Target>* recorded = nullptr;
    // Building.
    const BuiltObjects* built = nullptr;
    const std::vector<Target>* targets = nullptr;
  };

  /// The start of the field's path in messages, its parts joined: "Level" "." "objectives". Held as
  /// views and joined only for a message, since most fields never have one.
  struct PathHead {
    // Unused parts stay empty and add nothing to the message.
    std::string_view parts[4];
  };

  Writer(Mode mode, const Context& context, PathHead head, std::vector<std::string>& errors)
      : m_mode(mode), m_file(context.file), m_node(context.node), m_whereFile(context.whereFile),
        m_whereHere(context.whereHere), m_prototypes(context.prototypes), m_recorded(context.recorded),
        m_built(context.built), m_targets(context.targets), m_head(head), m_errors(errors) {}

  bool write(const FieldType& t, const Json& v, void* p);

private:
  // Adds `add` to the field path for the lifetime of the guard: "Level.objectives" -> "...[2].time".
  struct PathGuard {
    // Remembers the old length and cuts the path back to it at the end, so one string serves every
    // depth of nesting. Guards must end in the reverse of the order they began, which block scope
    // ensures.
    PathGuard(std::string& path, std::string_view add) : m_path(path), m_size(path.size()) { path += add; }
    PathGuard(std::string& path, size_t index) : m_path(path), m_size(path.size()) {
      path += '[';
      path += std::to_string(index);
      path += ']';
    }
    ~PathGuard() { m_path.resize(m_size); }
    // A copy would cut the path when it ended, while the first guard still needed the longer one.
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;
    std::string& m_path;
    size_t m_size;
  };

  // Records one message and returns false, so a caller can report and leave in one statement. A
  // head of "Level.objectives" and a path of "[2].time" come out as "Level.objectives[2].time: "
  // before the message.
  bool fail(const std::string& message) {
    std::string line;
    if (m_file) {
      line = m_file->file + ": " + nodePath(*m_file, m_node) + ": ";
    } else {
      line.append(m_whereFile).append(": ");
      if (!m_whereHere.empty()) line.append(m_whereHere).append(": ");
    }
    for (std::string_view part : m_head.parts) line.append(part);
    m_errors.push_back(line + m_path + ": " + message);
    return false;
  }
  bool expected(const std::string& what, const Json& v) {
    return fail("expected " + what + ", got " + describeValue(v));
  }

  bool readInt(const Json& v, int& out);
  bool readFloat(const Json& v, float& out);
  bool readFloats(const Json& v, size_t n, const std::string& what, float* out);
  bool writeColor(const Json& v, Color& out);
  bool writeRotation(const Json& v, Quat& out);
  bool writeEnum(const FieldType& t, const Json& v, void* p);
  bool writeObjectRef(const FieldType& t, const Json& v, void* p);
  bool writeBehaviourRef(const FieldType& t, const Json& v, void* p);
  bool writeArray(const FieldType& t, const Json& v, void* p);
  bool writeRecord(const FieldType& t, const Json& v, void* p);
  bool writeActions(const Json& v, ActionList& list);
  bool checkBinding(const Json& b);
  bool readArgument(const Json& v, Value& out);

  bool resolve(const std::string& text, Target& out);
  // Hands out the recorded targets strictly in turn. A reference skipped or read twice would shift
  // every later one in the field to the wrong target, and the assertion catches only running past
  // the end.
  [[nodiscard]] Target nextTarget() {
    LP_ASSERT(m_next < m_targets->size(), "a prepared field has fewer references than its value");
    return (*m_targets)[m_next++];
  }
  [[nodiscard]] const PreparedComponent& componentAt(Target t) const {
    return m_file->nodes[static_cast<size_t>(t.node)].components[static_cast<size_t>(t.component)];
  }
  [[nodiscard]] EngineObject* builtTarget(Target t) const {
    // A component of -1 stands for the object itself. Otherwise, with the node's behaviours
    // starting at 5, component 2 is behaviours[7].
    if (t.component < 0) return m_built->objects[static_cast<size_t>(t.node)];
    return m_built
        ->behaviours[m_built->firstBehaviour[static_cast<size_t>(t.node)] + static_cast<size_t>(t.component)];
  }

  Mode m_mode;
  const PreparedFile* m_file;
  int32_t m_node;
  std::string_view m_whereFile;
  std::string_view m_whereHere;
  Prototypes* m_prototypes;
  std::vector<Target>* m_recorded;
  const BuiltObjects* m_built;
  const std::vector<Target>* m_targets;
  PathHead m_head;
  std::string m_path; // below the head: "[2].time"
  std::vector<std::string>& m_errors;
  // Index of the next target to take, used in Build mode only.
  size_t m_next = 0;
};

// Checks that the value suits the type before it casts `p`, which must point at storage of exactly
// the type `t` describes. Arrays and records come back here for their elements and fields, so
// nesting may go to any depth. On failure the storage may already be partly written.
bool Writer::write(const FieldType& t, const Json& v, void* p) {
  // A type with its own reading of strings is handled before its kind is looked at, so it accepts
  // strings only.
  if (t.setString) {
    if (!v.is_string()) return expected(displayTypeName(t.name) + " (a string)", v);
    const std::string& text = v.get_ref<const std::string&>();
    if (!t.setString(p, text)) return fail("cannot use " + inQuotes(text) + " as " + displayTypeName(t.name));
    return true;
  }
  switch (t.kind) {
  case FieldKind::Bool:
    if (!v.is_boolean()) return expected("bool", v);
    *static_cast<bool*>(p) = v.get<bool>();
    return true;
  case FieldKind::Int:
    return readInt(v, *static_cast<int*>(p));
  case FieldKind::Float:
    return readFloat(v, *static_cast<float*>(p));
  case FieldKind::String:
    if (!v.is_string()) return expected("string", v);
    *static_cast<std::string*>(p) = v.get_ref<const std::string&>();
    return true;
  case FieldKind::Vec2: {
    float f[2];
    if (!readFloats(v, 2, "vec2", f)) return false;
    *static_cast<Vec2*>(p) = Vec2(f[0], f[1]);
    return true;
  }
  case FieldKind::Vec3: {
    float f[3];
    if (!readFloats(v, 3, "vec3", f)) return false;
    *static_cast<Vec3*>(p) = Vec3(f[0], f[1], f[2]);
    return true;
  }
  case FieldKind::Vec4: {
    float f[4];
    if (!readFloats(v, 4, "vec4", f)) return false;
    *static_cast<Vec4*>(p) = Vec4(f[0], f[1], f[2], f[3]);
    return true;
  }
  case FieldKind::Color:
    return writeColor(v, *static_cast<Color*>(p));
  case FieldKind::Rotation:
    return writeRotation(v, *static_cast<Quat*>(p));
  case FieldKind::Enum:
    return writeEnum(t, v, p);
  case FieldKind::ObjectRef:
    return writeObjectRef(t, v, p);
  case FieldKind::BehaviourRef:
    return writeBehaviourRef(t, v, p);
  case FieldKind::Array:
    return writeArray(t, v, p);
  case FieldKind::Record:
    return writeRecord(t, v, p);
  case FieldKind::Actions:
    return writeActions(v, *static_cast<ActionList*>(p));
  }
  // Reached by a kind that has no case above.
  return fail("cannot be set from a file");
}

// Accepts any JSON number that is whole and fits an int, and leaves `out` unchanged otherwise.
bool Writer::readInt(const Json& v, int& out) {
  constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Must come first, because the JSON library also counts unsigned numbers as integers. Read as
  // int64_t, 18446744073709551615 would wrap to -1 and pass the range check below.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(hi)) return fail(v.dump() + " is out of range for int");
    out = static_cast<int>(v.get<uint64_t>());
    return true;
  }
  if (v.is_number_integer()) {
    int64_t i = v.get<int64_t>();
    if (i < lo || i > hi) return fail(v.dump() + " is out of range for int");
    out = static_cast<int>(i);
    return true;
  }
  if (v.is_number_float()) {
    // 3.0 and 1e3 are whole numbers a designer may well write for an int; 2.5 is a mistake.
    double d = v.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) return expected("int", v);
    // A double holds both int limits exactly, so a value that passes can be cast without overflow.
    if (d < static_cast<double>(lo) || d > static_cast<double>(hi))
      return fail(v.dump() + " is out of range for int");
    out = static_cast<int>(d);
    return true;
  }
  return expected("int", v);
}

bool Writer::readFloat(const Json& v, float& out) {
  if (!v.is_number()) return expected("float", v);
  double d = v.get<double>();
  // Narrowing a double beyond the float range is undefined behaviour.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
    return fail(v.dump() + " is out of range for float");
  out = static_cast<float>(d);
  return true;
}

// Reads exactly `n` numbers. A first quick pass stops at the first bad element; the second pass
// then starts over, only to give each bad element a message of its own. [1, "x", null] as a vec3
// reports [1] and [2].
bool Writer::readFloats(const Json& v, size_t n, const std::string& what, float* out) {
  if (!v.is_array() || v.size() != n) return expected(what + " (" + std::to_string(n) + " numbers)", v);
  // Nearly always plain numbers: the element's place in the path is only worked out for a message.
  bool plain = true;
  for (size_t i = 0; i < n && plain; ++i) {
    const Json& e = v[i];
    const double d = e.is_number() ? e.get<double>() : 0;
    plain = e.is_number() && std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX);
    if (plain) out[i] = static_cast<float>(d);
  }
  if (plain) return true;
  bool ok = true;
  for (size_t i = 0; i < n; ++i) {
    PathGuard g(m_path, i);
    // The read stands before `&& ok`, so an earlier failure does not keep later elements from
    // being checked.
    ok = readFloat(v[i], out[i]) && ok;
  }
  return ok;
}

bool Writer::writeColor(const Json& v, Color& out) {
  static const std::string what = "color ([r, g, b], [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\")";
  if (v.is_string()) {
    if (!parseHexColor(v.get_ref<const std::string&>(), out)) return expected(what, v);
    return true;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return expected(what, v);
  // Alpha is 1 unless a fourth number replaces it. Array numbers are used as they are, without the
  // division by 255 of the hex form and without clamping.
  float c[4] = {1, 1, 1, 1};
  if (!readFloats(v, v.size(), "color", c)) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool Writer::writeRotation(const Json& v, Quat& out) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4))
    return expected("rotation ([pitch, yaw, roll] in degrees or a quaternion [x, y, z, w])", v);
  float f[4];
  if (!readFloats(v, v.size(), "rotation", f)) return false;
  if (v.size() == 3) {
    out = fromEuler(Vec3(f[0], f[1], f[2]));
    return true;
  }
  // The file puts w last and the constructor takes it first: [0, 0, 0, 1] becomes (1, 0, 0, 0),
  // which is no turn.
  Quat q(f[3], f[0], f[1], f[2]);
  // Normalising divides by the length, so one close to zero would give no usable rotation. Any
  // other length is fine: [0, 0, 0, 2] ends up as no turn.
  if (glm::length(q) < 1e-6f) return fail("a rotation quaternion cannot be all zero");
  out = glm::normalize(q);
  return true;
}

// Takes a name or a number. A name's place in enumNames is its value, so the names must stand for
// 0, 1, 2 and so on without gaps: with "Easy" and "Hard", "Hard" writes 1.
bool Writer::writeEnum(const FieldType& t, const Json& v, void* p) {
  // Only messages need the designer's name of the type.
  auto typeName = [&] { return displayTypeName(t.name); };
  int value = 0;
  if (v.is_string()) {
    const std::string& name = v.get_ref<const std::string&>();
    auto it = std::find(t.enumNames.begin(), t.enumNames.end(), name);
    if (it == t.enumNames.end()) {
      // A type without names can be given only as a number, and then any int is accepted.
      if (t.enumNames.empty()) return expected(typeName() + " (a number)", v);
      return fail("unknown value " + inQuotes(name) + " for " + typeName() + suggestion(name, t.enumNames));
    }
    value = static_cast<int>(it - t.enumNames.begin());
  } else if (v.is_number()) {
    if (!readInt(v, value)) return false;
    // With names, the number is the index of a name; a number past them names no value.
    if (!t.enumNames.empty() && (value < 0 || value >= static_cast<int>(t.enumNames.size())))
      return fail(std::to_string(value) + " is out of range for " + typeName() + " (0 to " +
                  std::to_string(t.enumNames.size() - 1) + ")");
  } else {
    return expected(typeName() + " (a name or a number)", v);
  }
  // `p` points at the enum's own type, not at an int, so the type itself does the store.
  t.setInt(p, value);
  return true;
}

// Finds what a reference text names within the same file. "#id" may lead to an object or to a
// component; a path leads to an object, with component -1. Both need at least one character to
// look up.
bool Writer::resolve(const std::string& text, Target& out) {
  if (text.empty() || text == "#") return fail("empty reference");
  if (text[0] == '#') {
    auto it = m_file->ids.find(text.substr(1));
    if (it == m_file->ids.end()) return fail("no object or component with id " + inQuotes(text));
    out = it->second;
    return true;
  }
  int32_t n = findPath(*m_file, text);
  if (n < 0) return fail("no object at path " + inQuotes(text));
  out = {n, -1};
  return true;
}

bool Writer::writeObjectRef(const FieldType& t, const Json& v, void* p) {
  // Null leaves the field as it is, and neither records a target when checking nor takes one when
  // building, which keeps the two walks in step.
  if (v.is_null()) return true;
  if (m_mode == Mode::Build) {
    Target target = nextTarget();
    // The value's text is not read again, since checking has already turned it into a node index.
    if (!t.assignRef(p, m_built->objects[static_cast<size_t>(target.node)]))
      return fail("the object was refused");
    return true;
  }
  if (!v.is_string()) return expected("an object reference (\"#id\", a path or null)", v);
  if (m_mode == Mode::Plain) return fail("references are not allowed here");
  Target target;
  if (!resolve(v.get_ref<const std::string&>(), target)) return false;
  // "#componentId" in an object field means the object that holds the component.
  m_recorded->push_back({target.node, -1});
  return true;
}

// Accepts the id of a component, an id or path of an object that holds a fitting one, or an object
// and a type name. Whatever the form, checking ends with one target that names an exact component,
// so building has nothing left to choose.
bool Writer::writeBehaviourRef(const FieldType& t, const Json& v, void* p) {
  if (v.is_null()) return true;
  if (m_mode == Mode::Build) {
    if (!t.assignRef(p, builtTarget(nextTarget()))) return fail("the behaviour was refused");
    return true;
  }
  auto wanted = [&] { return wantedTypeName(t); };
  if (!v.is_string() && !v.is_object())
    return expected("a reference to a " + wanted() + " (\"#id\", a path, {\"object\", \"type\"} or null)", v);
  if (m_mode == Mode::Plain) return fail("references are not allowed here");

  // Finds out whether a component's type suits the field by assigning that type's prototype to it.
  // This writes to `p`, so it must run only when checking, where `p` is scratch; the two other
  // modes have returned by now.
  auto fits = [&](const PreparedComponent& c) { return t.assignRef(p, &m_prototypes->of(*c.type)); };
  Target target;
  if (v.is_string()) {
    const std::string& text = v.get_ref<const std::string&>();
    if (!resolve(text, target)) return false;
    // An id of a component names that one alone. If it does not fit, its neighbours on the object
    // are not tried.
    if (target.component >= 0) {
      const PreparedComponent& c = componentAt(target);
      if (!fits(c))
        return fail("expected a " + wanted() + ", but " + inQuotes(text) + " is a " + c.type->name);
    } else {
      // "#objectId" or a path: the first behaviour on that object that fits.
      const auto& components = m_file->nodes[static_cast<size_t>(target.node)].components;
      auto it = std::find_if(components.begin(), components.end(), fits);
      if (it == components.end()) return fail(inQuotes(text) + " has no " + wanted());
      target.component = static_cast<int32_t>(it - components.begin());
    }
  } else {
    for (auto& [key, value] : v.items())
      if (std::find(kTypedRefKeys.begin(), kTypedRefKeys.end(), key) == kTypedRefKeys.end())
        return fail("unknown key " + inQuotes(key) + " in a reference" + suggestion(key, kTypedRefKeys));
    auto object = v.find("object");
    auto type = v.find("type");
    if (object == v.end() || !object->is_string() || type == v.end() || !type->is_string())
      return fail("a reference object needs \"object\" and \"type\" strings");
    const std::string& text = object->get_ref<const std::string&>();
    const std::string& typeName = type->get_ref<const std::string&>();
    if (!resolve(text, target)) return false;
    const auto& components = m_file->nodes[static_cast<size_t>(target.node)].components;
    // Takes the first component with exactly this type name. With two of the same type on one
    // object, the second can be reached only by its own id.
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const PreparedComponent& c) { return c.type->name == typeName; });
    if (it == components.end()) return fail(inQuotes(text) + " has no " + typeName);
    if (!fits(*it)) return fail("expected a " + wanted() + ", but " + typeName + " is not one");
    // Replaces any component that the id itself named: only its object matters in this form.
    target.component = static_cast<int32_t>(it - components.begin());
  }
  m_recorded->push_back(target);
  return true;
}

// Gives the array the length found in the file, so a shorter list also drops elements that were
// there before. Every element is tried even after one has failed, and each reports under its own
// index.
bool Writer::writeArray(const FieldType& t, const Json& v, void* p) {
  if (!v.is_array()) return expected(displayTypeName(t.name), v);
  // Resized before the loop, because arrayAt needs an element to point at, and not during it,
  // since growing could move the elements.
  t.arrayResize(p, v.size());
  bool ok = true;
  for (size_t i = 0; i < v.size(); ++i) {
    PathGuard g(m_path, i);
    ok = write(*t.element, v[i], t.arrayAt(p, i)) && ok;
  }
  return ok;
}

// Writes only the fields the value mentions; the others keep what they hold. An unknown key is
// reported and the rest are still checked, so one run shows all the mistakes in the record.
bool Writer::writeRecord(const FieldType& t, const Json& v, void* p) {
  auto typeName = [&] { return displayTypeName(t.name); };
  if (!v.is_object()) return expected(typeName() + " (an object)", v);
  bool ok = true;
  for (auto& [key, value] : v.items()) {
    PathGuard g(m_path, "." + key);
    const FieldInfo* field = nullptr;
    for (const FieldInfo& f : *t.recordFields)
      if (f.name == key) field = &f;
    if (!field) {
      std::vector<std::string> names;
      for (const FieldInfo& f : *t.recordFields) names.push_back(f.name);
      ok = fail("unknown field" + suggestion(key, names, typeName() + " has"));
      continue;
    }
    ok = write(*field->type, value, field->access(p)) && ok;
  }
  return ok;
}

// The value alone decides the type, as the operation is not known here: 3 becomes an int, while
// 3.0 and 2.5 become floats. Null becomes the empty value.
bool Writer::readArgument(const Json& v, Value& out) {
  if (v.is_boolean())
    out = v.get<bool>();
  else if (v.is_string())
    out = v.get<std::string>();
  else if (v.is_number_integer()) {
    int i = 0;
    if (!readInt(v, i)) return false;
    out = i;
  } else if (v.is_number()) {
    float f = 0;
    if (!readFloat(v, f)) return false;
    out = f;
  } else if (v.is_null()) {
    out = std::monostate{};
  } else {
    return expected("an argument (bool, number or string)", v);
  }
  return true;
}

bool Writer::writeActions(const Json& v, ActionList& list) {
  if (!v.is_array()) return expected("actions (an array of {\"target\", \"op\", \"arg\"})", v);
  // Each action needs a target, so plain reading refuses the whole list, even an empty one.
  if (m_mode == Mode::Plain) return fail("references are not allowed here");
  // Checking leaves `list` untouched and only records one target for each action.
  if (m_mode == Mode::Check) {
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) {
      PathGuard g(m_path, i);
      ok = checkBinding(v[i]) && ok;
    }
    return ok;
  }
  // The file's actions replace any the behaviour set up itself.
  list.bindings.clear();
  for (const Json& b : v) {
    Value arg;
    if (auto a = b.find("arg"); a != b.end() && !readArgument(*a, arg)) return false;
    // One target for each binding, in the order checkBinding recorded them. Reading "op" without a
    // test relies on that check having passed, since the key must exist and hold a string.
    list.bindings.push_back({Ref<EngineObject>(builtTarget(nextTarget())), b["op"].get<std::string>(), arg});
  }
  return true;
}

// Checks one action in full: its keys, its target, and whether that target has the operation and
// can take the argument. It records exactly one target on success and none on failure.
bool Writer::checkBinding(const Json& b) {
  if (!b.is_object()) return expected("an action {\"target\", \"op\", \"arg\"}", b);
  for (auto& [key, value] : b.items())
    if (std::find(kBindingKeys.begin(), kBindingKeys.end(), key) == kBindingKeys.end())
      return fail("unknown key " + inQuotes(key) + suggestion(key, kBindingKeys, "known keys"));
  auto targetIt = b.find("target");
  auto opIt = b.find("op");
  if (targetIt == b.end()) return fail("an action needs a \"target\"");
  if (opIt == b.end() || !opIt->is_string()) return fail("an action needs an \"op\" string");
  const std::string& op = opIt->get_ref<const std::string&>();
  auto argIt = b.find("arg");
  Value arg;
  // An "arg" of null counts as no argument at all.
  bool hasArg = argIt != b.end() && !argIt->is_null();
  if (hasArg && !readArgument(*argIt, arg)) return false;

  Target target;
  std::string targetText;
  if (targetIt->is_object()) {
    // The typed form names one behaviour: reuse the behaviour-reference reading on a scratch Ref.
    static const FieldType& anyBehaviour = FieldTraits<Ref<SceneBehaviour>>::type();
    Ref<SceneBehaviour> scratch;
    // writeBehaviourRef records its target itself. It is taken off again here and added at the
    // end, once the operation has passed too, so the action does not record it twice.
    size_t before = m_recorded->size();
    PathGuard g(m_path, ".target");
    if (!writeBehaviourRef(anyBehaviour, *targetIt, &scratch)) return false;
    target = m_recorded->back();
    m_recorded->resize(before);
    targetText =
        (*targetIt)["type"].get<std::string>() + " on " + inQuotes((*targetIt)["object"].get<std::string>());
  } else if (targetIt->is_string()) {
    targetText = inQuotes(targetIt->get_ref<const std::string&>());
    // The guard lives only in this branch, so later messages about the operation point at the
    // action and not at its target.
    PathGuard g(m_path, ".target");
    if (!resolve(targetIt->get_ref<const std::string&>(), target)) return false;
  } else {
    PathGuard g(m_path, ".target");
    return expected("a target (\"#id\", a path or {\"object\", \"type\"})", *targetIt);
  }

  // Tests the argument against one operation. One that is left out passes whatever the operation
  // takes. The converted value is thrown away, since building stores the argument as it was
  // written.
  auto takes = [&](const TypeInfo& type, const Operation& o) {
    Value converted;
    if (!hasArg) return true;
    if (o.arg == ArgKind::None) return fail(type.name + "." + op + " takes no argument");
    if (!convertValue(arg, o.arg, converted))
      return fail(type.name + "." + op + " takes " + argKindName(o.arg) + ", got " + describeValue(*argIt));
    return true;
  };
  auto opNames = [](const TypeInfo& type, std::vector<std::string>& out) {
    for (const Operation& o : type.operations) out.push_back(o.name);
  };

  // A target that names a component must have the operation itself; other behaviours on the object
  // do not count.
  if (target.component >= 0) {
    const TypeInfo& type = *componentAt(target).type;
    const Operation* o = type.findOperation(op);
    if (!o) {
      std::vector<std::string> names;
      opNames(type, names);
      return fail(targetText + " (" + type.name + ") has no operation " + inQuotes(op) +
                  suggestion(op, names, type.name + " has"));
    }
    if (!takes(type, *o)) return false;
  } else if (op == "SetActive") {
    // The object handles this one itself, so it needs no behaviour that offers it.
    Value on;
    if (hasArg && !convertValue(arg, ArgKind::Bool, on))
      return fail("SetActive takes bool, got " + describeValue(*argIt));
  } else {
    // A message to the object: every behaviour that has the operation gets it; one must have it.
    bool any = false;
    // Starts with the object's own operation, so a slip such as "SetActve" can be matched to it.
    std::vector<std::string> names{"SetActive"};
    for (const PreparedComponent& c : m_file->nodes[static_cast<size_t>(target.node)].components) {
      opNames(*c.type, names);
      if (const Operation* o = c.type->findOperation(op)) {
        any = true;
        // The argument must suit every behaviour that has the operation, because each of them will
        // receive it.
        if (!takes(*c.type, *o)) return false;
      }
    }
    if (!any)
      return fail(targetText + " has no behaviour with operation " + inQuotes(op) + suggestion(op, names));
  }
  m_recorded->push_back(target);
  return true;
}

} // namespace

// Checks one field's value and appends the targets of its references to `targets`, in the order
// applyFieldWrite will need them. `field` must belong to `owner`. After a failure `targets` may
// hold only part of the references, so it is of use only when this returns true.
bool checkFieldValue(const PreparedFile& file, int32_t node, Prototypes& prototypes, const TypeInfo& owner,
                     const FieldInfo& field, const Json& value, std::vector<Target>& targets,
                     std::vector<std::string>& errors) {
  Writer::Context context;
  context.file = &file;
  context.node = node;
  context.prototypes = &prototypes;
  context.recorded = &targets;
  Writer w(Writer::Mode::Check, context, {{owner.name, ".", field.name}}, errors);
  SceneBehaviour* scratch = &prototypes.of(owner);
  // The address handed to access must come from a SceneBehaviour pointer; applyFieldWrite passes
  // the same kind, so both reach the field alike.
  return w.write(*field.type, value, field.access(static_cast<void*>(scratch)));
}

// Reads a value into `storage`, which must be of the type that `type` describes. `label`,
// `labelEnd` and `key` are joined to start the field path in messages. With no file or node set,
// nothing here can look up a reference.
bool readPlainValue(const FieldType& type, const Json& value, void* storage, std::string_view file,
                    std::string_view here, std::string_view label, std::string_view labelEnd,
                    std::string_view key, std::vector<std::string>& errors) {
  Writer::Context context;
  context.whereFile = file;
  context.whereHere = here;
  Writer w(Writer::Mode::Plain, context, {{label, labelEnd, key}}, errors);
  return w.write(type, value, storage);
}

// Writes one checked field into a live behaviour. `write.targets` must come from checking this
// same value, and the objects and behaviours in `built` must all exist by now, since a reference
// may point to any of them.
bool applyFieldWrite(const PreparedFile& file, int32_t node, const BuiltObjects& built,
                     const FieldWrite& write, SceneBehaviour& target, std::string& error) {
  std::vector<std::string> errors;
  Writer::Context context;
  context.file = &file;
  context.node = node;
  context.built = &built;
  context.targets = &write.targets;
  Writer w(Writer::Mode::Build, context, {{target.type().name, ".", write.field->name}}, errors);
  if (w.write(*write.field->type, *write.value, write.field->access(static_cast<void*>(&target))))
    return true;
  // The caller has room for one message, so it gets the first.
  error = errors.empty() ? "cannot write " + write.field->name : errors.front();
  return false;
}

} // namespace lp::scenefile
