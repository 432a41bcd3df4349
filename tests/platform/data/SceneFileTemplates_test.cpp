// Template instances in files, their overrides, nesting and cycles, and templates built at run time.
#include "SceneTestSupport.h"

#include "platform/data/BuildList.h"

namespace lp::test {
namespace {

// Checks how template instances end up in a world. Most tests load the Level scene through
// loadLevel() or an inline scene through load(), then look objects up by their path below the
// instance's name. Ids work differently from paths: a reference from the scene into an instance
// goes through the instance's id. The last two tests build templates at run time, through the
// world and directly through the source, and count objects and events to show what was added.
class SceneFileTemplates : public SceneFileTest {
protected:
  // Returns void because ASSERT macros need it. A failed assertion ends this helper, not the test
  // that called it.
  void loadLevel(World& world) {
    ASSERT_TRUE(installSceneFiles(world));
    std::string error;
    ASSERT_TRUE(world.loadSceneNow("Level", &error)) << error;
  }
};

TEST_F(SceneFileTemplates, AnInstanceTakesItsOwnNameAndTransformAndKeepsTheRestOfTheTemplate) {
  World world;
  loadLevel(world);
  SceneObject* hud = world.find("LevelHUD");
  ASSERT_TRUE(hud);
  // The instance's name and position are its own, while the tag comes along from the template.
  EXPECT_EQ(hud->tag(), "HUD");
  EXPECT_EQ(hud->localPosition(), Vec3(0, 2, 0));
  SceneObject* popup = world.findIncludingInactive("LevelHUD/Canvas/Popup");
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->activeSelf()); // the template's own choice
  // The instance's name replaces the template's, so nothing is found under "HUD".
  EXPECT_EQ(world.find("HUD"), nullptr);
}

TEST_F(SceneFileTemplates, OverridesChangeFieldsInsideTheInstanceAndTheirReferencesNameTheScene) {
  World world;
  loadLevel(world);
  // The path starts at the instance's name and then follows the names inside the template.
  EXPECT_EQ(at<TestLabel>(world, "LevelHUD/Canvas/Timer")->text, "90");
  // "#popup/ok" is the template's id of the nested popup's OK door.
  EXPECT_EQ(at<TestDoor>(world, "LevelHUD/Canvas/Popup/OK")->code, 5);
  // The override points the HUD's level at the scene's gate, outside the template.
  TestLevel* hudLevel = at<TestLevel>(world, "LevelHUD");
  ASSERT_TRUE(hudLevel && hudLevel->mainDoor);
  // The object is compared by address, so a copy of the gate somewhere else would not pass.
  EXPECT_EQ(&hudLevel->mainDoor->object(), world.find("World/Gate"));
  // The template's binding still targets its own popup in this instance.
  hudLevel->onWin.invoke();
  EXPECT_TRUE(world.findIncludingInactive("LevelHUD/Canvas/Popup")->activeSelf());
}

TEST_F(SceneFileTemplates, TheSceneReachesIntoNestedInstancesByInstanceIds) {
  World world;
  loadLevel(world);
  TestLevel* level = at<TestLevel>(world, "Game");
  ASSERT_TRUE(level);
  ASSERT_EQ(level->doors.size(), 3u);
  EXPECT_EQ(level->doors[1].get(), at<TestDoor>(world, "LevelHUD/Canvas/Popup/OK"));
  EXPECT_EQ(level->doors[2], nullptr);
  level->onWin.invoke();
  // Right after loading, this door's code is 5 from the override, so 42 shows that the scene's
  // binding reached the door inside the nested instance.
  EXPECT_EQ(at<TestDoor>(world, "LevelHUD/Canvas/Popup/OK")->code, 42);
  EXPECT_TRUE(at<TestDoor>(world, "World/Gate")->opened);
}

TEST_F(SceneFileTemplates, TwoInstancesOfOneTemplateAreSeparateObjects) {
  World world;
  ASSERT_EQ(load(world, R"({"objects": [
    {"template": "popup", "id": "a", "name": "A", "overrides": [{"path": "OK", "type": "TestDoor", "fields": {"code": 10}}]},
    {"template": "popup", "id": "b", "name": "B"},
    {"name": "Game", "components": [{"type": "TestLevel", "doors": ["#a/ok", "#b/ok"]}]}]})"),
            "");
  // Both instances contain an object with the id "ok"; the prefixes "a" and "b" keep them apart.
  // The override on A sets its code to 10, while B keeps the template's 1.
  TestLevel* level = at<TestLevel>(world, "Game");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->doors[0]->code, 10);
  EXPECT_EQ(level->doors[1]->code, 1);
  EXPECT_NE(level->doors[0].get(), level->doors[1].get());
}

TEST_F(SceneFileTemplates, AnInstanceMayAddComponentsAndChildrenAndSwitchPartsOff) {
  World world;
  ASSERT_EQ(load(world, R"({"objects": [
    {"template": "popup", "name": "Shop", "components": [{"type": "TestLabel", "text": "shop"}],
     "children": [{"name": "Close", "components": [{"type": "TestDoor", "code": 9}]}],
     "overrides": [{"path": "OK", "active": false, "tag": "ehit"},
                   {"path": "OK", "type": "TestDoor", "enabled": false}]},
    {"template": "popup", "name": "Plain"}]})"),
            "");
  EXPECT_EQ(at<TestLabel>(world, "Shop")->text, "shop");
  EXPECT_EQ(world.findIncludingInactive("Shop/OK")->tag(), "ehit");
  // Plain is listed after Shop and made from the same template, so an override written into the
  // shared template would show here.
  EXPECT_NE(world.findIncludingInactive("Plain/OK")->tag(), "ehit") << "the template itself is unchanged";
  EXPECT_EQ(at<TestDoor>(world, "Shop/Close")->code, 9);
  SceneObject* ok = world.findIncludingInactive("Shop/OK");
  ASSERT_TRUE(ok);
  EXPECT_FALSE(ok->activeSelf());
  // The first override switches the object off and the second disables its door. They are separate
  // flags, so both are checked.
  EXPECT_FALSE(ok->get<TestDoor>()->enabled());
}

TEST_F(SceneFileTemplates, ATemplateThatComesBackToItselfIsACycle) {
  setContentRoot(fixtureContent("broken"));
  // A cycle must end in a null result and a single error, not in endless recursion. Reading loopA
  // leads to loopB, which asks for loopA again, so the error is reported in loopB.json.
  SceneFileSource source;
  std::vector<std::string> errors;
  EXPECT_EQ(source.prepareTemplate("loopA", errors), nullptr);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "templates/loopB.json: B/children[0]: template cycle: loopA -> loopB -> loopA"}));
}

TEST_F(SceneFileTemplates, InstantiateBuildsATemplateWhileTheGameRuns) {
  World world;
  loadLevel(world);
  world.frame(0.02f);
  // Drops the events from loading the level, so that the check below sees just the wake caused by
  // instantiate.
  events().clear();
  SceneObject* parent = world.find("World");
  size_t before = world.objectCount();

  SceneObject* popup = world.instantiate("popup", parent);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->parent(), parent);
  EXPECT_EQ(popup->path(), "World/Popup");
  EXPECT_EQ(popup->findChild("OK")->fileId(), "ok");
  // The popup and its OK child make two new objects. The door has already woken when instantiate
  // returns, with no frame run in between.
  EXPECT_EQ(world.objectCount(), before + 2);
  EXPECT_EQ(events(), (std::vector<std::string>{"awake World/Popup/OK"}));

  // Without a parent the copy becomes a root, and each call makes a new object.
  SceneObject* root = world.instantiate("popup");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_NE(root, popup);
}

TEST_F(SceneFileTemplates, AFailedInstantiateLeavesNothingBehindAndWakesNothing) {
  World world;
  auto& source = useFiles(world);
  world.createObject("Stage");
  world.frame(0.02f);
  size_t before = world.objectCount();

  std::string error;
  // The template cannot be found, so this fails before there is anything to build.
  EXPECT_EQ(source.instantiate(world, "nothing_here", nullptr, error), nullptr);
  EXPECT_EQ(error, R"(unknown template "nothing_here" (no file templates/nothing_here.json))");

  // The clip is there when the template is read and gone when it is built.
  std::vector<std::string> errors;
  // Reading the template first separates the two stages: it succeeds here, so the error that
  // follows must come from the build.
  ASSERT_NE(source.prepareTemplate("gauge", errors), nullptr);
  std::erase(ClipName::known(), "clip_lose");
  events().clear();
  EXPECT_EQ(source.instantiate(world, "gauge", world.find("Stage"), error), nullptr);
  EXPECT_EQ(error, R"(templates/gauge.json: Gauge: TestGauge.clip: cannot use "clip_lose" as ClipName)");
  // A frame runs before the checks, so anything left to wake or be removed later would show in the
  // count or the events.
  world.frame(0.02f);
  EXPECT_EQ(world.objectCount(), before);
  EXPECT_TRUE(world.find("Stage")->children().empty());
  EXPECT_TRUE(events().empty());
}

} // namespace
} // namespace lp::test
