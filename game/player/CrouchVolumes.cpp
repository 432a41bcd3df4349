/*
 * Both volumes run the same helper and differ only in the trigger name they pass to the
 * character's animation controller.
 */
#include "game/player/CrouchVolumes.h"

#include "game/level/DesignerError.h"
#include "platform/animation/AnimationController.h"
#include "platform/physics/Collider.h"

namespace game {

LP_REGISTER(crouch);
LP_REGISTER(uncrouch);

namespace {

// The entering collider is only tested for its tag. The controller is looked up from the volume's
// `player` field, so that field decides who crouches, whichever tagged object walked in.
void setTriggerOn(const lp::SceneBehaviour& volume, const lp::Ref<lp::SceneObject>& player,
                  lp::Collider& other, const char* trigger) {
  if (!other.object().compareTag("Player")) return;
  if (!present(volume, player, "player")) return;
  auto* animator = player->getInChildren<lp::AnimationController>(true);
  if (!animator) {
    designerError(volume, "player " + player->path() + " has no AnimationController");
    return;
  }
  animator->setTrigger(trigger);
}

} // namespace

void crouch::describe(lp::TypeBuilder<crouch>& t) { t.field("player", &crouch::player); }

void crouch::onTriggerEnter(lp::Collider& other) { setTriggerOn(*this, player, other, "crouch"); }

void uncrouch::describe(lp::TypeBuilder<uncrouch>& t) { t.field("player", &uncrouch::player); }

void uncrouch::onTriggerEnter(lp::Collider& other) { setTriggerOn(*this, player, other, "nocrouch"); }

} // namespace game
