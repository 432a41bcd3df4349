#pragma once
// Runs a list of actions every physics step while it is enabled: a scene binds an operation that has to
// run in step with the physics but that its owner does not run itself (a vehicle's drive from the
// on-screen pedals).

#include "platform/core/ActionList.h"
#include "platform/core/SceneBehaviour.h"

namespace lp {

class StepActions : public SceneBehaviour {
public:
  ActionList onStep;

  static void describe(TypeBuilder<StepActions>& t);
  void fixedUpdate() override { onStep.invoke(); }
};

} // namespace lp
