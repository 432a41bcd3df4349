#pragma once
// A level of the level-core kit with a walking player: a capsule with a character controller that walks
// in straight lines where a test sends it, a car that can be driven into volumes, and helpers that lay
// out checkpoint chains and trigger volumes.

#include "../level/LevelTestKit.h"

#include "game/level/CheckPointSystem.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/services/ScreenFader.h"

namespace storytest {

/// Walks its object's character controller towards `target` at `speed`, straight, on the level. It
/// stops when something else moves the player (a checkpoint placing it), as a player would let go.
class Walker : public lp::SceneBehaviour {
public:
  lp::Vec3 target{0, 0, 0};
  float speed = 4;
  bool walking = false;

  void walkTo(lp::Vec3 to) {
    target = to;
    walking = true;
    m_left = object().position();
  }

  void update() override {
    if (!walking) return;
    if (glm::length(object().position() - m_left) > 1e-3f) {
      walking = false;
      return;
    }
    auto* cc = object().get<lp::CharacterController>();
    lp::Vec3 to = target - object().position();
    to.y = 0;
    const float step = speed * world().time().deltaTime;
    if (glm::length(to) <= step) {
      cc->move(to);
      walking = false;
    } else {
      cc->move(glm::normalize(to) * step);
    }
    m_left = object().position();
  }

private:
  lp::Vec3 m_left{0, 0, 0};
};

/// Which way a checkpoint is configured; the rest is set by the test.
struct CheckpointSetup {
  std::string name;
  lp::Vec3 position{0, 0, 0};
  game::CheckPointSystem::CheckPoint type = game::CheckPointSystem::CheckPoint::waiting;
  bool autoAction = false;
};

class StoryLevel : public leveltest::LevelScene {
public:
  Walker* walker = nullptr;
  lp::AnimationController* animator = nullptr;

  explicit StoryLevel(leveltest::LevelConfig c = {}) : LevelScene(std::move(c)) {
    lp::installAnimation(world);
    // The player stands with its feet at y = 0; the volumes reach from the ground to 2 m.
    player->setPosition({0, 1, 0});
    player->setActive(false);
    player->addBehaviour<lp::CharacterController>();
    walker = player->addBehaviour<Walker>();
    player->setActive(true);
  }

  /// Gives the player an animation controller on layers 0 to 5 with the named states on `layer`, a bool
  /// parameter "busy", and makes it the level's `playeraforanim`.
  lp::AnimationController* giveAnimator(const std::vector<std::string>& states, int layer) {
    lp::AnimationDescription d;
    d.parameters.push_back({"busy", lp::ParameterKind::Bool, 0});
    for (int i = 0; i <= 5; ++i) {
      lp::AnimationDescription::Layer l;
      l.name = "Layer" + std::to_string(i);
      l.states.push_back({"idle", 1, 1, true, {}, {}, {}});
      if (i == layer)
        for (const std::string& s : states) l.states.push_back({s, 1, 1, true, {}, {}, {}});
      d.layers.push_back(l);
    }
    animator = player->addBehaviour<lp::AnimationController>();
    animator->setDescription(d);
    lm->playeraforanim = player;
    return animator;
  }

  /// Sends the player walking to `to` and steps until it stands there (at most `seconds`).
  void walkTo(lp::Vec3 to, float seconds = 10) {
    walker->walkTo(to);
    for (int i = 0; i < int(seconds / 0.02f) && walker->walking; ++i) world.frame(0.02f);
    world.frame(0.02f); // the physics step that sees where it stopped
  }

  /// Walks up to the west side of a 2 m volume at `centre` and steps just into it, so that the step
  /// (and the contact) happens in the last 0.1 s.
  void stepInto(lp::Vec3 centre) {
    walkTo(centre - lp::Vec3{1.7f, 0, 0});
    walkTo(centre - lp::Vec3{1.3f, 0, 0});
  }

  /// A parent for a chain of checkpoints.
  lp::SceneObject* chain(const std::string& name = "Chain") { return world.createObject(name); }

  /// A checkpoint volume (2 m box standing on the ground) under `parent`; only the first of a chain
  /// starts active.
  game::CheckPointSystem* checkpoint(lp::SceneObject* parent, const CheckpointSetup& s, bool active) {
    lp::SceneObject* o = world.createObject(s.name, parent);
    o->setActive(false);
    o->setPosition(s.position);
    auto* box = o->addBehaviour<lp::BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    box->center = {0, 1, 0};
    auto* cp = o->addBehaviour<game::CheckPointSystem>();
    cp->checkPointType = s.type;
    cp->AutoAction = s.autoAction;
    o->setActive(active);
    return cp;
  }

  /// A trigger volume of behaviour T at `position`.
  template <class T>
  T* volume(const std::string& name, lp::Vec3 position, lp::Vec3 size = {2, 2, 2}) {
    lp::SceneObject* o = world.createObject(name);
    o->setActive(false);
    o->setPosition(position);
    auto* box = o->addBehaviour<lp::BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = {0, size.y / 2, 0};
    T* t = o->addBehaviour<T>();
    o->setActive(true);
    return t;
  }

  /// Gives the car a box so volumes see it, and parks it at `position`.
  void carAt(lp::Vec3 position) {
    car->setActive(false);
    if (!car->get<lp::BoxCollider>()) car->addBehaviour<lp::BoxCollider>()->size = {1.8f, 1.4f, 4};
    car->setPosition(position);
    car->setActive(true);
  }

  /// Drives the car in steps of 0.2 m to `to`, one frame each.
  void driveTo(lp::Vec3 to) {
    lp::Vec3 from = car->position();
    const int steps = std::max(1, int(glm::length(to - from) / 0.2f));
    for (int i = 1; i <= steps; ++i) {
      car->setPosition(from + (to - from) * (float(i) / float(steps)));
      world.frame(0.02f);
    }
    world.frame(0.02f);
  }

  /// The message line as the player sees it, or "" while it is hidden.
  [[nodiscard]] std::string message() const {
    return active(hud->SpecialMessage) ? hud->SpecialMessage->text : std::string();
  }
  [[nodiscard]] bool controlsShown() const {
    return active(hud->PauseButton) && drawing(hud->PlayerControls) && active(hud->controlss);
  }
  [[nodiscard]] bool actionOffered() const { return active(hud->ActionButton); }
  [[nodiscard]] lp::SceneObject* currentCheckpoint() const { return world.findWithTag("CP"); }
};

} // namespace storytest
