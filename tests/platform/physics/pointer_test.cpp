/*
 * Checks how CameraRaycaster carries taps and finger drags to objects in the scene. The helper
 * fixes the screen at 1280x720 and puts the camera at height 1, so the screen centre {640, 360}
 * looks straight at a box at {0, 1, 6}. Touches are fed to Input with a frame run after each, so
 * that one is handled before the next arrives.
 */
#include "PhysicsScene.h"

#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/CameraRaycaster.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

using namespace lp;

namespace {

struct Clickable : SceneBehaviour, PointerClickHandler {
  int clicks = 0;
  void onPointerClick(const PointerEvent&) override { ++clicks; }
};

/// A 1280x720 screen seen through a camera at head height looking along +z, with its raycaster.
CameraRaycaster* eyeWithRaycaster(test::PhysicsScene& s) {
  installUi(s.world);
  Input::of(s.world)->setScreenSize({1280, 720});
  SceneObject* eye = s.object("Eye", {0, 1, 0});
  eye->addBehaviour<Camera>();
  return eye->addBehaviour<CameraRaycaster>();
}

} // namespace

TEST(CameraRaycaster, aTapThatMissesTheUiReachesTheObjectInFront) {
  test::PhysicsScene s;
  auto* raycaster = eyeWithRaycaster(s);
  BoxCollider* lamp = s.box("Lamp", {0, 1, 6}, {1, 1, 1});
  auto* clickable = lamp->object().addBehaviour<Clickable>();
  s.box("Hidden", {3, 1, 6}, {1, 1, 1})->layer = 7;

  EXPECT_EQ(raycaster->hitObject({640, 360}), &lamp->object());
  EXPECT_EQ(raycaster->hitObject({5, 5}), nullptr);
  // Clears only the bit of layer 0, where the lamp is; the -1 set afterwards has all bits on and
  // lets every layer through again.
  raycaster->layerMask = ~static_cast<int>(PhysicsLayers::bit(0));
  EXPECT_EQ(raycaster->hitObject({640, 360}), nullptr) << "the lamp's layer is masked out";
  raycaster->layerMask = -1;

  Input& in = *Input::of(s.world);
  in.touchDown(0, {640, 360});
  s.run(1);
  in.touchUp(0, {640, 360});
  s.run(1);
  EXPECT_EQ(clickable->clicks, 1);
}

TEST(CameraRaycaster, aFingerHoldingAnObjectItFoundWritesTheLookAxesOnlyWhileItMoves) {
  test::PhysicsScene s;
  auto* raycaster = eyeWithRaycaster(s);
  s.box("Arm", {0, 1, 6}, {1, 1, 1});
  TouchInput& touch = *TouchInput::of(s.world);
  Input& in = *Input::of(s.world);

  struct Case {
    const char* what;
    bool lookAxes;
    Vec2 pressAt;
    float x; // "Mouse X" while the finger moves 40 px right and 20 px up
    float y;
  };
  for (const Case c :
       {Case{"held and moved", true, {640, 360}, 4.0f, 2.0f}, Case{"switched off", false, {640, 360}, 0, 0},
        Case{"pressed on nothing", true, {60, 60}, 0, 0}}) {
    SCOPED_TRACE(c.what);
    raycaster->lookAxes = c.lookAxes;
    in.touchDown(0, c.pressAt);
    s.run(1);
    // Screen y grows downwards, so -20 is a move up and gives a positive "Mouse Y". 40 px give 4.0
    // and 20 px give 2.0, a tenth per pixel.
    in.touchMove(0, c.pressAt + Vec2(40, -20));
    s.run(1);
    EXPECT_FLOAT_EQ(touch.getAxisRaw("Mouse X"), c.x);
    EXPECT_FLOAT_EQ(touch.getAxisRaw("Mouse Y"), c.y);
    s.run(1); // held still: the axes fall back to 0
    EXPECT_EQ(touch.getAxisRaw("Mouse X"), 0);
    // Lifted at the end of each case so that the next one can press finger 0 afresh.
    in.touchUp(0, c.pressAt + Vec2(40, -20));
    s.run(1);
  }

  // A raycaster switched off while a finger holds its object is no longer told about the finger.
  raycaster->lookAxes = true;
  in.touchDown(0, {640, 360});
  s.run(1);
  // Switched off between press and move: the finger still travels 60 px, but the axis must stay at
  // 0.
  raycaster->setEnabled(false);
  in.touchMove(0, {700, 360});
  s.run(1);
  EXPECT_EQ(touch.getAxisRaw("Mouse X"), 0);
  in.touchUp(0, {700, 360});
  s.run(1);
}
