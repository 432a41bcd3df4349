/*
 * Keeps a tree of objects whose world pose and activity follow from their parents. A move writes
 * local values and marks the subtree dirty; localToWorld rebuilds matrix, rotation and scale,
 * parents first, when they are next read. The world-space setters turn their input into local
 * values and go through the local setters. Activity is worked out for a whole subtree before the
 * World hears of it. The World also holds the version counters raised here and carries out
 * attachment and destruction.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>

namespace lp {

SceneObject::SceneObject(World& world, std::string name) : m_world(&world), m_name(std::move(name)) {}

// Calls into the world, so the world must outlive its objects.
SceneObject::~SceneObject() { m_world->tagChanged(*this, m_tag, World::kUntagged); }

void SceneObject::setTag(std::string tag) {
  if (tag == m_tag) return;
  // Must run before the move below, which overwrites the old tag and empties the new one.
  m_world->tagChanged(*this, m_tag, tag);
  m_tag = std::move(tag);
}

std::string SceneObject::path() const {
  if (!m_parent) return m_name;
  return m_parent->path() + "/" + m_name;
}

// ---- activity -------------------------------------------------------------------------------------------

void SceneObject::updateActiveInHierarchy(std::vector<SceneObject*>& changed) {
  // Reads the parent's flag, so a parent must be updated before its children; the recursion keeps
  // that order, and `changed` lists parents first.
  bool now = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
  if (now != m_activeInHierarchy) {
    m_activeInHierarchy = now;
    changed.push_back(this);
  }
  for (SceneObject* c : m_children) c->updateActiveInHierarchy(changed);
}

void SceneObject::setActive(bool active) {
  if (m_activeSelf == active) return;
  m_activeSelf = active;
  ++m_world->m_uiVersion;
  std::vector<SceneObject*> changed;
  updateActiveInHierarchy(changed);
  // The world is told once the whole subtree holds its new flags. Activating a child of an
  // inactive parent changes only m_activeSelf, so the list is empty and no call is made.
  if (!changed.empty()) m_world->activationChanged(changed);
}

// ---- transform -----------------------------------------------------------------------------------------

void SceneObject::setLocalPosition(Vec3 p) {
  // A bad value would spread into the matrices of the whole subtree, so the old position stays.
  if (!finite(p)) {
    logOnce("nan-position:" + path(), path() + ": ignored a position that is not a number");
    return;
  }
  m_localPosition = p;
  markWorldDirty();
}

void SceneObject::setLocalRotation(Quat q) {
  if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return;
  m_localRotation = glm::normalize(q);
  markWorldDirty();
}

void SceneObject::setLocalScale(Vec3 s) {
  if (!finite(s)) return;
  m_localScale = s;
  markWorldDirty();
}

void SceneObject::markWorldDirty() {
  // Raised on each accepted change, even when the subtree is already dirty and markSubtreeDirty
  // returns at once.
  ++m_world->m_transformVersion;
  if (m_laidOutByUi) ++m_world->m_uiVersion;
  markSubtreeDirty();
}

void SceneObject::markSubtreeDirty() {
  // A clean child always has a clean parent, so a dirty object's children are dirty already (and their
  // listeners were told when they became so).
  if (m_worldDirty) return;
  m_worldDirty = true;
  // Listeners hear only the step from clean to dirty: a second move before the matrix is read
  // again is not reported. They run before this object's children are marked.
  if (m_moveWatchers > 0)
    for (MoveListener* l : m_world->m_moveListeners) l->objectMoved(*this);
  for (SceneObject* c : m_children) c->markSubtreeDirty();
}

const Mat4& SceneObject::localToWorld() const {
  if (m_worldDirty) {
    Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                 glm::scale(Mat4(1.0f), m_localScale);
    if (m_parent) {
      // Must come first: the call also refreshes the parent's rotation and scale, which the next
      // two lines read directly.
      m_worldMatrix = m_parent->localToWorld() * local;
      m_worldRotation = m_parent->m_worldRotation * m_localRotation;
      m_worldScale = m_parent->m_worldScale * m_localScale;
    } else {
      m_worldMatrix = local;
      m_worldRotation = m_localRotation;
      m_worldScale = m_localScale;
    }
    m_worldDirty = false;
  }
  return m_worldMatrix;
}

Mat4 SceneObject::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 SceneObject::position() const {
  if (!m_parent) return m_localPosition;
  // Needs only the parent's matrix, so this object's own may stay dirty.
  return Vec3(m_parent->localToWorld() * Vec4(m_localPosition, 1.0f));
}

void SceneObject::setPosition(Vec3 p) {
  if (!m_parent) return setLocalPosition(p);
  setLocalPosition(Vec3(m_parent->worldToLocal() * Vec4(p, 1.0f)));
}

Quat SceneObject::rotation() const {
  if (!m_parent) return m_localRotation;
  (void)localToWorld();
  // Up to date only because localToWorld was called first; lossyScale relies on the same step.
  return m_worldRotation;
}

void SceneObject::setRotation(Quat q) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  setLocalRotation(m_parent ? glm::inverse(m_parent->rotation()) * q : q);
}

void SceneObject::setPositionAndRotation(Vec3 p, Quat q) {
  setPosition(p);
  setRotation(q);
}

Vec3 SceneObject::lossyScale() const {
  if (!m_parent) return m_localScale;
  (void)localToWorld();
  return m_worldScale;
}

void SceneObject::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 d = target - position();
  // A target this close gives no usable direction, so the rotation stays as it is.
  if (glm::length(d) < 1e-6f) return;
  setRotation(lookRotation(d, worldUp));
}

void SceneObject::rotate(Vec3 eulerDegrees, Space space) {
  Quat q = fromEuler(eulerDegrees);
  // A turn multiplied on the right is about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(m_localRotation * q);
  else
    setRotation(q * rotation());
}

void SceneObject::rotate(Vec3 axis, float degrees, Space space) {
  Quat q = angleAxis(degrees, axis);
  if (space == Space::Self)
    setLocalRotation(m_localRotation * q);
  else
    setRotation(q * rotation());
}

void SceneObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = angleAxis(degrees, axis);
  // Turns the offset from the point: around the origin, 180 degrees about the y axis takes (1,0,0)
  // to (-1,0,0).
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void SceneObject::translate(Vec3 delta, Space space) {
  // A Self delta is rotated but not scaled, so its length is in world units.
  setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

Vec3 SceneObject::transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 SceneObject::inverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1.0f)); }

// The 0 as fourth component drops the translation that transformPoint's 1 lets in.
Vec3 SceneObject::transformVector(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 0.0f)); }

Vec3 SceneObject::inverseTransformVector(Vec3 world) const {
  return Vec3(worldToLocal() * Vec4(world, 0.0f));
}

// ---- hierarchy -----------------------------------------------------------------------------------------

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = m_parent; p; p = p->m_parent)
    if (p == &ancestor) return true;
  return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == m_parent) return;
  // isChildOf does not count the object itself, so that case is tested separately.
  if (parent == this || (parent && parent->isChildOf(*this))) {
    logOnce("parent-cycle:" + path(), path() + ": cannot become a child of its own descendant");
    return;
  }
  // The world pose has to be read while the old parent is still linked.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  if (m_parent) std::erase(m_parent->m_children, this);
  m_parent = parent;
  ++m_world->m_hierarchyVersion;
  ++m_world->m_uiVersion;
  ++m_world->m_structureVersion;
  if (parent) parent->m_children.push_back(this);
  markWorldDirty();
  if (keepWorldPose) {
    setPosition(pos);
    setRotation(rot);
    Vec3 ps = parent ? parent->lossyScale() : Vec3(1.0f);
    // Divides out the new parent's scale per axis: world scale 6 under a parent of 2 gives local
    // 3. Where the parent's scale is 0, the world value is taken as it is.
    m_localScale = Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                        ps.z != 0 ? scale.z / ps.z : scale.z);
    markWorldDirty();
  }
  std::vector<SceneObject*> changed;
  // The new parent may differ in activity, so the subtree is worked out again, after the pose is
  // settled.
  updateActiveInHierarchy(changed);
  if (!changed.empty()) m_world->activationChanged(changed);
}

SceneObject* SceneObject::child(size_t i) const {
  if (i < m_children.size()) return m_children[i];
  logOnce("child-index:" + path() + ":" + std::to_string(i), path() + ": has no child " + std::to_string(i) +
                                                                 " (it has " +
                                                                 std::to_string(m_children.size()) + ")");
  return nullptr;
}

// Each name is matched against direct children only. For "Panel/OK", a first "Panel" without an
// "OK" does not end the search; the next sibling named "Panel" is tried too.
SceneObject* SceneObject::findChild(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (SceneObject* c : m_children) {
    if (c->m_name != head) continue;
    if (slash == std::string_view::npos) return c;
    if (SceneObject* deeper = c->findChild(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

SceneObject& SceneObject::root() {
  SceneObject* o = this;
  while (o->m_parent) o = o->m_parent;
  return *o;
}

void SceneObject::setFileId(std::string id) {
  m_fileId = std::move(id);
  ++m_world->m_structureVersion;
}

size_t SceneObject::siblingIndex() const {
  // A root reports 0, and setSiblingIndex leaves roots where they are.
  if (!m_parent) return 0;
  auto& sib = m_parent->m_children;
  return static_cast<size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void SceneObject::setSiblingIndex(size_t index) {
  if (!m_parent) return;
  auto& sib = m_parent->m_children;
  std::erase(sib, this);
  // Clamped after the removal: moving the first of three to index 5 leaves two siblings, so it
  // goes in at 2, the end.
  index = std::min(index, sib.size());
  sib.insert(sib.begin() + static_cast<long>(index), this);
  ++m_world->m_uiVersion; // siblings draw in this order
  ++m_world->m_structureVersion;
}

// ---- behaviours ----------------------------------------------------------------------------------------

SceneBehaviour* SceneObject::addBehaviour(const TypeInfo& type) { return m_world->attach(*this, type); }

SceneBehaviour* SceneObject::behaviourByType(std::string_view typeName) const {
  // Compares the exact type name, so a base class name does not find a derived behaviour as get<T>
  // would.
  for (auto& b : m_behaviours)
    if (b->type().name == typeName && !b->m_destroyQueued) return b.get();
  return nullptr;
}

void SceneObject::sendMessage(std::string_view op, const Value& arg) {
  // Targets are gathered as Refs first, since an operation may add or remove behaviours and so
  // change m_behaviours during the walk. Those without the operation are left out, which keeps
  // call from logging them.
  std::vector<Ref<SceneBehaviour>> targets;
  for (auto& b : m_behaviours)
    if (b->type().findOperation(op)) targets.emplace_back(b.get());
  for (auto& r : targets)
    if (SceneBehaviour* b = r.get()) b->call(op, arg);
}

void SceneObject::destroy() { m_world->queueDestroy(*this); }

} // namespace lp
