// Building scenes into a world: repeatable loads, failed builds, waking order and the build's scene list.
#include "SceneTestSupport.h"

#include "platform/data/BuildList.h"

#include <sstream>

namespace lp::test {
namespace {

// Loads scenes into a World and checks the result by turning the world into text with describe(),
// so that two worlds, or one world before and after a step, can be compared as strings. Awake
// order is checked separately through events(), which the test behaviours write to. The
// failed-build test prepares a scene and then breaks something it depends on before building. The
// remaining tests cover the build list, from parsing to the boot scene, and a load spread over
// several frames.
class SceneFileBuild : public SceneFileTest {};

// What a player or a script could tell apart about two scenes.
void describe(const SceneObject& o, std::ostringstream& out) {
  Vec3 p = o.localPosition(), s = o.localScale();
  Quat r = o.localRotation();
  out << o.path() << " id=" << o.fileId() << " tag=" << o.tag() << " active=" << o.activeSelf()
      << " pos=" << p.x << "," << p.y << "," << p.z << " rot=" << r.x << "," << r.y << "," << r.z << ","
      << r.w << " scale=" << s.x << "," << s.y << "," << s.z;
  // Behaviours are written in their stored order, with a disabled one marked, so a change of order
  // or of the enabled flag shows up as a different text.
  for (auto& b : o.behaviours()) {
    out << " " << b->type().name << (b->enabled() ? "" : "(off)");
    if (auto* d = dynamic_cast<TestDoor*>(b.get())) out << "{code=" << d->code << "}";
    if (auto* l = dynamic_cast<TestLabel*>(b.get())) out << "{text=" << l->text << "}";
    if (auto* v = dynamic_cast<TestLevel*>(b.get())) {
      // References are written as paths, not addresses, because addresses differ between two loads
      // of the same scene. An empty reference becomes "-".
      out << "{door=" << (v->door ? v->door->path() : "-") << " doors=";
      for (auto& d : v->doors) out << (d ? d->object().path() : "-") << ";";
      out << " bindings=" << v->onWin.bindings.size() << "}";
    }
  }
  out << "\n";
  // Each parent comes before its children, in sibling order, so reordered siblings also count as a
  // difference.
  for (SceneObject* c : o.children()) describe(*c, out);
}

std::string describe(const World& world) {
  std::ostringstream out;
  // A root queued for destruction can still be listed among the roots; it is left out so that a
  // scene on its way out does not count as part of the result.
  for (SceneObject* root : world.roots())
    if (!root->destroyQueued()) describe(*root, out);
  return out.str();
}

TEST_F(SceneFileBuild, LoadingTheSameFileTwiceGivesTheSameScene) {
  World world;
  ASSERT_TRUE(installSceneFiles(world));
  ASSERT_TRUE(world.loadSceneNow("Level"));
  std::string first = describe(world);
  // The object count is compared as well, because the text leaves out roots that are queued for
  // destruction.
  size_t count = world.objectCount();
  ASSERT_TRUE(world.loadSceneNow("Level"));
  EXPECT_EQ(describe(world), first);
  EXPECT_EQ(world.objectCount(), count);

  // A fresh world shows that the result does not depend on what was loaded before.
  World other;
  ASSERT_TRUE(installSceneFiles(other));
  ASSERT_TRUE(other.loadSceneNow("Level"));
  EXPECT_EQ(describe(other), first);
  // Two empty descriptions would also be equal, so one known object is looked for in the text.
  EXPECT_NE(first.find("World/Gate id=gate tag=Untagged active=1 pos=1,2,3"), std::string::npos) << first;
}

TEST_F(SceneFileBuild, AwakeRunsOnceEveryObjectOfTheSceneHasItsFieldsAndReferences) {
  World world;
  ASSERT_TRUE(installSceneFiles(world));
  ASSERT_TRUE(world.loadSceneNow("Level"));
  // The level is made and woken before the gate, yet already sees the gate and the gate's code. The
  // popup's door stays asleep: the popup is inactive.
  EXPECT_EQ(events(), (std::vector<std::string>{
                          "awake Game: door=World/Gate mainDoor.code=7 objectives=2",
                          "awake LevelHUD: door=null mainDoor.code=7 objectives=0",
                          "awake World/Gate",
                      }));
}

TEST_F(SceneFileBuild, AFailedBuildLeavesTheWorldAsItWas) {
  World world;
  auto& source = useFiles(world);
  world.createObject("Keep");
  // Lets the world settle before the snapshot, so that the frame run after the failed build cannot
  // add a difference of its own.
  world.frame(0.02f);
  std::string before = describe(world);

  std::vector<std::string> errors;
  // Preparing has to succeed while clip_lose is still a known clip. The bad clip sits on a child,
  // so the failure comes from below a parent that has a component of its own, and another root
  // follows it.
  auto prepared = source.prepareText("scenes/T.json", R"({"objects": [
    {"name": "Panel", "components": [{"type": "TestDoor"}], "children": [
      {"name": "Gauge", "components": [{"type": "TestGauge", "clip": "clip_lose"}]}]},
    {"name": "Later", "persistent": true, "components": [{"type": "TestDoor"}]}]})",
                                     errors);
  ASSERT_TRUE(prepared);
  // The scene is already prepared, so taking the clip away now makes build() fail instead of
  // prepareText().
  std::erase(ClipName::known(), "clip_lose");

  std::string error;
  // The failure is a return value, so the construction block is still closed as usual. No door may
  // wake at that point, which the empty event list checks.
  world.beginConstruction();
  EXPECT_FALSE(source.build(world, prepared, error));
  world.endConstruction();
  EXPECT_EQ(error, R"(scenes/T.json: Panel/Gauge: TestGauge.clip: cannot use "clip_lose" as ClipName)");
  world.frame(0.02f);
  EXPECT_EQ(describe(world), before);
  // Only "Keep" is left: neither Panel, Gauge nor the persistent Later survives the failed build.
  EXPECT_EQ(world.objectCount(), 1u);
  EXPECT_TRUE(events().empty());
}

TEST_F(SceneFileBuild, TheBuildListNamesTheScenesAndTheFirstIsTheBootScene) {
  World world;
  std::string error;
  ASSERT_TRUE(installSceneFiles(world, &error)) << error;
  ASSERT_EQ(world.buildList().size(), 2u);
  EXPECT_EQ(world.buildList()[1].name, "Level");
  EXPECT_EQ(world.buildList()[1].file, "scenes/Level.json");
  // bootScene returns a pointer that is null when the list is empty, so it is checked before use.
  ASSERT_TRUE(bootScene(world));
  EXPECT_EQ(bootScene(world)->name, "Boot");

  // The persistent sound manager of the boot scene outlives the next load; the splash does not.
  ASSERT_TRUE(world.loadSceneNow(bootScene(world)->name));
  ASSERT_TRUE(world.loadSceneNow("Level"));
  EXPECT_NE(world.findWithTag("Equalizer"), nullptr);
  EXPECT_EQ(world.find("Splash"), nullptr);
  EXPECT_NE(world.find("Game"), nullptr);
}

TEST_F(SceneFileBuild, AScenePreparedOverSeveralFramesArrivesWhole) {
  World world;
  ASSERT_TRUE(installSceneFiles(world));
  auto load = world.loadSceneAsync("Level");
  // The limit of 10 frames turns a load that never finishes into a failed assertion instead of a
  // test that hangs.
  for (int i = 0; i < 10 && !load->isDone(); ++i) world.frame(0.02f);
  ASSERT_TRUE(load->isDone());
  EXPECT_EQ(load->error(), "");
  EXPECT_EQ(at<TestLabel>(world, "LevelHUD/Canvas/Timer")->text, "90");
}

TEST_F(SceneFileBuild, MistakesInTheBuildListAreEachReported) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"scenes": [{"name": "Boot"}]})",
       R"(scenes/scenes.json: scenes[0]: an entry needs a "file" string)"},
      {R"({"scenes": [{"file": "scenes/Boot.json"}]})",
       R"(scenes/scenes.json: scenes[0]: an entry needs a "name" string)"},
      {R"({"scenes": [{"name": "Boot", "file": "../../secret.json"}]})",
       R"(scenes/scenes.json: scenes[0]: file: "../../secret.json" is not a .json path inside the content folder)"},
      {R"({"scenes": [{"name": "Boot", "file": "/etc/passwd"}]})",
       R"(scenes/scenes.json: scenes[0]: file: "/etc/passwd" is not a .json path inside the content folder)"},
      {R"({"scenes": [{"name": "A", "file": "scenes/A.json"}, {"name": "A", "file": "scenes/B.json"}]})",
       R"(scenes/scenes.json: scenes[1]: scene "A" is listed twice)"},
      {R"({"scenes": [{"name": "A", "flie": "scenes/A.json", "file": "scenes/A.json"}]})",
       R"(scenes/scenes.json: scenes[0]: flie: unknown key (did you mean "file"?))"},
      {R"({"scene": []})", R"(scenes/scenes.json: expected {"scenes": [{"name": ..., "file": ...}, ...]})"},
      {"{\"scenes\": [\n",
       "scenes/scenes.json: malformed JSON at line 2, column 1: syntax error while parsing value - "
       "unexpected end of input; expected '[', '{', or a literal"},
  };
  for (const Case& c : cases) {
    // Fresh vectors for each case, so the errors of one entry cannot show up in the next.
    std::vector<SceneEntry> scenes;
    std::vector<std::string> errors;
    EXPECT_FALSE(parseBuildList(kBuildListFile, c.text, scenes, errors)) << c.text;
    EXPECT_EQ(join(errors), c.error) << c.text;
  }
}

TEST_F(SceneFileBuild, WithoutASceneListTheSourceIsStillInstalled) {
  // Paths are resolved against the content root, so with the root set to the templates folder,
  // scenes/scenes.json is not found. installSceneFiles then returns false but still leaves a scene
  // source in the world.
  setContentRoot(fixtureContent("plain") + "/templates");
  World world;
  std::string error;
  EXPECT_FALSE(installSceneFiles(world, &error));
  EXPECT_EQ(error, "scenes/scenes.json: cannot read the file");
  EXPECT_NE(world.sceneSource(), nullptr);
  EXPECT_TRUE(world.buildList().empty());
  EXPECT_EQ(bootScene(world), nullptr);
}

} // namespace
} // namespace lp::test
