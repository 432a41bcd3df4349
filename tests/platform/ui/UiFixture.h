#pragma once
// A small screen to test UI on: a world set up with installUi, a 1920 x 1080 screen, helpers that build
// canvases and widgets in code, and taps and drags fed through Input like the window would.

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <string>

namespace lp::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class UiTest : public ::testing::Test {
protected:
  UiTest() {
    Log::setQuiet(true);
    Log::reset();
    installUi(world);
    input = Input::of(world);
    touch = TouchInput::of(world);
    events = EventSystem::of(world);
  }

  /// A root canvas at the reference resolution (scale 1 on the default screen).
  SceneObject* canvas(const std::string& name = "Canvas", int sortOrder = 0) {
    SceneObject* o = world.createObject(name);
    o->addBehaviour<Canvas>()->sortOrder = sortOrder;
    return o;
  }

  /// A child with a RectTransform: `center` is its anchored position (from the parent's centre, y up).
  SceneObject* panel(SceneObject* parent, const std::string& name, Vec2 center, Vec2 size) {
    SceneObject* o = world.createObject(name, parent);
    RectTransform* r = o->addBehaviour<RectTransform>();
    r->setSizeDelta(size);
    r->setAnchoredPosition(center);
    return o;
  }

  /// A panel with an image on it.
  SceneObject* image(SceneObject* parent, const std::string& name, Vec2 center, Vec2 size) {
    SceneObject* o = panel(parent, name, center, size);
    o->addBehaviour<Image>();
    return o;
  }

  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) world.frame(kFrame);
  }

  /// A finger down and up at a screen point, one frame each.
  void tap(Vec2 at, int finger = 0) {
    input->touchDown(finger, at);
    frame();
    input->touchUp(finger, at);
    frame();
  }

  /// A finger pressed at `from`, moved to `to` in `steps` frames, then lifted.
  void dragFinger(Vec2 from, Vec2 to, int steps = 5, int finger = 0) {
    input->touchDown(finger, from);
    frame();
    for (int i = 1; i <= steps; ++i) {
      input->touchMove(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      frame();
    }
    input->touchUp(finger, to);
    frame();
  }

  World world;
  Input* input = nullptr;
  TouchInput* touch = nullptr;
  EventSystem* events = nullptr;
};

/// The screen centre of the default screen.
inline constexpr Vec2 kCentre{960, 540};

} // namespace lp::test
