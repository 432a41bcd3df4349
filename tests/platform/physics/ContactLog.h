#pragma once
// Behaviours that record what the physics world tells them, step by step.

#include "platform/core/SceneBehaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionInfo.h"

#include <string>
#include <vector>

namespace lp::test {

/// Counts fixed steps; contact calls of a step arrive after its fixedUpdate.
struct StepClock : SceneBehaviour {
  static inline int steps = 0;
  void fixedUpdate() override { ++steps; }
};

struct ContactLog : SceneBehaviour {
  struct Entry {
    std::string kind; // "enter", "stay", "exit", "hit", "part"
    std::string other;
    int step = 0;
  };
  std::vector<Entry> entries;
  CollisionInfo lastHit;

  void onTriggerEnter(Collider& c) override { add("enter", c.object().name()); }
  void onTriggerStay(Collider& c) override { add("stay", c.object().name()); }
  void onTriggerExit(Collider& c) override { add("exit", c.object().name()); }
  void onCollisionEnter(const CollisionInfo& c) override {
    lastHit = c;
    add("hit", c.object->name());
  }
  void onCollisionExit(const CollisionInfo& c) override { add("part", c.object->name()); }

  [[nodiscard]] int count(const std::string& kind) const {
    int n = 0;
    for (const Entry& e : entries) n += e.kind == kind;
    return n;
  }
  [[nodiscard]] std::string kinds() const {
    std::string s;
    for (const Entry& e : entries)
      if (s.empty() || e.kind != entries[&e - entries.data() - 1].kind) s += (s.empty() ? "" : " ") + e.kind;
    return s;
  }

private:
  void add(const std::string& kind, const std::string& other) {
    entries.push_back({kind, other, StepClock::steps});
  }
};

} // namespace lp::test
