/*
 * Opens and closes panels over the HUD and gives back what they covered. The trigger spot hides
 * its HUD elements until exit() is called, while the other two behaviours undo themselves with a
 * timed routine. Such a routine stops when its object is disabled, which is why assignmentend also
 * watches onDisable.
 */
#include "game/level/AssignmentPanels.h"

#include "game/level/DesignerError.h"
#include "game/level/GameManager.h"
#include "game/level/HUD_PopupManager.h"

namespace game {

namespace {

// Lets the designer leave a reference unset: that element is skipped and the others still switch.
void setActive(const lp::Ref<lp::SceneObject>& obj, bool active) {
  if (obj) obj->setActive(active);
}

} // namespace

void asiignmentpointtrig::describe(lp::TypeBuilder<asiignmentpointtrig>& t) {
  t.field("signment", &asiignmentpointtrig::signment)
      .field("gm", &asiignmentpointtrig::gm)
      .field("nav", &asiignmentpointtrig::nav)
      .field("task", &asiignmentpointtrig::task)
      .field("time", &asiignmentpointtrig::time)
      .field("assigncube", &asiignmentpointtrig::assigncube)
      .op("exit", &asiignmentpointtrig::exit);
}

void asiignmentpointtrig::onTriggerEnter(lp::Collider& other) {
  (void)other;
  setActive(signment, true);
  if (present(*this, gm, "gm")) {
    if (auto* hud = gm->get<HUD_PopupManager>())
      hud->onhideControl();
    else
      designerError(*this, "gm has no HUD_PopupManager");
  }
  setActive(nav, false);
  setActive(task, false);
  setActive(time, false);
}

void asiignmentpointtrig::exit() {
  setActive(signment, false);
  setActive(nav, true);
  setActive(task, true);
  setActive(time, true);
  setActive(assigncube, false);
}

void assignmentend::describe(lp::TypeBuilder<assignmentend>& t) {
  t.field("assign", &assignmentend::assign).field("gm", &assignmentend::gm);
}

void assignmentend::start() {
  m_pending = true;
  startRoutine(closeLater());
}

lp::TimedRoutine assignmentend::closeLater() {
  co_await lp::wait::seconds(4);
  finish();
}

// activeSelf is an object's own switch and stays true when only a parent goes off. Closing the
// panel after 1.5 s therefore runs finish() at once, while switching off the level does not. The
// test on `assign` covers this object sitting below it, where its own switch is still on.
void assignmentend::onDisable() {
  // The routine is stopped with this object; without this a panel closed before its 4 s were up left
  // the player without controls for the rest of the level.
  if (m_pending && (!object().activeSelf() || (assign && !assign->activeSelf()))) finish();
}

void assignmentend::finish() {
  m_pending = false; // first: closing `assign` may be closing this very object
  setActive(assign, false);
  if (!present(*this, gm, "gm")) return;
  if (auto* hud = gm->object().get<HUD_PopupManager>())
    hud->onshowcontrol();
  else
    designerError(*this, "gm's object has no HUD_PopupManager");
}

void objtask::describe(lp::TypeBuilder<objtask>& t) {
  t.field("task", &objtask::task).field("pretask", &objtask::pretask).op("taskon", &objtask::taskon);
}

// The swap lasts 2 s. restore() sets fixed states and does not remember earlier ones, so pretask
// ends up shown even if it was hidden before. This object has to stay active meanwhile, or the
// routine stops.
void objtask::taskon() {
  setActive(task, true);
  setActive(pretask, false);
  startRoutine(restore());
}

lp::TimedRoutine objtask::restore() {
  co_await lp::wait::seconds(2);
  setActive(task, false);
  setActive(pretask, true);
}

LP_REGISTER(asiignmentpointtrig);
LP_REGISTER(assignmentend);
LP_REGISTER(objtask);

} // namespace game
