// Field values and the errors a designer's mistakes produce.
#include "SceneTestSupport.h"

#include <cmath>
#include <functional>

namespace lp::test {
namespace {

// Feeds small JSON scene texts to the scene loader and compares either the values that arrive in
// the test behaviours or the exact text of the errors. The value tests load into a World, where an
// empty string from load() means success, and then find the behaviour with at<>. The error tests
// stop earlier, at errorsOf() or at a SceneFileSource, and build nothing. Errors are compared as
// whole strings, so a change of wording, order or location in the loader has to be matched here.
class SceneFileValues : public SceneFileTest {};

// Wraps the given fields in a scene with a single object named "Gauge" that holds one TestGauge.
// The text is put straight after the type key, so it must be a list of "key": value pairs without
// a comma at either end.
std::string oneGauge(const std::string& fields) {
  return R"({"objects": [{"name": "Gauge", "components": [{"type": "TestGauge", )" + fields + "}]}]}";
}

// A quaternion and its negative describe the same rotation, so the absolute value of the dot
// product is compared. For unit quaternions the product is 1 for equal rotations; the margin
// leaves room for float rounding.
bool near(Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 0.9999f; }

TEST_F(SceneFileValues, EveryKindOfFieldIsReadFromTheFile) {
  World world;
  // Every value differs from the gauge's default, so a field that was skipped in reading cannot
  // pass by chance.
  ASSERT_EQ(load(world, oneGauge(R"(
    "visible": false, "count": -12, "speed": 2.25, "label": "fuel", "size": [3, 4], "offset": [1, 2, 3],
    "margin": [1, 2, 3, 4], "tint": "#ff000080", "turn": [0, 90, 0], "mood": "Sleepy", "clip": "clip_win",
    "steps": [5, 6])")),
            "");
  TestGauge* g = at<TestGauge>(world, "Gauge");
  ASSERT_TRUE(g);
  EXPECT_FALSE(g->visible);
  EXPECT_EQ(g->count, -12);
  // 2.25 can be held exactly in a float, so a plain comparison is enough.
  EXPECT_EQ(g->speed, 2.25f);
  EXPECT_EQ(g->label, "fuel");
  EXPECT_EQ(g->size, Vec2(3, 4));
  EXPECT_EQ(g->offset, Vec3(1, 2, 3));
  EXPECT_EQ(g->margin, Vec4(1, 2, 3, 4));
  // The eight hex digits are four bytes in the order red, green, blue, alpha. The last one, 80, is
  // 128, which gives an alpha of 128 / 255, about 0.502.
  EXPECT_EQ(g->tint, (Color{1, 0, 0, 128.0f / 255.0f}));
  // Three numbers are Euler angles in the form fromEuler takes. They go through trigonometry, so
  // the rotation is compared with near() and not for equality.
  EXPECT_TRUE(near(g->turn, fromEuler({0, 90, 0})));
  EXPECT_EQ(g->mood, Mood::Sleepy);
  EXPECT_EQ(g->clip.name, "clip_win");
  // A list in the file replaces the default list instead of adding to it: the default 1, 2, 3 is
  // gone.
  EXPECT_EQ(g->steps, (std::vector<int>{5, 6}));
}

TEST_F(SceneFileValues, OtherAcceptedFormsOfAValue) {
  struct Case {
    const char* fields;
    // A check per case, since each form ends up in a different field. The lambdas take auto&,
    // which becomes a const TestGauge& through this signature.
    std::function<bool(const TestGauge&)> holds;
  };
  // Some entries mark the edge of what is accepted. A count of 3.0 is taken because it has no
  // fraction, while 2.5 is refused in the mistakes table further down. The two large counts are
  // the ends of the 32-bit int range. An enum can be given by its number, and an empty list is a
  // value of its own that clears the default steps.
  const Case cases[] = {
      {R"("tint": [0.5, 0.25, 1])",
       [](auto& g) {
         // Three numbers leave the alpha out, and it becomes 1.
         return g.tint == Color{0.5f, 0.25f, 1, 1};
       }},
      {R"("tint": [0, 0, 0, 0.5])",
       [](auto& g) {
         // With four numbers the last is the alpha, used as given.
         return g.tint == Color{0, 0, 0, 0.5f};
       }},
      {R"("tint": "#00FF00")",
       [](auto& g) {
         // Six digits also mean an alpha of 1, and capital hex digits are accepted.
         return g.tint == Color{0, 1, 0, 1};
       }},
      {R"("turn": [0, 0.7071068, 0, 0.7071068])",
       [](auto& g) {
         // Four numbers are a quaternion with w last. For 90 degrees about y the half angle is 45
         // degrees, whose sine and cosine are both about 0.7071068, so this must match the Euler
         // form [0, 90, 0].
         return near(g.turn, fromEuler({0, 90, 0}));
       }},
      {R"("turn": [0, 0, 0, 2])", [](auto& g) { return near(g.turn, kIdentity); }},
      {R"("mood": 1)", [](auto& g) { return g.mood == Mood::Angry; }},
      {R"("count": 3.0)", [](auto& g) { return g.count == 3; }},
      {R"("count": 2147483647)", [](auto& g) { return g.count == 2147483647; }},
      {R"("count": -2147483648)", [](auto& g) { return g.count == -2147483647 - 1; }},
      {R"("speed": 4)", [](auto& g) { return g.speed == 4.0f; }},
      {R"("steps": [])", [](auto& g) { return g.steps.empty(); }},
      // A field whose name is reserved in a component could only be given here; any field may be.
      {R"("fields": {"count": 11, "label": "x"})", [](auto& g) { return g.count == 11 && g.label == "x"; }},
  };
  for (const Case& c : cases) {
    // Each case gets its own world. Every gauge has the same name, so in a shared world the lookup
    // could find the gauge of an earlier case.
    World world;
    // An empty string means the load went through. Asserting this first keeps a refused value from
    // being reported as a wrong one.
    ASSERT_EQ(load(world, oneGauge(c.fields)), "") << c.fields;
    TestGauge* g = at<TestGauge>(world, "Gauge");
    ASSERT_TRUE(g);
    EXPECT_TRUE(c.holds(*g)) << c.fields;
  }
}

TEST_F(SceneFileValues, FieldsTheFileLeavesOutKeepTheirConstructorDefaults) {
  World world;
  // Only count is given, so whatever else is checked below has to come from TestGauge's own
  // defaults.
  ASSERT_EQ(load(world, oneGauge(R"("count": 1)")), "");
  TestGauge* g = at<TestGauge>(world, "Gauge");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->count, 1);
  EXPECT_TRUE(g->visible);
  EXPECT_EQ(g->speed, 1.5f);
  EXPECT_EQ(g->label, "none");
  EXPECT_EQ(g->size, Vec2(1, 2));
  EXPECT_EQ(g->clip.name, "clip_default");
  // Leaving a list out keeps its default entries, unlike "steps": [], which empties it.
  EXPECT_EQ(g->steps, (std::vector<int>{1, 2, 3}));

  // Records made for a list start from the record's own defaults too.
  World levelWorld;
  // The two records leave out different fields: the first has no time and the second no name.
  ASSERT_EQ(load(levelWorld, R"({"objects": [{"name": "Game", "components": [
    {"type": "TestLevel", "objectives": [{"name": "reach"}, {"time": 5}]}]}]})"),
            "");
  TestLevel* level = at<TestLevel>(levelWorld, "Game");
  ASSERT_TRUE(level);
  ASSERT_EQ(level->objectives.size(), 2u);
  EXPECT_EQ(level->objectives[0].name, "reach");
  // 30 is the default time of a record. The second record's 5 must not affect it, and the first
  // record's name must not carry over into the second.
  EXPECT_EQ(level->objectives[0].time, 30.0f);
  EXPECT_EQ(level->objectives[1].name, "");
  EXPECT_EQ(level->objectives[1].time, 5.0f);
}

// Each file holds exactly one mistake; the message names the file, the object path and the field.
TEST_F(SceneFileValues, EachMistakeIsOneErrorNamingTheFileTheObjectAndTheField) {
  // The messages share one form: the file, then the object's path, then the component type and
  // field. List positions are counted from 0, so the "x" in [1, "x", 3] is offset[1]. An object
  // without a name has no path and is given by its position, as in objects[0]. Mistakes in an
  // override's own keys are placed at the instance, as in "HUD: overrides[0]", while a bad value
  // inside it is placed at the object it changes, as in "HUD/Canvas/Timer".
  struct Case {
    // The value of the "objects" key, not the whole file; the loop below adds the rest.
    const char* objects;
    // The full expected text. A misspelled name close to a known one gets a suggestion, as "cont"
    // does for count. When nothing is close, the fields or operations that exist are listed
    // instead, as for "colour" on TestDoor.
    const char* error;
  };
  // Everything around the one mistake in an entry must be valid, or a second error would join the
  // text. The entry with "doors": ["Hall", "#nope"] therefore gives Hall a TestDoor, so that the
  // first reference resolves and just doors[1] fails. The numbers lie outside what their fields
  // can hold: 3000000000 is above the int maximum of 2147483647, -2147483649 is one below the
  // minimum, and 1e300 is far above the float maximum of about 3.4e38. In the last entry
  // "#HUD/timer" fails because the instance has a name but no id, and references starting with #
  // go by ids.
  const Case cases[] = {
      // the file itself
      {"[{\"name\": \"A\",\n  }]", "scenes/T.json: malformed JSON at line 2, column 3: syntax error while "
                                   "parsing object key - unexpected '}'; "
                                   "expected string literal"},
      {R"({"name": "A"})", "scenes/T.json: objects: expected array, got object"},
      // objects
      {R"([{"tag": "Player"}])", R"(scenes/T.json: objects[0]: an object needs a "name")"},
      {R"([{"name": "Hall", "compnents": []}])",
       R"(scenes/T.json: Hall: compnents: unknown key (did you mean "components"?))"},
      {R"([{"name": "Hall", "active": "yes"}])",
       R"(scenes/T.json: Hall: active: expected bool, got string "yes")"},
      {R"([{"name": "Hall", "transform": {"scale": [1, 1]}}])",
       "scenes/T.json: Hall: transform.scale: expected vec3 (3 numbers), got array of 2 values"},
      {R"([{"name": "Hall", "children": [{"name": "A", "persistent": true}]}])",
       "scenes/T.json: Hall/A: persistent: only root objects can be persistent"},
      {R"([{"name": "Hall", "children": [{"name": "A", "id": "a"}, {"name": "B", "id": "a"}]}])",
       R"(scenes/T.json: Hall/B: duplicate id "a" (also used by Hall/A))"},
      {R"([{"name": "Hall", "id": "hall/1"}])",
       R"(scenes/T.json: Hall: id: "hall/1" must be non-empty and without '/', '#' or spaces)"},
      // components
      {R"([{"name": "Hall", "components": [{"type": "TestDoorr"}]}])",
       R"(scenes/T.json: Hall: unknown component type "TestDoorr" (did you mean "TestDoor"?))"},
      {R"([{"name": "Hall", "components": [{"type": "TestShape"}]}])",
       R"(scenes/T.json: Hall: component type "TestShape" is abstract)"},
      {R"([{"name": "Hall", "components": [{"type": "TestGauge", "cont": 1}]}])",
       R"(scenes/T.json: Hall: TestGauge.cont: unknown field (did you mean "count"?))"},
      {R"([{"name": "Hall", "components": [{"type": "TestDoor", "colour": 1}]}])",
       "scenes/T.json: Hall: TestDoor.colour: unknown field (TestDoor has: opened, code)"},
      {R"([{"name": "Hall", "components": [{"type": "TestDoor", "enabled": 0}]}])",
       "scenes/T.json: Hall: TestDoor.enabled: expected bool, got number 0"},
      // values
      {R"([{"name": "Hall", "components": [{"type": "TestGauge", "visible": "yes"}]}])",
       R"(scenes/T.json: Hall: TestGauge.visible: expected bool, got string "yes")"},
      {R"([{"name": "Hall", "components": [{"type": "TestGauge", "count": 2.5}]}])",
       "scenes/T.json: Hall: TestGauge.count: expected int, got number 2.5"},
      {R"([{"name": "Hall", "components": [{"type": "TestGauge", "count": 3000000000}]}])",
       "scenes/T.json: Hall: TestGauge.count: 3000000000 is out of range for int"},
      {R"([{"name": "Hall", "components": [{"type": "TestGauge", "count": -2147483649}]}])",
       "scenes/T.json: Hall: TestGauge.count: -2147483649 is out of range for int"},
      {R"([{"name": "Hall", "components": [{"type": "TestGauge", "speed": true}]}])",
       "scenes/T.json: Hall: TestGauge.speed: expected float, got bool true"},
      {R"([{"name": "Hall", "components": [{"type": "TestGauge", "speed": 1e300}]}])",
       "scenes/T.json: Hall: TestGauge.speed: 1e+300 is out of range for float"},
      {R"([{"name": "Hall", "components": [{"type": "TestGauge", "label": null}]}])",
       "scenes/T.json: Hall: TestGauge.label: expected string, got null"},
      {R"([{"name": "Hall", "components": [{"type": "TestGauge", "offset": [1, "x", 3]}]}])",
       R"(scenes/T.json: Hall: TestGauge.offset[1]: expected float, got string "x")"},
      {R"([{"name": "Hall", "components": [{"type": "TestGauge", "tint": "#12345"}]}])",
       "scenes/T.json: Hall: TestGauge.tint: expected color ([r, g, b], [r, g, b, a], \"#rrggbb\" or "
       "\"#rrggbbaa\"), got string \"#12345\""},
      {R"([{"name": "Hall", "components": [{"type": "TestGauge", "turn": [0, 0, 0, 0]}]}])",
       "scenes/T.json: Hall: TestGauge.turn: a rotation quaternion cannot be all zero"},
      {R"([{"name": "Hall", "components": [{"type": "TestGauge", "mood": "Angy"}]}])",
       R"(scenes/T.json: Hall: TestGauge.mood: unknown value "Angy" for enum Mood (did you mean "Angry"?))"},
      {R"([{"name": "Hall", "components": [{"type": "TestGauge", "mood": 5}]}])",
       "scenes/T.json: Hall: TestGauge.mood: 5 is out of range for enum Mood (0 to 2)"},
      {R"([{"name": "Hall", "components": [{"type": "TestGauge", "clip": "beep"}]}])",
       R"(scenes/T.json: Hall: TestGauge.clip: cannot use "beep" as ClipName)"},
      {R"([{"name": "Hall", "components": [{"type": "TestGauge", "steps": [1, 2.5]}]}])",
       "scenes/T.json: Hall: TestGauge.steps[1]: expected int, got number 2.5"},
      {R"([{"name": "Hall", "components": [{"type": "TestLevel", "objectives": [{"name": "a"}, {"tiem": 3}]}]}])",
       R"(scenes/T.json: Hall: TestLevel.objectives[1].tiem: unknown field (did you mean "time"?))"},
      {R"([{"name": "Hall", "components": [{"type": "TestLevel", "objectives": [{"time": "soon"}]}]}])",
       R"(scenes/T.json: Hall: TestLevel.objectives[0].time: expected float, got string "soon")"},
      // references
      {R"([{"name": "Hall", "components": [{"type": "TestLevel", "door": "#nope"}]}])",
       R"(scenes/T.json: Hall: TestLevel.door: no object or component with id "#nope")"},
      {R"([{"name": "Hall", "components": [{"type": "TestLevel", "door": "Hall/Nope"}]}])",
       R"(scenes/T.json: Hall: TestLevel.door: no object at path "Hall/Nope")"},
      {R"([{"name": "Hall", "components": [{"type": "TestLevel", "door": 3}]}])",
       R"(scenes/T.json: Hall: TestLevel.door: expected an object reference ("#id", a path or null), got number 3)"},
      {R"([{"name": "Hall", "components": [{"type": "TestLevel", "mainDoor": "#sign"}]},
           {"name": "Sign", "components": [{"type": "TestLabel", "id": "sign"}]}])",
       R"(scenes/T.json: Hall: TestLevel.mainDoor: expected a TestDoor, but "#sign" is a TestLabel)"},
      {R"([{"name": "Hall", "components": [{"type": "TestLevel", "mainDoor": "Sign"}]},
           {"name": "Sign", "components": [{"type": "TestLabel"}]}])",
       R"(scenes/T.json: Hall: TestLevel.mainDoor: "Sign" has no TestDoor)"},
      {R"([{"name": "Hall", "components": [{"type": "TestLevel", "doors": ["Hall", "#nope"]},
                                              {"type": "TestDoor"}]}])",
       R"(scenes/T.json: Hall: TestLevel.doors[1]: no object or component with id "#nope")"},
      // actions
      {R"([{"name": "Hall", "components": [{"type": "TestLevel", "onWin": [{"target": "Hall", "op": "Opne"}]},
                                              {"type": "TestDoor", "id": "door"}]}])",
       R"(scenes/T.json: Hall: TestLevel.onWin[0]: "Hall" has no behaviour with operation "Opne" (did you mean "Open"?))"},
      {R"([{"name": "Hall", "components": [{"type": "TestLevel", "onWin": [{"target": "#door", "op": "Say"}]},
                                              {"type": "TestDoor", "id": "door"}]}])",
       R"(scenes/T.json: Hall: TestLevel.onWin[0]: "#door" (TestDoor) has no operation "Say" (TestDoor has: Open, SetCode))"},
      {R"([{"name": "Hall", "components": [{"type": "TestLevel",
                                              "onWin": [{"target": "#door", "op": "SetCode", "arg": "x"}]},
                                              {"type": "TestDoor", "id": "door"}]}])",
       R"(scenes/T.json: Hall: TestLevel.onWin[0]: TestDoor.SetCode takes int, got string "x")"},
      {R"([{"name": "Hall", "components": [{"type": "TestLevel", "onWin": [{"target": "Hall", "op": "Open", "arg": 1}]},
                                              {"type": "TestDoor"}]}])",
       "scenes/T.json: Hall: TestLevel.onWin[0]: TestDoor.Open takes no argument"},
      {R"([{"name": "Hall", "components": [{"type": "TestLevel", "onWin": [{"target": "Hall", "op": "SetActive", "arg": "on"}]}]}])",
       R"(scenes/T.json: Hall: TestLevel.onWin[0]: SetActive takes bool, got string "on")"},
      {R"([{"name": "Hall", "components": [{"type": "TestLevel", "onWin": [{"target": "#gone", "op": "Open"}]}]}])",
       R"(scenes/T.json: Hall: TestLevel.onWin[0].target: no object or component with id "#gone")"},
      {R"([{"name": "Hall", "components": [{"type": "TestLevel", "onWin": [{"op": "Open"}]}]}])",
       R"(scenes/T.json: Hall: TestLevel.onWin[0]: an action needs a "target")"},
      // templates
      {R"([{"name": "Hall", "children": [{"template": "hudd", "name": "HUD"}]}])",
       R"(scenes/T.json: Hall/HUD: unknown template "hudd" (no file templates/hudd.json))"},
      {R"([{"name": "Hall", "children": [{"template": "../scenes/Boot", "name": "X"}]}])",
       "scenes/T.json: Hall/X: bad template name \"../scenes/Boot\" (names of letters, digits, '_', '-' and "
       "'.', "
       "separated by '/', without \".json\")"},
      {R"([{"template": "hud", "name": "HUD", "overrides": [{"path": "Canvas/Timr", "active": false}]}])",
       R"(scenes/T.json: HUD: overrides[0]: no object "Canvas/Timr" in template "hud")"},
      {R"([{"template": "hud", "name": "HUD", "overrides": [{"path": "Canvas/Timer", "type": "TestLabel",
                                                             "fields": {"text": 90}}]}])",
       "scenes/T.json: HUD/Canvas/Timer: TestLabel.text: expected string, got number 90"},
      {R"([{"template": "hud", "name": "HUD", "overrides": [{"path": "Canvas/Timer", "type": "TestLable",
                                                             "fields": {"text": "1"}}]}])",
       R"(scenes/T.json: HUD: overrides[0]: "Canvas/Timer" has no TestLable (did you mean "TestLabel"?))"},
      {R"([{"template": "hud", "name": "HUD", "overrides": [{"path": "Canvas/Timer", "fields": {"text": "1"}}]}])",
       R"(scenes/T.json: HUD: overrides[0]: an override of "fields" or "enabled" needs a "type")"},
      {R"([{"template": "hud", "name": "HUD"}, {"name": "Game", "components": [{"type": "TestLevel",
                                                                              "door": "#HUD/timer"}]}])",
       R"(scenes/T.json: Game: TestLevel.door: no object or component with id "#HUD/timer")"},
  };
  for (const Case& c : cases) {
    std::string text = std::string(R"({"objects": )") + c.objects + "}";
    EXPECT_EQ(errorsOf(text), c.error) << c.objects;
  }
}

// The shape of the file (objects, types, ids) is checked before the values, so its errors come first.
TEST_F(SceneFileValues, EveryMistakeOfAFileIsReportedAtOnceAndNothingIsPrepared) {
  SceneFileSource source;
  std::vector<std::string> errors;
  // The text is passed in directly; "scenes/T.json" serves as the name in the messages. A has two
  // wrong values and B an unknown type, so both stages of checking have something to report.
  auto prepared = source.prepareText("scenes/T.json", R"({"objects": [
    {"name": "A", "components": [{"type": "TestGauge", "count": "many", "speed": "fast"}]},
    {"name": "B", "components": [{"type": "Nothing"}]}]})",
                                     errors);
  // One error anywhere is enough for a null result; there is no partly prepared scene to build
  // from.
  EXPECT_EQ(prepared, nullptr);
  // B's unknown type comes first although A stands earlier in the file, because types are checked
  // before values. A's two errors then follow.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        R"(scenes/T.json: B: unknown component type "Nothing")",
                        R"(scenes/T.json: A: TestGauge.count: expected int, got string "many")",
                        R"(scenes/T.json: A: TestGauge.speed: expected float, got string "fast")",
                    }));
}

TEST_F(SceneFileValues, PrepareReadsTheFileThroughTheContentFolderAndJoinsItsErrors) {
  SceneFileSource source;
  std::string error;
  // Unlike prepareText, this takes just a path and reads the file itself. Its errors come back as
  // one string instead of a list.
  EXPECT_NE(source.prepare("scenes/Level.json", error), nullptr) << error;

  EXPECT_EQ(source.prepare("scenes/Nowhere.json", error), nullptr);
  EXPECT_EQ(error, "scenes/Nowhere.json: cannot read the file");
  // A path that climbs out of the content folder gets the same message as a file that does not
  // exist. The string still holds the previous error here, and the exact comparison shows that the
  // new text replaces it.
  EXPECT_EQ(source.prepare("../good/scenes/Level.json", error), nullptr);
  EXPECT_EQ(error, "../good/scenes/Level.json: cannot read the file");
}

} // namespace
} // namespace lp::test
