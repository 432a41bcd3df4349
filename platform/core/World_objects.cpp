// Objects and behaviours: creation, waking, activation, destruction.
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsStore.h"

#include <algorithm>
#include <atomic>

namespace lp {

// The atomic counter gives each call a different number, 0, 1, 2 and so on, even when calls race
// on several threads.
size_t detail::nextTypeSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

// Goes through setPrefs so that the store also gets its clock, and so that frame() can use m_prefs
// without a null check.
World::World() { setPrefs(std::make_unique<PrefsStore>(PrefsStore::inMemory())); }

World::~World() {
  // Tear down without running game hooks: the process or test is ending.
  m_updateList.clear();
  // These lists hold raw behaviour pointers, so they are emptied before the objects that own the
  // behaviours are freed.
  m_fixedList.clear();
  m_lateList.clear();
  while (!m_objects.empty()) m_objects.pop_back();
}

// The object's creation number decides first and the behaviour's own number only breaks ties.
// Behaviour 9 on object 2 comes before behaviour 5 on object 4.
bool World::listedBefore(const SceneBehaviour& a, const SceneBehaviour& b) {
  const uint64_t oa = a.object().m_order, ob = b.object().m_order;
  return oa != ob ? oa < ob : a.m_order < b.m_order;
}

// A null store is ignored, so the world keeps the one it has and m_prefs never becomes null here.
void World::setPrefs(std::unique_ptr<PrefsStore> prefs) {
  if (!prefs) return;
  m_prefs = std::move(prefs);
  // Saves are spaced on the world's own clock, so a headless run saves at the same frames every time.
  m_prefs->setClock([this] { return m_time.unscaledTime; });
}

SceneObject* World::createObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* raw = obj.get();
  ++m_uiVersion;
  // Makes findByFileId search again. A cached miss could otherwise hide the new object.
  ++m_structureVersion;
  // Objects and behaviours draw from the same counter, so a later creation has a higher number
  // whichever kind it is.
  raw->m_order = m_nextOrder++;
  raw->m_scene = m_sceneSerial;
  m_objects.push_back(std::move(obj));
  if (parent) {
    raw->m_parent = parent; // a new object's world matrix starts dirty
    parent->m_children.push_back(raw);
    raw->m_activeInHierarchy = parent->m_activeInHierarchy;
  }
  return raw;
}

// Returns null only for a type without a create function. Awake may run before this returns: at
// once if the object is active, at endConstruction while a construction is open, or on a later
// activation if the object is inactive.
SceneBehaviour* World::attach(SceneObject& obj, const TypeInfo& type) {
  if (!type.create) {
    logOnce("abstract:" + type.name, "cannot add " + type.name + ": it is abstract");
    return nullptr;
  }
  std::unique_ptr<SceneBehaviour> b = type.create();
  SceneBehaviour* raw = b.get();
  raw->m_object = &obj;
  raw->m_type = &type;
  raw->m_order = m_nextOrder++;
  obj.m_behaviours.push_back(std::move(b));
  ++m_uiVersion;
  if (m_constructionDepth > 0)
    m_pendingWake.emplace_back(raw);
  else if (obj.activeInHierarchy())
    wake(*raw);
  return raw;
}

// Only the outermost close wakes anything: going from depth 2 to 1 returns early, going from 1 to
// 0 carries on. By then the depth is 0, so a behaviour attached from an awake hook is woken
// directly by attach and does not need the swapped list.
void World::endConstruction() {
  if (m_constructionDepth == 0 || --m_constructionDepth > 0) return;
  std::vector<Ref<SceneBehaviour>> pending;
  pending.swap(m_pendingWake);
  for (auto& r : pending) {
    SceneBehaviour* b = r.get();
    // A behaviour on an inactive object is dropped from the list here; activationChanged wakes it
    // when the object becomes active.
    if (b && !b->m_destroyQueued && b->object().activeInHierarchy()) wake(*b);
  }
}

// Runs awake at most once, then enables the behaviour if it may run. Later calls only do the
// enabling.
void World::wake(SceneBehaviour& b) {
  Ref<SceneBehaviour> ref(b);
  if (!b.m_awoken) {
    // Set before the hook, so that a nested wake from inside awake() does not run it a second
    // time.
    b.m_awoken = true;
    ++m_lifecycleDepth;
    b.awake();
    --m_lifecycleDepth;
  }
  // awake() can disable or destroy the behaviour or deactivate its object, so everything is
  // checked again after it.
  if (ref && b.m_enabled && !b.m_destroyQueued && b.object().activeInHierarchy()) enableNow(b);
}

// Switching on only queues the behaviour for mergeRunnable, while switching off blanks its entries
// at once. The lists therefore never change size under a walk in dispatch, and a behaviour
// disabled during the walk is not called later in it.
void World::setRunnable(SceneBehaviour& b, bool runnable) {
  constexpr uint32_t kFrameHooks = kHookUpdate | kHookFixedUpdate | kHookLateUpdate;
  if (b.m_runnable == runnable || !(b.m_type->hooks & kFrameHooks)) return;
  b.m_runnable = runnable;
  if (runnable) {
    // Switched off and on again before the merge, a behaviour is still pending and must not be
    // queued twice.
    if (!b.m_inLists && !b.m_pendingRunnable) {
      b.m_pendingRunnable = true;
      m_pendingRunnable.push_back(&b);
    }
    return;
  }
  // One that is still pending has no entries to blank; mergeRunnable skips it because m_runnable
  // is false.
  if (!b.m_inLists) return;
  b.m_inLists = false;
  m_listHoles = true;
  for (auto* list : {&m_updateList, &m_fixedList, &m_lateList}) {
    // Blank entries keep their order number, so the list stays sorted and the binary search works.
    // The pointer check matters because a behaviour is only in the lists of the hooks it has, and
    // the search may land on a neighbour.
    auto it = std::lower_bound(list->begin(), list->end(), b.m_order,
                               [](const ListEntry& e, uint64_t order) { return e.order < order; });
    if (it != list->end() && it->behaviour == &b) it->behaviour = nullptr;
  }
}

// Called by frame() between walks, the one point where the lists shrink and grow. A behaviour that
// becomes runnable later in the frame waits for the next call.
void World::mergeRunnable() {
  auto hole = [](const ListEntry& e) { return e.behaviour == nullptr; };
  if (m_listHoles) {
    std::erase_if(m_updateList, hole);
    std::erase_if(m_fixedList, hole);
    std::erase_if(m_lateList, hole);
    m_listHoles = false;
  }
  if (m_pendingRunnable.empty()) return;
  std::vector<SceneBehaviour*> pending;
  pending.swap(m_pendingRunnable);
  std::sort(pending.begin(), pending.end(), [](auto* a, auto* b) { return a->m_order < b->m_order; });
  for (auto* list : {&m_updateList, &m_fixedList, &m_lateList}) {
    uint32_t bit = list == &m_updateList  ? kHookUpdate
                   : list == &m_fixedList ? kHookFixedUpdate
                                          : kHookLateUpdate;
    // Newcomers are appended in order, and a merge is needed only if the first of them belongs
    // before the old end. With 3, 8 in the list, adding 5, 9 gives 3, 8, 5, 9 and is merged to 3,
    // 5, 8, 9; adding 9, 12 needs no merge.
    size_t before = list->size();
    for (SceneBehaviour* b : pending)
      if (b->m_runnable && !b->m_inLists && (b->m_type->hooks & bit)) list->push_back({b, b->m_order});
    // Re-enabled behaviours go back to their place in creation order.
    if (before > 0 && list->size() > before && (*list)[before].order < (*list)[before - 1].order)
      std::inplace_merge(list->begin(), list->begin() + static_cast<long>(before), list->end(),
                         [](const ListEntry& a, const ListEntry& b) { return a.order < b.order; });
  }
  // Marked only after all three lists are filled. Marking inside the loop above would keep a
  // behaviour with several hooks out of the later lists.
  for (SceneBehaviour* b : pending) {
    b->m_pendingRunnable = false;
    if (b->m_runnable) b->m_inLists = true;
  }
}

// m_live pairs the hooks: onEnable does not run again until disableNow has cleared it. A behaviour
// that has not started is only queued for start here, and runStarts makes it runnable afterwards,
// so no frame hook comes before start().
void World::enableNow(SceneBehaviour& b) {
  if (b.m_live) return;
  b.m_live = true;
  ++m_uiVersion;
  if (b.m_started) setRunnable(b, true);
  if (!b.m_started && !b.m_startQueued) {
    b.m_startQueued = true;
    m_startQueue.emplace_back(&b);
  }
  ++m_lifecycleDepth;
  b.onEnable();
  --m_lifecycleDepth;
}

// The flag and the lists change before onDisable runs, so a nested call from the hook returns at
// once. Routines are left alone; callers that want them stopped do it themselves.
void World::disableNow(SceneBehaviour& b) {
  if (!b.m_live) return;
  b.m_live = false;
  ++m_uiVersion;
  setRunnable(b, false);
  ++m_lifecycleDepth;
  b.onDisable();
  --m_lifecycleDepth;
}

void World::activationChanged(const std::vector<SceneObject*>& changed) {
  // Hooks below may destroy objects or attach behaviours, so the walk uses its own copies of weak
  // references and not the live vectors.
  std::vector<Ref<SceneObject>> objects(changed.begin(), changed.end());
  for (auto& r : objects) {
    SceneObject* o = r.get();
    if (!o) continue;
    std::vector<Ref<SceneBehaviour>> behaviours;
    for (auto& b : o->m_behaviours) behaviours.emplace_back(b.get());
    for (auto& br : behaviours) {
      SceneBehaviour* b = br.get();
      if (!b || b->m_destroyQueued) continue;
      // Reads the state as it is now. If an earlier hook switched the object back, the behaviours
      // follow the latest state.
      if (o->m_activeInHierarchy) {
        if (m_constructionDepth > 0 && !b->m_awoken) continue; // woken when the construction closes
        wake(*b);
      } else {
        disableNow(*b);
        if (b->m_hasRoutines) m_routines.stopOwnedBy(b);
      }
    }
  }
}

// Repeats until the queue is empty, so a behaviour enabled by another's start() is started in the
// same frame.
void World::runStarts() {
  while (!m_startQueue.empty()) {
    std::vector<Ref<SceneBehaviour>> batch;
    batch.swap(m_startQueue);
    for (auto& r : batch) {
      SceneBehaviour* b = r.get();
      if (!b) continue;
      b->m_startQueued = false;
      // One disabled before its turn leaves the queue unstarted. Its queued flag is already
      // cleared, so enableNow can queue it again.
      if (b->m_started || !b->m_live || b->m_destroyQueued) continue;
      b->m_started = true;
      b->start();
      if (b->m_live && !b->m_destroyQueued) setRunnable(*b, true);
    }
  }
}

// ---- finding -------------------------------------------------------------------------------------------

static SceneObject* findPath(const std::vector<std::unique_ptr<SceneObject>>& objects, std::string_view path,
                             bool includeInactive) {
  // The first part must name a root and findChild resolves the rest: "/A/B/C" looks for root "A",
  // then "B/C" below it. If that root has no match, the search goes on to the next root of the
  // same name.
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& o : objects) {
    if (o->parent() || o->name() != head) continue;
    SceneObject* hit = slash == std::string_view::npos ? o.get() : o->findChild(path.substr(slash + 1));
    if (hit && (includeInactive || hit->activeInHierarchy())) return hit;
  }
  return nullptr;
}

// A plain name matches an active object at any depth, while a slash makes it a path from the
// roots. "/A" therefore finds only a root.
SceneObject* World::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) return findPath(m_objects, nameOrPath, false);
  for (auto& o : m_objects)
    if (o->activeInHierarchy() && o->name() == nameOrPath) return o.get();
  return nullptr;
}

SceneObject* World::findIncludingInactive(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) return findPath(m_objects, nameOrPath, true);
  for (auto& o : m_objects)
    if (o->name() == nameOrPath) return o.get();
  return nullptr;
}

// Keeps each tag's list in creation order, which decides what findWithTag returns first. Untagged
// objects are not indexed. The object must be listed under the old tag, or its former entry stays
// behind.
void World::tagChanged(SceneObject& object, std::string_view from, std::string_view to) {
  auto byOrder = [](const SceneObject* a, const SceneObject* b) { return a->m_order < b->m_order; };
  if (from != kUntagged)
    if (auto it = m_tagged.find(from); it != m_tagged.end()) {
      std::erase(it->second, &object);
      if (it->second.empty()) m_tagged.erase(it);
    }
  if (to != kUntagged) {
    auto it = m_tagged.find(to);
    if (it == m_tagged.end()) it = m_tagged.emplace(std::string(to), std::vector<SceneObject*>{}).first;
    auto& list = it->second;
    // Objects are mostly tagged as they are made, after every object already in the list.
    if (list.empty() || byOrder(list.back(), &object))
      list.push_back(&object);
    else
      list.insert(std::upper_bound(list.begin(), list.end(), &object, byOrder), &object);
  }
}

SceneObject* World::findWithTag(std::string_view tag) const {
  // There is no index for this tag, so all objects are scanned.
  if (tag == kUntagged) {
    for (auto& o : m_objects)
      if (o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
  }
  auto it = m_tagged.find(tag);
  if (it == m_tagged.end()) return nullptr;
  for (SceneObject* o : it->second)
    if (o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  if (tag == kUntagged) {
    for (auto& o : m_objects)
      if (o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
  }
  if (auto it = m_tagged.find(tag); it != m_tagged.end())
    for (SceneObject* o : it->second)
      if (o->activeInHierarchy()) out.push_back(o);
  return out;
}

// Depth first, parent before children. A queued object hides its whole subtree, which will be
// destroyed with it.
static SceneObject* findById(const SceneObject& o, std::string_view id) {
  if (o.destroyQueued()) return nullptr;
  if (o.fileId() == id) return const_cast<SceneObject*>(&o);
  for (SceneObject* c : o.children())
    if (SceneObject* hit = findById(*c, id)) return hit;
  return nullptr;
}

// Caches misses as well as hits. An entry counts only while the structure version is unchanged,
// and creating, queueing or flushing objects raises it, so a stale pointer is not returned after a
// flush.
SceneObject* World::findByFileId(std::string_view id) const {
  auto known = m_foundById.find(id);
  if (known != m_foundById.end() && known->second.structureVersion == m_structureVersion)
    return known->second.object;
  SceneObject* hit = nullptr;
  for (auto& o : m_objects)
    if (!o->parent() && (hit = findById(*o, id))) break;
  if (known != m_foundById.end()) {
    known->second = {m_structureVersion, hit};
  } else {
    if (m_foundById.size() >= 256) m_foundById.clear(); // ids a script asks for: a handful
    m_foundById.emplace(std::string(id), FoundById{m_structureVersion, hit});
  }
  return hit;
}

std::vector<SceneObject*> World::roots() const {
  std::vector<SceneObject*> out;
  for (auto& o : m_objects)
    if (!o->parent()) out.push_back(o.get());
  return out;
}

SceneObject* World::instantiate(std::string_view templateName, SceneObject* parent) {
  if (!m_sceneSource) {
    logOnce("no-scene-source", "cannot instantiate templates: no scene source is set");
    return nullptr;
  }
  std::string error;
  SceneObject* obj = m_sceneSource->instantiate(*this, templateName, parent, error);
  if (!obj) logError(error);
  return obj;
}

// ---- destruction ---------------------------------------------------------------------------------------

void World::queueDestroy(SceneObject& obj) {
  // Keeps one queue entry per object. Its descendants are not flagged until destroyTree runs.
  if (obj.m_destroyQueued) return;
  obj.m_destroyQueued = true;
  ++m_uiVersion;
  ++m_structureVersion;
  m_destroyQueue.emplace_back(&obj);
}

void World::queueDestroy(SceneBehaviour& b) {
  if (b.m_destroyQueued) return;
  b.m_destroyQueued = true;
  ++m_uiVersion;
  m_behaviourDestroyQueue.emplace_back(&b);
}

// Lists the parent before its children. An object queued together with its parent is listed twice,
// and flushDestroyed removes the repeat.
void World::destroyTree(SceneObject& obj, std::vector<SceneObject*>& dead) {
  obj.m_destroyQueued = true;
  dead.push_back(&obj);
  for (SceneObject* c : obj.m_children) destroyTree(*c, dead);
}

// Frees what was queued, in passes: disable all, call onDestroy on all, unlink, then free. Memory
// goes last, so hooks can still reach the other members of the batch.
void World::flushDestroyed() {
  while (!m_destroyQueue.empty() || !m_behaviourDestroyQueue.empty()) {
    ++m_uiVersion;
    ++m_structureVersion;
    std::vector<Ref<SceneObject>> objects;
    objects.swap(m_destroyQueue);
    std::vector<Ref<SceneBehaviour>> behaviours;
    behaviours.swap(m_behaviourDestroyQueue);

    std::vector<SceneBehaviour*> deadBehaviours;
    for (auto& r : behaviours)
      if (SceneBehaviour* b = r.get()) deadBehaviours.push_back(b);
    std::vector<SceneObject*> deadObjects;
    for (auto& r : objects)
      if (SceneObject* o = r.get()) destroyTree(*o, deadObjects);
    // Sorting by address serves only to bring duplicates together.
    std::sort(deadObjects.begin(), deadObjects.end());
    deadObjects.erase(std::unique(deadObjects.begin(), deadObjects.end()), deadObjects.end());
    for (SceneObject* o : deadObjects) {
      o->m_dead = true;
      for (auto& b : o->m_behaviours) {
        b->m_destroyQueued = true;
        deadBehaviours.push_back(b.get());
      }
    }
    // Hooks run in creation order. Numbers are unique, so duplicates end up side by side for the
    // unique step.
    std::sort(deadBehaviours.begin(), deadBehaviours.end(),
              [](auto* a, auto* b) { return a->m_order < b->m_order; });
    deadBehaviours.erase(std::unique(deadBehaviours.begin(), deadBehaviours.end()), deadBehaviours.end());

    // Hooks may queue more destruction; that is handled by the next pass of the loop.
    for (SceneBehaviour* b : deadBehaviours) {
      disableNow(*b);
      if (b->m_hasRoutines) m_routines.stopOwnedBy(b);
    }
    // A behaviour that never had awake() gets no onDestroy() either.
    for (SceneBehaviour* b : deadBehaviours)
      if (b->m_awoken) b->onDestroy();
    for (SceneBehaviour* b : deadBehaviours) {
      // onDestroy may have started routines or enabled a behaviour again, so both are undone once
      // more, this time without hooks.
      if (b->m_hasRoutines) m_routines.stopOwnedBy(b);
      b->m_live = false;
      setRunnable(*b, false);
      b->m_dead = true;
    }

    // This list holds raw pointers and must be purged before the behaviours are freed.
    std::erase_if(m_pendingRunnable, [](SceneBehaviour* b) { return b->m_dead; });
    std::erase_if(m_pendingWake, [](const Ref<SceneBehaviour>& r) { return !r || r->m_destroyQueued; });

    // Behaviours destroyed on their own (their object lives on).
    for (SceneBehaviour* b : deadBehaviours) {
      SceneObject& o = b->object();
      if (o.m_dead) continue;
      std::erase_if(o.m_behaviours, [b](const std::unique_ptr<SceneBehaviour>& p) { return p.get() == b; });
    }
    // Only the top of a destroyed subtree needs unlinking, since its parent lives on. This reads
    // the parents, so it comes before the erase that frees the objects.
    for (SceneObject* o : deadObjects)
      if (o->m_parent && !o->m_parent->m_dead) std::erase(o->m_parent->m_children, o);
    std::erase_if(m_objects, [](const std::unique_ptr<SceneObject>& o) { return o->m_dead; });
  }
}

} // namespace lp
