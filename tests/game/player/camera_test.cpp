// The first/third-person camera: where it sits, how far it tilts, how it turns the character.
#include "PlayerTestKit.h"
#include "game/player/CameraClearance.h"

using namespace playertest;
using game::CameraPerspective;

namespace {

/// The camera's pitch as the view sees it: positive looks up.
float viewTilt(const lp::SceneObject& camera) {
  const lp::Vec3 f = camera.forward();
  // The height of a unit forward vector is the sine of its pitch. The clamp matters because
  // rounding can push it just past 1, where asin returns NaN.
  return std::asin(lp::clamp(f.y, -1, 1)) * lp::kRad2Deg;
}

float yawOf(const lp::SceneObject& o) { return o.eulerAngles().y; }

} // namespace

TEST(PlayerCamera, tiltStopsAtTheLimitAndComesBackAtOnce) {
  Yard yard;
  yard.floor();
  Character ch(yard);
  yard.frames(1);
  yard.input->setAxis("Mouse Y", 1);
  // Three seconds of full push at sensitivity 100 would turn the view far beyond 60 degrees, so
  // the limit is what holds it there.
  yard.seconds(3);
  EXPECT_FLOAT_EQ(ch.look->xClamp, 60) << "held at the first-person limit";
  EXPECT_NEAR(viewTilt(*ch.camera), 60, 0.01f) << "a positive tilt raises the view";

  yard.input->setAxis("Mouse Y", -0.5f);
  yard.frames(1);
  // If the push beyond 60 had been stored, one frame of opposite input would only reduce the
  // excess and the tilt would still read 60.
  EXPECT_LT(ch.look->xClamp, 60) << "no wind-up stored beyond the limit";
  yard.seconds(5);
  EXPECT_FLOAT_EQ(ch.look->xClamp, -60);
  EXPECT_NEAR(viewTilt(*ch.camera), -60, 0.01f);
}

TEST(PlayerCamera, switchingToNarrowerLimitsSnapsTheTiltOnTheNextFrame) {
  struct Case {
    float push;      // Mouse Y held in first person
    float snappedTo; // the third-person limit it lands on
  };
  for (Case c : {Case{1, 15}, Case{-1, -20}}) {
    Yard yard;
    yard.floor();
    Character ch(yard);
    yard.frames(1);
    yard.input->setAxis("Mouse Y", c.push);
    yard.seconds(3);
    // Releasing the axis and waiting a second lets its smoothing die out, so the change measured
    // below comes from the new limits and not from leftover input.
    yard.input->setAxis("Mouse Y", 0);
    yard.seconds(1);
    ASSERT_FLOAT_EQ(ch.look->xClamp, 60 * c.push);
    ch.look->camchange();
    EXPECT_EQ(ch.look->cameraPerspective, CameraPerspective::ThirdPerson);
    EXPECT_FLOAT_EQ(ch.look->xClamp, 60 * c.push) << "nothing moves until the next frame";
    yard.frames(1);
    // The third-person range is -20 to 15, so 60 lands on 15 and -60 on -20 in a single frame,
    // without easing.
    EXPECT_FLOAT_EQ(ch.look->xClamp, c.snappedTo);
    EXPECT_NEAR(viewTilt(*ch.camera), c.snappedTo, 0.01f);
    ch.look->camchange();
    yard.frames(1);
    // 15 and -20 both lie inside the first-person range of -60 to 60, so switching back leaves the
    // tilt alone and does not restore the earlier 60.
    EXPECT_FLOAT_EQ(ch.look->xClamp, c.snappedTo) << "widening the range keeps the tilt";
  }
}

TEST(PlayerCamera, sitsAtTheHeadInFirstPersonAndBehindTheBodyInThirdPerson) {
  Yard yard;
  yard.floor();
  Character ch(yard);
  // Turned by 90 degrees, the character's backward direction is -x in the world. An offset applied
  // in world axes would put the camera in the wrong place and be noticed.
  ch.root->setEulerAngles({0, 90, 0});
  yard.frames(2);
  ASSERT_TRUE(ch.look->_fpsCameraHelper && ch.look->_tpsCameraHelper);
  // The first-person helper hangs from the head and the third-person one from the root, so only
  // the first-person view follows the head when it crouches.
  EXPECT_EQ(ch.look->_fpsCameraHelper->parent(), ch.head);
  EXPECT_EQ(ch.look->_tpsCameraHelper->parent(), ch.root);
  EXPECT_EQ(ch.look->FPSController.get(), ch.root);
  auto near = [](lp::Vec3 a, lp::Vec3 b) { return glm::length(a - b) < 1e-4f; };
  EXPECT_TRUE(near(ch.camera->position(), ch.head->transformPoint({0, 0.1f, 0.2f})));

  ch.look->camchange();
  yard.frames(1);
  EXPECT_TRUE(near(ch.camera->position(), ch.root->transformPoint({0, 2, -4})));
  EXPECT_LT(ch.camera->position().x, ch.root->position().x) << "behind a character that faces +x";

  ch.look->TPS_CameraOffset = {1, 3, -5}; // the offsets are read every frame
  yard.frames(1);
  EXPECT_TRUE(near(ch.camera->position(), ch.root->transformPoint({1, 3, -5})));

  ch.head->setLocalPosition({0, 1.2f, 0.3f}); // a crouching head takes the first-person view along
  ch.look->camchange();
  yard.frames(1);
  EXPECT_TRUE(near(ch.camera->position(), ch.head->transformPoint({0, 0.1f, 0.2f})));
}

TEST(PlayerCamera, theLookAxisTurnsTheCharacterAtTheSameSpeedAtAnyFrameRate) {
  float yaw[2] = {};
  // These are 100 and 20 frames a second. Two seconds take 200 frames in one run and 40 in the
  // other, so a turn counted per frame would differ about fivefold.
  const float dts[2] = {0.01f, 0.05f};
  for (int i = 0; i < 2; ++i) {
    Yard yard;
    yard.floor();
    Character ch(yard);
    // At 50 degrees a second the yaw stays below 100 degrees in two seconds, short of a wrap, so
    // the two angles can be compared directly.
    ch.look->mouseSensitivity = 50;
    yard.frames(1, dts[i]);
    yard.input->setAxis("Mouse X", 1);
    yard.seconds(2, dts[i]);
    yaw[i] = yawOf(*ch.root);
    EXPECT_NEAR(yawOf(*ch.camera), yaw[i], 0.01f) << "the camera turns with the character";
  }
  // The tolerance allows for the axis ramping up in coarser steps at the lower frame rate.
  EXPECT_NEAR(yaw[0], yaw[1], 1.5f);
  EXPECT_GT(yaw[0], 80) << "about 50 degrees a second once the axis is up to speed";
}

TEST(PlayerCamera, withoutAnAnimatorItStaysWhereItWasPlacedButStillLooks) {
  Yard yard;
  yard.floor();
  Character ch(yard, {.animator = false});
  yard.frames(2);
  EXPECT_FALSE(ch.look->_fpsCameraHelper);
  EXPECT_FALSE(ch.look->_tpsCameraHelper);
  // Without the animator there are no helpers to follow, so the camera keeps the local position it
  // was built with. Tilt and turning do not depend on them.
  EXPECT_EQ(ch.camera->localPosition(), lp::Vec3(0, 2, -4));
  yard.input->setAxis("Mouse X", 1);
  yard.input->setAxis("Mouse Y", 1);
  yard.seconds(1);
  EXPECT_GT(ch.look->xClamp, 10);
  EXPECT_GT(yawOf(*ch.root), 10);
  EXPECT_EQ(ch.camera->localPosition(), lp::Vec3(0, 2, -4));
}

TEST(PlayerCamera, thePerspectiveButtonAndCamchangeInOneFrameCancelOut) {
  Yard yard;
  yard.floor();
  Character ch(yard);
  yard.frames(1);
  yard.input->setButtonDown("Perspective");
  yard.frames(1);
  EXPECT_EQ(ch.look->cameraPerspective, CameraPerspective::ThirdPerson) << "the button alone switches";
  yard.input->setButtonUp("Perspective");
  // The button is released for a frame so that the next setButtonDown counts as a new press.
  yard.frames(1);

  yard.input->setButtonDown("Perspective");
  // The method is called by name here, and the assertion fails if that name is not found. Two
  // switches in one frame lead from third person back to third person, where a single one would
  // end in first person.
  ASSERT_TRUE(ch.look->call("camchange"));
  yard.frames(1);
  EXPECT_EQ(ch.look->cameraPerspective, CameraPerspective::ThirdPerson);
}

TEST(PlayerCamera, turnsTheWalkingCharacterNotTheLevelItStandsIn) {
  Yard yard;
  yard.floor();
  lp::SceneObject* level = yard.world.createObject("Level");
  // The character is placed under another object, so a camera that turned its topmost parent would
  // rotate the whole level.
  Character ch(yard, {.parent = level});
  yard.frames(1);
  EXPECT_EQ(ch.look->FPSController.get(), ch.root);
  yard.input->setAxis("Mouse X", 1);
  yard.seconds(1);
  EXPECT_GT(yawOf(*ch.root), 10);
  EXPECT_EQ(level->rotation(), lp::kIdentity);
}

TEST(PlayerCamera, aCameraOutsideACharacterReportsItAndStillTilts) {
  Yard yard;
  lp::SceneObject* cam = yard.world.createObject("LooseCamera");
  auto* look = cam->addBehaviour<game::PlayerCamera>();
  look->MouseYInput = "Mouse Y";
  look->mouseSensitivity = 100;
  // These limits are narrower than those of the other tests, so stopping at 30 shows that the
  // camera's own range is used even with no character to turn.
  look->FPS_MinMaxAngles = {-30, 30};
  yard.input->setAxis("Mouse X", 1);
  yard.input->setAxis("Mouse Y", 1);
  yard.seconds(2);
  EXPECT_FLOAT_EQ(look->xClamp, 30);
  EXPECT_TRUE(yard.logged("LooseCamera: PlayerCamera: no PlayerMovement among the camera's parents"));
}

TEST(CameraClearance, aWallBehindTheCharacterPullsTheThirdPersonCameraInFrontOfIt) {
  struct Case {
    const char* what;
    float wallZ;   // a wall across the view behind the character (0 for none)
    bool trigger;  // a trigger volume there instead of a wall
    // The wall is 0.3 m thick, so its near face lies at -2.5 + 0.15 = -2.35. Stopping 0.2 m short
    // of that puts the camera at -2.15.
    float expectZ; // where the camera ends up, along the view line
  };
  // The camera wants (0, 2.02, -4) behind a character at the origin facing +z; the ray starts at 1.5 m.
  for (Case c :
       {Case{"open ground", 0, false, -4}, Case{"a wall 2.5 m behind", -2.5f, false, -2.5f + 0.15f + 0.2f},
        Case{"a trigger does not block", -2.5f, true, -4}}) {
    SCOPED_TRACE(c.what);
    Yard yard;
    yard.floor();
    Character ch(yard);
    ch.look->cameraPerspective = CameraPerspective::ThirdPerson;
    auto* clearance = ch.camera->addBehaviour<game::CameraClearance>();
    if (c.wallZ != 0) {
      lp::SceneObject* wall = yard.world.createObject("Wall");
      wall->setPosition({0, 1.5f, c.wallZ});
      auto* box = wall->addBehaviour<lp::BoxCollider>();
      // The wall is 3 m high and centred at 1.5 m, so it spans 0 to 3 m and covers the view line,
      // which rises from about 1.5 to 2 m.
      box->size = {6, 3, 0.3f};
      box->isTrigger = c.trigger;
    }
    yard.frames(3);
    // The height is read from the component, so the line checked below starts where its ray does.
    const lp::Vec3 pivot = ch.root->position() + lp::Vec3{0, clearance->pivotHeight, 0};
    const lp::Vec3 wanted = ch.root->transformPoint({0, 2, -4});
    const lp::Vec3 at = ch.camera->position();
    // The camera stays on the line from the pivot to where it wants to be, 0.2 m short of the wall.
    EXPECT_LT(glm::length(glm::cross(at - pivot, glm::normalize(wanted - pivot))), 1e-3f);
    // The view line climbs 0.5 m over 4 m. Measuring the 0.2 m along it or straight along z
    // differs by less than 0.002 m, well within the tolerance.
    EXPECT_NEAR(at.z, c.expectZ, 0.02f);
  }
}

TEST(CameraClearance, theCharactersOwnCollidersAndAShortViewAreLeftAlone) {
  Yard yard;
  yard.floor();
  Character ch(yard);
  ch.camera->addBehaviour<game::CameraClearance>();
  // Something the character carries, right on the view line.
  lp::SceneObject* carried = yard.world.createObject("Box", ch.root);
  // At z = -1 the view line is about 1.63 m up, and the box spans 1.45 to 1.95 m, so the ray does
  // pass through it. The camera must still reach its full distance.
  carried->setLocalPosition({0, 1.7f, -1});
  carried->addBehaviour<lp::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  ch.look->cameraPerspective = CameraPerspective::ThirdPerson;
  yard.frames(3);
  EXPECT_LT(glm::length(ch.camera->position() - ch.root->transformPoint({0, 2, -4})), 1e-3f);

  // In first person the camera sits next to the pivot, closer than the ray's least length: nothing moves.
  lp::SceneObject* wall = yard.world.createObject("Wall");
  // The wall spans z from 0.075 to 0.125, between the pivot at 0 and the camera at 0.2. If a ray
  // were cast over this stretch of about 0.22 m, it would hit the wall and move the camera.
  wall->setPosition({0, 1.6f, 0.1f});
  wall->addBehaviour<lp::BoxCollider>()->size = {3, 3, 0.05f};
  ch.look->cameraPerspective = CameraPerspective::FirstPerson;
  yard.frames(2);
  EXPECT_LT(glm::length(ch.camera->position() - ch.head->transformPoint({0, 0.1f, 0.2f})), 1e-3f);
}
