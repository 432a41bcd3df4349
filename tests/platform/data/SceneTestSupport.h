#pragma once
// Shared set-up of the scene-file tests: the fixture content folders and a world that reads files.

#include "SceneFixtures.h"

#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/SceneFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lp::test {

/// A content folder under tests/fixtures/scenes/: "good", "broken" or "plain".
inline std::string fixtureContent(const char* name) {
  return std::string(LP_TEST_FIXTURES) + "/scenes/" + name;
}

/// Every test starts with the good fixture folder, no events and the standard clips.
class SceneFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_oldRoot = contentRoot();
    setContentRoot(fixtureContent("good"));
    events().clear();
    m_clips = ClipName::known();
    Log::setQuiet(true);
  }
  void TearDown() override {
    setContentRoot(m_oldRoot);
    ClipName::known() = m_clips;
    Log::setQuiet(false);
  }

  /// Gives `world` a scene-file source and returns it.
  SceneFileSource& useFiles(World& world) {
    auto source = std::make_unique<SceneFileSource>();
    SceneFileSource& ref = *source;
    world.setSceneSource(std::move(source));
    return ref;
  }

  /// Prepares `text` as scenes/T.json and builds it into `world`; "" or the errors, one per line.
  std::string load(World& world, const std::string& text) {
    SceneFileSource& source = sourceOf(world);
    std::vector<std::string> errors;
    auto prepared = source.prepareText("scenes/T.json", text, errors);
    if (!prepared) return join(errors);
    std::string error;
    world.beginConstruction();
    bool ok = source.build(world, prepared, error);
    world.endConstruction();
    return ok ? "" : error;
  }

  /// The errors of `text` as scenes/T.json, one per line ("" when it is good).
  std::string errorsOf(const std::string& text) {
    SceneFileSource source;
    std::vector<std::string> errors;
    (void)source.prepareText("scenes/T.json", text, errors);
    return join(errors);
  }

  static std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += (out.empty() ? "" : "\n") + l;
    return out;
  }

private:
  static SceneFileSource& sourceOf(World& world) {
    if (!world.sceneSource()) world.setSceneSource(std::make_unique<SceneFileSource>());
    return static_cast<SceneFileSource&>(*world.sceneSource());
  }

  std::string m_oldRoot;
  std::vector<std::string> m_clips;
};

/// The behaviour of type T on the object at `path` (including inactive ones); fails the test if absent.
template <class T>
T* at(World& world, const std::string& path) {
  SceneObject* o = world.findIncludingInactive(path);
  EXPECT_NE(o, nullptr) << "no object at " << path;
  if (!o) return nullptr;
  T* t = o->get<T>();
  EXPECT_NE(t, nullptr) << "no such behaviour on " << path;
  return t;
}

} // namespace lp::test
