// The torch's beam: it goes where the player looks, weakens as the battery dies and, in a level played in
// the dark, a dead battery with the light on loses the level once.
#include "ActivityKit.h"

#include "game/activities/Torch.h"
#include "platform/graphics/Light.h"
#include "platform/ui/Image.h"

using namespace activitytest;

namespace {

struct Dark : ActivityLevel {
  lp::Image* charge = nullptr;
  lp::SceneObject* beamObj = nullptr;
  lp::Light* light = nullptr;
  game::TorchBeam* beam = nullptr;

  explicit Dark(bool failWhenEmpty) {
    charge = barPanel(world).fill;
    charge->setFillAmount(1);
    beamObj = world.createObject("TorchBeam");
    beamObj->setActive(false);
    light = beamObj->addBehaviour<lp::Light>();
    light->type = lp::LightType::Spot;
    light->intensity = 2;
    beam = beamObj->addBehaviour<game::TorchBeam>();
    beam->charge = charge;
    beam->failWhenEmpty = failWhenEmpty;
    beamObj->setActive(true);
    world.frame(0.02f);
  }
};

} // namespace

TEST(TorchBeam, followsThePlayerCameraAndLooksWhereItLooks) {
  Dark d(false);
  d.playerCamera->setPosition({3, 1.6f, -2});
  d.playerCamera->setEulerAngles({0, 90, 0}); // facing +X
  d.world.frame(0.02f);
  const lp::Vec3 forward = d.beamObj->forward();
  EXPECT_NEAR(forward.x, 1, 1e-4f);
  EXPECT_NEAR(forward.z, 0, 1e-4f);
  const lp::Vec3 held = d.playerCamera->position() + d.playerCamera->rotation() * d.beam->offset;
  EXPECT_NEAR(glm::length(d.beamObj->position() - held), 0, 1e-4f)
      << "held at the offset in the camera's axes";
}

TEST(TorchBeam, weakensOverTheLastOfTheChargeAndOnlyADeadBatteryInTheDarkLosesOnce) {
  struct Case {
    float left;
    float intensity;
  };
  Dark d(true);
  d.startPlay();
  for (const Case c : {Case{1, 2}, Case{0.2f, 2}, Case{0.1f, 1}, Case{0.05f, 0.5f}}) {
    d.charge->setFillAmount(c.left);
    d.world.frame(0.02f);
    EXPECT_NEAR(d.light->intensity, c.intensity, 1e-4f) << c.left;
  }
  EXPECT_FALSE(d.reported());
  d.charge->setFillAmount(0);
  d.world.frame(0.02f);
  EXPECT_FLOAT_EQ(d.light->intensity, 0);
  EXPECT_EQ(d.gm->failReason, "The torch battery is dead");
  d.run(2.5f);
  EXPECT_TRUE(d.failPopup());
  EXPECT_EQ(d.hud->FailReason->text, "The torch battery is dead");
  EXPECT_FALSE(d.unlocked());

  Dark lit(false); // a level where the torch is only a help
  lit.startPlay();
  lit.charge->setFillAmount(0);
  lit.run(1);
  EXPECT_FALSE(lit.reported());

  Dark off(true); // the light switched off before the battery ran out: the beam sleeps with it
  off.startPlay();
  off.beamObj->setActive(false);
  off.charge->setFillAmount(0);
  off.run(1);
  EXPECT_FALSE(off.reported());
}
