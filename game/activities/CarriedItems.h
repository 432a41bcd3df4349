#pragma once
// Carried items, the torch and the hints. Each item lies hidden somewhere in the level's house until the
// chain reaches it: picking it up (its context button) completes a fixed objective and makes its entry in
// the item panel usable; taking it from the panel puts it in the player's hand, puts the other items and
// the torch away, and brings the next item of the chain out in the house. The chain runs key, (the
// locked door opened) spear, axe, first-aid kit, fuse, bowl. Opening the item panel or the hint panel
// freezes the game; taking an item or the torch in hand resumes it.
//
// The torch's battery drains while the light is on by one hundredth of the frame time plus a tiny
// constant each frame, so how long it lasts depends on the frame rate. An empty battery takes the torch
// out of the hand but leaves the light object and its on flag as they were.
//
// The doors and the first-aid use read the items in hand from here: an item is in hand while its in-hand
// object is active in the scene.

#include "platform/core/SceneBehaviour.h"

namespace lp {
class Button;
class Image;
} // namespace lp

namespace game {

class inventory final : public lp::SceneBehaviour {
public:
  static inline lp::Ref<inventory> instamce;

  // ---- torch ----
  lp::Ref<lp::SceneObject> tourchon, tourchoff; ///< the light-on and light-off buttons
  lp::Ref<lp::SceneObject> tourch;              ///< the torch light
  lp::Ref<lp::SceneObject> batry;               ///< the battery gauge
  lp::Ref<lp::SceneObject> maintorch;           ///< the torch in the hand
  lp::Ref<lp::Image> Mask;                      ///< the battery charge
  lp::Ref<lp::SceneObject> batrypickbtn;
  lp::Ref<lp::SceneObject> battry; ///< the battery lying in the house
  bool lighton = false;

  // ---- panels ----
  lp::Ref<lp::SceneObject> inventrypanel;
  lp::Ref<lp::SceneObject> hintpanel;
  lp::Ref<lp::SceneObject> hint1, hint3, hint4, hint6, hint7;

  // ---- the items: in the house, pick-up button, in hand, panel entry ----
  lp::Ref<lp::SceneObject> key1, pickkey1btn, keyinhand;
  lp::Ref<lp::Button> Key1btn;
  lp::Ref<lp::SceneObject> spear, spearpickbtn, spearinhand;
  lp::Ref<lp::Button> spearpanelbtn;
  lp::Ref<lp::SceneObject> axe, axepickbutn, axeinhand;
  lp::Ref<lp::Button> axepanelbtn;
  lp::Ref<lp::SceneObject> firsaidbox, firstaidpickbtnn, firstaidinhandd;
  lp::Ref<lp::Button> firstaidpanelbtn;
  lp::Ref<lp::SceneObject> fuse, fusepickbtn, fuseinhand;
  lp::Ref<lp::Button> fusepanelbtn;
  lp::Ref<lp::SceneObject> bloodbowl, bloodbowlpikbtn, bloodbowlinhand;
  lp::Ref<lp::Button> bloodbowlpanelinhand;

  // ---- the bowl's drop and the story ----
  lp::Ref<lp::SceneObject> blodbownatdropplace, arow, blooddropbtn;
  lp::Ref<lp::SceneObject> grandmother, lady, radio, bro, ingamecutscene;
  int waittime = 0;

  static constexpr float kDrain = 0.000005f;

  static void describe(lp::TypeBuilder<inventory>& t);

  void start() override;
  void update() override;

  // ---- torch ----
  void torchon();
  void torchoff();
  void maintourch();
  void batryrecharge();

  // ---- panels and hints ----
  void inventorybtn();
  void hintbtn();
  void batryhint();
  void keyhint();
  void spearhint();
  void axehint();
  void firstaidhint();
  void fusehint();
  void bloodbowlhint();

  // ---- pick-ups ----
  void key1pick();
  void spearpicking();
  void axepicking();
  void firstaidpicking();
  void fusepicking();
  void bloodbowlpiicking();

  // ---- taking an item in hand ----
  void keybtn1();
  void speackpickbtn();
  void axepickbtn();
  void firstaidpickbtn();
  void fuseplacebtn();
  void bloodbowlpanelebtn();

  void bloodbowldrop();

  /// One item of the chain: its four objects and the objective its pick-up completes.
  struct Item {
    lp::Ref<lp::SceneObject> inventory::*house;
    lp::Ref<lp::SceneObject> inventory::*pickButton;
    lp::Ref<lp::SceneObject> inventory::*hand;
    lp::Ref<lp::Button> inventory::*entry;
    const char* objective;
  };

  /// Whether `inHand` is active in the scene: the item is in the player's hand.
  [[nodiscard]] static bool inHand(const lp::Ref<lp::SceneObject>& inHand);

private:
  void pick(const Item& item);
  void takeInHand(const Item& item, lp::Ref<lp::SceneObject> inventory::*next);
  void putAllAway();
  void setPaused(bool paused);
  void showHint(const lp::Ref<lp::SceneObject>& page, const char* field);
  lp::TimedRoutine playcutscene();
};

/// The first-aid use: with the kit in hand the player treats the patient, which completes objective "8".
class firstaidgive final : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> firdaidinhand;
  lp::Ref<lp::SceneObject> firstaidaction; ///< the treat button
  lp::Ref<lp::Button> firstaidbtninpanel;
  lp::Ref<lp::SceneObject> patient1, patient2; ///< the injured and the treated figure
  lp::Ref<lp::SceneObject> bloodparticle;

  static void describe(lp::TypeBuilder<firstaidgive>& t);
  void onTriggerEnter(lp::Collider& other) override;
  void firstaidactionbtnfun();
};

} // namespace game
