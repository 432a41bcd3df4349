#pragma once
// Shared pieces of the automation tests: a world with input and UI, a behaviour that runs a test's code
// every frame, scenes and widgets built in code, and playing a script to its end.

#include "platform/automation/ScriptRunner.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace autotest {

/// Runs the test's code on every frame update of its object.
class OnUpdate : public lp::SceneBehaviour {
public:
  std::function<void(OnUpdate&)> run;
  int frames = 0;
  void update() override {
    ++frames;
    if (run) run(*this);
  }
};

/// Scenes built by code; each name in the build list maps to a builder.
class CodeScenes : public lp::SceneSource {
public:
  using Builder = std::function<void(lp::World&)>;
  std::map<std::string, Builder> scenes;

  std::shared_ptr<const void> prepare(const std::string& file, std::string& error) override {
    auto it = scenes.find(file);
    if (it == scenes.end()) {
      error = "no scene " + file;
      return nullptr;
    }
    return std::make_shared<Builder>(it->second);
  }
  bool build(lp::World& world, const std::shared_ptr<const void>& prepared, std::string&) override {
    (*static_cast<const Builder*>(prepared.get()))(world);
    return true;
  }
  lp::SceneObject* instantiate(lp::World&, std::string_view, lp::SceneObject*, std::string& error) override {
    error = "no templates here";
    return nullptr;
  }
};

/// Widgets on a 1920x1080 canvas named "Canvas". Offsets are from the screen centre in canvas units, y up,
/// so offset (0, 0) is pixel (960, 540) on the reference screen.
struct UiBuilder {
  lp::World& world;
  lp::SceneObject* canvas = nullptr;

  explicit UiBuilder(lp::World& w) : world(w) {
    canvas = w.createObject("Canvas");
    canvas->addBehaviour<lp::RectTransform>();
    canvas->addBehaviour<lp::Canvas>();
  }
  /// A plain rectangle that takes hits.
  lp::Image* panel(lp::SceneObject* parent, const std::string& name, lp::Vec2 offset, lp::Vec2 size) {
    lp::SceneObject* o = world.createObject(name, parent);
    auto* rect = o->addBehaviour<lp::RectTransform>();
    rect->setAnchoredPosition(offset);
    rect->setSize(size);
    return o->addBehaviour<lp::Image>();
  }
  lp::Text* text(lp::SceneObject* parent, const std::string& name, const std::string& words) {
    lp::SceneObject* o = world.createObject(name, parent);
    auto* rect = o->addBehaviour<lp::RectTransform>();
    rect->setAnchors({0, 0}, {1, 1});
    rect->setSizeDelta({0, 0});
    auto* t = o->addBehaviour<lp::Text>();
    t->text = words;
    return t;
  }
  /// A button with an image and a child "Label" reading `label`.
  lp::Button* button(lp::SceneObject* parent, const std::string& name, const std::string& label,
                     lp::Vec2 offset = {0, 0}, lp::Vec2 size = {300, 100}) {
    lp::Image* image = panel(parent, name, offset, size);
    auto* b = image->object().addBehaviour<lp::Button>();
    text(&image->object(), "Label", label);
    return b;
  }
};

class ScriptTest : public ::testing::Test {
protected:
  ScriptTest() {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    lp::installUi(world);
    input = lp::Input::of(world);
  }

  /// Makes `names` loadable scenes built by `builders`.
  void addScenes(std::map<std::string, CodeScenes::Builder> builders) {
    auto source = std::make_unique<CodeScenes>();
    std::vector<lp::SceneEntry> list;
    for (auto& [name, build] : builders) {
      source->scenes[name] = build;
      list.push_back({name, name});
    }
    world.setSceneSource(std::move(source));
    world.setBuildList(std::move(list));
  }

  lp::ScriptRunner runner(const std::string& text, float frameTime = kDt) {
    return lp::ScriptRunner::fromText(text, "t.txt", frameTime);
  }

  /// Plays the script as the program does; returns the exit code.
  int play(lp::ScriptRunner& r, float frameTime = kDt) {
    for (int guard = 0; r.beforeFrame(world); ++guard) {
      if (guard > 1000000) {
        ADD_FAILURE() << "the script never ended";
        break;
      }
      world.frame(frameTime);
    }
    return r.exitCode();
  }

  /// An object whose update runs `fn`.
  OnUpdate& onUpdate(std::function<void(OnUpdate&)> fn, const std::string& name = "Driver") {
    OnUpdate* u = world.createObject(name)->addBehaviour<OnUpdate>();
    u->run = std::move(fn);
    return *u;
  }

  static constexpr float kDt = 1.0f / 60.0f;
  lp::World world;
  lp::Input* input = nullptr;
};

} // namespace autotest
