#pragma once
// An object of the scene graph: a name, a tag, an active flag, a transform in a hierarchy, and the
// behaviours attached to it. The World owns every object; everyone else holds a Ref.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/core/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

class World;

enum class Space { Self, World };

class SceneObject final : public EngineObject {
public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  [[nodiscard]] World& world() const { return *m_world; }

  // ---- identity ----
  [[nodiscard]] const std::string& name() const { return m_name; }
  void setName(std::string name) { m_name = std::move(name); }
  [[nodiscard]] const std::string& tag() const { return m_tag; }
  void setTag(std::string tag);
  [[nodiscard]] bool compareTag(std::string_view tag) const { return m_tag == tag; }
  /// The path from the scene root, "Canvas/Popup/OK".
  [[nodiscard]] std::string path() const;

  // ---- activity ----
  [[nodiscard]] bool activeSelf() const { return m_activeSelf; }
  [[nodiscard]] bool activeInHierarchy() const { return m_activeInHierarchy; }
  /// Shows or hides the object and its children; behaviours get onEnable/onDisable as their state changes.
  void setActive(bool active);

  // ---- local transform ----
  [[nodiscard]] Vec3 localPosition() const { return m_localPosition; }
  void setLocalPosition(Vec3 p);
  [[nodiscard]] Quat localRotation() const { return m_localRotation; }
  void setLocalRotation(Quat q);
  [[nodiscard]] Vec3 localEulerAngles() const { return toEuler(m_localRotation); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(fromEuler(degrees)); }
  [[nodiscard]] Vec3 localScale() const { return m_localScale; }
  void setLocalScale(Vec3 s);

  // ---- world transform ----
  [[nodiscard]] Vec3 position() const;
  void setPosition(Vec3 p);
  /// Kept with the world matrix, like it.
  [[nodiscard]] Quat rotation() const;
  void setRotation(Quat q);
  [[nodiscard]] Vec3 eulerAngles() const { return toEuler(rotation()); }
  void setEulerAngles(Vec3 degrees) { setRotation(fromEuler(degrees)); }
  [[nodiscard]] Vec3 lossyScale() const;
  /// The object's world matrix, kept until the object or an ancestor moves.
  [[nodiscard]] const Mat4& localToWorld() const;
  [[nodiscard]] Mat4 worldToLocal() const;
  void setPositionAndRotation(Vec3 p, Quat q);
  /// While watched (a count: every watcher stops as often as it started), the world's move listeners hear
  /// when this object's world pose changes, its parents' moves included.
  void watchMoves(bool on) { m_moveWatchers += on ? 1 : -1; }
  /// Set by the UI's layout on every object it walks: from then on a move of the object tells the world
  /// (World::uiVersion) that the layout must be redone.
  void markLaidOutByUi() { m_laidOutByUi = true; }

  [[nodiscard]] Vec3 forward() const { return rotation() * kForward; }
  [[nodiscard]] Vec3 right() const { return rotation() * kRight; }
  [[nodiscard]] Vec3 up() const { return rotation() * kUp; }

  /// Turns the object so its forward points at `target`.
  void lookAt(Vec3 target, Vec3 worldUp = kUp);
  void lookAt(const SceneObject& target, Vec3 worldUp = kUp) { lookAt(target.position(), worldUp); }
  /// Rotates by Euler angles in degrees about the object's own axes or the world's.
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);
  /// Orbits `point` about `axis` (world space) by `degrees`, turning the object with it.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void translate(Vec3 delta, Space space = Space::Self);

  [[nodiscard]] Vec3 transformPoint(Vec3 local) const;
  [[nodiscard]] Vec3 inverseTransformPoint(Vec3 world) const;
  /// Directions ignore scale; vectors include it.
  [[nodiscard]] Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  [[nodiscard]] Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
  [[nodiscard]] Vec3 transformVector(Vec3 local) const;
  [[nodiscard]] Vec3 inverseTransformVector(Vec3 world) const;

  // ---- hierarchy ----
  [[nodiscard]] SceneObject* parent() const { return m_parent; }
  /// Re-parents; with keepWorldPose the object stays where it is on screen.
  void setParent(SceneObject* parent, bool keepWorldPose = true);
  [[nodiscard]] size_t childCount() const { return m_children.size(); }
  /// The i-th child, or nullptr (logged once) when out of range.
  [[nodiscard]] SceneObject* child(size_t i) const;
  [[nodiscard]] const std::vector<SceneObject*>& children() const { return m_children; }
  /// A descendant by name or by a path of names ("Panel/OK").
  [[nodiscard]] SceneObject* findChild(std::string_view path) const;
  [[nodiscard]] SceneObject& root();
  [[nodiscard]] size_t siblingIndex() const;
  void setSiblingIndex(size_t index);
  [[nodiscard]] bool isChildOf(const SceneObject& ancestor) const;

  // ---- behaviours ----
  /// Adds a behaviour of type T; it wakes at once if the object is active (and no scene is being built).
  template <class T>
  T* addBehaviour() {
    return static_cast<T*>(addBehaviour(typeOf<T>()));
  }
  SceneBehaviour* addBehaviour(const TypeInfo& type);

  template <class T>
  [[nodiscard]] T* get() const {
    for (auto& b : m_behaviours)
      if (!b->m_destroyQueued)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& b : m_behaviours)
      if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    return out;
  }
  /// On this object or a descendant, depth first; inactive descendants only when asked.
  template <class T>
  [[nodiscard]] T* getInChildren(bool includeInactive = false) const {
    if (!includeInactive && !m_activeInHierarchy && m_parent) return nullptr;
    if (T* t = get<T>()) return t;
    for (SceneObject* c : m_children)
      if (includeInactive || c->m_activeSelf)
        if (T* t = c->getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> getAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  [[nodiscard]] T* getInParent() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
      if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<SceneBehaviour>>& behaviours() const {
    return m_behaviours;
  }
  [[nodiscard]] SceneBehaviour* behaviourByType(std::string_view typeName) const;

  /// Calls operation `op` on every behaviour that has one; nobody having it is fine.
  void sendMessage(std::string_view op, const Value& arg = {});

  /// Destroys the object and its children at the end of the frame. Twice is harmless.
  void destroy();
  [[nodiscard]] bool destroyQueued() const { return m_destroyQueued; }

  /// Keeps this root object alive across scene loads.
  void setPersistent(bool p) { m_persistent = p; }
  [[nodiscard]] bool persistent() const { return m_persistent; }
  /// The scene-file id this object was loaded under ("" for objects made in code).
  [[nodiscard]] const std::string& fileId() const { return m_fileId; }
  void setFileId(std::string id);

private:
  friend class World;

  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    for (auto& b : m_behaviours)
      if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    for (SceneObject* c : m_children)
      if (includeInactive || c->m_activeSelf) c->collectInChildren<T>(out, includeInactive);
  }
  void updateActiveInHierarchy(std::vector<SceneObject*>& changed);
  void markWorldDirty();
  void markSubtreeDirty();

  World* m_world;
  std::string m_name;
  std::string m_tag = "Untagged";
  std::string m_fileId;
  bool m_activeSelf = true;
  bool m_activeInHierarchy = true;
  bool m_destroyQueued = false;
  bool m_persistent = false;
  bool m_dead = false;  // being freed by the destruction flush
  uint32_t m_scene = 0; // the scene load that made it
  uint64_t m_order = 0;

  Vec3 m_localPosition{0, 0, 0};
  Quat m_localRotation = kIdentity;
  Vec3 m_localScale{1, 1, 1};
  mutable Mat4 m_worldMatrix{1.0f};
  mutable Quat m_worldRotation = kIdentity;
  mutable Vec3 m_worldScale{1, 1, 1};
  mutable bool m_worldDirty = true;
  int m_moveWatchers = 0;
  bool m_laidOutByUi = false;

  SceneObject* m_parent = nullptr;
  std::vector<SceneObject*> m_children;
  std::vector<std::unique_ptr<SceneBehaviour>> m_behaviours;
};

} // namespace lp
