#pragma once
// Doors and locks. Every door here is driven through its AnimationController (a trigger, a state played
// at once or an integer), so it swings or slides as its controller's states say, and stays solid through
// the colliders the animation moves. They open by a context button while the right item is in hand
// (key-locked doors), by smashing or kicking, or by walking into their zone; the fixtures are a key's
// pick-up button, a fuse box, a cell door and an elevator.
//
// An item is in hand while its in-hand object is active in the scene (see CarriedItems.h); the doors
// that use one put it away.

#include "game/level/CheckPointSystem.h"
#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {
class AnimationController;
class AudioSource;
class Button;
class Image;
class Text;
} // namespace lp

namespace game {

class LevelManager;

// ---- key-locked doors
// ---------------------------------------------------------------------------------------

/// Opens with the key in hand: places the spear in the house and completes the door's objective.
class lockeddoor final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> doorToOpen; ///< carries the door's AnimationController
  lp::Ref<lp::Button> hand;            ///< the context button
  lp::Ref<lp::Button> keypanelbtn;
  lp::Ref<lp::SceneObject> dooropensound;
  lp::Ref<lp::SceneObject> key1; ///< the key in the hand
  std::string ObjectiveName;

  static constexpr float kSoundTime = 5;

  static void describe(lp::TypeBuilder<lockeddoor>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void actionbtndoor();

private:
  lp::TimedRoutine doorsound();
};

/// The morgue's locked door: opens with the key while its item-panel entry is usable, then the bed opens,
/// the character is revealed after a fade and her dialogue plays.
class morguelockeddoor final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> doorToOpen;
  lp::Ref<lp::SceneObject> morguebed;
  lp::Ref<lp::Button> hand;
  lp::Ref<lp::Button> spearpanelbutton;
  lp::Ref<lp::SceneObject> dooropensound;
  lp::Ref<lp::SceneObject> key1;
  lp::Ref<lp::SceneObject> axe;
  lp::Ref<lp::SceneObject> grany, grany1;
  std::string ObjectiveName;
  bool usetimer = false; ///< not used
  lp::Ref<lp::SceneObject> dialougeposimage;
  lp::Ref<lp::SceneObject> Tasskbarr;
  lp::Ref<lp::Text> diolugeopos;
  std::vector<Dilouges> dilogues;

  static constexpr float kSoundTime = 3;
  static constexpr float kBedTime = 6;
  static constexpr float kFadeTime = 1;

  static void describe(lp::TypeBuilder<morguelockeddoor>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void actionbtndoor();

private:
  lp::TimedRoutine doorsound();
  lp::TimedRoutine fade();
  lp::TimedRoutine startdialogue();
};

/// A morgue door without a lock: the button opens it, and the bed 5 s later.
class morduedoor final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> doorToOpen;
  lp::Ref<lp::SceneObject> morguebed;
  lp::Ref<lp::Button> hand;
  lp::Ref<lp::SceneObject> dooropensound;

  static constexpr float kSoundTime = 5;

  static void describe(lp::TypeBuilder<morduedoor>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void actionbtndoor();

private:
  lp::TimedRoutine mordueedoor();
};

/// A door the player shuts with its button while she stands at it.
class doorclose final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> doorToOpen;
  lp::Ref<lp::Button> hand;
  lp::Ref<lp::SceneObject> dooropensound;

  static constexpr float kSoundTime = 5;

  static void describe(lp::TypeBuilder<doorclose>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;
  void actionbtndoor();

private:
  lp::TimedRoutine doorsound();
};

// ---- doors broken open
// --------------------------------------------------------------------------------------

/// Smash the door with the crowbar: each press adds to the bar; past 0.95 the door opens.
class doorbreakcrowbarr final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> dumdoor;
  lp::Ref<lp::SceneObject> player;         ///< the player figure, with its AnimationController
  lp::Ref<lp::SceneObject> gm;             ///< carries the HUD_PopupManager; unset: the live one
  lp::Ref<lp::SceneObject> chasecarsystem; ///< the smash screen
  lp::Ref<lp::SceneObject> sysobj;
  lp::Ref<lp::SceneObject> attackbtn;
  lp::Ref<lp::Image> Mask;

  static constexpr float kStartFill = 0.01f;
  static constexpr float kGain = 0.05f;
  static constexpr float kOpen = 0.95f;

  static void describe(lp::TypeBuilder<doorbreakcrowbarr>& t);
  void start() override;
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;
  void smash();
};

/// A door kicked open: every finished kick plays "dooropen" 1 s later.
class doorkicked final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AnimationController> doorbreakable;
  lp::Ref<lp::SceneObject> attackcube; ///< the kick's hit box
  lp::Ref<lp::SceneObject> doorbtn;    ///< the kick button
  int count = 0;

  static constexpr float kOpenDelay = 1;

  static void describe(lp::TypeBuilder<doorkicked>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;
  void attacktrig();
  void attacktrigoff();

private:
  lp::TimedRoutine dorkhul();
};

/// The kick button: plays the player's kick, whose events call the door's attacktrig and attacktrigoff.
class doorbreakkick final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> player;
  static void describe(lp::TypeBuilder<doorbreakkick>& t);
  void doorcrush();
};

// ---- zone doors
// ---------------------------------------------------------------------------------------------

/// Opens ("khulja") when the player walks in.
class dooropening final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> dummy;
  static void describe(lp::TypeBuilder<dooropening>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// Opens ("open") when the player walks in.
class dooropentrig final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> dumdoor;
  static void describe(lp::TypeBuilder<dooropentrig>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// Offers a button that shuts the door behind the player; the zone goes with it.
class doorclosetrig final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> dumdoor;
  lp::Ref<lp::SceneObject> btndoor;
  lp::Ref<lp::SceneObject> shutdoortrig;
  lp::Ref<lp::AudioSource> audioclip;
  lp::Ref<lp::SceneObject> gm; ///< carries the HUD_PopupManager; unset: the live one

  static void describe(lp::TypeBuilder<doorclosetrig>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;
  void shudoor();
};

/// A door that opens while anything stands in its zone: entering sets the integer "MainDoor" to `value`,
/// leaving sets it back to 0 three seconds later. A pending close is not called off by coming back: it
/// still closes the door when its time is up.
class MainDoor final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AnimationController> MainDoorAnim; ///< found on the nearest parent before the first frame
  int value = 1;

  static constexpr float kCloseDelay = 3;

  static void describe(lp::TypeBuilder<MainDoor>& t);
  void start() override;
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;

  /// Opens the door as an entering body would (for a lock that opens it from elsewhere).
  void open();

private:
  lp::TimedRoutine Close();
};

/// The garage door: open while the player is on foot at it, or in the car at it, never the other way.
class GarageDoorController final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> GarageDoor;
  lp::Ref<lp::AnimationController> anim;
  lp::Ref<LevelManager> LM;

  static void describe(lp::TypeBuilder<GarageDoorController>& t);
  void start() override;
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerStay(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;

private:
  [[nodiscard]] bool counts(const lp::Collider& other);
};

// ---- fixtures
// -----------------------------------------------------------------------------------------------

/// Shows the key's pick-up button when the player walks up to it.
class keypick final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> pickkey1;
  static void describe(lp::TypeBuilder<keypick>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

/// The fuse box: with the fuse in hand its button puts the fuse in and the light comes on.
class fuseplce final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> btn;
  lp::Ref<lp::SceneObject> lightt;
  std::string ObjectiveName;
  lp::Ref<lp::SceneObject> fuse; ///< the fuse in the hand

  static void describe(lp::TypeBuilder<fuseplce>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void lightfnn();
};

/// The cell door: its button frees the player.
class jailbrak final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> jdor;
  lp::Ref<lp::SceneObject> jbtn;
  lp::Ref<lp::SceneObject> jdorobj; ///< what blocks the open door
  lp::Ref<lp::SceneObject> player;

  static void describe(lp::TypeBuilder<jailbrak>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void jai();
};

/// Rides its object up to the upper stop at 2 m/s. The stop stays where the designer put it: moving it to
/// one fixed spot of the world would send every lift but one through its floor.
class elevator final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> uppos;
  lp::Ref<lp::SceneObject> downpos; ///< not used

  static constexpr float kSpeed = 2;

  static void describe(lp::TypeBuilder<elevator>& t);
  void start() override;
  void update() override;
};

} // namespace game
