#pragma once
// A trail of footprints behind a walking character: every few seconds a footprint is laid at the feet and
// fades from the world a while later.

#include "platform/core/SceneBehaviour.h"

#include <string>

namespace lp {
class Image;
class Text;
} // namespace lp

namespace game {

class AudioManager;

class footstepsinitiate : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  std::string footprint; ///< the template of one footprint
  lp::Ref<lp::SceneObject> feetposition;
  lp::Ref<lp::SceneObject> feetrot;
  bool playerin = false; ///< the player is inside this object's trigger volume

  // Kept for the level rigs that carry them; the trail does not read them.
  bool timerIsRunning = false;
  float timeRemaining = 60;
  lp::Ref<lp::Text> timeText;
  lp::Ref<lp::Image> Mask;
  lp::Ref<game::AudioManager> AM;
  lp::Ref<lp::Image> progresBarr;
  lp::Ref<lp::Text> timeeText;
  int collectablePrefabCount = 300;
  float d = 0;

  static constexpr float kFirstStep = 10;
  static constexpr float kStepInterval = 3;
  static constexpr float kFootprintLife = 10;

  static void describe(lp::TypeBuilder<footstepsinitiate>& t);

  void start() override;
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;

  /// Lays one footprint at the feet.
  void myf();
};

/// Put on each footprint: removes its object when the trail is done with it. The footprint carries its own
/// removal, so a trail that is switched off still clears what it laid.
class TimedRemoval : public lp::SceneBehaviour {
public:
  static void describe(lp::TypeBuilder<TimedRemoval>& t);

  void Remove();
};

} // namespace game
