/*
 * Holds small scene behaviours that set a level up and drive a few of its visuals; none of them
 * calls another. One-time work is done in awake or start: switching on the chosen level's root,
 * looking up managers, placing a camera and giving materials their textures. Work that repeats is
 * done in update: circling the camera around its target and keeping the objective dropdown open.
 */
#include "game/level/LevelSetup.h"

#include "game/level/DesignerError.h"
#include "game/level/GameManager.h"
#include "game/level/HUD_PopupManager.h"
#include "game/progress/levelmanager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"

namespace game {

// ---- lvl ---------------------------------------------------------------------------------------------

void lvl::describe(lp::TypeBuilder<lvl>& t) {
  t.field("lvls", &lvl::lvls).field("UseMyKey", &lvl::UseMyKey).field("key", &lvl::key);
}

void lvl::awake() {
  int level = UseMyKey ? key : levelmanager::GetLevel(world().prefs());
  const int count = static_cast<int>(lvls.size());
  if (count == 0) {
    designerError(*this, "lvls holds no level root");
    return;
  }
  if (level < 1 || level > count) {
    // A selection from an older or damaged save must still give a playable level, never an index past
    // the roots.
    designerError(*this, "level " + std::to_string(level) + " has no root (lvls holds " +
                             std::to_string(count) + "); level 1 is played");
    level = 1;
  }
  // Levels count from 1 and lvls from 0. With 5 roots, level 7 is reported and becomes 1, so
  // lvls[0] is used; a level taken from key passes the same check.
  const lp::Ref<lp::SceneObject>& root = lvls[static_cast<size_t>(level - 1)];
  if (!root) {
    designerError(*this, "lvls[" + std::to_string(level - 1) + "] is not set");
    return;
  }
  if (!UseMyKey) lp::log(root->name());
  // Only the chosen root is switched on and no other is switched off, so the rest have to be
  // inactive in the scene beforehand.
  root->setActive(true);
}

// ---- Level1 ---------------------------------------------------------------------------------------------

void Level1::describe(lp::TypeBuilder<Level1>& t) { (void)t; }

void Level1::start() {
  lp::SceneObject* gm = world().findWithTag("GameManager");
  if (!gm) return;
  GM = gm->get<GameManager>();
  LM = gm->get<levelmanager>();
  hudM = gm->get<HUD_PopupManager>();
}

// ---- EventCamera ------------------------------------------------------------------------------------------

void EventCamera::describe(lp::TypeBuilder<EventCamera>& t) {
  t.field("StartPoint", &EventCamera::StartPoint)
      .field("Target", &EventCamera::Target)
      .field("Offset", &EventCamera::Offset)
      .field("RotateSpeed", &EventCamera::RotateSpeed);
}

void EventCamera::start() {
  if (StartPoint) object().setPositionAndRotation(StartPoint->position(), StartPoint->rotation());
}

void EventCamera::update() {
  if (!Target) return;
  const lp::Vec3 point = Target->position() + Offset;
  // The step is taken once per update and scaled by timeScale: RotateSpeed 2 at scale 0.5 turns by
  // 1, and at scale 0 the orbit stands still.
  object().rotateAround(point, lp::kUp, RotateSpeed * world().time().timeScale);
  object().lookAt(point);
}

// ---- ControlObjectives ------------------------------------------------------------------------------------

void ControlObjectives::describe(lp::TypeBuilder<ControlObjectives>& t) {
  t.field("ObjectiveList", &ControlObjectives::ObjectiveList)
      .field("sp", &ControlObjectives::sp)
      .op("closeObjectivePopUp", &ControlObjectives::closeObjectivePopUp);
}

void ControlObjectives::openList() {
  if (!present(*this, ObjectiveList, "ObjectiveList")) return;
  ObjectiveList->show();
  // The open list is rebuilt from one item look each time it opens (a closed one lingers until the end
  // of its frame), so every item of the live one gets the sprite.
  for (lp::SceneObject* list : ObjectiveList->object().children()) {
    if (list->name() != "Dropdown List" || !list->activeSelf() || list->destroyQueued()) continue;
    for (lp::SceneObject* item : list->children())
      if (auto* image = item->get<lp::Image>()) image->sprite = sp;
    return;
  }
}

void ControlObjectives::start() { openList(); }

// Runs on each update, so a list the player closes opens again; closeObjectivePopUp ends this by
// deactivating the whole object.
void ControlObjectives::update() { openList(); }

void ControlObjectives::closeObjectivePopUp() { object().setActive(false); }

LP_REGISTER(lvl);
LP_REGISTER(Level1);
LP_REGISTER(lvl1scr);
LP_REGISTER(EventCamera);
LP_REGISTER(ControlObjectives);

void lvl1scr::describe(lp::TypeBuilder<lvl1scr>& t) {
  t.field("chmats", &lvl1scr::chmats).field("chtexts", &lvl1scr::chtexts);
}

void lvl1scr::start() {
  for (size_t i = 0; i < chmats.size(); ++i) {
    // Materials and textures pair up by index. With 3 materials and 2 textures the first two are
    // set, then the shortage is reported and the loop ends; spare textures are ignored.
    if (i >= chtexts.size()) {
      designerError(*this, "chmats has " + std::to_string(chmats.size()) + " materials but chtexts only " +
                               std::to_string(chtexts.size()) + " textures");
      return;
    }
    if (chmats[i])
      chmats[i]->setMainTexture(chtexts[i]);
    else
      designerError(*this, "chmats[" + std::to_string(i) + "] is not set");
  }
}

} // namespace game
