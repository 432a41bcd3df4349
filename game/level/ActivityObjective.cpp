/*
 * Turns the end of one activity into progress of the whole level. A success arrives through
 * completed(), called directly or by a tagged body entering the volume; it switches the scene over
 * to the next step and then reports the objective to the LevelManager. A failure goes straight to
 * the GameManager.
 */
#include "game/level/ActivityObjective.h"

#include "game/level/DesignerError.h"
#include "game/level/GameManager.h"
#include "game/level/HUD_PopupManager.h"
#include "game/level/LevelManager.h"
#include "platform/physics/Collider.h"

namespace game {

void ActivityObjective::describe(lp::TypeBuilder<ActivityObjective>& t) {
  t.field("ObjectiveName", &ActivityObjective::ObjectiveName)
      .field("triggerTag", &ActivityObjective::triggerTag)
      .field("thenShow", &ActivityObjective::thenShow)
      .field("thenHide", &ActivityObjective::thenHide)
      .field("hideControls", &ActivityObjective::hideControls)
      .field("showControls", &ActivityObjective::showControls)
      .field("showHUD", &ActivityObjective::showHUD)
      .op("completed", &ActivityObjective::completed);
}

void ActivityObjective::start() {
  if (!hideControls) return;
  if (HUD_PopupManager* hud = HUD_PopupManager::Instance.get())
    hud->onhideControl();
  else
    designerError(*this, "the scene has no HUD_PopupManager to put the controls away");
}

void ActivityObjective::completed() {
  if (m_done) return;
  LevelManager* lm = LevelManager::Instance.get();
  // Checked before m_done is set, so a call that finds no LevelManager does not use up the one
  // completion.
  if (!lm) {
    designerError(*this, "the scene has no LevelManager for \"" + ObjectiveName + "\"");
    return;
  }
  // Set before any object is switched or the level is told, so a call that comes back here from
  // one of those returns at once. Hiding runs before showing, so an object in both lists ends up
  // shown.
  m_done = true;
  for (const lp::Ref<lp::SceneObject>& o : thenHide)
    if (o) o->setActive(false);
  for (const lp::Ref<lp::SceneObject>& o : thenShow)
    if (o) o->setActive(true);
  if (showHUD && HUD_PopupManager::Instance) HUD_PopupManager::Instance->onShowHUD();
  if (showControls && HUD_PopupManager::Instance) HUD_PopupManager::Instance->onshowcontrol();
  lm->TaskCompleted(ObjectiveName);
}

void ActivityObjective::onTriggerEnter(lp::Collider& other) {
  // An empty triggerTag switches the volume off; without that test it would match a body whose own
  // tag is empty.
  if (!triggerTag.empty() && other.object().tag() == triggerTag) completed();
}

void ActivityObjective::failed(std::string_view reason) {
  if (GameManager* g = GameManager::Instance.get())
    g->onFail(reason);
  else
    designerError(*this, "the scene has no GameManager");
}

LP_REGISTER(ActivityObjective);

} // namespace game
