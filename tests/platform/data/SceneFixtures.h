#pragma once
// Behaviour types the scene-file tests load: one field of every kind, a level with an objective list,
// references and a click-action list, and a door whose operations bindings call.

#include "platform/core/ActionList.h"
#include "platform/core/SceneBehaviour.h"
#include "platform/core/SceneObject.h"

#include <string>
#include <vector>

namespace lp::test {

enum class Mood { Calm, Angry, Sleepy };

/// A sound clip by name, as another module would read it from a string.
struct ClipName {
  std::string name;
  /// The clips that exist; a test removes one between checking a file and building it.
  static std::vector<std::string>& known();
};

} // namespace lp::test

namespace lp {

template <>
struct EnumNames<test::Mood> {
  static inline const std::vector<std::string> names{"Calm", "Angry", "Sleepy"};
};

template <>
struct FieldTraits<test::ClipName> {
  static const FieldType& type();
};

} // namespace lp

namespace lp::test {

/// Everything a test observed, in order ("awake Door", ...).
std::vector<std::string>& events();

class TestGauge : public SceneBehaviour {
public:
  static void describe(TypeBuilder<TestGauge>& t);

  bool visible = true;
  int count = 7;
  float speed = 1.5f;
  std::string label = "none";
  Vec2 size{1, 2};
  Vec3 offset{0, 0, 0};
  Vec4 margin{0, 0, 0, 0};
  Color tint{};
  Quat turn = kIdentity;
  Mood mood = Mood::Calm;
  ClipName clip{"clip_default"};
  std::vector<int> steps{1, 2, 3};
};

class TestDoor : public SceneBehaviour {
public:
  static void describe(TypeBuilder<TestDoor>& t);
  void awake() override;
  void open() { opened = true; }
  void setCode(int c) { code = c; }

  bool opened = false;
  int code = 0;
};

class TestLabel : public SceneBehaviour {
public:
  static void describe(TypeBuilder<TestLabel>& t);
  void say(std::string s) { text = std::move(s); }

  std::string text = "label";
};

struct Objective {
  std::string name;
  float time = 30;
  static void describe(RecordBuilder<Objective>& r) {
    r.field("name", &Objective::name).field("time", &Objective::time);
  }
};

class TestLevel : public SceneBehaviour {
public:
  static void describe(TypeBuilder<TestLevel>& t);
  /// Records what the level sees of its references when it wakes.
  void awake() override;

  std::vector<Objective> objectives;
  Ref<SceneObject> door;
  Ref<TestDoor> mainDoor;
  std::vector<Ref<TestDoor>> doors;
  ActionList onWin;
};

/// Has no instances: a file that names it is wrong.
class TestShape : public SceneBehaviour {
public:
  virtual float area() const = 0;
};

} // namespace lp::test
