// The small screen-management behaviours: panels hidden for a moment, the steering choice that holds
// the game still, message spots, a forbidden spot and forced draw orders.
#include "game/level/LevelTestKit.h"

#include "game/level/ControlPanels.h"
#include "game/player/CursorLockHide.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/vehicles/VehicleSettings.h"

using leveltest::LevelScene;

namespace {

// A bare object is enough here, since the behaviours under test only switch it on and off.
lp::SceneObject* panel(LevelScene& s, const std::string& name, bool active = true) {
  lp::SceneObject* o = s.world.createObject(name);
  o->setActive(active);
  return o;
}

/// A trigger volume at the origin and a body of `tag` that drops into it.
lp::SceneObject* spot(LevelScene& s) {
  lp::SceneObject* o = s.world.createObject("Spot");
  auto* box = o->addBehaviour<lp::BoxCollider>();
  box->isTrigger = true;
  // Centred on the origin, the box reaches from -2 to 2 on each axis, which leaves ample room for
  // the bodies of walkIn.
  box->size = {4, 4, 4};
  return o;
}

// Places a new body straight inside the volume and steps five frames of 0.02 s so that physics can
// report the contact. The half-unit cube spans heights 0.25 to 0.75, and without gravity it stays
// there. Bodies from earlier calls remain in the world.
void walkIn(LevelScene& s, const std::string& tag) {
  lp::SceneObject* body = s.world.createObject("Walker " + tag);
  body->setTag(tag);
  body->setPosition({0, 0.5f, 0});
  body->addBehaviour<lp::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  body->addBehaviour<lp::RigidBody>()->useGravity = false;
  s.run(0.1f, 0.02f);
}

TEST(ControlPanels, aPanelHiddenTwiceWithinASecondComesBackASecondAfterTheFirstPress) {
  LevelScene s;
  lp::SceneObject* pedals = panel(s, "Pedals");
  auto* off = s.world.createObject("Off")->addBehaviour<game::controlsoff>();
  off->vcontrols = pedals;
  off->btncontrols();
  EXPECT_FALSE(pedals->activeSelf());
  // The first press is at 0 s and the second at 0.5 s. The check at 1.05 s shows that the second
  // press did not put off the return, and the one at 1.55 s, a full second after the second press,
  // that it did not hide the panel again.
  s.runTo(s.now() + 0.5, 0.05f);
  off->btncontrols();
  s.runTo(s.now() + 0.55, 0.05f);
  EXPECT_TRUE(pedals->activeSelf()) << "back 1 s after the first press";
  s.runTo(s.now() + 0.5, 0.05f);
  EXPECT_TRUE(pedals->activeSelf());
}

TEST(ControlPanels, theSteeringChoiceHoldsTheGameStillAndTakesEffectAtOnce) {
  LevelScene s;
  s.startPlay();
  lp::SceneObject* button = panel(s, "ControlsButton");
  lp::SceneObject* popup = panel(s, "ControlsPopup", false);
  auto* sw = s.world.createObject("Switch")->addBehaviour<game::switchcontrols>();
  sw->btn = button;
  sw->controlpopup = popup;
  // The switch is given no reference to the settings, so it has to find them in the world.
  lp::VehicleSettings* settings = s.world.createObject("Settings")->addBehaviour<lp::VehicleSettings>();
  struct Choice {
    void (game::switchcontrols::*op)();
    bool tilt, wheel;
  };
  // The order makes each choice undo something: the second must clear the tilt set by the first,
  // and the last must clear the wheel.
  for (const Choice& c : {Choice{&game::switchcontrols::ChangeControl2, true, false},
                          Choice{&game::switchcontrols::ChangeControl3, false, true},
                          Choice{&game::switchcontrols::ChangeControl1, false, false}}) {
    sw->controls();
    EXPECT_EQ(s.world.time().timeScale, 0.0f);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_FALSE(button->activeSelf());
    const double before = s.now();
    // run counts frames and so ends even with time standing still. runTo waits for scaled time and
    // would never return here.
    s.run(0.5f);
    EXPECT_EQ(s.now(), before) << "nothing moves while the player chooses";
    (sw->*c.op)();
    // Checked without stepping a frame, so the choice has to take effect inside the call.
    EXPECT_EQ(settings->tiltSteering, c.tilt);
    EXPECT_EQ(settings->steeringWheel, c.wheel);
    EXPECT_EQ(s.world.time().timeScale, 1.0f);
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_TRUE(button->activeSelf());
  }
}

TEST(ControlPanels, theDressSpotReactsToAnyColliderAndItsButtonGivesTheControlsBack) {
  LevelScene s;
  lp::SceneObject* where = spot(s);
  auto* dress = where->addBehaviour<game::dressmesseage>();
  dress->dressbtn = panel(s, "DressButton", false);
  dress->messdress = panel(s, "DressMessage", false);
  dress->controls = panel(s, "Controls");
  dress->controlpad = panel(s, "Pad");
  // The spot is told to switch off its own object, which is what the last check looks for.
  dress->drssobj = where;
  walkIn(s, "Untagged");
  EXPECT_TRUE(dress->dressbtn->activeSelf());
  EXPECT_TRUE(dress->messdress->activeSelf());
  EXPECT_FALSE(dress->controls->activeSelf());
  EXPECT_FALSE(dress->controlpad->activeSelf());
  // Called directly in place of a press on the dress button.
  dress->dressmesage();
  EXPECT_FALSE(dress->dressbtn->activeSelf());
  EXPECT_TRUE(dress->controls->activeSelf());
  EXPECT_TRUE(dress->controlpad->activeSelf());
  EXPECT_FALSE(where->activeSelf()) << "the spot is used up";
}

TEST(ControlPanels, theForbiddenSpotFailsTheLevelOnlyForThePlayer) {
  LevelScene s;
  s.startPlay();
  lp::SceneObject* where = spot(s);
  where->addBehaviour<game::alertcap>()->gm = &s.gm->object();
  // The wait after this body is as long as the one after the player below, so a missing popup
  // cannot be put down to checking too early.
  walkIn(s, "PlayerVehicle");
  s.run(2.5f);
  EXPECT_FALSE(LevelScene::active(s.hud->LevelFailPopup));
  walkIn(s, "Player");
  s.run(2.5f);
  EXPECT_TRUE(LevelScene::active(s.hud->LevelFailPopup));
  EXPECT_EQ(s.hud->FailReason->text, "Level failed");
}

TEST(ControlPanels, theVehicleControlsStayHiddenWhileTheirHiderIsActive) {
  LevelScene s;
  lp::SceneObject* pedals = panel(s, "Pedals");
  lp::SceneObject* hider = spot(s);
  hider->addBehaviour<game::vcontroloff>()->cont = pedals;
  s.run(0.1f);
  EXPECT_FALSE(pedals->activeSelf());
  // Switched on by hand while the hider is active. It must be off again after a few frames, so
  // hiding once at the start would not be enough.
  pedals->setActive(true);
  s.run(0.1f);
  EXPECT_FALSE(pedals->activeSelf());
  // With the hider inactive nothing acts on the pedals, and they keep the state set here.
  hider->setActive(false);
  pedals->setActive(true);
  s.run(0.1f);
  EXPECT_TRUE(pedals->activeSelf());
}

TEST(ControlPanels, theDrawOrderGoesToEveryMaterialWithAListAndToNoneWithout) {
  LevelScene s;
  lp::SceneObject* sign = s.world.createObject("Sign");
  auto* front = sign->addBehaviour<lp::MeshRenderer>();
  // Two renderers on one object give two materials to number: front takes entry 0 of the list and
  // back would take entry 1.
  auto* back = sign->addBehaviour<lp::MeshRenderer>();
  auto* queue = sign->addBehaviour<game::SetRenderQueue>();
  queue->queue = 3100;
  // Shorter than the materials on purpose. Back gets neither a value from the list nor the single
  // 3100, and stays at -1.
  queue->queues = {3200};
  s.run(0.1f);
  EXPECT_EQ(front->renderQueue, 3200) << "the list overrides the single queue for material 0";
  EXPECT_EQ(back->renderQueue, -1) << "the list is shorter than the materials";

  lp::SceneObject* plain = s.world.createObject("Plain");
  auto* only = plain->addBehaviour<lp::MeshRenderer>();
  plain->addBehaviour<game::SetRenderQueue>()->queue = 3100;
  s.run(0.1f);
  EXPECT_EQ(only->renderQueue, -1) << "without a list nothing changes";
}

} // namespace

TEST(ControlPanels, thePointerIsHeldWhileThePlayerHasTheControlsAndLetGoForEverythingPlayedByPointing) {
  LevelScene s;
  // A second object of this name beside the one the kit builds; only this one carries the
  // CursorLockHide.
  lp::SceneObject* camera = s.world.createObject("PlayerCamera");
  camera->addBehaviour<game::CursorLockHide>();
  lp::TouchInput* touch = lp::TouchInput::of(s.world);
  // An ASSERT, because everything below dereferences the pointer.
  ASSERT_TRUE(touch);
  s.world.frame(0.05f);
  EXPECT_FALSE(touch->pointerLocked()) << "the level description is read and its OK pressed by pointing";
  s.startPlay();
  // Steps a frame before reading, to give the behaviour a chance to react to what the test has
  // just changed. Each call also checks that locking and hiding the pointer go together.
  auto held = [&] {
    s.world.frame(0.05f);
    EXPECT_EQ(touch->pointerLocked(), touch->pointerHidden());
    return touch->pointerLocked();
  };
  EXPECT_TRUE(held());

  s.gm->OnPause();
  EXPECT_FALSE(held()) << "the pause popup";
  s.gm->OnResume();
  EXPECT_TRUE(held());

  lp::SceneObject* quiz = panel(s, "Quiz", false);
  // Added while the panel is inactive, so the controls are held from the activation on the next
  // line.
  quiz->addBehaviour<game::HoldsControls>();
  quiz->setActive(true);
  EXPECT_FALSE(held()) << "a panel holding the controls";
  s.hud->onshowcontrol(); // put off until the panel goes
  EXPECT_FALSE(held());
  // Hiding the panel also lets the postponed onshowcontrol go through, so the pointer is held
  // again without another request.
  quiz->setActive(false);
  EXPECT_TRUE(held());

  camera->setActive(false);
  EXPECT_FALSE(held()) << "a camera switched off lets go for good";
}
