#pragma once
// The world: every live SceneObject, the clock, the frame loop, routines, scheduled calls, the scene
// manager and the engine systems (input, physics, UI, ...) that plug into the frame.
//
// One frame, in order:
//   1. systems' beginFrame (input, pointer events)
//   2. start of behaviours that became active since the last frame
//   3. fixed steps: every fixedUpdate, then the systems' fixedStep (physics), per step of scaled time
//   4. update
//   5. routines and scheduled calls
//   6. systems' afterUpdate (animation, navigation, audio)
//   7. lateUpdate, then the systems' afterLateUpdate
//   8. end of frame: end-of-frame waits, queued destruction, a pending scene switch, systems' endFrame
//      (the preferences store saves here when a change is due)

#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace lp {

class PrefsStore;
class World;

/// An engine facility that takes part in the frame. Systems run in ascending `order` within each phase.
class WorldSystem {
public:
  virtual ~WorldSystem() = default;
  virtual void beginFrame(World&) {}
  virtual void fixedStep(World&) {}
  virtual void afterUpdate(World&) {}
  virtual void afterLateUpdate(World&) {}
  virtual void endFrame(World&) {}
  /// Called after a scene's objects were destroyed and before the next scene is built.
  virtual void sceneUnloaded(World&) {}
  /// Called after a scene was built and woken.
  virtual void sceneLoaded(World&) {}
  int order = 0;
};

/// Hears when the world pose of a watched object changes (SceneObject::watchMoves). It is told once per
/// change from a settled pose: an object moved again before anyone read its pose is not told twice.
class MoveListener {
public:
  virtual ~MoveListener() = default;
  virtual void objectMoved(SceneObject& object) = 0;
};

/// A scene in the build's list.
struct SceneEntry {
  std::string name;
  std::string file; // relative to the content folder
};

/// Reads scene and template files. The data module provides the implementation.
class SceneSource {
public:
  virtual ~SceneSource() = default;
  /// Reads and checks a scene file; the result is opaque to the world. Empty on error.
  virtual std::shared_ptr<const void> prepare(const std::string& file, std::string& error) = 0;
  /// Builds the objects of a prepared scene into the world.
  virtual bool build(World& world, const std::shared_ptr<const void>& prepared, std::string& error) = 0;
  /// Builds a template under `parent` (or as a root); nullptr on error.
  virtual SceneObject* instantiate(World& world, std::string_view templateName, SceneObject* parent,
                                   std::string& error) = 0;
};

/// The state of an asynchronous scene load.
class AsyncLoad {
public:
  [[nodiscard]] float progress() const { return m_progress; }
  [[nodiscard]] bool isDone() const { return m_done; }
  [[nodiscard]] const std::string& error() const { return m_error; }
  [[nodiscard]] const std::string& sceneName() const { return m_name; }
  /// While false the load stops at 0.9 and waits.
  bool allowActivation = true;

private:
  friend class World;
  std::string m_name;
  std::string m_file;
  std::shared_ptr<const void> m_prepared;
  float m_progress = 0;
  int m_stage = 0;
  bool m_done = false;
  std::string m_error;
};

namespace detail {
/// A small number of its own for every type asked about, so the world finds a system or a list by
/// indexing instead of hashing the type's name on every look-up.
size_t nextTypeSlot();
template <class T>
size_t typeSlot() {
  static const size_t slot = nextTypeSlot();
  return slot;
}
} // namespace detail

class World {
public:
  World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // ---- the frame ----
  /// Runs one frame of `dt` real seconds.
  void frame(float dt);
  [[nodiscard]] Time& time() { return m_time; }
  [[nodiscard]] const Time& time() const { return m_time; }
  [[nodiscard]] Random& random() { return m_random; }
  /// True while a frame runs or a scene is being loaded: what is fed to the input then comes from the game
  /// itself (its controls), not from outside.
  [[nodiscard]] bool inFrame() const { return m_busy > 0; }
  [[nodiscard]] RoutineScheduler& routines() { return m_routines; }

  // ---- objects ----
  /// Makes an active object under `parent` (or a root).
  SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
  /// The first active object with this name; a name with '/' is a path from a root ("Canvas/Popup/OK").
  /// An object queued for destruction is still found until the end of the frame.
  [[nodiscard]] SceneObject* find(std::string_view nameOrPath) const;
  /// Like find, but also finds inactive objects (for scripts and tools, which name objects by path).
  [[nodiscard]] SceneObject* findIncludingInactive(std::string_view nameOrPath) const;
  /// The first object (roots in creation order, each tree depth first, active or not) with this id from
  /// its scene file, skipping trees queued for destruction; nullptr if none. Kept until the hierarchy
  /// changes, so a script that waits on an object every frame does not walk the world every frame.
  [[nodiscard]] SceneObject* findByFileId(std::string_view id) const;
  [[nodiscard]] SceneObject* findWithTag(std::string_view tag) const;
  [[nodiscard]] std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  /// The first behaviour of type T on an active object.
  template <class T>
  [[nodiscard]] T* findBehaviour(bool includeInactive = false) const {
    for (auto& o : m_objects)
      if (includeInactive || o->activeInHierarchy())
        if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> findAllBehaviours(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : m_objects)
      if (includeInactive || o->activeInHierarchy())
        for (T* t : o->getAll<T>()) out.push_back(t);
    return out;
  }
  /// What every object is tagged until it is given a tag.
  static constexpr std::string_view kUntagged = "Untagged";

  /// The active and enabled behaviours of type T, in the order findAllBehaviours gives them, kept up to
  /// date as they are enabled and disabled: only for types that list themselves (listWhileEnabled).
  template <class T>
  [[nodiscard]] const std::vector<T*>& enabledBehaviours() const {
    return const_cast<World*>(this)->listOf<T>().items;
  }
  /// False while a scene is being built or an awake, onEnable or onDisable runs: then some behaviours are
  /// active and enabled but not yet (or no longer) listed, and a finder that must see them scans instead.
  [[nodiscard]] bool enabledListsSettled() const { return m_constructionDepth == 0 && m_lifecycleDepth == 0; }
  /// A behaviour of type T calls this from its onEnable (true) and onDisable (false).
  template <class T>
  void listWhileEnabled(T& behaviour, bool enabled) {
    std::vector<T*>& items = listOf<T>().items;
    auto it = std::lower_bound(items.begin(), items.end(), &behaviour,
                               [](const T* a, const T* b) { return listedBefore(*a, *b); });
    const bool there = it != items.end() && *it == &behaviour;
    if (enabled && !there) items.insert(it, &behaviour);
    if (!enabled && there) items.erase(it);
  }
  [[nodiscard]] std::vector<SceneObject*> roots() const;
  [[nodiscard]] size_t objectCount() const { return m_objects.size(); }
  /// Builds template `name` under `parent`; logs and returns nullptr on error.
  SceneObject* instantiate(std::string_view templateName, SceneObject* parent = nullptr);

  /// While a construction is open, new behaviours wait; closing it wakes them in creation order, so
  /// a scene's references are all set before any awake runs. Nests.
  void beginConstruction() { ++m_constructionDepth; }
  void endConstruction();

  // ---- scenes ----
  void setSceneSource(std::unique_ptr<SceneSource> source) { m_sceneSource = std::move(source); }
  [[nodiscard]] SceneSource* sceneSource() const { return m_sceneSource.get(); }
  void setBuildList(std::vector<SceneEntry> scenes) { m_buildList = std::move(scenes); }
  [[nodiscard]] const std::vector<SceneEntry>& buildList() const { return m_buildList; }
  [[nodiscard]] const SceneEntry* sceneEntry(std::string_view name) const;
  /// Switches to `name` now (between frames: at start-up and in tests). False with `error` on failure,
  /// in which case the current scene stays.
  bool loadSceneNow(std::string_view name, std::string* error = nullptr);
  /// Switches to `name` at the end of this frame.
  void loadScene(std::string_view name);
  /// Loads `name` over the next frames; the switch happens at the end of the frame it is ready and allowed.
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
  [[nodiscard]] const std::string& activeSceneName() const { return m_activeScene; }
  /// True in the frame whose end switched scenes: the new scene's behaviours have woken but not started,
  /// so a window shows the picture it had instead of drawing them half set up.
  [[nodiscard]] bool sceneSwitchedThisFrame() const { return m_sceneSwitchFrame == m_time.frameCount; }
  /// The error of the last failed load ("" if the last load worked).
  [[nodiscard]] const std::string& lastLoadError() const { return m_lastLoadError; }
  /// Called, after the error is logged, when a load asked for during play (loadScene, loadSceneAsync)
  /// fails, so the player can be told and offered a way back instead of waiting on a loading screen.
  using LoadFailureHandler = std::function<void(World&, const std::string& scene, const std::string& error)>;
  void setLoadFailureHandler(LoadFailureHandler handler) { m_loadFailureHandler = std::move(handler); }

  // ---- services ----
  [[nodiscard]] PrefsStore& prefs() { return *m_prefs; }
  void setPrefs(std::unique_ptr<PrefsStore> prefs);

  template <class T, class... Args>
  T& addSystem(Args&&... args) {
    auto sys = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *sys;
    const size_t slot = detail::typeSlot<T>();
    if (slot >= m_systemBySlot.size()) m_systemBySlot.resize(slot + 1, nullptr);
    m_systemBySlot[slot] = sys.get();
    m_systems.push_back(std::move(sys));
    sortSystems();
    return ref;
  }
  template <class T>
  [[nodiscard]] T* system() const {
    const size_t slot = detail::typeSlot<T>();
    return slot < m_systemBySlot.size() ? static_cast<T*>(m_systemBySlot[slot]) : nullptr;
  }

  /// Calls a contact hook on every active and enabled behaviour of `target` that has it.
  void dispatchTrigger(uint32_t hook, SceneObject& target, Collider& other);
  void dispatchCollision(uint32_t hook, SceneObject& target, const CollisionInfo& info);

  // ---- change counters ----
  /// Grows whenever any object's local pose, scale or parent changes; equal values mean nothing moved.
  [[nodiscard]] uint64_t transformVersion() const { return m_transformVersion; }
  /// Grows whenever an object changes parent, so what was found by walking up the hierarchy may differ.
  [[nodiscard]] uint64_t hierarchyVersion() const { return m_hierarchyVersion; }
  /// Grows whenever something the UI's layout reads may have changed: an object or behaviour made,
  /// destroyed, activated, enabled or disabled, an object reparented, or an object the UI lays out moved.
  /// The layout is redone only when it differs from the value it was made at.
  [[nodiscard]] uint64_t uiVersion() const { return m_uiVersion; }
  void touchUi() { ++m_uiVersion; }
  /// Grows whenever an object is made, queued for destruction, destroyed, reparented, moved among its
  /// siblings or given another file id: what a walk of the hierarchy finds may differ.
  [[nodiscard]] uint64_t structureVersion() const { return m_structureVersion; }
  void addMoveListener(MoveListener& listener) { m_moveListeners.push_back(&listener); }
  void removeMoveListener(MoveListener& listener) { std::erase(m_moveListeners, &listener); }

  /// Set when the game asked to quit.
  void requestQuit() { m_quitRequested = true; }
  [[nodiscard]] bool quitRequested() const { return m_quitRequested; }

private:
  friend class SceneObject;
  friend class SceneBehaviour;

  struct ListBase {
    virtual ~ListBase() = default;
  };
  template <class T>
  struct List final : ListBase {
    std::vector<T*> items;
  };
  template <class T>
  List<T>& listOf() {
    const size_t at = detail::typeSlot<T>();
    if (at >= m_enabledLists.size()) m_enabledLists.resize(at + 1);
    std::unique_ptr<ListBase>& slot = m_enabledLists[at];
    if (!slot) slot = std::make_unique<List<T>>();
    return static_cast<List<T>&>(*slot);
  }
  /// Keeps the index of tagged objects: `object` goes from tag `from` to tag `to`.
  void tagChanged(SceneObject& object, std::string_view from, std::string_view to);
  /// The world's order of behaviours: by object, then on the object by when they were added.
  static bool listedBefore(const SceneBehaviour& a, const SceneBehaviour& b);

  struct ScheduledCall {
    Ref<SceneBehaviour> target;
    std::string op;
    double at = 0;
    float interval = -1; // < 0: once
    bool cancelled = false;
  };

  // objects and behaviours (World_objects.cpp)
  SceneBehaviour* attach(SceneObject& obj, const TypeInfo& type);
  void wake(SceneBehaviour& b);
  void enableNow(SceneBehaviour& b);
  void disableNow(SceneBehaviour& b);
  void activationChanged(const std::vector<SceneObject*>& changed);
  void queueDestroy(SceneObject& obj);
  void queueDestroy(SceneBehaviour& b);
  void flushDestroyed();
  void destroyTree(SceneObject& obj, std::vector<SceneObject*>& dead);
  void runStarts();
  void sortSystems();
  // Walks a copy of the system list: a system added from inside a phase joins from the next phase on.
  template <class Fn>
  void eachSystem(Fn&& fn) {
    std::vector<WorldSystem*> systems;
    systems.reserve(m_systems.size());
    for (auto& s : m_systems) systems.push_back(s.get());
    for (WorldSystem* s : systems) fn(*s);
  }

  // scenes (World_scenes.cpp)
  void unloadScene();
  bool switchTo(const std::string& name, const std::shared_ptr<const void>& prepared, std::string& error);
  void advanceAsyncLoads();

  // calls (World_frame.cpp)
  void runScheduledCalls();
  // The frame lists hold only behaviours that are started, active and enabled, in creation order.
  struct ListEntry {
    SceneBehaviour* behaviour; // null once it left the list; the hole closes at the next merge
    uint64_t order;
  };
  template <class Fn>
  void dispatch(std::vector<ListEntry>& list, Fn&& fn);
  void setRunnable(SceneBehaviour& b, bool runnable);
  void mergeRunnable();

  Time m_time;
  int m_busy = 0; // frames and scene loads under way (a load runs inside a frame too)
  // Before the systems: a system's teardown still reads them.
  uint64_t m_transformVersion = 0;
  uint64_t m_hierarchyVersion = 0;
  uint64_t m_uiVersion = 0;
  uint64_t m_structureVersion = 0;
  struct FoundById {
    uint64_t structureVersion;
    SceneObject* object;
  };
  mutable std::map<std::string, FoundById, std::less<>> m_foundById;
  std::vector<MoveListener*> m_moveListeners;
  std::vector<std::unique_ptr<ListBase>> m_enabledLists; // by detail::typeSlot
  // Objects by tag (all but the untagged), in creation order, active or not.
  std::map<std::string, std::vector<SceneObject*>, std::less<>> m_tagged;
  Random m_random;
  RoutineScheduler m_routines;
  double m_fixedAccumulator = 0;

  std::vector<std::unique_ptr<SceneObject>> m_objects;
  uint64_t m_nextOrder = 1;
  int m_constructionDepth = 0;
  int m_lifecycleDepth = 0; // inside awake, onEnable or onDisable
  std::vector<Ref<SceneBehaviour>> m_pendingWake;
  std::vector<Ref<SceneBehaviour>> m_startQueue;
  std::vector<Ref<SceneObject>> m_destroyQueue;
  std::vector<Ref<SceneBehaviour>> m_behaviourDestroyQueue;
  bool m_listsDirty = false;

  std::vector<ListEntry> m_updateList, m_fixedList, m_lateList;
  std::vector<SceneBehaviour*> m_pendingRunnable;
  bool m_listHoles = false;
  std::vector<ScheduledCall> m_scheduled;

  std::vector<std::unique_ptr<WorldSystem>> m_systems;
  std::vector<WorldSystem*> m_systemBySlot; // by detail::typeSlot, null where none was added

  std::unique_ptr<SceneSource> m_sceneSource;
  std::vector<SceneEntry> m_buildList;
  std::string m_activeScene;
  std::string m_lastLoadError;
  LoadFailureHandler m_loadFailureHandler;
  void loadFailed(const std::string& scene, const std::string& error);
  uint32_t m_sceneSerial = 0;
  uint64_t m_sceneSwitchFrame = ~uint64_t{0};
  std::string m_pendingScene;
  std::vector<std::shared_ptr<AsyncLoad>> m_asyncLoads;

  std::unique_ptr<PrefsStore> m_prefs;
  bool m_quitRequested = false;
};

} // namespace lp
