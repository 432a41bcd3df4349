// Level triggers and helpers: the volumes that end a level, the teleport, chain steps, assignment
// panels, picking the played level's root, the end-of-level camera and the objective popup.
#include "StoryKit.h"

#include "game/level/AssignmentPanels.h"
#include "game/level/ChainSteps.h"
#include "game/level/LevelSetup.h"
#include "game/level/OutcomeVolumes.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/RigidBody.h"

using namespace storytest;

namespace {

/// Stands in for the player's walking input, which the finish line finds by its registered name.
class PlayerMovement : public lp::SceneBehaviour {};

/// A body of another tag ("enemy", "Rival") that a test moves into volumes.
lp::SceneObject* mover(StoryLevel& s, const std::string& name, const std::string& tag, lp::Vec3 at) {
  // Everything is added while the object is off, so it enters the physics world with its tag,
  // position, body and collider complete. Without gravity it keeps the height that glide() gives
  // it.
  lp::SceneObject* o = s.world.createObject(name);
  o->setActive(false);
  o->setTag(tag);
  o->setPosition(at);
  o->addBehaviour<lp::RigidBody>()->useGravity = false;
  o->addBehaviour<lp::BoxCollider>();
  o->setActive(true);
  return o;
}

// Moves in twenty small steps with a frame after each, so the body passes through the edge of a
// volume instead of jumping over it. From z = 8 to 0 that is 0.4 a frame.
void glide(StoryLevel& s, lp::SceneObject* o, lp::Vec3 to) {
  const lp::Vec3 from = o->position();
  for (int i = 1; i <= 20; ++i) {
    o->setPosition(from + (to - from) * (float(i) / 20));
    s.world.frame(0.02f);
  }
  // One more frame at the destination lets a contact made by the last step be reported before the
  // test looks.
  s.world.frame(0.02f);
}

} // namespace

// ---- outcome volumes -----------------------------------------------------------------------------------

TEST(Finishline, thePlayerWinsOnceFourSecondsAfterCrossingWithTheCelebrationFromTwo) {
  StoryLevel s;
  s.startPlay();
  auto* input = s.player->addBehaviour<PlayerMovement>();
  auto* line = s.volume<game::finishline>("FinishLine", {5, 0, 0});
  line->player = s.player;
  line->gm = &s.gm->object();
  line->sce = s.world.createObject("Confetti");
  line->sce->setActive(false);

  s.stepInto({5, 0, 0});
  // Since the contact may be up to 0.15 s older than this reading, an event due after 2 s falls
  // between crossed + 1.85 and crossed + 2.0. The checks at 1.8 and 2.05 stand just outside that
  // window, and those at 3.8 and 4.05 do the same for 4 s.
  const double crossed = s.now(); // the contact came in the last 0.15 s
  EXPECT_FALSE(input->enabled()) << "the player's walking input is switched off at the line";
  EXPECT_FALSE(line->object().get<lp::BoxCollider>()->enabled());
  s.runTo(crossed + 1.8);
  EXPECT_FALSE(line->sce->activeSelf());
  s.runTo(crossed + 2.05);
  EXPECT_TRUE(line->sce->activeSelf());
  s.runTo(crossed + 3.8);
  EXPECT_EQ(s.world.prefs().getInt("openlevel"), 1) << "no success yet";
  s.runTo(crossed + 4.05);
  EXPECT_EQ(s.world.prefs().getInt("openlevel"), 2) << "the success unlocks the next level";
  // The first crossing switched the input off. Turning it on again makes a second firing visible,
  // because that would switch it off once more.
  input->setEnabled(true);
  s.walkTo({0, 0, 0});
  s.walkTo({5, 0, 0}); // back over the line: nothing fires a second time
  // Longer than the 4 s delay, so a second success would have arrived and raised the score above
  // 10 by the time it is read.
  s.run(6);
  EXPECT_TRUE(StoryLevel::active(s.hud->LevelUpPopup));
  EXPECT_EQ(s.world.prefs().getInt("scoreAmount"), 10) << "one success";
  EXPECT_TRUE(input->enabled()) << "the second crossing did not fire";
  EXPECT_FALSE(StoryLevel::active(s.hud->LevelFailPopup));
}

TEST(Finishline, aChaserReachingItFirstFailsTheLevelAtOnce) {
  StoryLevel s;
  s.startPlay();
  auto* input = s.player->addBehaviour<PlayerMovement>();
  auto* line = s.volume<game::finishline>("FinishLine", {5, 0, 0});
  line->player = s.player;
  line->gm = &s.gm->object();
  // The chaser starts well outside the line's volume, and only its "enemy" tag tells the line that
  // it is not the player.
  lp::SceneObject* chaser = mover(s, "Chaser", "enemy", {5, 1, 8});
  glide(s, chaser, {5, 1, 0});
  // xyz is the manager's sign that a failure was reported. It is read before the popup, which
  // takes up to about 2 s more to appear.
  EXPECT_TRUE(s.gm->xyz) << "the failure was reported in the frame of the contact";
  EXPECT_FALSE(input->enabled());
  s.run(2.1f);
  EXPECT_TRUE(StoryLevel::active(s.hud->LevelFailPopup));
  EXPECT_EQ(s.world.prefs().getInt("openlevel"), 1);
}

TEST(OutcomeVolumes, failSpotGoalRaceDestinationAndLevelcompEndTheLevelAsTheySay) {
  {
    SCOPED_TRACE("failtrig: the player is caught, the level fails 3 s later");
    StoryLevel s;
    s.startPlay();
    auto* trap = s.volume<game::failtrig>("Trap", {5, 0, 0});
    trap->gm = &s.gm->object();
    trap->cap = s.world.createObject("Caught");
    trap->cap->setActive(false);
    s.stepInto({5, 0, 0});
    // The contact lies at most 0.15 s back, so the failure is due between caught + 2.85 and caught
    // + 3.0, inside the two readings below.
    const double caught = s.now();
    EXPECT_TRUE(trap->cap->activeSelf());
    EXPECT_FALSE(s.controlsShown());
    s.runTo(caught + 2.8);
    EXPECT_FALSE(s.gm->xyz);
    s.runTo(caught + 3.05);
    EXPECT_TRUE(s.gm->xyz);
  }
  {
    SCOPED_TRACE("goalcompl: the vehicle wins and is braked");
    StoryLevel s;
    s.startPlay();
    auto* goal = s.volume<game::goalcompl>("Goal", {0, 0, 8}, {4, 2, 4});
    goal->gm = &s.gm->object();
    // The body to brake is handed over by the level and not taken from the collider that arrives,
    // so it has to be the driven car's own.
    goal->rb = s.car->get<lp::RigidBody>();
    s.carAt({0, 0.7f, 0});
    s.driveTo({0, 0.7f, 8});
    // Read straight after the drive with no waiting, unlike the finish line's success, which comes
    // 4 s after the crossing.
    EXPECT_EQ(s.world.prefs().getInt("openlevel"), 2);
    EXPECT_FLOAT_EQ(s.car->get<lp::RigidBody>()->drag, 20);
  }
  {
    SCOPED_TRACE("RaceDestination: the player's car arriving is nothing, the rival arriving first fails");
    StoryLevel s;
    s.startPlay();
    // Neither a manager nor a car is assigned to this volume; the outcome depends on the tag of
    // what arrives.
    s.volume<game::RaceDestination>("Destination", {0, 0, 8}, {4, 2, 4});
    s.carAt({0, 0.7f, 0});
    s.driveTo({0, 0.7f, 8});
    s.run(0.5f);
    EXPECT_FALSE(s.gm->xyz);
    // The rival starts at x = 6, outside the volume's half width of 2, and comes in from the side
    // while the player's car is still standing inside.
    lp::SceneObject* rival = mover(s, "RivalCar", "Rival", {6, 1, 8});
    glide(s, rival, {0, 1, 8});
    EXPECT_TRUE(s.gm->xyz);
    EXPECT_EQ(s.played("lose"), 1u) << "with the lose sound";
  }
  {
    SCOPED_TRACE("levelcomp: switched on when the level is done, it wins it");
    StoryLevel s;
    s.startPlay();
    lp::SceneObject* done = s.world.createObject("Done");
    // Switched off before the behaviour is added, since being switched on is what wins the level.
    // The second that runs below shows that it does nothing until then.
    done->setActive(false);
    done->addBehaviour<game::levelcomp>();
    s.run(1);
    EXPECT_EQ(s.world.prefs().getInt("openlevel"), 1);
    done->setActive(true);
    s.run(0.05f);
    EXPECT_EQ(s.world.prefs().getInt("openlevel"), 2);
  }
}

// ---- chain steps and teleport ----------------------------------------------------------------------------

TEST(Transponder, usedTwiceBetweenTheSameEnvironmentsSwapsThemBack) {
  StoryLevel s;
  s.startPlay();
  lp::SceneObject* chain = s.chain("Portals");
  auto* portal = s.volume<game::Transponder>("Portal", {5, 0, 0});
  // The portal is the only child of its chain, so there is no next step to hand over to and it
  // stays for the second trip.
  portal->object().setParent(chain);
  portal->TargetLocation = s.world.createObject("Arrival");
  portal->TargetLocation->setPosition({0, 1, -10});
  portal->TargetLocation->setEulerAngles({0, 180, 0});
  portal->OldEnv = s.world.createObject("Street");
  portal->NewEnv = s.world.createObject("Shop");
  portal->NewEnv->setActive(false);

  // The first trip goes from street to shop and the second must lead back, so the swap has to
  // follow which environment is on at the time and not always switch NewEnv on.
  for (int trip = 1; trip <= 2; ++trip) {
    SCOPED_TRACE(trip);
    // From this entry the fade is under way after 0.3 s, the player has been moved by 0.7 s, and
    // the environments have changed places by 2.2 s, once the remaining 1.5 s have run.
    s.stepInto({5, 0, 0});
    s.run(0.3f);
    EXPECT_GT(s.hud->fader->alpha(), 0.1f) << "the screen goes dark first";
    s.run(0.4f);
    EXPECT_NEAR(s.player->position().z, -10, 1e-3) << "sent to the target";
    EXPECT_NEAR(s.player->eulerAngles().y, 180, 1e-2);
    s.run(1.5f);
    const bool inShop = trip == 1;
    EXPECT_EQ(portal->NewEnv->activeSelf(), inShop);
    EXPECT_EQ(portal->OldEnv->activeSelf(), !inShop);
    EXPECT_TRUE(portal->object().activeSelf()) << "the only step of its chain stays";
    // Walks back from the arrival point, so that the next round begins with a fresh entry into the
    // portal's volume.
    s.walkTo({0, 0, 0});
  }
}

TEST(ChainSteps, activateNextHandsOverToTheSecondChildOnlyWhenThereIsOne) {
  StoryLevel s;
  lp::SceneObject* chain = s.chain();
  lp::SceneObject* a = s.world.createObject("A", chain);
  auto* step = a->addBehaviour<game::SimpleCheckpoint>();
  lp::SceneObject* b = s.world.createObject("B", chain);
  b->setActive(false);
  b->addBehaviour<game::ObjectiveComplete>();
  // The reference reads as empty once its object is destroyed, while the plain pointer a would
  // dangle. An empty aRef therefore shows that the first step was removed and not just switched
  // off.
  const lp::Ref<lp::SceneObject> aRef = a;

  step->ActivateNext();
  // The removal is checked after a frame has run, so the test does not depend on the object going
  // away inside the call.
  s.world.frame(0.02f);
  EXPECT_FALSE(aRef);
  EXPECT_TRUE(b->activeSelf());
  // With A gone, B is the only child left and there is nothing to hand over to, so the call must
  // leave it on.
  b->get<game::ObjectiveComplete>()->ActivateNext();
  s.world.frame(0.02f);
  EXPECT_TRUE(b->activeSelf()) << "the only child of its parent stays";
}

// ---- assignment panels ---------------------------------------------------------------------------------

TEST(AssignmentPanels, thePanelOpensOverTheHudAndClosesWithoutGivingTheControlsBack) {
  StoryLevel s;
  s.startPlay();
  auto* spot = s.volume<game::asiignmentpointtrig>("Desk", {5, 0, 0});
  spot->gm = &s.gm->object();
  spot->signment = s.world.createObject("Assignment");
  spot->signment->setActive(false);
  spot->nav = s.world.createObject("Nav");
  spot->task = s.world.createObject("Task");
  spot->time = s.world.createObject("Time");
  spot->assigncube = s.world.createObject("AssignCube");
  s.stepInto({5, 0, 0});
  EXPECT_TRUE(spot->signment->activeSelf());
  EXPECT_FALSE(spot->nav->activeSelf() || spot->task->activeSelf() || spot->time->activeSelf());
  EXPECT_FALSE(s.controlsShown());
  // Brings the three HUD objects back and switches the cube off, but leaves the controls hidden.
  // In this test it is the closer below that returns them.
  spot->exit();
  EXPECT_FALSE(spot->signment->activeSelf());
  EXPECT_TRUE(spot->nav->activeSelf() && spot->task->activeSelf() && spot->time->activeSelf());
  EXPECT_FALSE(spot->assigncube->activeSelf());
  EXPECT_FALSE(s.controlsShown()) << "exit leaves the controls hidden";

  lp::SceneObject* end = s.world.createObject("AssignmentEnd");
  // The closer's 4 s begin when its object is switched on, so it stays off until its manager and
  // panel are set.
  end->setActive(false);
  auto* closer = end->addBehaviour<game::assignmentend>();
  closer->gm = s.gm;
  closer->assign = spot->signment;
  // exit() has already closed this panel. It is opened again so that the closer has something to
  // close.
  closer->assign->setActive(true);
  end->setActive(true);
  // The readings at 3.9 s and 4.1 s stand on either side of the closer's 4 s.
  s.run(3.9f);
  EXPECT_TRUE(closer->assign->activeSelf());
  s.run(0.2f);
  EXPECT_FALSE(closer->assign->activeSelf());
  EXPECT_TRUE(s.controlsShown());

  auto* task = s.world.createObject("TaskPanel")->addBehaviour<game::objtask>();
  task->task = s.world.createObject("NewTask");
  task->task->setActive(false);
  task->pretask = s.world.createObject("OldTask");
  task->taskon();
  EXPECT_TRUE(task->task->activeSelf());
  EXPECT_FALSE(task->pretask->activeSelf());
  // taskon() swaps the two panels for 2 s and then swaps them back by itself, so both are read
  // just after that time.
  s.run(2.05f);
  EXPECT_FALSE(task->task->activeSelf());
  EXPECT_TRUE(task->pretask->activeSelf());
}

namespace {

/// The closer on the panel it shows, as a level builds it, opened with the controls hidden.
lp::SceneObject* openHandedInPanel(StoryLevel& s, lp::SceneObject* parent = nullptr) {
  // The closer sits on the very panel it closes, so closing the panel also switches the closer
  // off. The parent is set before the panel comes on, which puts it under the level root from its
  // first moment.
  lp::SceneObject* panel = s.world.createObject("HandedIn");
  if (parent) panel->setParent(parent);
  panel->setActive(false);
  auto* closer = panel->addBehaviour<game::assignmentend>();
  closer->gm = s.gm;
  closer->assign = panel;
  // Hiding the controls comes before switching the panel on, so a test that later finds them shown
  // knows that the closer brought them back.
  s.hud->onhideControl();
  panel->setActive(true);
  return panel;
}

} // namespace

TEST(AssignmentPanels, aPanelClosedBeforeItsTimeStillGivesTheControlsBackButALevelEndingDoesNot) {
  struct Case {
    const char* what;
    bool closeLevel; // switch off the level's root instead of the panel, at 1 s
    bool shown;
  };
  for (const Case c : {Case{"panel closed early", false, true}, Case{"level switched off", true, false}}) {
    SCOPED_TRACE(c.what);
    StoryLevel s;
    s.startPlay();
    // The panel hangs under this root, so switching the root off stops the closer as well. The two
    // cases differ only in which object is switched off, and the controls may come back only when
    // it is the panel.
    lp::SceneObject* root = s.world.createObject("LevelRoot");
    lp::SceneObject* panel = openHandedInPanel(s, root);
    s.run(1);
    ASSERT_FALSE(s.controlsShown());
    (c.closeLevel ? root : panel)->setActive(false);
    // Read without running a frame: the controls come back while the panel is being switched off,
    // not at some later update.
    EXPECT_EQ(s.controlsShown(), c.shown);
    // Together with the first second this passes the closer's 4 s, so a timer that outlived its
    // panel would show itself here.
    s.run(4);
    EXPECT_EQ(s.controlsShown(), c.shown) << "nothing more once closed";
  }
  // Left to its time, it closes its own panel and still gives the controls back.
  StoryLevel s;
  s.startPlay();
  lp::SceneObject* panel = openHandedInPanel(s);
  // Nobody closes the panel in this part. The closer does so itself after 4 s, and the controls
  // must still come back although it switches itself off by doing that.
  s.run(4.1f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(s.controlsShown());
}

// ---- level set-up and presentation ------------------------------------------------------------------------

namespace {

// A bare world with a row of level roots, without the player and HUD of StoryLevel, because
// choosing a root needs only the saved key and the list.
struct Roots {
  lp::World world;
  std::vector<lp::SceneObject*> roots;
  explicit Roots(int count) {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    for (int i = 1; i <= count; ++i) {
      roots.push_back(world.createObject("Level" + std::to_string(i)));
      // All roots start off, so any that is on afterwards was switched on by lvl.
      roots.back()->setActive(false);
    }
  }
  /// Makes the scene's lvl; it picks its root as it is created.
  void pick(bool useMyKey = false, int key = 0) {
    lp::SceneObject* o = world.createObject("Levels");
    // lvl makes its choice when it is switched on, so its list and key have to be filled in while
    // the object is still off.
    o->setActive(false);
    auto* l = o->addBehaviour<game::lvl>();
    // The order of the list is the order of the levels: level n is found at index n - 1.
    for (lp::SceneObject* r : roots) l->lvls.push_back(r);
    l->UseMyKey = useMyKey;
    l->key = key;
    o->setActive(true);
  }
  // Follows every pointer in the list, so it cannot be used once a test has put a null root among
  // them.
  [[nodiscard]] std::vector<bool> active() const {
    std::vector<bool> out;
    for (lp::SceneObject* r : roots) out.push_back(r->activeSelf());
    return out;
  }
};

} // namespace

TEST(lvl, switchesOnTheRootOfTheSelectedLevel) {
  struct Case {
    const char* name;
    int saved;
    bool useMyKey;
    int key;
    std::vector<bool> expected;
    bool complains;
  };
  const Case cases[] = {
      {"the saved selection 3 plays the third root", 3, false, 0, {false, false, true, false}, false},
      {"UseMyKey 1 plays the first whatever is saved", 3, true, 1, {true, false, false, false}, false},
      {"a saved level past the roots plays the first", 9, false, 0, {true, false, false, false}, true},
      {"no saved level plays the first", 0, false, 0, {true, false, false, false}, true},
      {"UseMyKey with a key past the roots plays the first", 1, true, 5, {true, false, false, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Roots r(4);
    // A saved value of 0 in the table means that no key is written at all, which is how the case
    // without a saved level comes about.
    if (c.saved) r.world.prefs().setInt("key", c.saved);
    const size_t mark = lp::Log::mark();
    // With four roots a saved 9 has no entry and falls back to the first root with a message,
    // while a saved 3 picks index 2.
    r.pick(c.useMyKey, c.key);
    EXPECT_EQ(r.active(), c.expected) << "before any frame";
    EXPECT_EQ(lp::Log::containsSince(mark, "has no root"), c.complains);
    // Only the first case gets this far, and its selection is 3, hence the fixed name. Another
    // case that saves a different level without a complaint would need its own name here.
    if (!c.useMyKey && !c.complains) {
      EXPECT_TRUE(lp::Log::containsSince(mark, "Level3"));
    }
  }
}

TEST(lvl, aSceneWithoutRootsOrWithAMissingRootPlaysNothingAndSaysSo) {
  Roots r(2);
  // The list keeps its length of two, so key 2 is within range and leads to index 1, an entry with
  // nothing in it. That is a different fault from a key past the end: it is logged and the first
  // root is not used instead.
  r.roots[1] = nullptr;
  r.world.prefs().setInt("key", 2);
  const size_t mark = lp::Log::mark();
  r.pick();
  EXPECT_TRUE(lp::Log::containsSince(mark, "lvls[1] is not set"));
  EXPECT_FALSE(r.roots[0]->activeSelf());
}

TEST(lvl1scr, givesEachMaterialTheTextureAtItsIndexAndSaysWhenTheListsDoNotMatch) {
  struct Case {
    const char* name;
    int materials;
    std::vector<std::string> textures;
    std::vector<std::string> expected; // the materials' textures after the first frame
    const char* complaint;             // nullptr: nothing logged
  };
  const Case cases[] = {
      {"one texture each", 2, {"emoji:⚽", "textures/star.png"}, {"emoji:⚽", "textures/star.png"}, nullptr},
      {"more textures than materials", 1, {"a.png", "b.png"}, {"a.png"}, nullptr},
      {"fewer textures: the rest keep theirs", 3, {"a.png"}, {"a.png", "old", "old"}, "only 1 textures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lp::World world;
    std::vector<lp::MeshRenderer*> meshes;
    auto* dressing = world.createObject("Posters")->addBehaviour<game::lvl1scr>();
    for (int i = 0; i < c.materials; ++i) {
      // Each renderer stands for one material, and its place in chmats decides which texture it
      // gets.
      meshes.push_back(world.createObject("Poster" + std::to_string(i))->addBehaviour<lp::MeshRenderer>());
      // A known starting texture shows which materials were left alone when the textures run out.
      meshes.back()->setMainTexture("old");
      dressing->chmats.emplace_back(meshes.back());
    }
    dressing->chtexts = c.textures;
    const size_t mark = lp::Log::mark();
    // The behaviour was added to a live object before its lists were filled, so the textures must
    // be handed out in the first frame and not at the moment it is added.
    world.frame(0.02f);
    for (size_t i = 0; i < meshes.size(); ++i) EXPECT_EQ(meshes[i]->mainTexture(), c.expected[i]) << i;
    // When no complaint is expected the search is for the class name, so any message that carries
    // it fails the case, whatever its wording.
    if (c.complaint)
      EXPECT_TRUE(lp::Log::containsSince(mark, c.complaint));
    else
      EXPECT_FALSE(lp::Log::containsSince(mark, "lvl1scr"));
  }
}

TEST(EventCamera, orbitsItsTargetEachFrameByTheTimeScaleAndAlwaysLooksAtIt) {
  lp::World world;
  lp::SceneObject* target = world.createObject("Player");
  lp::SceneObject* start = world.createObject("Start");
  start->setPosition({10, 2, 0});
  lp::SceneObject* cam = world.createObject("EventCamera");
  // The camera is switched on only after its start point, target and offset are set, so its first
  // frame already has all of them.
  cam->setActive(false);
  auto* orbit = cam->addBehaviour<game::EventCamera>();
  orbit->StartPoint = start;
  orbit->Target = target;
  orbit->Offset = {0, 2, 0};
  orbit->RotateSpeed = 3;
  cam->setActive(true);
  // Ten frames of 3 degrees make 30. The frames add up to one second, so a rate per second would
  // have turned the camera by only 3 degrees.
  for (int i = 0; i < 10; ++i) world.frame(0.1f);
  EXPECT_NEAR(std::atan2(-cam->position().z, cam->position().x) * lp::kRad2Deg, 30, 1e-2)
      << "3 degrees a frame, whatever the frame time";

  world.time().timeScale = 0;
  const lp::Vec3 held = cam->position();
  // The target moves while time stands still. A camera that followed it would change position, and
  // one that stopped updating altogether would go on looking at the old place.
  target->setPosition({0, 0, 5});
  world.frame(0.1f);
  EXPECT_NEAR(glm::length(cam->position() - held), 0, 1e-4) << "frozen time stops the orbit";
  // The point looked at is the target plus Offset: (0, 0, 5) + (0, 2, 0) = (0, 2, 5). The dot
  // product below allows an error of a little under one degree.
  const lp::Vec3 toTarget = glm::normalize(lp::Vec3{0, 2, 5} - cam->position());
  EXPECT_GT(glm::dot(cam->forward(), toTarget), 0.9999f) << "but it keeps looking at the target";
}

TEST(ControlObjectives, keepsTheObjectiveListOpenWithItsSpriteUntilClosed) {
  leveltest::LevelConfig config;
  // Two objectives, so that the sprite is checked on more than a single entry of the open list.
  config.objectives = {{"reach", "Reach the gym", 90, false}, {"lift", "Lift the bar", 60, false}};
  StoryLevel s(config);
  s.startPlay();
  lp::SceneObject* popup = s.world.createObject("ObjectivePopup");
  popup->setActive(false);
  auto* control = popup->addBehaviour<game::ControlObjectives>();
  control->ObjectiveList = s.hud->ObjectiveList;
  control->sp = "tick";
  popup->setActive(true);
  s.run(0.1f);
  ASSERT_TRUE(s.hud->ObjectiveList->isExpanded());
  // Closes the list behind the behaviour's back. Only an update that keeps opening it can have it
  // expanded again after the next frame.
  s.hud->ObjectiveList->hide();
  s.run(0.05f);
  EXPECT_TRUE(s.hud->ObjectiveList->isExpanded()) << "opened again every frame";
  // The entries are looked up after the list has been opened again, so the sprite is checked on
  // the list as it stands after reopening.
  lp::SceneObject* list = s.hud->ObjectiveList->object().findChild("Dropdown List");
  ASSERT_GT(list->childCount(), 1u) << "a level with several objectives";
  for (lp::SceneObject* item : list->children())
    if (auto* image = item->get<lp::Image>()) {
      EXPECT_EQ(image->sprite, "tick") << item->name();
    }
  // Switches off the popup itself, which carries the behaviour, and so also ends the reopening in
  // every frame.
  control->closeObjectivePopUp();
  EXPECT_FALSE(popup->activeSelf());
}
