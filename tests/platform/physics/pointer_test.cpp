#include "PhysicsScene.h"

#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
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

} // namespace

TEST(CameraRaycaster, aTapThatMissesTheUiReachesTheObjectInFront) {
  test::PhysicsScene s;
  installUi(s.world);
  Input::of(s.world)->setScreenSize({1280, 720});
  SceneObject* eye = s.object("Eye", {0, 1, 0});
  eye->addBehaviour<Camera>();
  auto* raycaster = eye->addBehaviour<CameraRaycaster>();
  BoxCollider* lamp = s.box("Lamp", {0, 1, 6}, {1, 1, 1});
  auto* clickable = lamp->object().addBehaviour<Clickable>();
  s.box("Hidden", {3, 1, 6}, {1, 1, 1})->layer = 7;

  EXPECT_EQ(raycaster->hitObject({640, 360}), &lamp->object());
  EXPECT_EQ(raycaster->hitObject({5, 5}), nullptr);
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
