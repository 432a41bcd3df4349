#pragma once
// A level run (the level kit's HUD, GameManager and LevelManager) with activity stations built in code:
// the tap exercises' bar panels and a head of hair in front of a hand-held tool. The level's outcome is
// read as a player would see it: the next level unlocked, the failure reported, the popups.

#include "game/level/LevelTestKit.h"

#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

#include <algorithm>
#include <string>
#include <vector>

namespace activitytest {

/// A level already running its first frames, with helpers to read how it ended.
class ActivityLevel : public leveltest::LevelScene {
public:
  ActivityLevel() { world.frame(0.02f); }
  explicit ActivityLevel(leveltest::LevelConfig c) : LevelScene(std::move(c)) { world.frame(0.02f); }

  /// Success unlocked the next level (level 1 is the one played).
  [[nodiscard]] bool unlocked() { return world.prefs().getInt("openlevel", 0) >= 2; }
  /// Some outcome was reported to the GameManager (it asks for its end-of-level advertisement then).
  [[nodiscard]] bool reported() const { return gm->xyz; }
  [[nodiscard]] bool failPopup() const { return active(hud->LevelFailPopup); }
};

/// How many log lines since `mark` read exactly `line`.
inline size_t linesSince(size_t mark, const std::string& line) {
  const std::vector<std::string> lines = lp::Log::since(mark);
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

/// An animation controller that only has the given triggers, so a test can read which ones were set.
inline lp::AnimationController* animatedDummy(lp::SceneObject& o, std::vector<std::string> triggers) {
  auto* anim = o.addBehaviour<lp::AnimationController>();
  lp::AnimationDescription d;
  for (std::string& name : triggers) d.parameters.push_back({std::move(name), lp::ParameterKind::Trigger, 0});
  lp::AnimationDescription::State idle;
  idle.name = "stand";
  idle.loop = true;
  lp::AnimationDescription::Layer base;
  base.name = "Base";
  base.states.push_back(idle);
  d.layers.push_back(base);
  anim->setDescription(d);
  return anim;
}

/// A bar panel with its fill image and a tap button bound to `op` of the activity.
struct BarPanel {
  lp::SceneObject* panel = nullptr;
  lp::Image* fill = nullptr;
  lp::Button* tapButton = nullptr;
};

inline BarPanel barPanel(lp::World& w, bool active = true) {
  BarPanel p;
  lp::SceneObject* canvas = w.createObject("ActivityCanvas");
  canvas->addBehaviour<lp::Canvas>();
  p.panel = leveltest::uiObject(w, "Bar", canvas, active);
  p.fill = leveltest::widget<lp::Image>(w, "Fill", p.panel);
  p.tapButton = leveltest::widget<lp::Button>(w, "Tap", p.panel);
  return p;
}

} // namespace activitytest
