#pragma once
// The difficulty choice: easy, medium or difficult, stored under "clowns" as a speed (2, 3, 4), then the
// loading screen. Levels that play by difficulty read it after this screen is gone, through
// currentSpeed, which falls back to the stored choice once the selection has left with its scene (or
// when it never ran).

#include "platform/core/SceneBehaviour.h"

namespace lp {
class PrefsStore;
}

namespace game {

class selectmode : public lp::SceneBehaviour {
public:
  /// The last selection that started, while its scene lives.
  static inline lp::Ref<selectmode> instance;

  int speed = 0; ///< 2 easy, 3 medium, 4 difficult

  static void describe(lp::TypeBuilder<selectmode>& t);

  void start() override;

  void easy();
  void medium();
  void difficult();

  /// The difficulty a level plays at: the live selection's speed, else the stored choice.
  [[nodiscard]] static int currentSpeed(const lp::PrefsStore& prefs);
  /// Gives the live selection a speed (levels mirror the stored choice into it); without one, the
  /// stored choice already is what currentSpeed reads.
  static void setSharedSpeed(int value);

  static constexpr int kEasy = 2;
  static constexpr int kMedium = 3;
  static constexpr int kDifficult = 4;

private:
  void choose(int value);
};

} // namespace game
