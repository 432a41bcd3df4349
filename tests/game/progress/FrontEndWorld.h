#pragma once
// A world that plays the game's own front-end scenes from content/, headless, with a fresh in-memory
// saved game, and helpers to step time and press what a player presses.

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/SceneFile.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AdsTestService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace progresstest {

inline constexpr float kDt = 1.0f / 60.0f;

class FrontEnd : public ::testing::Test {
protected:
  void SetUp() override {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    world = std::make_unique<lp::World>();
    std::string error;
    ASSERT_TRUE(lp::installSceneFiles(*world, &error)) << error;
    lp::installUi(*world);
    lp::TestAdSettings ads;
    ads.loadSeconds = 0.1f;
    ads.adSeconds = 1.0f;
    this->ads = &lp::installTestAds(*world, ads);
  }

  /// Switches to `scene` at once, as the program does at start-up.
  void open(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(world->loadSceneNow(scene, &error)) << error;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->frame(kDt);
  }
  /// Plays `seconds` of frames.
  void play(float seconds) { frames(static_cast<int>(std::lround(seconds / kDt))); }

  [[nodiscard]] lp::PrefsStore& prefs() { return world->prefs(); }
  [[nodiscard]] std::string scene() const { return world->activeSceneName(); }

  /// The object at `path`, active or not; fails the test when there is none.
  lp::SceneObject* at(const std::string& path) {
    lp::SceneObject* o = world->findIncludingInactive(path);
    EXPECT_NE(o, nullptr) << "no object at " << path;
    return o;
  }
  template <class T>
  T* get(const std::string& path) {
    lp::SceneObject* o = at(path);
    T* t = o ? o->get<T>() : nullptr;
    EXPECT_NE(t, nullptr) << "nothing of the asked type at " << path;
    return t;
  }
  /// Presses the button at `path` as a tap would (nothing happens when it is not interactable).
  void press(const std::string& path) {
    if (lp::Button* b = get<lp::Button>(path)) b->press();
  }
  [[nodiscard]] bool activeAt(const std::string& path) {
    lp::SceneObject* o = at(path);
    return o && o->activeInHierarchy();
  }

  std::unique_ptr<lp::World> world;
  lp::TestAdService* ads = nullptr;
};

} // namespace progresstest
