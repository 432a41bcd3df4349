/*
 * Turns short calls into animation descriptions and plays them on a three-object rig in a fresh
 * world. The free functions build values from the inside out: tracks go into states, conditions
 * into transitions, and oneLayer gathers them into one description. A test passes that to make(),
 * which puts a controller on the rig, then advances time with frames() and checks the controller,
 * the child objects or the log. make() has to run before anim is used, unless the test sets anim
 * itself.
 */
#pragma once
// A small rig for animation tests: an object "Rig" with children, a controller, and builders that keep
// descriptions short.

#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace animtest {

using Desc = lp::AnimationDescription;

inline Desc::Track track(std::string target, lp::TrackProperty property,
                         std::initializer_list<std::pair<float, lp::Vec3>> keys) {
  Desc::Track t;
  t.target = std::move(target);
  t.property = property;
  for (auto& [time, value] : keys) t.keys.push_back({time, value});
  return t;
}

inline Desc::State state(std::string name, float length = 1, bool loop = false,
                         std::initializer_list<Desc::Track> tracks = {}) {
  Desc::State s;
  s.name = std::move(name);
  s.length = length;
  s.loop = loop;
  s.tracks = tracks;
  return s;
}

inline Desc::Condition when(std::string parameter, lp::ConditionMode mode = lp::ConditionMode::IsTrue,
                            float threshold = 0) {
  return {std::move(parameter), mode, threshold};
}

// With the default exitTime of -1 a transition has no exit time, so it needs at least one
// condition to be kept.
inline Desc::Transition transition(std::string from, std::string to,
                                   std::initializer_list<Desc::Condition> conditions, float exitTime = -1,
                                   float duration = 0) {
  Desc::Transition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.conditions = conditions;
  t.exitTime = exitTime;
  t.duration = duration;
  return t;
}

inline Desc::Parameter param(std::string name, lp::ParameterKind kind, float value = 0) {
  return {std::move(name), kind, value};
}

/// A description with one layer holding `states`, `transitions` and `parameters`.
inline Desc oneLayer(std::initializer_list<Desc::State> states,
                     std::initializer_list<Desc::Transition> transitions = {},
                     std::initializer_list<Desc::Parameter> parameters = {}) {
  Desc d;
  d.name = "test";
  d.parameters = parameters;
  // No start state is named here; tests count on the first one listed being the one that plays.
  Desc::Layer base;
  base.name = "Base";
  base.states = states;
  base.transitions = transitions;
  d.layers.push_back(std::move(base));
  return d;
}

// Compares by angle, so an Euler triple that describes the same turn in other numbers still
// matches.
inline bool sameRotation(lp::Quat a, lp::Vec3 euler, float toleranceDegrees = 0.05f) {
  return lp::angleBetween(a, lp::fromEuler(euler)) < toleranceDegrees;
}

class AnimationFixture : public ::testing::Test {
protected:
  AnimationFixture() {
    lp::Log::setQuiet(true);
    lp::Log::reset();
    // Marked after the reset, so counts taken from logMark cover this test's lines alone.
    logMark = lp::Log::mark();
    lp::installAnimation(world);
    rig = world.createObject("Rig");
    arm = world.createObject("Arm", rig);
    hand = world.createObject("Hand", arm);
  }

  lp::AnimationController& make(Desc d) {
    anim = rig->addBehaviour<lp::AnimationController>();
    anim->setDescription(std::move(d));
    return *anim;
  }

  /// Runs `n` frames of `dt` seconds (dt values are exact in binary, so times land on keys exactly).
  void frames(int n, float dt = 0.125f) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }

  lp::World world;
  lp::SceneObject* rig = nullptr;
  lp::SceneObject* arm = nullptr;
  lp::SceneObject* hand = nullptr;
  lp::AnimationController* anim = nullptr;
  size_t logMark = 0;
};

} // namespace animtest
