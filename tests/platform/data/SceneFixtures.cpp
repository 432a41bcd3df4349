/*
 * Binds the fixture behaviours to the names that scene text uses: each describe() pairs a string
 * with a member, and the registrations at the end submit the types. Clip names get their own
 * string reader, which checks them against a changeable list. The awake() methods append to one
 * process-wide event log, which SceneFileTest clears before each test and whose clip list it
 * restores afterwards.
 */
#include "SceneFixtures.h"

#include <algorithm>

namespace lp {

const FieldType& FieldTraits<test::ClipName>::type() {
  static const FieldType t = [] {
    FieldType f;
    f.kind = FieldKind::String;
    f.name = "ClipName";
    // Looks the list up on every call, so a name accepted once is refused after its removal. A
    // refusal returns false before the cast and leaves the field as it was.
    f.setString = [](void* field, const std::string& text) {
      auto& known = test::ClipName::known();
      if (std::find(known.begin(), known.end(), text) == known.end()) return false;
      static_cast<test::ClipName*>(field)->name = text;
      return true;
    };
    return f;
  }();
  return t;
}

} // namespace lp

namespace lp::test {

// Returns the list itself, not a copy, so edits last until someone undoes them.
std::vector<std::string>& ClipName::known() {
  static std::vector<std::string> clips{"clip_default", "clip_win", "clip_lose"};
  return clips;
}

std::vector<std::string>& events() {
  static std::vector<std::string> list;
  return list;
}

void TestGauge::describe(TypeBuilder<TestGauge>& t) {
  t.field("visible", &TestGauge::visible)
      .field("count", &TestGauge::count)
      .field("speed", &TestGauge::speed)
      .field("label", &TestGauge::label)
      .field("size", &TestGauge::size)
      .field("offset", &TestGauge::offset)
      .field("margin", &TestGauge::margin)
      .field("tint", &TestGauge::tint)
      .field("turn", &TestGauge::turn)
      .field("mood", &TestGauge::mood)
      .field("clip", &TestGauge::clip)
      .field("steps", &TestGauge::steps);
}

void TestDoor::describe(TypeBuilder<TestDoor>& t) {
  t.field("opened", &TestDoor::opened).field("code", &TestDoor::code);
  t.op("Open", &TestDoor::open).op("SetCode", &TestDoor::setCode);
}

void TestDoor::awake() { events().push_back("awake " + object().path()); }

void TestLabel::describe(TypeBuilder<TestLabel>& t) {
  t.field("text", &TestLabel::text);
  t.op("Say", &TestLabel::say);
}

void TestLevel::describe(TypeBuilder<TestLevel>& t) {
  t.field("objectives", &TestLevel::objectives)
      .field("door", &TestLevel::door)
      .field("mainDoor", &TestLevel::mainDoor)
      .field("doors", &TestLevel::doors)
      .field("onWin", &TestLevel::onWin);
}

// With neither reference set and two objectives, "Level" logs "awake Level: door=null
// mainDoor.code=null objectives=2".
void TestLevel::awake() {
  std::string seen = "awake " + object().path() + ": door=" + (door ? door->path() : "null");
  seen += " mainDoor.code=" + (mainDoor ? std::to_string(mainDoor->code) : "null");
  seen += " objectives=" + std::to_string(objectives.size());
  events().push_back(seen);
}

LP_REGISTER(TestGauge);
LP_REGISTER(TestDoor);
LP_REGISTER(TestLabel);
LP_REGISTER(TestLevel);
// Abstract through area(), so registration has to accept a type that cannot be constructed.
LP_REGISTER(TestShape);

} // namespace lp::test
