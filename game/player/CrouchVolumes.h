#pragma once
// Trigger volumes that make a character crouch or stand up again when the player walks in.

#include "platform/core/SceneBehaviour.h"

namespace game {

/// Sets the trigger "crouch" on the character's animation controller when the player enters.
class crouch : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> player; ///< the character; its animation controller may sit on a child

  static void describe(lp::TypeBuilder<crouch>& t);

  void onTriggerEnter(lp::Collider& other) override;
};

/// Sets the trigger "nocrouch" on the character's animation controller when the player enters.
class uncrouch : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> player;

  static void describe(lp::TypeBuilder<uncrouch>& t);

  void onTriggerEnter(lp::Collider& other) override;
};

} // namespace game
