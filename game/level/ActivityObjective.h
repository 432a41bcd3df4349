#pragma once
// A level that strings several activities together: every activity ends the level through the
// GameManager on its "gm" object, so an activity that is only one step of a longer level is pointed at
// an ActivityObjective instead. Its success completes one named objective of the level (the next one
// then becomes current, and the last one wins the level with the win sound); its failure fails the level
// as the GameManager would. The first success counts; an activity that repeats it changes nothing.
//
// An activity that ends in the world rather than on screen (a body let go that rolls into place) is
// completed by its volume instead: a body tagged `triggerTag` entering it completes the objective. A step
// whose own buttons sit where the walking controls are can put those away while it runs; one whose activity
// puts the whole HUD away for its own panel (a tap bar) can bring it back when the level goes on.

#include "platform/core/SceneBehaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class ActivityObjective : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  std::string ObjectiveName; ///< the objective the activity completes
  std::string triggerTag;    ///< a body with this tag entering the volume completes it; empty for none
  std::vector<lp::Ref<lp::SceneObject>> thenShow; ///< the next step's objects, shown on completion
  std::vector<lp::Ref<lp::SceneObject>> thenHide; ///< this step's objects, hidden on completion
  bool hideControls = false;                      ///< puts the player's controls away when the step starts
  bool showControls = false; ///< gives the player's controls back on completion, for a walk to the next step
  bool showHUD = false;      ///< brings the HUD back on completion, where the step's activity put it away

  static void describe(lp::TypeBuilder<ActivityObjective>& t);

  void start() override;
  void onTriggerEnter(lp::Collider& other) override;

  void completed();
  void failed(std::string_view reason);

  [[nodiscard]] bool done() const { return m_done; }

private:
  bool m_done = false;
};

} // namespace game
