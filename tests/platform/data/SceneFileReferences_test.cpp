// References between objects of a file: by id, by path, to behaviours, and in action bindings.
#include "SceneTestSupport.h"

#include <algorithm>

namespace lp::test {
namespace {

// Loads scenes whose fields refer to other objects and checks that each reference ends at the
// expected object or behaviour. The scene texts are written inline or joined by sceneOf(), loaded
// with load(), which returns an empty string on success, and then looked up in the world by path.
// Behaviour references are compared by address or by the door's code, bindings by invoking them
// and looking at their effect, and ids by reading fileId() from the built objects.
class SceneFileReferences : public SceneFileTest {};

// A level that points at a gate defined after it, and a gate that sits in a hall defined before it.
const std::vector<std::string> kLevelObjects = {
    R"({"name": "Game", "components": [{"type": "TestLevel", "door": "#gate", "mainDoor": "Hall/Gate",
        "doors": ["#gateDoor", "Hall/Side", {"object": "#side", "type": "TestDoor"}]}]})",
    R"({"name": "Hall", "children": [
        {"name": "Gate", "id": "gate", "components": [{"type": "TestDoor", "id": "gateDoor", "code": 7}]},
        {"name": "Side", "id": "side", "components": [{"type": "TestLabel"}, {"type": "TestDoor", "code": 8}]}]})",
};

std::string sceneOf(const std::vector<std::string>& objects) {
  std::string text = R"({"objects": [)";
  // The comma goes in front of every element but the first, because JSON allows none after the
  // last.
  for (size_t i = 0; i < objects.size(); ++i) text += (i ? ", " : "") + objects[i];
  return text + "]}";
}

TEST_F(SceneFileReferences, ReferencesResolveWhateverTheOrderOfTheObjects) {
  // As listed, Game comes before the Hall it points into; reversed, it comes after. Both must
  // resolve alike, so a reference cannot depend on its target having been read already.
  for (bool reversed : {false, true}) {
    std::vector<std::string> objects = kLevelObjects;
    if (reversed) std::reverse(objects.begin(), objects.end());
    World world;
    ASSERT_EQ(load(world, sceneOf(objects)), "");
    TestLevel* level = at<TestLevel>(world, "Game");
    ASSERT_TRUE(level);
    SceneObject* gate = world.find("Hall/Gate");
    SceneObject* side = world.find("Hall/Side");
    // "#gate" is the id of an object and "#gateDoor" the id of a component on it. A field that
    // wants a door gets the same door from the component's id as from the path "Hall/Gate".
    EXPECT_EQ(level->door.get(), gate);
    EXPECT_EQ(level->mainDoor.get(), gate->get<TestDoor>());
    ASSERT_EQ(level->doors.size(), 3u);
    EXPECT_EQ(level->doors[0].get(), gate->get<TestDoor>());
    // "Hall/Side" holds a label first; the field wants a door, so it gets the door.
    EXPECT_EQ(level->doors[1].get(), side->get<TestDoor>());
    EXPECT_EQ(level->doors[2].get(), side->get<TestDoor>());
  }
}

TEST_F(SceneFileReferences, EachFormOfABehaviourReferencePicksTheBehaviourItNames) {
  World world;
  ASSERT_EQ(load(world, R"({"objects": [
    {"name": "Doors", "id": "doors", "components": [
      {"type": "TestDoor", "id": "first", "code": 1},
      {"type": "TestDoor", "id": "second", "code": 2}]},
    {"name": "Game", "components": [{"type": "TestLevel",
      "doors": ["#doors", "#first", "#second", "Doors", {"object": "Doors", "type": "TestDoor"}, null]}]}]})"),
            "");
  TestLevel* level = at<TestLevel>(world, "Game");
  ASSERT_TRUE(level);
  // The codes tell the two doors apart. "#doors", "Doors" and the object form name the object and
  // give its first TestDoor, so they read 1; the second door is reached through its own id and
  // reads 2. The null entry keeps its place in the list and reads -1.
  std::vector<int> codes;
  for (auto& d : level->doors) codes.push_back(d ? d->code : -1);
  EXPECT_EQ(codes, (std::vector<int>{1, 1, 2, 1, 1, -1}));
}

TEST_F(SceneFileReferences, ABindingCallsItsOperationOnABehaviourOrPassesItToAnObject) {
  World world;
  ASSERT_EQ(load(world, R"({"objects": [
    {"name": "Game", "components": [{"type": "TestLevel", "onWin": [
      {"target": "#vault", "op": "SetCode", "arg": 42},
      {"target": "Vault", "op": "Open"},
      {"target": {"object": "#sign", "type": "TestLabel"}, "op": "Say", "arg": "won"},
      {"target": "#banner", "op": "SetActive", "arg": false}]}]},
    {"name": "Vault", "components": [{"type": "TestDoor", "id": "vault"}, {"type": "TestLabel", "id": "sign"}]},
    {"name": "Banner", "id": "banner"}]})"),
            "");
  TestLevel* level = at<TestLevel>(world, "Game");
  TestDoor* vault = at<TestDoor>(world, "Vault");
  ASSERT_TRUE(level && vault);
  ASSERT_EQ(level->onWin.bindings.size(), 4u);
  // Loading only connects the bindings; nothing is called before invoke().
  EXPECT_FALSE(vault->opened);

  // The second binding targets Vault by path, and Open is found on its door. The third names an
  // object through the id of its label, then picks the behaviour by type.
  level->onWin.invoke();
  EXPECT_EQ(vault->code, 42);
  EXPECT_TRUE(vault->opened);
  EXPECT_EQ(at<TestLabel>(world, "Vault")->text, "won");
  // The last binding has just switched Banner off, so the lookup has to include inactive objects.
  EXPECT_FALSE(world.findIncludingInactive("Banner")->activeSelf());
}

TEST_F(SceneFileReferences, BuiltObjectsKeepTheIdTheFileReachesThemBy) {
  World world;
  ASSERT_EQ(load(world, R"({"objects": [
    {"name": "Game", "id": "game", "children": [{"name": "Plain"}]},
    {"template": "hud", "id": "hud"},
    {"template": "hud", "name": "Nameless"}]})"),
            "");
  EXPECT_EQ(world.find("Game")->fileId(), "game");
  EXPECT_EQ(world.find("Game/Plain")->fileId(), "");
  // An instance's id becomes the prefix for the ids inside it, and nesting adds one part per
  // level: "hud", then "popup" inside that template, then "ok" inside the popup.
  EXPECT_EQ(world.find("HUD")->fileId(), "hud");
  EXPECT_EQ(world.find("HUD/Canvas/Timer")->fileId(), "hud/timer");
  EXPECT_EQ(world.findIncludingInactive("HUD/Canvas/Popup/OK")->fileId(), "hud/popup/ok");
  // An instance without an id keeps its inside to itself.
  EXPECT_EQ(world.find("Nameless/Canvas/Timer")->fileId(), "");
}

} // namespace
} // namespace lp::test
