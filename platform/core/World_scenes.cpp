// Scene switching: immediate and asynchronous loads, persistent objects.
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace lp {

const SceneEntry* World::sceneEntry(std::string_view name) const {
  for (const SceneEntry& e : m_buildList)
    if (e.name == name) return &e;
  return nullptr;
}

void World::unloadScene() {
  for (auto& o : m_objects)
    if (!o->parent() && !o->persistent()) queueDestroy(*o);
  flushDestroyed();
  // Pending starts and scheduled calls of the persistent objects stay; those of the dead read null.
  std::erase_if(m_scheduled, [](const ScheduledCall& c) { return !c.target; });
  eachSystem([this](WorldSystem& s) { s.sceneUnloaded(*this); });
}

bool World::switchTo(const std::string& name, const std::shared_ptr<const void>& prepared,
                     std::string& error) {
  unloadScene();
  ++m_sceneSerial;
  m_sceneSwitchFrame = m_time.frameCount;
  m_activeScene = name;
  beginConstruction();
  bool ok = m_sceneSource->build(*this, prepared, error);
  endConstruction();
  // The load is the end of a frame: what the scene destroyed while waking goes before its first frame.
  flushDestroyed();
  eachSystem([this](WorldSystem& s) { s.sceneLoaded(*this); });
  return ok;
}

bool World::loadSceneNow(std::string_view name, std::string* error) {
  ++m_busy;
  struct Done {
    int& busy;
    ~Done() { --busy; }
  } done{m_busy};
  std::string err;
  auto fail = [&](std::string message) {
    m_lastLoadError = message;
    if (error) *error = message;
    return false;
  };
  const SceneEntry* entry = sceneEntry(name);
  if (!entry) return fail("scene \"" + std::string(name) + "\" is not in the build's scene list");
  if (!m_sceneSource) return fail("cannot load scene \"" + std::string(name) + "\": no scene source is set");
  auto prepared = m_sceneSource->prepare(entry->file, err);
  if (!prepared) return fail(err);
  if (!switchTo(entry->name, prepared, err)) return fail(err);
  m_lastLoadError.clear();
  return true;
}

void World::loadFailed(const std::string& scene, const std::string& error) {
  m_lastLoadError = error;
  logError(error);
  if (m_loadFailureHandler) m_loadFailureHandler(*this, scene, error);
}

void World::loadScene(std::string_view name) {
  if (!sceneEntry(name)) {
    loadFailed(std::string(name), "scene \"" + std::string(name) + "\" is not in the build's scene list");
    return;
  }
  m_pendingScene = name;
}

std::shared_ptr<AsyncLoad> World::loadSceneAsync(std::string_view name) {
  auto load = std::make_shared<AsyncLoad>();
  load->m_name = name;
  const SceneEntry* entry = sceneEntry(name);
  if (!entry) {
    load->m_error = "scene \"" + std::string(name) + "\" is not in the build's scene list";
    load->m_done = true;
    loadFailed(load->m_name, load->m_error);
    return load;
  }
  load->m_file = entry->file;
  m_asyncLoads.push_back(load);
  return load;
}

// One stage per frame, so a loading screen sees the bar move: read and check the file, then wait at 0.9
// for activation, then switch at the end of a frame.
void World::advanceAsyncLoads() {
  if (m_asyncLoads.empty()) return;
  std::vector<std::shared_ptr<AsyncLoad>> loads = m_asyncLoads;
  for (auto& load : loads) {
    if (load->m_stage == 0) {
      load->m_progress = 0.3f;
      load->m_stage = 1;
    } else if (load->m_stage == 1) {
      std::string err;
      load->m_prepared = m_sceneSource ? m_sceneSource->prepare(load->m_file, err) : nullptr;
      if (!load->m_prepared) {
        load->m_error = m_sceneSource ? err : "no scene source is set";
        load->m_done = true;
        load->m_stage = 3;
        loadFailed(load->m_name, load->m_error);
        continue;
      }
      load->m_progress = 0.9f;
      load->m_stage = 2;
    } else if (load->m_stage == 2 && load->allowActivation) {
      load->m_stage = 3;
      std::erase(m_asyncLoads, load);
      std::string err;
      bool ok = switchTo(load->m_name, load->m_prepared, err);
      load->m_prepared.reset();
      load->m_progress = 1.0f;
      load->m_done = true;
      if (ok)
        m_lastLoadError.clear();
      else {
        load->m_error = err;
        loadFailed(load->m_name, err);
      }
      return; // one switch per frame: other pending loads go on from the next frame
    }
  }
  std::erase_if(m_asyncLoads, [](auto& l) { return l->m_done; });
}

} // namespace lp
