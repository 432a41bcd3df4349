#pragma once
// Getting in and out of the road car. EnterExitPlayer, on the on-foot character, looks a couple of metres
// ahead for a car and shows the HUD's "Get in" button while one is there; EnterExitCar, on the car,
// seats the character (hidden, riding along as a child of the car), hands the view to the kit's chase
// camera, the HUD to the vehicle controls and the minimap to the car, and reports "SitInCar"; getting
// out does the reverse and reports "GetOutofCar". Small helpers show a driver figure, open a door, and
// dim a door button.
//
// The one thing easy to miss: for `waitTime` seconds after getting in, nothing can take the player out
// again, and the get-out button shows only while the car stands still.

#include "game/level/PlayerSitIn.h"
#include "platform/core/SceneBehaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lp {
class Button;
class VehicleController;
} // namespace lp

namespace game {

class GameManager;

class EnterExitCar : public lp::SceneBehaviour {
public:
  // ---- designer data and what is found when created ----
  lp::Ref<lp::VehicleController> carController;
  lp::Ref<lp::SceneObject> carCamera;
  lp::Ref<lp::SceneObject> player;
  lp::Ref<lp::SceneObject> dashboard;
  lp::Ref<lp::SceneObject> getOutPosition;
  lp::Ref<lp::SceneObject> Driver;
  lp::Ref<GameManager> gameManager;
  lp::Ref<lp::Button> GetOutCar;

  // ---- run-time state ----
  bool isPlayerIn = false;
  bool opened = false;
  float waitTime = 1;
  bool temp = false;
  std::string sitInObjectiveName = "SitInCar";
  std::string GetOutObjectiveName = "GetOutofCar";

  static void describe(lp::TypeBuilder<EnterExitCar>& t);

  void awake() override;
  void start() override;
  void update() override;

  // ---- operations ----
  /// Sits `fpsplayer` (or, when null, LevelManager.Player) in this car; a second call while seated or
  /// locked is ignored.
  lp::TimedRoutine Act(lp::SceneObject* fpsplayer);
  void GetIn();
  void GetOut();
  void GetOutofCar();
  lp::TimedRoutine DisableDashboard();

  /// Metres per second.
  [[nodiscard]] float carSpeed() const;

private:
  lp::TimedRoutine actFromMessage();
  bool m_showsButton = false;
};

/// Sends "Act" to the car object that holds the kit controller above `part`: every behaviour there
/// with an Act operation runs it, the car's EnterExitCar with `who` as the character to seat.
void sendAct(lp::SceneObject& part, lp::SceneObject* who);

enum class PlayerType : int32_t { FPS = 0, TPS = 1 };

class EnterExitPlayer : public lp::SceneBehaviour, public PlayerSitIn {
public:
  /// The last frame's look-for-a-car hit.
  struct RayHit {
    lp::Ref<lp::SceneObject> object;
    lp::Vec3 point{0, 0, 0};
    float distance = 0;
  };

  // ---- designer data ----
  PlayerType playerType = PlayerType::FPS;
  lp::Ref<lp::SceneObject> rootOfPlayer;
  float maxRayDistance = 2;
  float rayHeight = 1;
  lp::Ref<lp::SceneObject> TPSCamera;
  lp::Ref<lp::SceneObject> dumdriver;
  lp::Ref<GameManager> gameManager;
  lp::Ref<lp::Button> SitInCar;
  bool showGui = false;

  // ---- run-time state ----
  RayHit hit2;

  static void describe(lp::TypeBuilder<EnterExitPlayer>& t);

  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;

  // ---- operations ----
  void Sitin();
  lp::TimedRoutine SitCar(lp::Ref<lp::SceneObject> car);
  void startSitIn(lp::SceneObject& Mycar) override;
  /// The key prompt while `showGui` is set and the kit names keyboard controls; empty otherwise.
  [[nodiscard]] std::string keyPrompt() const;

private:
  void findGameManager();
};

// ---- small helpers ----

class driver : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> driverdummy;
  static void describe(lp::TypeBuilder<driver>& t);
  lp::TimedRoutine sitcar();
  lp::TimedRoutine outofcar();
};

class ride : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> riderdummy;
  static void describe(lp::TypeBuilder<ride>& t);
  lp::TimedRoutine onride();
  lp::TimedRoutine offride();
};

class cardooropen : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> dummy; ///< carries the AnimationController with the trigger "carin"
  static void describe(lp::TypeBuilder<cardooropen>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

class doorbtnoff : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> door; ///< carries the UI image dimmed when the car arrives
  static void describe(lp::TypeBuilder<doorbtnoff>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

} // namespace game

template <>
struct lp::EnumNames<game::PlayerType> {
  static inline const std::vector<std::string> names{"FPS", "TPS"};
};
