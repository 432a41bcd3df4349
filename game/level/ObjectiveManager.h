#pragma once
// The level's ordered objective list, as the designer wrote it.

#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace game {

/// One entry of the objective list.
struct Objectives {
  std::string ObjectiveName;        ///< what TaskCompleted must be given
  std::string ObjectiveDescription; ///< the line of the HUD's objective list
  float ObjectiveTime = 0;          ///< the countdown of this objective, seconds
  bool ObjectiveStatus = false;     ///< designer flag; the level flow never reads it

  static void describe(lp::RecordBuilder<Objectives>& r);
};

class ObjectiveManager : public lp::SceneBehaviour {
public:
  std::vector<Objectives> objectives;

  static void describe(lp::TypeBuilder<ObjectiveManager>& t);

  /// The entry's name, or "" (logged) when there is no such entry.
  [[nodiscard]] std::string getObjectiveName(int ObjectiveValue) const;
  [[nodiscard]] std::string getObjectiveDescription(int ObjectiveValue) const;
  /// The entry's time, or 0 (logged) when there is no such entry or its time is not above 0.
  [[nodiscard]] float getObjectiveTime(int ObjectiveValue) const;
  void setObjective(int ObjectiveValue, std::string Name, std::string Descrition, float time);
  [[nodiscard]] int getObjectivesCount() const { return static_cast<int>(objectives.size()); }

private:
  [[nodiscard]] const Objectives* entry(int index) const;
};

} // namespace game
