/*
 * Registers the behaviour by name and exposes its action list to scene files.
 */
#include "platform/core/StepActions.h"

namespace lp {

LP_REGISTER(StepActions);

void StepActions::describe(TypeBuilder<StepActions>& t) { t.field("onStep", &StepActions::onStep); }

} // namespace lp
