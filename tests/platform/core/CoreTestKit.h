#pragma once
// Shared pieces of the core tests: a journal the test behaviours write to, a behaviour that records every
// hook it receives, a tiny scene source that builds scenes in code, and the fixture that owns the world.

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace coretest {

/// What happened, in order: "Door.awake", "Door.update", "routine done".
inline std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}
inline void note(std::string line) { journal().push_back(std::move(line)); }

/// The journal lines that start with `prefix`, so a test can follow one object among many.
inline std::vector<std::string> journalOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : journal())
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

/// Writes "<object>.<hook>" for every hook it receives; an action can be hung on awake, start, update,
/// lateUpdate and onDestroy to make things happen at that point of the life cycle.
class Probe : public lp::SceneBehaviour {
public:
  std::function<void(Probe&)> onAwake, onStart, onUpdate, onLate, onDestroyed;

  void awake() override { hook("awake", onAwake); }
  void onEnable() override { hook("onEnable", {}); }
  void start() override { hook("start", onStart); }
  void fixedUpdate() override { hook("fixedUpdate", {}); }
  void update() override { hook("update", onUpdate); }
  void lateUpdate() override { hook("lateUpdate", onLate); }
  void onDisable() override { hook("onDisable", {}); }
  void onDestroy() override { hook("onDestroy", onDestroyed); }

private:
  void hook(const char* what, const std::function<void(Probe&)>& action) {
    note(name() + "." + what);
    if (action) action(*this);
  }
};

/// Builds scenes and templates from code. A scene file that has no builder "cannot be read".
class FakeScenes : public lp::SceneSource {
public:
  using Builder = std::function<void(lp::World&)>;
  using TemplateBuilder = std::function<lp::SceneObject*(lp::World&, lp::SceneObject* parent)>;

  std::map<std::string, Builder> files;
  std::map<std::string, TemplateBuilder> templates;

  std::shared_ptr<const void> prepare(const std::string& file, std::string& error) override {
    auto it = files.find(file);
    if (it == files.end()) {
      error = "cannot read " + file;
      return nullptr;
    }
    return std::make_shared<Builder>(it->second);
  }
  bool build(lp::World& world, const std::shared_ptr<const void>& prepared, std::string&) override {
    (*static_cast<const Builder*>(prepared.get()))(world);
    return true;
  }
  lp::SceneObject* instantiate(lp::World& world, std::string_view name, lp::SceneObject* parent,
                               std::string& error) override {
    auto it = templates.find(std::string(name));
    if (it == templates.end()) {
      error = "no template " + std::string(name);
      return nullptr;
    }
    return it->second(world, parent);
  }
};

/// A fresh world per test, a clean log and journal.
class CoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    lp::Log::setQuiet(true);
    lp::Log::reset();
    journal().clear();
    logMark = lp::Log::mark();
  }

  /// Runs `n` frames of `dt` seconds.
  void frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }

  /// Adds a behaviour the way a scene file does: inside a construction batch, so `setup` can fill its
  /// fields before it wakes.
  template <class T>
  T* add(lp::SceneObject* obj, const std::function<void(T&)>& setup = {}) {
    world.beginConstruction();
    T* b = obj->addBehaviour<T>();
    if (setup) setup(*b);
    world.endConstruction();
    return b;
  }
  /// A new root object named `name` with one behaviour of type T.
  template <class T>
  T* spawn(const std::string& name, const std::function<void(T&)>& setup = {},
           lp::SceneObject* parent = nullptr) {
    return add<T>(world.createObject(name, parent), setup);
  }

  [[nodiscard]] bool logged(std::string_view text) const { return lp::Log::containsSince(logMark, text); }

  lp::World world;
  size_t logMark = 0;
};

} // namespace coretest
