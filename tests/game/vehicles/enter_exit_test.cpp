// Getting in and out of the shipped road car as a player does: the "Get in" button while facing the car,
// the lock-out after getting in, "Get out" only while the car stands, the camera, HUD and minimap handed
// over and back, and the objectives reported once.
#include "tests/game/vehicles/DrivingKit.h"

using drivingtest::DrivingLevel;

namespace {

// The two ways of losing the offer are tested apart: first the player turns round without moving,
// then faces the car again from farther off, so that distance alone is left to hide the button.
TEST(EnterExit, facingTheCarOffersGetInAndWalkingAwayHidesIt) {
  DrivingLevel d;
  d.frames(2);
  EXPECT_TRUE(d.sitInShown());
  d.player->setRotation(lp::fromEuler({0, -90, 0}));
  d.frames(2);
  EXPECT_FALSE(d.sitInShown()) << "looking away";
  d.player->setRotation(lp::fromEuler({0, 90, 0}));
  d.player->setPosition({-8, 0.05f, 0});
  d.frames(2);
  EXPECT_FALSE(d.sitInShown()) << "out of reach";
}

// Getting in moves many things at once, and this is the full list of them. The player becomes a
// child of the car and is switched off, so the walking camera goes too, and the chase camera takes
// over as the minimap's target.
TEST(EnterExit, gettingInSeatsThePlayerAndHandsOverCameraHudAndMinimap) {
  DrivingLevel d;
  d.getInByButton();
  EXPECT_TRUE(d.seat->isPlayerIn);
  EXPECT_EQ(d.player->parent(), d.car);
  EXPECT_FALSE(d.active(d.player));
  EXPECT_FALSE(d.active(d.playerCamera)) << "the walking camera goes with the player";
  EXPECT_TRUE(d.active(d.chaseObject));
  EXPECT_EQ(d.chase->playerCar.get(), d.car);
  EXPECT_EQ(d.chase->view, lp::ChaseView::Behind);
  EXPECT_TRUE(d.active(d.seat->Driver.get()));
  EXPECT_FALSE(d.active(d.car->child(0))) << "the parked-car ring goes";
  EXPECT_TRUE(d.controller->canControl);
  EXPECT_TRUE(d.controller->engineRunning);
  EXPECT_TRUE(d.hud->VehicleCanvas->enabled());
  EXPECT_TRUE(d.active(&d.hud->VehicleCanvas->object()));
  EXPECT_EQ(d.minimap()->target.get(), d.chaseObject);
  EXPECT_EQ(d.lm->PlayerCurrentState, static_cast<int>(game::PlayerState::onRide));
  EXPECT_EQ(d.objective(), "GetOutofCar") << "SitInCar was reported";
  ASSERT_TRUE(d.seat->dashboard);
  EXPECT_TRUE(d.active(d.seat->dashboard.get()));
  EXPECT_EQ(d.seat->dashboard->get<lp::Dashboard>()->vehicle.get(), d.controller);
  EXPECT_FALSE(d.sitInShown());
}

TEST(EnterExit, aSecondGetInIsIgnoredAndTheCarHoldingThePlayerOffersNoGetIn) {
  DrivingLevel d;
  d.getInByButton();
  const int completed = d.lm->ObjectiveCompleted;
  // Sent straight to the car, past the button, because the button is no longer offered once the
  // player is seated. The car itself has to ignore the repeat.
  game::sendAct(*d.car, d.player);
  d.frames(2);
  EXPECT_EQ(d.lm->ObjectiveCompleted, completed) << "SitInCar is reported once";
  // A second character looking at the occupied car is not offered the seat.
  lp::SceneObject* other = d.world.createObject("Passer-by");
  other->setPosition({-2.5f, 0.05f, 0});
  other->setRotation(lp::fromEuler({0, 90, 0}));
  // It stands 2.5 m from the car and faces it. The seated player is inactive, so an offer could
  // come from this character alone, and it takes three frames to start and look.
  auto* looker = other->addBehaviour<game::EnterExitPlayer>();
  looker->playerType = game::PlayerType::TPS;
  d.frames(3);
  EXPECT_FALSE(d.sitInShown());
}

TEST(EnterExit, theGetOutButtonDoesNothingDuringTheLockOutAfterGettingIn) {
  DrivingLevel d;
  d.frames(2);
  game::sendAct(*d.car, d.player);
  d.frames(1);
  // temp is set while the lock-out lasts. Without this check the press and the key below might
  // come outside it, and their having no effect would mean something else.
  ASSERT_TRUE(d.seat->temp);
  d.hud->GetOutOfCar->press();
  d.key("f");
  // The wait runs past the end of the lock-out, which shows two things: the early attempts are
  // dropped and not kept for later, and getting out is offered once it is over.
  d.seconds(1.5f);
  EXPECT_TRUE(d.seat->isPlayerIn)
      << "neither the button nor the key takes the player out in the first second";
  EXPECT_FALSE(d.seat->temp);
  EXPECT_TRUE(d.getOutShown());
}

// The button and the key have separate limits. The button is already gone in the first frames of
// rolling, just above 0.1 m/s, while the key is tried at a speed known to be over 0.5.
TEST(EnterExit, getOutShowsOnlyWhileTheCarStandsAndTheKeyRefusesWhileRolling) {
  DrivingLevel d;
  d.getInByButton();
  d.seconds(1);
  EXPECT_TRUE(d.getOutShown());
  d.input->setAxis("Vertical", 1);
  d.frames(10);
  EXPECT_GT(d.carSpeed(), 0.1f);
  EXPECT_FALSE(d.getOutShown());
  d.hud->GetOutOfCar->press();
  EXPECT_TRUE(d.seat->opened) << "the button cannot be used while moving";
  d.seconds(1);
  d.input->setAxis("Vertical", 0);
  // A precondition for the key check: had the car slowed below this after the throttle was let go,
  // the key would be allowed to work.
  ASSERT_GT(d.carSpeed(), 0.5f);
  d.key("f");
  EXPECT_TRUE(d.seat->isPlayerIn) << "the key refuses at 0.5 m/s and more";
  d.stop();
  EXPECT_TRUE(d.getOutShown()) << "standing still again";
}

TEST(EnterExit, gettingOutPutsThePlayerBesideTheCarAndHandsEverythingBack) {
  DrivingLevel d;
  d.getInByButton();
  d.seconds(1);
  // Drive off and turn a little, so the car's heading is not the world's.
  d.input->setAxis("Horizontal", 1);
  d.throttle(1, 1.2f);
  d.input->setAxis("Horizontal", 0);
  d.stop();
  ASSERT_TRUE(d.getOutShown());
  // Getting out by button has two stages. Objective, player state, vehicle canvas and minimap
  // change within the press, before a frame is run; the player, the cameras and the engine are
  // checked after the one-second wait.
  d.hud->GetOutOfCar->press();
  EXPECT_EQ(d.objective(), "walk in") << "GetOutofCar reported at once";
  EXPECT_EQ(d.lm->PlayerCurrentState, static_cast<int>(game::PlayerState::onFoot));
  EXPECT_FALSE(d.hud->VehicleCanvas->enabled());
  EXPECT_EQ(d.minimap()->target.get(), d.playerCamera);
  EXPECT_FALSE(d.active(d.player)) << "the player reappears a second later";
  d.frames(1);
  EXPECT_FALSE(d.getOutShown());
  d.seconds(1.05f);
  EXPECT_TRUE(d.active(d.player));
  EXPECT_TRUE(d.active(d.playerCamera)) << "the walking camera is back";
  EXPECT_FALSE(d.active(d.chaseObject));
  EXPECT_EQ(d.player->parent(), nullptr);
  const lp::Vec3 left = -d.car->right();
  // Measured along the car's own left, not a world axis. The turn made earlier is what makes the
  // two differ, so a spot worked out in world space would fail here.
  const lp::Vec3 offset = d.player->position() - d.car->position();
  EXPECT_NEAR(glm::dot(offset, left), 1.6f, 0.2f) << "beside the driver's door";
  EXPECT_GT(d.player->up().y, 0.999f) << "upright";
  EXPECT_GT(glm::dot(d.player->forward(), d.car->forward()), 0.99f) << "facing the car's heading";
  EXPECT_FALSE(d.controller->canControl);
  EXPECT_FALSE(d.controller->engineRunning);
  EXPECT_FALSE(d.active(d.seat->dashboard.get()));
  EXPECT_TRUE(d.active(d.car->child(0)));
  const int completed = d.lm->ObjectiveCompleted;
  // Nobody is in the car now. The press is followed by more than the one-second wait, so that a
  // late report would be caught as well.
  d.hud->GetOutOfCar->press();
  d.seconds(1.2f);
  EXPECT_EQ(d.lm->ObjectiveCompleted, completed) << "GetOutofCar is reported once";
}

// The key takes another path than the button: no wait before the player reappears, and the
// objective stays current. Control is still taken from the car, so an engine left running cannot
// be driven from outside.
TEST(EnterExit, withEnginesKeptAliveTheEngineRunsOnAfterGettingOut) {
  DrivingLevel d;
  d.settings->keepEnginesAlive = true;
  d.getInByButton();
  // Just past the lock-out after getting in; a key pressed sooner would be ignored.
  d.seconds(1.1f);
  d.key("f");
  EXPECT_TRUE(d.active(d.player)) << "the key gets out at once, without a fade";
  EXPECT_TRUE(d.controller->engineRunning);
  EXPECT_FALSE(d.controller->canControl);
  EXPECT_EQ(d.objective(), "GetOutofCar") << "the key path reports no objective";
}

TEST(EnterExit, aCarWithoutAGetOutSpotDropsThePlayerOneAndAHalfMetresToItsLeft) {
  DrivingLevel d;
  lp::SceneObject* bare = d.world.createObject("BareCar");
  bare->setPosition({10, 0, 10});
  bare->setRotation(lp::fromEuler({0, 30, 0}));
  // Without gravity the car stays where it was put, so the offset measured below comes from the
  // get-out spot alone.
  bare->addBehaviour<lp::RigidBody>()->useGravity = false;
  bare->addBehaviour<lp::VehicleController>();
  auto* seat = bare->addBehaviour<game::EnterExitCar>();
  // The seat makes its own get-out spot in this first frame, as the car was given none. It lies
  // 1.5 m to the left in the car's frame, so at a heading of 30 degrees it is turned with the car.
  d.frames(1);
  ASSERT_TRUE(seat->getOutPosition);
  EXPECT_EQ(seat->getOutPosition->name(), "Get Out Position");
  game::sendAct(*bare, nullptr);
  d.frames(1);
  EXPECT_EQ(d.player->parent(), bare) << "Act without a character seats LevelManager.Player";
  seat->GetOut();
  const lp::Vec3 offset = d.player->position() - bare->position();
  EXPECT_NEAR(glm::dot(offset, -bare->right()), 1.5f, 1e-3f);
  EXPECT_NEAR(lp::toEuler(d.player->rotation()).y, 30.0f, 0.01f);
}

TEST(EnterExit, aLevelThatStartsRidingSeatsThePlayerAtOnce) {
  // Nothing is run after the level is built, so everything below already holds when its setup is
  // done.
  DrivingLevel d(true);
  EXPECT_TRUE(d.seat->isPlayerIn);
  EXPECT_EQ(d.player->parent(), d.car);
  EXPECT_TRUE(d.active(d.chaseObject)) << "the walker's start leaves the chase camera on";
  EXPECT_EQ(d.lm->PlayerCurrentState, static_cast<int>(game::PlayerState::onRide));
  EXPECT_EQ(d.objective(), "SitInCar") << "seated before the first objective is current, so not reported";
}

TEST(EnterExit, theKeyPromptNamesTheKeyOnlyForKeyboardControls) {
  DrivingLevel d;
  // Set by hand so that the prompt is allowed from the start; the control setting is then the one
  // thing that changes between the two checks.
  d.walker->showGui = true;
  EXPECT_EQ(d.walker->keyPrompt(), "");
  d.settings->keyboardControls = true;
  EXPECT_EQ(d.walker->keyPrompt(), "Press ''F'' key to Get In");
}

} // namespace
