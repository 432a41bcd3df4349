/*
 * Serves the level's objective entries by index and lets one be rewritten while the level runs.
 * The getters share entry(), which turns a bad index into null, so they log and hand back an empty
 * string or 0. setObjective checks the same range itself, but treats a bad index as a designer
 * error and changes nothing.
 */
#include "game/level/ObjectiveManager.h"

#include "game/level/DesignerError.h"
#include "platform/core/Log.h"

namespace game {

void Objectives::describe(lp::RecordBuilder<Objectives>& r) {
  r.field("ObjectiveName", &Objectives::ObjectiveName)
      .field("ObjectiveDescription", &Objectives::ObjectiveDescription)
      .field("ObjectiveTime", &Objectives::ObjectiveTime)
      .field("ObjectiveStatus", &Objectives::ObjectiveStatus);
}

void ObjectiveManager::describe(lp::TypeBuilder<ObjectiveManager>& t) {
  t.field("objectives", &ObjectiveManager::objectives);
}

// Gives a pointer into the vector itself, good only until `objectives` is resized. With three
// entries, 0 to 2 are found, while -1 and 3 give null.
const Objectives* ObjectiveManager::entry(int index) const {
  if (index < 0 || index >= getObjectivesCount()) return nullptr;
  return &objectives[static_cast<size_t>(index)];
}

std::string ObjectiveManager::getObjectiveName(int ObjectiveValue) const {
  if (const Objectives* o = entry(ObjectiveValue)) return o->ObjectiveName;
  lp::log("No Objective Found");
  return "";
}

std::string ObjectiveManager::getObjectiveDescription(int ObjectiveValue) const {
  if (const Objectives* o = entry(ObjectiveValue)) return o->ObjectiveDescription;
  lp::log("No Objective Found");
  return "";
}

float ObjectiveManager::getObjectiveTime(int ObjectiveValue) const {
  if (const Objectives* o = entry(ObjectiveValue); o && o->ObjectiveTime > 0) return o->ObjectiveTime;
  lp::log("No Objective Found");
  return 0;
}

// Overwrites an existing entry and never adds one; its ObjectiveStatus stays as it was.
void ObjectiveManager::setObjective(int ObjectiveValue, std::string Name, std::string Descrition,
                                    float time) {
  if (ObjectiveValue < 0 || ObjectiveValue >= getObjectivesCount()) {
    designerError(*this, "setObjective " + std::to_string(ObjectiveValue) + " is past the objective list");
    return;
  }
  Objectives& o = objectives[static_cast<size_t>(ObjectiveValue)];
  o.ObjectiveName = std::move(Name);
  o.ObjectiveDescription = std::move(Descrition);
  o.ObjectiveTime = time;
}

LP_REGISTER(ObjectiveManager);

} // namespace game
