// The orbit camera: its bindings stay inside the limits, it glides to its place behind the target, and
// the bumper pulls it in front of what stands behind the target.
#include "PlayerTestKit.h"
#include "game/player/SmoothCameraAdvanced.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"

#include <algorithm>
#include <glm/geometric.hpp>

using namespace playertest;
using game::CameraControl;
using game::MouseCodeEnum;
using game::MovementType;
using game::SmoothCameraAdvanced;
using game::TargetEnum;

namespace {

// A world with a target at the origin and a camera object carrying the orbit behaviour. The
// pointers refer to objects of the yard's world and are valid only as long as the stage lives.
struct Stage {
  Yard yard;
  lp::SceneObject* target = nullptr;
  lp::SceneObject* cameraObject = nullptr;
  SmoothCameraAdvanced* orbit = nullptr;

  explicit Stage(bool withTarget = true) {
    target = yard.world.createObject("Stand");
    cameraObject = yard.world.createObject("PreviewCamera");
    cameraObject->addBehaviour<lp::Camera>();
    orbit = cameraObject->addBehaviour<SmoothCameraAdvanced>();
    // Without this the orbit camera starts with no target, which lets a test hand one over through
    // FocusOn.
    if (withTarget) orbit->target = target;
  }
  // The instance is static and would outlive this world. The destructor body runs before the
  // members go, so the reference is cleared while the yard still exists.
  ~Stage() { SmoothCameraAdvanced::instance = {}; }
};

} // namespace

TEST(OrbitCamera, oneScrollNotchShrinksDistanceHeightAndPanTogetherDownToTheirLimits) {
  Stage s;
  s.yard.frames(1);
  // All three values start close enough to their lower limits for one notch to show both a plain
  // step and a clamped one.
  s.orbit->distance.Current(3);
  s.orbit->height.Current(1.1f);
  s.orbit->panY.Current(0.2f);
  // One wheel step forward reads 0.1 on the axis for one frame.
  s.yard.input->setAxisForFrame("Mouse ScrollWheel", 0.1f);
  s.yard.frames(1, 0.02f);
  // step x 100 x frame time x axis: 2 x 100 x 0.02 x 0.1 = 0.4 off the distance.
  EXPECT_NEAR(s.orbit->distance.Current(), 2.6f, 1e-4f);
  EXPECT_FLOAT_EQ(s.orbit->height.Current(), 1) << "1.1 - 0.2 would be below the lowest height";
  // The same formula with a step of 0.5 takes 0.1 off the pan.
  EXPECT_FLOAT_EQ(s.orbit->panY.Current(), 0.1f);

  // A full axis value moves the distance by 2 x 100 x 0.02 x 1 = 4 a frame, so the limit is
  // reached at once; the other frames show that it holds.
  for (int i = 0; i < 40; ++i) {
    s.yard.input->setAxisForFrame("Mouse ScrollWheel", 1);
    s.yard.frames(1, 0.02f);
  }
  EXPECT_FLOAT_EQ(s.orbit->distance.Current(), 1);
  EXPECT_FLOAT_EQ(s.orbit->height.Current(), 1);
  EXPECT_FLOAT_EQ(s.orbit->panY.Current(), 0);
  // The negative axis adds 4 a frame: the distance goes from 1 to 5, 9 and then 10, where it is
  // cut off.
  for (int i = 0; i < 60; ++i) {
    s.yard.input->setAxisForFrame("Mouse ScrollWheel", -1);
    s.yard.frames(1, 0.02f);
  }
  EXPECT_FLOAT_EQ(s.orbit->distance.Current(), 10) << "scrolling back stops at the farthest distance";
  EXPECT_FLOAT_EQ(s.orbit->height.Current(), 5);
  EXPECT_FLOAT_EQ(s.orbit->panY.Current(), 2);
}

TEST(OrbitCamera, heldArrowPansOneUnitPerSecondUpToTheLimitAndAnAxisWinsOverAKey) {
  Stage s;
  s.yard.frames(1);
  // Replaces the whole binding list, so nothing but this key can move the pan.
  s.orbit->controls = {CameraControl(TargetEnum::PanX, "right", 1)};
  lp::Input::of(s.yard.world)->pressKey("right");
  s.yard.seconds(0.5f);
  // Half a second at one unit a second; the tolerance covers about a frame more or less.
  EXPECT_NEAR(s.orbit->panX.Current(), 0.5f, 0.03f);
  s.yard.seconds(2);
  EXPECT_FLOAT_EQ(s.orbit->panX.Current(), 1);

  // The same binding driven by a pointer axis at the same time uses the axis only.
  s.orbit->controls = {CameraControl(TargetEnum::PanX, "right", MouseCodeEnum::X, -1)};
  // "right" is still held from above. The axis alone gives -1 x 100 x 0.02 x 0.1 = -0.2; a share
  // from the key would push the result outside the tolerance of 1e-4.
  s.yard.input->setAxisForFrame("Mouse X", 0.1f);
  s.yard.frames(1, 0.02f);
  EXPECT_NEAR(s.orbit->panX.Current(), 1 - 0.2f, 1e-4f) << "the axis moved it back; the key added nothing";
  lp::Input::of(s.yard.world)->releaseKey("right");
}

TEST(OrbitCamera, glidesBehindTheTargetAndLooksAtThePointAboveIt) {
  Stage s;
  s.target->setPosition({2, 0, 5});
  // Instant movement takes out the glide, so the exact place can be checked after two frames.
  s.orbit->translationType = MovementType::Instant;
  s.orbit->rotationType = MovementType::Instant;
  s.orbit->lookAtOffset = {0, 1, 0};
  s.orbit->distance.Current(4);
  s.orbit->height.Current(2);
  s.yard.frames(2);
  EXPECT_EQ(s.cameraObject->parent(), s.target) << "the camera rides on its target";
  // The target at (2, 0, 5) plus height 2 and minus distance 4 along its forward axis gives (2, 2,
  // 1).
  EXPECT_NEAR(glm::distance(s.cameraObject->position(), lp::Vec3(2, 2, 1)), 0, 1e-4f);
  // The look-at point is the target's position plus lookAtOffset: (2, 1, 5).
  const lp::Vec3 toLook = glm::normalize(lp::Vec3(2, 1, 5) - s.cameraObject->position());
  EXPECT_NEAR(glm::dot(s.cameraObject->forward(), toLook), 1, 1e-4f);

  // Turning the stand carries the camera round it: a quarter turn puts it on the stand's left.
  s.target->setEulerAngles({0, 90, 0});
  s.yard.frames(1);
  // After the turn the target's forward is +x, so 4 units behind it is x = 2 - 4 = -2, with z
  // equal to the target's 5.
  EXPECT_NEAR(glm::distance(s.cameraObject->position(), lp::Vec3(-2, 2, 5)), 0, 1e-3f);

  // Exactly in place, a new look-at point waits until the camera next moves.
  const lp::Quat before = s.cameraObject->rotation();
  s.orbit->lookAtOffset = {0, 3, 0};
  s.yard.frames(1);
  EXPECT_NEAR(lp::angleBetween(before, s.cameraObject->rotation()), 0, 1e-3f);
}

TEST(OrbitCamera, dampedGlideNeverOvershootsAndSettles) {
  for (MovementType type : {MovementType::LinearInterpolation, MovementType::SphericalLinearInterpolation}) {
    Stage s;
    s.orbit->translationType = type;
    // Starts high and on the far side of the target, so the camera has a long way to glide.
    s.cameraObject->setPosition({0, 8, 8});
    s.yard.frames(1);
    float last = 1e9f;
    for (int i = 0; i < 200; ++i) {
      s.yard.frames(1);
      // The goal in the target's own space is height 1 and 3 units behind. The gap to it may never
      // grow from one frame to the next, apart from rounding; an overshoot would make it grow.
      const float gap = glm::distance(s.cameraObject->position(), s.target->transformPoint({0, 1, -3}));
      EXPECT_LE(gap, last + 1e-4f);
      last = gap;
    }
    EXPECT_LT(last, 0.01f);
  }
}

TEST(OrbitCamera, focusTakesTheRenderedHeightOfTheTarget) {
  Stage s(false);
  auto* body = s.yard.world.createObject("Body", s.target);
  auto* mesh = body->addBehaviour<lp::MeshRenderer>();
  mesh->shape = lp::PrimitiveShape::Box;
  // The box is 2 high with its centre at 1, so it reaches from 0 to 2 and the look-at offset
  // should be its top, 2. The mesh sits on a child, so children must be measured too.
  mesh->size = {0.5f, 2, 0.5f};
  mesh->center = {0, 1, 0};
  // A value other than zero, so that the reset by FocusOn can be seen.
  s.orbit->panX.Current(0.7f);
  s.orbit->FocusOn(s.target);
  EXPECT_NEAR(s.orbit->lookAtOffset.y, 2, 1e-4f);
  EXPECT_NEAR(s.orbit->height.Current(), 2.5f, 1e-4f);
  EXPECT_NEAR(s.orbit->distance.Current(), 3, 1e-4f);
  EXPECT_FLOAT_EQ(s.orbit->panX.Current(), 0);
  const auto& ignores = s.orbit->bumper.ourIgnores;
  EXPECT_TRUE(std::any_of(ignores.begin(), ignores.end(), [&](const auto& i) { return i.get() == s.target; }))
      << "the target is never its own obstacle";
}

TEST(OrbitCamera, aWallBehindTheTargetPullsTheCameraToItLiftedTowardsOneUnitAbove) {
  Stage s;
  s.yard.floor();
  s.orbit->translationType = MovementType::Instant;
  lp::SceneObject* wall = s.yard.world.createObject("Wall");
  // One unit deep around z = -2.5, the wall spans -3 to -2: its near face lies between the target
  // and the camera's usual place at -3.
  wall->setPosition({0, 1, -2.5f});
  wall->addBehaviour<lp::BoxCollider>()->size = {4, 2, 1};
  s.target->setPosition({0, 0.5f, 0});
  s.yard.frames(3);
  const lp::Vec3 p = s.cameraObject->position();
  EXPECT_NEAR(p.z, -2, 1e-3f) << "at the wall's face, 2 units behind";
  EXPECT_GT(p.y, 0.5f + 1.0f - 1e-3f) << "lifted towards a unit above the hit";

  wall->setActive(false);
  s.yard.frames(3);
  EXPECT_NEAR(s.cameraObject->position().z, -3, 1e-3f) << "nothing behind: back at full distance";
}

TEST(OrbitCamera, askingForTheInstanceInASceneWithoutOneAddsItToTheMainCamera) {
  Yard yard;
  // Static state left by an earlier test would otherwise answer the first request.
  SmoothCameraAdvanced::instance = {};
  EXPECT_EQ(SmoothCameraAdvanced::Instance(yard.world), nullptr) << "no camera, no orbit camera";
  lp::SceneObject* cam = yard.world.createObject("Main Camera");
  cam->addBehaviour<lp::Camera>();
  SmoothCameraAdvanced* made = SmoothCameraAdvanced::Instance(yard.world);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(&made->object(), cam);
  EXPECT_EQ(made->controls.size(), 5u) << "a new camera gets the default bindings";
  // A second request returns the same behaviour and does not add another.
  EXPECT_EQ(SmoothCameraAdvanced::Instance(yard.world), made);
  // There is no Stage here to clear the static instance, so the test does it itself before the
  // yard goes away.
  SmoothCameraAdvanced::instance = {};
}
