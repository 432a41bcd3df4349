#pragma once
// A driving level: the shipped level HUD and road car on a flat road, a walking player with the get-in
// behaviour and its camera, the kit's chase camera, and a LevelManager whose objectives are getting in,
// getting out and one more (so the level is still running after both).

#include "game/level/GameManager.h"
#include "game/level/HUD_PopupManager.h"
#include "game/level/LevelManager.h"
#include "game/level/ObjectiveManager.h"
#include "game/vehicles/EnterExit.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/data/SceneFile.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/MinimapOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"
#include "platform/vehicles/ChaseCamera.h"
#include "platform/vehicles/Dashboard.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace drivingtest {

struct DrivingLevel {
  lp::World world;
  lp::TouchInput* input = nullptr;
  game::GameManager* gm = nullptr;
  game::HUD_PopupManager* hud = nullptr;
  game::LevelManager* lm = nullptr;
  lp::SceneObject* car = nullptr;
  game::EnterExitCar* seat = nullptr;
  lp::VehicleController* controller = nullptr;
  lp::SceneObject* player = nullptr;
  game::EnterExitPlayer* walker = nullptr;
  lp::SceneObject* playerCamera = nullptr;
  lp::SceneObject* chaseObject = nullptr;
  lp::ChaseCamera* chase = nullptr;
  lp::VehicleSettings* settings = nullptr;

  /// `onRide` starts the level seated in the car.
  explicit DrivingLevel(bool onRide = false) {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    lp::installUi(world);
    lp::installAudio(world);
    lp::installPhysics(world);
    lp::installSceneFiles(world);
    input = lp::TouchInput::of(world);
    world.prefs().setInt("key", 1);
    world.prefs().setInt("openlevel", 1);
    world.beginConstruction();
    lp::SceneObject* road = world.createObject("Road");
    road->setPosition({0, -0.5f, 0});
    road->addBehaviour<lp::BoxCollider>()->size = {400, 1, 400};
    settings = world.createObject("VehicleSettings")->addBehaviour<lp::VehicleSettings>();

    lp::SceneObject* hudRoot = world.instantiate("level_hud");
    EXPECT_TRUE(hudRoot);
    gm = hudRoot->get<game::GameManager>();
    hud = hudRoot->get<game::HUD_PopupManager>();

    chaseObject = world.createObject("VehicleCamera");
    chaseObject->addBehaviour<lp::Camera>();
    chase = chaseObject->addBehaviour<lp::ChaseCamera>();
    chaseObject->setActive(false);

    car = world.instantiate("vehicles/road_car");
    EXPECT_TRUE(car);
    car->setPosition({0, 0.35f, 0});
    seat = car->get<game::EnterExitCar>();
    controller = car->get<lp::VehicleController>();

    // The player stands 2.5 m to the side of the car, facing it.
    player = world.createObject("Player");
    player->setTag("Player");
    player->setPosition({-2.5f, 0.05f, 0});
    player->setRotation(lp::fromEuler({0, 90, 0}));
    auto* cc = player->addBehaviour<lp::CharacterController>();
    cc->center = {0, 0.9f, 0};
    cc->height = 1.8f;
    cc->radius = 0.3f;
    playerCamera = world.createObject("PlayerCamera", player);
    playerCamera->setLocalPosition({0, 1.75f, -3.6f});
    playerCamera->addBehaviour<lp::Camera>();
    walker = player->addBehaviour<game::EnterExitPlayer>();
    walker->playerType = game::PlayerType::TPS;
    walker->TPSCamera = playerCamera;

    lp::SceneObject* lmObj = world.createObject("LevelManager");
    lmObj->setTag("LevelManager");
    auto* om = lmObj->addBehaviour<game::ObjectiveManager>();
    om->objectives = {{"SitInCar", "Get in", 90, false},
                      {"GetOutofCar", "Get out", 90, false},
                      {"walk in", "Walk in", 90, false}};
    lm = lmObj->addBehaviour<game::LevelManager>();
    lm->gameManager = gm;
    lm->objectiveManager = om;
    lm->hudPopupManager = hud;
    lm->AudioManager = gm->AudioManager;
    lm->LDTime = 1;
    lm->Player = player;
    lm->Playervehicle = car;
    lm->PlayerCamera = playerCamera;
    lm->VehiclesCamera = chaseObject;
    lm->PlayerStartState = onRide ? game::PlayerState::onRide : game::PlayerState::onFoot;
    world.endConstruction();
    frames(30);
  }

  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }
  void seconds(float s) { frames(static_cast<int>(std::lround(s / 0.02f))); }
  /// Holds the throttle axis for `s` seconds, then lets go.
  void throttle(float value, float s) {
    input->setAxis("Vertical", value);
    seconds(s);
    input->setAxis("Vertical", 0);
  }
  /// Lets go of the stick and holds the handbrake until the car stands.
  void stop() {
    input->setAxis("Vertical", 0);
    input->holdButton("Jump", this, true);
    for (int i = 0; i < 300 && carSpeed() > 0.02f; ++i) frames(1);
    input->holdButton("Jump", this, false);
    frames(5);
  }
  /// Presses a key for one frame.
  void key(const std::string& name) {
    lp::Input::of(world)->pressKey(name);
    frames(1);
    lp::Input::of(world)->releaseKey(name);
    frames(1);
  }

  [[nodiscard]] static bool active(const lp::SceneObject* o) { return o && o->activeInHierarchy(); }
  [[nodiscard]] bool getOutShown() const { return active(&hud->GetOutOfCar->object()); }
  [[nodiscard]] bool sitInShown() const { return active(&hud->SitInCar->object()); }
  [[nodiscard]] const std::string& objective() const { return lm->ObjectiveName; }
  [[nodiscard]] lp::MinimapOverlay* minimap() const { return hud->Minimap->get<lp::MinimapOverlay>(); }
  [[nodiscard]] float carSpeed() const { return seat->carSpeed(); }

  /// Gets in by the HUD button as a player would: the sit-in button shows, is pressed, the fade runs.
  void getInByButton() {
    frames(2);
    ASSERT_TRUE(sitInShown()) << "the player faces the car within reach";
    hud->SitInCar->press();
    seconds(1.1f);
  }
};

} // namespace drivingtest
