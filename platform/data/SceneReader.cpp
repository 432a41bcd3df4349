// Reading a scene or template document into its prepared form. Two passes: the first lays out every
// object (expanding template instances) and every id; the second checks the field values and overrides,
// whose references may name anything in the file, before or after them.
#include "platform/data/SceneLibrary.h"
#include "platform/data/SceneMessages.h"

#include <algorithm>
#include <unordered_set>

namespace lp::scenefile {

std::string nodePath(const PreparedFile& file, int32_t node) {
  std::vector<const std::string*> names;
  for (int32_t n = node; n >= 0; n = file.nodes[static_cast<size_t>(n)].parent)
    names.push_back(&file.nodes[static_cast<size_t>(n)].name);
  std::string out;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += **it;
  }
  return out;
}

namespace {

// The first match wins, trying the next object of the same name when the first has no such descendant.
int32_t findAmong(const PreparedFile& file, const std::vector<int32_t>& among, std::string_view path) {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (int32_t n : among) {
    const PreparedNode& node = file.nodes[static_cast<size_t>(n)];
    if (node.name != head) continue;
    if (slash == std::string_view::npos) return n;
    if (int32_t hit = findAmong(file, node.children, path.substr(slash + 1)); hit >= 0) return hit;
  }
  return -1;
}

} // namespace

int32_t findPath(const PreparedFile& file, std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return -1;
  return findAmong(file, file.roots, path);
}

int32_t findBelow(const PreparedFile& file, int32_t from, std::string_view path) {
  if (path.empty()) return from;
  return findAmong(file, file.nodes[static_cast<size_t>(from)].children, path);
}

namespace {

const std::vector<std::string> kSceneKeys{"objects"};
const std::vector<std::string> kObjectKeys{"id",         "name",      "tag",        "active",
                                           "persistent", "transform", "components", "children"};
const std::vector<std::string> kInstanceKeys{"template",   "id",         "name",      "tag",
                                             "active",     "persistent", "transform", "overrides",
                                             "components", "children"};
const std::vector<std::string> kTransformKeys{"position", "rotation", "scale"};
const std::vector<std::string> kOverrideKeys{"path", "active", "tag", "type", "enabled", "fields"};

bool isReservedComponentKey(const std::string& key) {
  return key == "type" || key == "id" || key == "enabled" || key == "fields";
}

bool isValidId(const std::string& id) {
  if (id.empty()) return false;
  return std::none_of(id.begin(), id.end(), [](char c) { return c == '/' || c == '#' || c == ' '; });
}

std::string index(std::string_view label, size_t i) {
  return std::string(label) + "[" + std::to_string(i) + "]";
}

class Reader {
public:
  Reader(SceneLibrary& library, PreparedFile& out, std::vector<std::string>& errors)
      : m_library(library), m_out(out), m_errors(errors), m_baseNesting(library.nesting()) {}

  void readScene();
  void readTemplate();
  /// Once the file is read without an error: moves the field values out of the document, which is then
  /// freed. The rest of the document (names, transforms, the nesting) is in the nodes by now, and a
  /// kept template need not hold both.
  void keepValuesOnly();

private:
  struct PendingComponent {
    int32_t node;
    size_t index;
    const Json* json;
  };
  struct PendingOverrides {
    int32_t root;
    std::string templateName;
    const PreparedFile* templ;
    const Json* list;
  };

  // `where` names the object before its name is known ("Canvas/children[2]"); `parentPath`, when given,
  // is the path of `parent`, which saves working it out again for every child.
  void readObject(const Json& j, int32_t parent, const std::string& where,
                  const std::string* parentPath = nullptr);
  void readInstance(const Json& j, int32_t parent, const std::string& where, const std::string* parentPath);
  void readLooks(const Json& j, int32_t n, const std::string& here);
  void readTransform(const Json& j, int32_t n, const std::string& here);
  void readComponents(const Json& list, int32_t n, const std::string& here);
  void readChildren(const Json& list, int32_t n, const std::string& here);
  bool readName(const Json& j, const std::string& where, std::string& out);
  bool readId(const Json& j, const std::string& here, std::string& out);
  void addId(const std::string& id, Target target, const std::string& here);
  int32_t addNode(int32_t parent);
  bool grow(size_t parts, const std::string& where);
  void finish();
  void checkFields(const PendingComponent& pc);
  void checkField(int32_t n, size_t index, const std::string& key, const Json& value);
  void applyOverrides(const PendingOverrides& po);

  void checkUnknownKeys(const Json& j, const std::vector<std::string>& known, const std::string& here,
                        const std::string& label = {}) {
    for (auto& [key, value] : j.items())
      if (std::find(known.begin(), known.end(), key) == known.end())
        error(here, label + key + ": unknown key" + suggestion(key, known, "known keys"));
  }
  template <class T>
  void readPlain(const Json& j, const char* key, T& out, const std::string& here, std::string_view label = {},
                 std::string_view labelEnd = {}) {
    if (auto it = j.find(key); it != j.end())
      readPlainValue(FieldTraits<T>::type(), *it, &out, m_out.file, here, label, labelEnd, key, m_errors);
  }
  [[nodiscard]] std::string prefix(const std::string& where) const {
    return where.empty() ? m_out.file + ": " : m_out.file + ": " + where + ": ";
  }
  void error(const std::string& where, const std::string& message) {
    m_errors.push_back(prefix(where) + message);
  }
  PreparedNode& node(int32_t n) { return m_out.nodes[static_cast<size_t>(n)]; }

  SceneLibrary& m_library;
  PreparedFile& m_out;
  std::vector<std::string>& m_errors;
  std::vector<PendingComponent> m_components;
  std::vector<PendingOverrides> m_overrides;
  bool m_template = false;                     // a template, whose values are kept (keepValuesOnly)
  std::unordered_set<const Json*> m_ownValues; // values of this document that writes point at
  int m_baseNesting;                           // objects open in the files that lead to this one
  bool m_tooBig = false;                       // the load passed SceneLibrary::kMaxSize: reading stops
};

void Reader::readScene() {
  const Json& doc = m_out.doc;
  if (!doc.is_object())
    return error({}, "expected an object with \"objects\" (an array), got " + describeValue(doc));
  checkUnknownKeys(doc, kSceneKeys, {});
  auto objects = doc.find("objects");
  if (objects == doc.end()) return error({}, "expected \"objects\" (an array)");
  if (!objects->is_array()) return error({}, "objects: expected array, got " + describeValue(*objects));
  for (size_t i = 0; i < objects->size(); ++i) readObject((*objects)[i], -1, index("objects", i));
  finish();
}

void Reader::readTemplate() {
  m_template = true;
  const Json& doc = m_out.doc;
  if (!doc.is_object())
    return error({}, "expected one object (the template's root), got " + describeValue(doc));
  if (doc.contains("objects"))
    return error({}, "a template file holds one root object, not a list of \"objects\"");
  readObject(doc, -1, "(root)");
  finish();
}

void Reader::keepValuesOnly() {
  // Writes copied from templates point at those templates' values, which they keep alive.
  m_out.values.reserve(m_ownValues.size());
  for (PreparedNode& n : m_out.nodes)
    for (PreparedComponent& comp : n.components)
      for (FieldWrite& w : comp.writes)
        if (m_ownValues.contains(w.value)) {
          m_out.values.push_back(std::move(const_cast<Json&>(*w.value)));
          w.value = &m_out.values.back();
        }
  m_out.doc = Json();
}

void Reader::finish() {
  // Fields first: an override of a field must replace the value the template's own file gave it.
  for (const PendingComponent& pc : m_components) checkFields(pc);
  for (const PendingOverrides& po : m_overrides) applyOverrides(po);
}

// Counts `parts` more objects, components or references towards the load's limit; false once past it.
bool Reader::grow(size_t parts, const std::string& where) {
  if (m_tooBig) return false;
  m_out.size += parts;
  if (m_out.size <= SceneLibrary::kMaxSize) return true;
  m_tooBig = true;
  error(where, "the scene expands to more than " + std::to_string(SceneLibrary::kMaxSize) +
                   " objects, components and references" + m_library.fileChain());
  return false;
}

int32_t Reader::addNode(int32_t parent) {
  auto n = static_cast<int32_t>(m_out.nodes.size());
  m_out.nodes.emplace_back().parent = parent;
  if (parent >= 0)
    node(parent).children.push_back(n);
  else
    m_out.roots.push_back(n);
  return n;
}

bool Reader::readName(const Json& j, const std::string& where, std::string& out) {
  auto it = j.find("name");
  if (it == j.end()) return false;
  if (!it->is_string()) {
    error(where, "name: expected string, got " + describeValue(*it));
    return false;
  }
  const std::string& name = it->get_ref<const std::string&>();
  // Paths are names joined by '/', so a name with one could never be found.
  if (name.empty() || name.find('/') != std::string::npos) {
    error(where, "name: " + inQuotes(name) + " must be non-empty and without '/'");
    return false;
  }
  out = name;
  return true;
}

bool Reader::readId(const Json& j, const std::string& here, std::string& out) {
  auto it = j.find("id");
  if (it == j.end()) return false;
  if (!it->is_string()) {
    error(here, "id: expected string, got " + describeValue(*it));
    return false;
  }
  const std::string& id = it->get_ref<const std::string&>();
  if (!isValidId(id)) {
    error(here, "id: " + inQuotes(id) + " must be non-empty and without '/', '#' or spaces");
    return false;
  }
  out = id;
  return true;
}

void Reader::addId(const std::string& id, Target target, const std::string& here) {
  auto [it, added] = m_out.ids.emplace(id, target);
  if (!added)
    error(here, "duplicate id " + inQuotes(id) + " (also used by " + nodePath(m_out, it->second.node) + ")");
}

void Reader::readObject(const Json& j, int32_t parent, const std::string& where,
                        const std::string* parentPath) {
  if (!j.is_object()) return error(where, "expected an object, got " + describeValue(j));
  if (m_tooBig) return;
  // Reading recurses per level of children and through every template instance into the next file; the
  // count runs over the whole chain, so a runaway chain of files cannot exhaust the stack either.
  int& nesting = m_library.nesting();
  if (nesting >= SceneLibrary::kMaxNesting)
    return error(where, "objects nest deeper than " + std::to_string(SceneLibrary::kMaxNesting) +
                            m_library.fileChain());
  struct Nesting {
    explicit Nesting(int& n) : m_n(n) { ++m_n; }
    ~Nesting() { --m_n; }
    int& m_n;
  } open(nesting);
  m_out.depth = std::max(m_out.depth, nesting - m_baseNesting);
  if (j.contains("template")) return readInstance(j, parent, where, parentPath);
  std::string name;
  if (!readName(j, where, name)) {
    if (!j.contains("name")) error(where, "an object needs a \"name\"");
    return;
  }
  if (!grow(1, where)) return;
  int32_t n = addNode(parent);
  std::string here = parentPath ? *parentPath + "/" + name : std::string();
  node(n).name = std::move(name);
  if (!parentPath) here = nodePath(m_out, n);
  checkUnknownKeys(j, kObjectKeys, here);
  if (std::string id; readId(j, here, id)) {
    addId(id, {n, -1}, here);
    node(n).fileId = id;
  }
  readLooks(j, n, here);
  if (auto it = j.find("components"); it != j.end()) readComponents(*it, n, here);
  if (auto it = j.find("children"); it != j.end()) readChildren(*it, n, here);
}

void Reader::readInstance(const Json& j, int32_t parent, const std::string& where,
                          const std::string* parentPath) {
  const Json& templateKey = j["template"];
  if (!templateKey.is_string())
    return error(where, "template: expected string, got " + describeValue(templateKey));
  const std::string& templateName = templateKey.get_ref<const std::string&>();
  std::string name;
  bool named = readName(j, where, name);
  std::string label =
      named ? (parent >= 0 ? (parentPath ? *parentPath : nodePath(m_out, parent)) + "/" : "") + name : where;
  // The template's root is this object, whose level is already counted: the template's file reads it again.
  --m_library.nesting();
  std::shared_ptr<const PreparedFile> templ = m_library.templateFor(templateName, prefix(label), m_errors);
  ++m_library.nesting();
  if (!templ) return;
  // A template read earlier, from another file, was measured on its own: its depth counts from here.
  int levels = m_library.nesting() - 1 + templ->depth;
  if (levels > SceneLibrary::kMaxNesting)
    return error(label, "objects nest deeper than " + std::to_string(SceneLibrary::kMaxNesting) +
                            " through template " + inQuotes(templateName) + m_library.fileChain());
  m_out.depth = std::max(m_out.depth, levels - m_baseNesting);
  if (!grow(templ->size, label)) return;
  m_out.templates.push_back(templ);

  // The template's objects are copied in, every index moved by where they now start.
  auto base = static_cast<int32_t>(m_out.nodes.size());
  for (size_t k = 0; k < templ->nodes.size(); ++k) {
    PreparedNode copy = templ->nodes[k];
    copy.parent = k == 0 ? parent : copy.parent + base;
    for (int32_t& c : copy.children) c += base;
    for (PreparedComponent& comp : copy.components)
      for (FieldWrite& w : comp.writes)
        for (Target& t : w.targets) t.node += base;
    m_out.nodes.push_back(std::move(copy));
  }
  if (parent >= 0)
    node(parent).children.push_back(base);
  else
    m_out.roots.push_back(base);
  if (named) node(base).name = name;
  std::string here = named ? label : nodePath(m_out, base);
  checkUnknownKeys(j, kInstanceKeys, here);

  // Inside an instance with id "hud", the template's "timer" is "hud/timer"; without an id it is not
  // reachable from this file.
  std::string id;
  bool hasId = readId(j, here, id);
  for (size_t k = 0; k < templ->nodes.size(); ++k) {
    std::string& fileId = node(base + static_cast<int32_t>(k)).fileId;
    if (!hasId)
      fileId.clear();
    else if (k == 0)
      fileId = id;
    else if (!fileId.empty())
      fileId = id + "/" + fileId;
  }
  if (hasId) {
    addId(id, {base, -1}, here);
    for (auto& [inner, t] : templ->ids) addId(id + "/" + inner, {t.node + base, t.component}, here);
  }
  readLooks(j, base, here);
  if (auto it = j.find("components"); it != j.end()) readComponents(*it, base, here);
  if (auto it = j.find("children"); it != j.end()) readChildren(*it, base, here);
  if (auto it = j.find("overrides"); it != j.end())
    m_overrides.push_back({base, templateName, templ.get(), &*it});
}

void Reader::readLooks(const Json& j, int32_t n, const std::string& here) {
  readPlain(j, "tag", node(n).tag, here);
  readPlain(j, "active", node(n).active, here);
  readPlain(j, "persistent", node(n).persistent, here);
  if (auto it = j.find("transform"); it != j.end()) readTransform(*it, n, here);
  // Also catches a persistent template placed under a parent.
  if (node(n).persistent && node(n).parent >= 0)
    error(here, "persistent: only root objects can be persistent");
}

void Reader::readTransform(const Json& j, int32_t n, const std::string& here) {
  if (!j.is_object()) return error(here, "transform: expected object, got " + describeValue(j));
  checkUnknownKeys(j, kTransformKeys, here, "transform.");
  readPlain(j, "position", node(n).position, here, "transform.");
  readPlain(j, "rotation", node(n).rotation, here, "transform.");
  readPlain(j, "scale", node(n).scale, here, "transform.");
}

void Reader::readComponents(const Json& list, int32_t n, const std::string& here) {
  if (!list.is_array()) return error(here, "components: expected array, got " + describeValue(list));
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    std::string label = index("components", i);
    if (!c.is_object()) {
      error(here, label + ": expected an object, got " + describeValue(c));
      continue;
    }
    auto type = c.find("type");
    if (type == c.end() || !type->is_string()) {
      error(here, label + ": a component needs a \"type\" string");
      continue;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::find(typeName);
    if (!info) {
      std::vector<std::string> known;
      for (const TypeInfo* t : TypeRegistry::all()) known.push_back(t->name);
      std::string close = closestName(typeName, known);
      error(here, "unknown component type " + inQuotes(typeName) +
                      (close.empty() ? "" : " (did you mean " + inQuotes(close) + "?)"));
      continue;
    }
    if (!info->create) {
      error(here, "component type " + inQuotes(typeName) + " is abstract");
      continue;
    }
    if (!grow(1, here)) return;
    PreparedComponent comp;
    comp.type = info;
    readPlain(c, "enabled", comp.enabled, here, info->name, ".");
    size_t at = node(n).components.size();
    if (std::string id; readId(c, here, id)) addId(id, {n, static_cast<int32_t>(at)}, here);
    node(n).components.push_back(std::move(comp));
    m_components.push_back({n, at, &c});
  }
}

void Reader::readChildren(const Json& list, int32_t n, const std::string& here) {
  if (!list.is_array()) return error(here, "children: expected array, got " + describeValue(list));
  // One buffer for every child's "here/children[i]".
  std::string where = here + "/children[";
  const size_t start = where.size();
  for (size_t i = 0; i < list.size(); ++i) {
    where.resize(start);
    where += std::to_string(i);
    where += ']';
    readObject(list[i], n, where, &here);
  }
}

void Reader::checkFields(const PendingComponent& pc) {
  // Room for every field at once: prepared templates are kept, so the list should not overshoot either.
  size_t count = 0;
  for (auto& [key, value] : pc.json->items())
    count += key == "fields" && value.is_object() ? value.size() : isReservedComponentKey(key) ? 0 : 1;
  node(pc.node).components[pc.index].writes.reserve(count);
  for (auto& [key, value] : pc.json->items()) {
    if (key == "fields") {
      // Fields may also sit in "fields", for a field whose name is one of the reserved keys.
      if (!value.is_object())
        error(nodePath(m_out, pc.node), "fields: expected object, got " + describeValue(value));
      else
        for (auto& [name, v] : value.items()) checkField(pc.node, pc.index, name, v);
    } else if (!isReservedComponentKey(key)) {
      checkField(pc.node, pc.index, key, value);
    }
  }
}

void Reader::checkField(int32_t n, size_t index, const std::string& key, const Json& value) {
  PreparedComponent& comp = node(n).components[index];
  const TypeInfo& type = *comp.type;
  const FieldInfo* field = type.findField(key);
  if (!field) {
    std::vector<std::string> names;
    for (const FieldInfo& f : type.fields) names.push_back(f.name);
    std::string tail =
        names.empty() ? " (" + type.name + " has no fields)" : suggestion(key, names, type.name + " has");
    return error(nodePath(m_out, n), type.name + "." + key + ": unknown field" + tail);
  }
  FieldWrite write{field, &value, {}};
  if (m_template) m_ownValues.insert(&value);
  if (!checkFieldValue(m_out, n, m_library.prototypes(), type, *field, value, write.targets, m_errors))
    return;
  if (m_out.size + write.targets.size() > SceneLibrary::kMaxSize &&
      !grow(write.targets.size(), nodePath(m_out, n)))
    return;
  m_out.size += write.targets.size();
  std::erase_if(comp.writes, [field](const FieldWrite& w) { return w.field == field; });
  comp.writes.push_back(std::move(write));
}

void Reader::applyOverrides(const PendingOverrides& po) {
  std::string here = nodePath(m_out, po.root);
  if (!po.list->is_array()) return error(here, "overrides: expected array, got " + describeValue(*po.list));
  for (size_t i = 0; i < po.list->size(); ++i) {
    const Json& o = (*po.list)[i];
    std::string label = index("overrides", i);
    if (!o.is_object()) {
      error(here, label + ": expected an object, got " + describeValue(o));
      continue;
    }
    checkUnknownKeys(o, kOverrideKeys, here, label + ".");
    auto pathIt = o.find("path");
    if (pathIt == o.end() || !pathIt->is_string()) {
      error(here, label + ": an override needs a \"path\" string");
      continue;
    }
    // A path of names below the instance, "" for the instance itself, or "#id" of the template's own ids.
    const std::string& path = pathIt->get_ref<const std::string&>();
    int32_t target = -1;
    if (path.starts_with("#")) {
      if (auto it = po.templ->ids.find(path.substr(1)); it != po.templ->ids.end())
        target = it->second.node + po.root;
    } else {
      target = findBelow(m_out, po.root, path);
    }
    if (target < 0) {
      error(here, label + ": no object " + inQuotes(path) + " in template " + inQuotes(po.templateName));
      continue;
    }
    readPlain(o, "active", node(target).active, here, label, ".");
    readPlain(o, "tag", node(target).tag, here, label, ".");

    auto typeIt = o.find("type");
    if (typeIt == o.end()) {
      if (o.contains("fields") || o.contains("enabled"))
        error(here, label + ": an override of \"fields\" or \"enabled\" needs a \"type\"");
      continue;
    }
    if (!typeIt->is_string()) {
      error(here, label + ".type: expected string, got " + describeValue(*typeIt));
      continue;
    }
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    auto& components = node(target).components;
    auto comp = std::find_if(components.begin(), components.end(),
                             [&](const PreparedComponent& c) { return c.type->name == typeName; });
    if (comp == components.end()) {
      std::vector<std::string> names;
      for (const PreparedComponent& c : components) names.push_back(c.type->name);
      error(here,
            label + ": " + inQuotes(path) + " has no " + typeName + suggestion(typeName, names, "it has"));
      continue;
    }
    auto at = static_cast<size_t>(comp - components.begin());
    readPlain(o, "enabled", comp->enabled, here, label, ".");
    if (auto fields = o.find("fields"); fields != o.end()) {
      if (!fields->is_object()) {
        error(here, label + ".fields: expected object, got " + describeValue(*fields));
        continue;
      }
      for (auto& [key, value] : fields->items()) checkField(target, at, key, value);
    }
  }
}

} // namespace

void readDocument(SceneLibrary& library, PreparedFile& out, bool isTemplate,
                  std::vector<std::string>& errors) {
  Reader reader(library, out, errors);
  size_t before = errors.size();
  if (isTemplate)
    reader.readTemplate();
  else
    reader.readScene();
  // A scene's prepared form lives only until it is built; a template's is kept for the next instance.
  if (isTemplate && errors.size() == before) reader.keepValuesOnly();
}

} // namespace lp::scenefile
