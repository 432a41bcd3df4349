/*
 * Moves a character between walking and driving, and runs small timed or trigger-driven show and
 * hide helpers beside it. On foot, a ray cast each frame finds a car; the key sends Act at once,
 * while the HUD button goes through SitCar, which covers the screen and waits a second first. Both
 * arrive at sendAct, which starts EnterExitCar::Act, and that calls GetIn. The button's way out is
 * GetOutofCar, which checks the state, switches the HUD and schedules GetOut to move the character
 * a second later. `opened` and `temp` decide which calls are accepted, while `isPlayerIn` decides
 * whether the car may be driven.
 */
#include "game/vehicles/EnterExit.h"

#include "game/level/DesignerError.h"
#include "game/level/GameManager.h"
#include "game/level/HUD_PopupManager.h"
#include "game/level/LevelManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/ChaseCamera.h"
#include "platform/vehicles/Dashboard.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleSettings.h"

#include <cctype>

namespace game {

namespace {

// The HUD manager is looked up on the GameManager's own object, so the two must sit together. Null
// means no HUD, and callers then skip their HUD steps.
HUD_PopupManager* hudOf(const lp::Ref<GameManager>& gm) {
  if (!gm) return nullptr;
  return gm->object().get<HUD_PopupManager>();
}

lp::ChaseCamera* chaseCameraOn(const lp::Ref<lp::SceneObject>& o) {
  return o ? o->get<lp::ChaseCamera>() : nullptr;
}

void showVehicleControls(HUD_PopupManager* hud, bool on) {
  if (!hud || !hud->VehicleCanvas) return;
  // The HUD keeps the vehicle controls' object switched off until a car is entered.
  if (on) hud->VehicleCanvas->object().setActive(true);
  // Switching off disables only the canvas; the object activated above stays active.
  hud->VehicleCanvas->setEnabled(on);
}

// An object without a parent is its own root.
lp::SceneObject& rootOf(lp::SceneObject& o) {
  lp::SceneObject* root = &o;
  while (root->parent()) root = root->parent();
  return *root;
}

GameManager* taggedGameManager(const lp::World& world) {
  lp::SceneObject* o = world.findWithTag("GameManager");
  return o ? o->get<GameManager>() : nullptr;
}

} // namespace

// `part` may be any piece of the car, such as a collider deep in its hierarchy: the search climbs
// to the object holding the VehicleController and falls back to `part` itself when there is none.
void sendAct(lp::SceneObject& part, lp::SceneObject* who) {
  lp::SceneObject* car = &part;
  if (auto* controller = part.getInParent<lp::VehicleController>()) car = &controller->object();
  for (const auto& b : car->behaviours()) {
    if (!b->isActiveAndEnabled()) continue;
    // EnterExitCar is tested first because its described Act operation takes no argument; calling
    // it by name would lose `who` and seat LevelManager's player instead.
    if (auto* seat = dynamic_cast<EnterExitCar*>(b.get()))
      seat->startNamedRoutine("Act", seat->Act(who));
    else if (b->type().findOperation("Act"))
      b->call("Act");
  }
}

// ---- EnterExitCar --------------------------------------------------------------------------------------

void EnterExitCar::describe(lp::TypeBuilder<EnterExitCar>& t) {
  // These strings are looked up at run time: the button listener uses "GetOutofCar", scheduleCall
  // uses "GetOut", startRoutine uses "DisableDashboard" and sendAct searches for "Act". Renaming
  // one here means renaming it there too.
  t.field("getOutPosition", &EnterExitCar::getOutPosition)
      .field("Driver", &EnterExitCar::Driver)
      .field("waitTime", &EnterExitCar::waitTime)
      .field("sitInObjectiveName", &EnterExitCar::sitInObjectiveName)
      .field("GetOutObjectiveName", &EnterExitCar::GetOutObjectiveName)
      .op("Act", &EnterExitCar::actFromMessage)
      .op("GetIn", &EnterExitCar::GetIn)
      .op("GetOut", &EnterExitCar::GetOut)
      .op("GetOutofCar", &EnterExitCar::GetOutofCar)
      .op("DisableDashboard", &EnterExitCar::DisableDashboard);
}

void EnterExitCar::awake() {
  carController = object().get<lp::VehicleController>();
  if (!carController)
    designerError(*this, "has no VehicleController on its object; the car cannot be driven");
  if (auto* cam = world().findBehaviour<lp::ChaseCamera>(true)) carCamera = &cam->object();
  gameManager = taggedGameManager(world());
  if (HUD_PopupManager* hud = hudOf(gameManager); hud && hud->GetOutOfCar) {
    GetOutCar = hud->GetOutOfCar;
    // The HUD has one get-out button, and every car that finds it adds a listener. A click
    // therefore reaches parked cars as well, and the `opened` test in GetOutofCar makes them
    // ignore it.
    GetOutCar->onClick.add(*this, "GetOutofCar");
  }
  if (auto* d = world().findBehaviour<lp::Dashboard>(true)) dashboard = &d->object();
  // With no exit spot assigned, one is made 1.5 units along the car's negative x axis. As a child
  // of the car it travels along, so GetOut reads a position beside wherever the car has stopped.
  if (!getOutPosition) {
    lp::SceneObject* spot = world().createObject("Get Out Position", &object());
    spot->setLocalPosition({-1.5f, 0, 0});
    spot->setLocalRotation(lp::kIdentity);
    getOutPosition = spot;
  }
}

void EnterExitCar::start() {
  if (dashboard) startRoutine("DisableDashboard");
}

// The dashboard stays active through the first frame and is then hidden until GetIn shows it. The
// reference is tested again because the object may have gone during the wait.
lp::TimedRoutine EnterExitCar::DisableDashboard() {
  co_await lp::wait::endOfFrame();
  if (dashboard) dashboard->setActive(false);
}

// A car with neither controller nor rigid body reads as 0, which counts as standing still in both
// get-out checks.
float EnterExitCar::carSpeed() const {
  if (carController) return carController->speed();
  const auto* rb = object().get<lp::RigidBody>();
  return rb ? glm::length(rb->velocity()) : 0.0f;
}

void EnterExitCar::update() {
  const float speed = carSpeed();
  const lp::TouchInput* input = lp::TouchInput::of(world());
  const std::string& key = lp::VehicleSettings::of(world()).enterExitKey;
  // The key accepts a slow roll that the button does not: at 0.3 m/s the key works (below 0.5),
  // but the button is hidden (not below 0.1).
  if (input && input->getKeyDown(key) && opened && !temp && speed < 0.5f) {
    GetOut();
    temp = false;
    opened = false;
  }
  // With several cars in a scene, only the one the player sits in (or just left) drives the button.
  if (GetOutCar && (opened || m_showsButton)) {
    // `m_showsButton` gives the car one last pass after `opened` turns false: the flag is still
    // true, so the button is hidden and the flag cleared. From then on this car leaves the shared
    // button alone.
    m_showsButton = speed < 0.1f && opened;
    GetOutCar->object().setActive(m_showsButton);
  }
  // Repeated each frame, so an empty car stays undrivable even if something else sets canControl.
  // GetIn must therefore set `isPlayerIn` for control to last.
  if (!isPlayerIn && carController) carController->canControl = false;
}

lp::TimedRoutine EnterExitCar::actFromMessage() { return Act(nullptr); }

lp::TimedRoutine EnterExitCar::Act(lp::SceneObject* fpsplayer) {
  if (fpsplayer)
    player = fpsplayer;
  else if (LevelManager::Instance)
    player = LevelManager::Instance->Player;
  if (opened || temp) co_return;
  GetIn();
  // Both flags are set before the first suspension, so the key press that seats the player cannot
  // also satisfy the exit test in update. `temp` clears after waitTime; `opened` lasts until the
  // player leaves.
  temp = true;
  opened = true;
  co_await lp::wait::seconds(waitTime);
  temp = false;
}

void EnterExitCar::GetIn() {
  isPlayerIn = true;
  lp::ChaseCamera* chase = chaseCameraOn(carCamera);
  if (chase) chase->setTarget(&object());
  if (carCamera) carCamera->setActive(true);
  LevelManager* lm = LevelManager::Instance.get();
  if (lm) lm->PlayerCurrentState = static_cast<int>(PlayerState::onRide);
  if (chase) {
    chase->cameraSwitchCount = 10;
    chase->ChangeCamera();
  }
  if (object().childCount() > 0) object().child(0)->setActive(false);
  if (chase) chase->setTarget(&object());
  if (player) {
    // The character takes the car's origin and orientation and is then deactivated. Being a child,
    // it is carried along until GetOut detaches it.
    player->setParent(&object(), false);
    player->setLocalPosition({0, 0, 0});
    player->setLocalRotation(lp::kIdentity);
    player->setActive(false);
  } else {
    designerError(*this, "has no character to seat (no argument and no LevelManager.Player)");
  }
  if (carController) carController->canControl = true;
  if (Driver) Driver->setActive(true);
  HUD_PopupManager* hud = hudOf(gameManager);
  showVehicleControls(hud, true);
  if (hud && lm && lm->VehiclesCamera) hud->pointMinimapAt(*lm->VehiclesCamera);
  if (lm) lm->TaskCompleted(sitInObjectiveName);
  if (dashboard) {
    dashboard->setActive(true);
    if (auto* d = dashboard->get<lp::Dashboard>()) d->setVehicle(carController.get());
  }
  // The engine may still be running from an earlier ride when keepEnginesAlive is set, so it is
  // started only if it is off.
  if (carController && !carController->engineRunning) object().sendMessage("StartEngine");
  if (auto* input = lp::TouchInput::of(world())) input->setPointerLocked(false);
}

void EnterExitCar::GetOutofCar() {
  // This guard also absorbs repeated clicks: `opened` is cleared below at once, so a second click
  // during the one-second delay returns here.
  if (!opened || temp || carSpeed() >= 0.1f) return;
  if (object().childCount() > 0) object().child(0)->setActive(true);
  HUD_PopupManager* hud = hudOf(gameManager);
  if (hud) hud->coverScreen(1);
  LevelManager* lm = LevelManager::Instance.get();
  if (lm) lm->PlayerCurrentState = static_cast<int>(PlayerState::onFoot);
  showVehicleControls(hud, false);
  if (hud && lm && lm->PlayerCamera) hud->pointMinimapAt(*lm->PlayerCamera);
  if (hud) hud->uncoverScreen(2);
  // The character is moved one second later, behind the screen cover. `isPlayerIn` stays true
  // until then, so update does not take control away before GetOut does.
  scheduleCall("GetOut", 1);
  temp = false;
  opened = false;
  if (hud && hud->PlayerControls) hud->PlayerControls->setEnabled(true);
  if (lm) lm->TaskCompleted(GetOutObjectiveName);
}

void EnterExitCar::GetOut() {
  isPlayerIn = false;
  if (player) {
    // Detaching keeps the world placement, so without an exit spot the character appears where it
    // sat.
    player->setParent(nullptr, true);
    if (getOutPosition)
      player->setPositionAndRotation(getOutPosition->position(), getOutPosition->rotation());
  }
  if (Driver) Driver->setActive(false);
  if (player) {
    // Only the heading is kept, so the character stands upright however the car rests. An exit
    // spot pitched 20 degrees and facing 90 leaves a character with pitch 0, facing 90.
    const float yaw = lp::toEuler(player->rotation()).y;
    player->setRotation(lp::fromEuler({0, yaw, 0}));
  }
  if (carCamera) carCamera->setActive(false);
  // Activation comes last, once the character is detached, placed and upright and the car camera
  // is off.
  if (player) player->setActive(true);
  if (carController) {
    carController->canControl = false;
    if (!lp::VehicleSettings::of(world()).keepEnginesAlive) carController->StopEngine();
  }
  if (dashboard) dashboard->setActive(false);
}

// ---- EnterExitPlayer -----------------------------------------------------------------------------------

void EnterExitPlayer::describe(lp::TypeBuilder<EnterExitPlayer>& t) {
  t.field("playerType", &EnterExitPlayer::playerType)
      .field("rootOfPlayer", &EnterExitPlayer::rootOfPlayer)
      .field("maxRayDistance", &EnterExitPlayer::maxRayDistance)
      .field("rayHeight", &EnterExitPlayer::rayHeight)
      .field("TPSCamera", &EnterExitPlayer::TPSCamera)
      .field("dumdriver", &EnterExitPlayer::dumdriver)
      .field("gameManager", &EnterExitPlayer::gameManager)
      .field("showGui", &EnterExitPlayer::showGui)
      .op("Sitin", &EnterExitPlayer::Sitin);
}

// The third-person camera follows this behaviour's enabled state, so hiding the character in GetIn
// also switches off its view, and GetOut brings it back.
void EnterExitPlayer::onEnable() {
  if (TPSCamera) TPSCamera->setActive(true);
}

void EnterExitPlayer::onDisable() {
  if (TPSCamera) TPSCamera->setActive(false);
}

// A designer-assigned manager is kept. Sitin and startSitIn call this too, so they do not depend
// on start having found one.
void EnterExitPlayer::findGameManager() {
  if (!gameManager) gameManager = taggedGameManager(world());
}

void EnterExitPlayer::start() {
  findGameManager();
  if (!rootOfPlayer) rootOfPlayer = &rootOf(object());
  // A level that starts in the car has already handed the view to the chase camera.
  const bool seated = object().getInParent<EnterExitCar>() != nullptr;
  if (auto* cam = world().findBehaviour<lp::ChaseCamera>(true); cam && !seated)
    cam->object().setActive(false);
  HUD_PopupManager* hud = hudOf(gameManager);
  if (!hud || !hud->SitInCar) {
    lp::log("no button");
    // Without the button the key still works, since update tests `SitInCar` before each use.
    return;
  }
  SitInCar = hud->SitInCar;
  SitInCar->onClick.add(*this, "Sitin");
}

void EnterExitPlayer::update() {
  // A first-person object casts from its own position; a third-person one is lifted by rayHeight,
  // so with the default 1 an object at y = 0 casts from y = 1.
  const lp::Vec3 origin = object().position() + lp::kUp * (playerType == PlayerType::TPS ? rayHeight : 0.0f);
  RayHit hit;
  EnterExitCar* car = nullptr;
  if (auto* physics = world().system<lp::PhysicsSystem>()) {
    for (const lp::RaycastHit& h : physics->raycastAll(origin, object().forward(), maxRayDistance)) {
      lp::SceneObject* o = h.object();
      // The character's own capsule and anything it carries are looked through.
      if (!o) continue;
      bool own = false;
      for (const lp::SceneObject* p = o; p; p = p->parent())
        if (p == &object() || (rootOfPlayer && p == rootOfPlayer.get())) own = true;
      if (own) continue;
      hit = {o, h.point, h.distance};
      car = o->getInParent<EnterExitCar>();
      // The first hit that is not the character's own ends the search, car or not. For hits
      // returned as own capsule, wall, car, the wall is taken and `car` stays null.
      break;
    }
  }
  const bool buttonShown = SitInCar && SitInCar->object().activeSelf();
  if (car) {
    // An occupied car does not bring up the button. The key below is still sent to it, but Act
    // ignores it while `opened` is set.
    if (SitInCar && !buttonShown && !car->isPlayerIn) SitInCar->object().setActive(true);
    const lp::TouchInput* input = lp::TouchInput::of(world());
    if (input && input->getKeyDown(lp::VehicleSettings::of(world()).enterExitKey))
      sendAct(car->object(), rootOfPlayer.get());
  } else if (buttonShown) {
    SitInCar->object().setActive(false);
  }
  // Stored even when empty, so Sitin uses the latest look and not a car seen earlier.
  hit2 = hit;
}

void EnterExitPlayer::Sitin() {
  findGameManager();
  startRoutine(SitCar(hit2.object));
  if (gameManager) lp::log(gameManager->object().name());
}

// The car is passed by value because update keeps rewriting `hit2` during the one-second wait; the
// car chosen at the click is the one entered. It is tested after the wait, as it may be null or
// gone by then.
lp::TimedRoutine EnterExitPlayer::SitCar(lp::Ref<lp::SceneObject> car) {
  HUD_PopupManager* hud = hudOf(gameManager);
  if (hud) {
    hud->coverScreen(1);
    hud->uncoverScreen(2);
    if (hud->PlayerControls) hud->PlayerControls->setEnabled(false);
  }
  co_await lp::wait::seconds(1);
  if (car) sendAct(*car, rootOfPlayer.get());
  if (SitInCar) SitInCar->object().setActive(false);
}

// Seats the character directly, with no ray, screen cover or delay. The root is resolved here as
// well, in case start has not run yet.
void EnterExitPlayer::startSitIn(lp::SceneObject& Mycar) {
  findGameManager();
  if (!rootOfPlayer) rootOfPlayer = &rootOf(object());
  sendAct(Mycar, rootOfPlayer.get());
}

std::string EnterExitPlayer::keyPrompt() const {
  const lp::VehicleSettings& settings = lp::VehicleSettings::of(world());
  if (!showGui || !settings.keyboardControls) return {};
  std::string key = settings.enterExitKey;
  // toupper is undefined for negative values, which a plain char can hold, hence the cast. A key
  // named "e" gives "Press ''E'' key to Get In".
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return "Press ''" + key + "'' key to Get In";
}

// ---- small helpers -------------------------------------------------------------------------------------

void driver::describe(lp::TypeBuilder<driver>& t) {
  t.field("driverdummy", &driver::driverdummy)
      .op("sitcar", &driver::sitcar)
      .op("outofcar", &driver::outofcar);
}

lp::TimedRoutine driver::sitcar() {
  co_await lp::wait::seconds(1);
  if (present(*this, driverdummy, "driverdummy")) driverdummy->setActive(true);
}

lp::TimedRoutine driver::outofcar() {
  if (present(*this, driverdummy, "driverdummy")) driverdummy->setActive(false);
  lp::log("driverexit");
  co_await lp::wait::seconds(1);
  // Hiding again catches a sitcar still waiting. If sitcar starts at 0 s and outofcar at 0.5 s,
  // the figure is hidden at 0.5, shown at 1.0 and hidden for good at 1.5.
  if (driverdummy) driverdummy->setActive(false);
}

void ride::describe(lp::TypeBuilder<ride>& t) {
  t.field("riderdummy", &ride::riderdummy).op("onride", &ride::onride).op("offride", &ride::offride);
}

lp::TimedRoutine ride::onride() {
  co_await lp::wait::seconds(2);
  if (present(*this, riderdummy, "riderdummy")) riderdummy->setActive(true);
}

// The delay equals onride's, so overlapping calls take effect in the order they were made: onride
// at 0 s and offride at 1 s show the figure at 2 s and hide it at 3 s.
lp::TimedRoutine ride::offride() {
  co_await lp::wait::seconds(2);
  if (present(*this, riderdummy, "riderdummy")) riderdummy->setActive(false);
}

void cardooropen::describe(lp::TypeBuilder<cardooropen>& t) { t.field("dummy", &cardooropen::dummy); }

void cardooropen::onTriggerEnter(lp::Collider& other) {
  lp::log("asdsd");
  // The tag is tested first, so `dummy` matters only once the player enters; other colliders leave
  // here.
  if (!other.object().compareTag("Player") || !present(*this, dummy, "dummy")) return;
  if (auto* anim = dummy->get<lp::AnimationController>())
    anim->setTrigger("carin");
  else
    designerError(*this, "dummy has no AnimationController");
}

void doorbtnoff::describe(lp::TypeBuilder<doorbtnoff>& t) { t.field("door", &doorbtnoff::door); }

void doorbtnoff::onTriggerEnter(lp::Collider& other) {
  if (!other.object().compareTag("PlayerVehicle") || !present(*this, door, "door")) return;
  // Only the Image is disabled; the door object and its other behaviours stay active.
  if (auto* image = door->get<lp::Image>())
    image->setEnabled(false);
  else
    designerError(*this, "door has no Image");
}

LP_REGISTER(EnterExitCar);
LP_REGISTER(EnterExitPlayer);
LP_REGISTER(driver);
LP_REGISTER(ride);
LP_REGISTER(cardooropen);
LP_REGISTER(doorbtnoff);

} // namespace game
