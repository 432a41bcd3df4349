// The hair tools: two rays along the tool's own front-back axis, what each tool does when they meet the
// hair (or a plant), and when the level is won.
#include "ActivityKit.h"

#include "game/activities/HairRays.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/MeshRenderer.h"

using namespace activitytest;
using leveltest::LevelScene;

namespace {

constexpr int kHairLayer = 8;
// Bit 8 alone, 256, so the tools' rays can meet only colliders placed on the hair layer.
constexpr int kHairMask = 1 << kHairLayer;
const lp::Color kBrown{0.35f, 0.2f, 0.1f, 1};
const lp::Color kPink{0.9f, 0.2f, 0.6f, 1};

/// A head of hair: a cap collider on the hair layer 2 units in front of the tool, another one 2 units
/// behind it (inactive unless asked for), and tufts tagged "hair" under one root.
struct Head {
  lp::SceneObject* cap = nullptr;
  lp::SceneObject* behind = nullptr;
  lp::SceneObject* hairs = nullptr;
  std::vector<lp::SceneObject*> tufts;
  lp::SceneObject* tool = nullptr;
  lp::SceneObject* canvs = nullptr;

  // Counts through the hierarchy, so hiding the root would bring this to zero even if each tuft
  // were still active itself.
  [[nodiscard]] size_t tuftsLeft() const {
    return static_cast<size_t>(std::count_if(
        tufts.begin(), tufts.end(), [](const lp::SceneObject* t) { return t->activeInHierarchy(); }));
  }
  // Chooses which ray finds hair: the cap answers the forward one and the box behind answers the
  // back one. Each can be set alone, which lets a test count one hit or two in a frame.
  void touch(bool front, bool back) {
    cap->setActive(front);
    behind->setActive(back);
  }
};

lp::SceneObject* hairBox(lp::World& w, const std::string& name, lp::Vec3 at) {
  lp::SceneObject* o = w.createObject(name);
  o->setPosition(at);
  o->addBehaviour<lp::BoxCollider>()->layer = kHairLayer;
  o->addBehaviour<lp::MeshRenderer>()->color = kBrown;
  return o;
}

// The tufts get no collider, so a ray can only hit the cap or the box behind; which tufts
// disappear therefore cannot depend on where the ray lands.
Head head(ActivityLevel& level, int tufts) {
  lp::World& w = level.world;
  Head h;
  h.cap = hairBox(w, "HairCap", {0, 0, 0});
  h.behind = hairBox(w, "HairBehind", {0, 0, -4});
  h.behind->setActive(false);
  h.hairs = w.createObject("Hairs");
  for (int i = 0; i < tufts; ++i) {
    lp::SceneObject* t = w.createObject("Tuft" + std::to_string(i), h.hairs);
    t->setTag("hair");
    t->addBehaviour<lp::MeshRenderer>()->color = kBrown;
    h.tufts.push_back(t);
  }
  h.canvs = w.createObject("ToolPanel");
  // The tool is a child of the panel, so putting the panel away also deactivates the tool.
  h.tool = w.createObject("Tool", h.canvs);
  h.tool->setPosition({0, 0, -2});
  return h;
}

lp::AudioSource* sound(lp::SceneObject& o) {
  auto* s = o.addBehaviour<lp::AudioSource>();
  // Kept silent at the start, so a playing source later shows that the tool started it.
  s->playOnAwake = false;
  s->clip = lp::SoundClip("s1");
  return s;
}

game::raycastforhairdye* dyeTool(ActivityLevel& level, Head& h) {
  auto* dye = h.tool->addBehaviour<game::raycastforhairdye>();
  dye->layerMask = kHairMask;
  dye->gm = &level.gm->object();
  dye->dyesound = sound(*h.tool);
  dye->spry = level.world.createObject("Spray", h.tool);
  dye->spry->setActive(false);
  dye->canvs = h.canvs;
  dye->ChanegMaterial = {kPink, "textures/hair_pink.png"};
  // The cap and tufts are listed for recolouring, while the box behind is left out and keeps its
  // brown.
  dye->PlayerMaterial.push_back(h.cap);
  for (lp::SceneObject* t : h.tufts) dye->PlayerMaterial.push_back(t);
  return dye;
}

/// Adds the tool behaviour named `type`, wired to the level and the head; returns its hit count, or
/// nullptr for the tools that keep none.
int* addTool(ActivityLevel& level, Head& h, const std::string& type) {
  // The address of the behaviour's own counter is returned, so a test sees it change from frame to
  // frame without knowing the tool's type. It is valid only while the level lives.
  if (type == "raycastforhairdye") return &dyeTool(level, h)->count;
  if (type == "racast") {
    auto* r = h.tool->addBehaviour<game::racast>();
    r->layerMask = kHairMask;
    r->hairs = h.hairs;
    return nullptr;
  }
  if (type == "raytesthair") {
    auto* r = h.tool->addBehaviour<game::raytesthair>();
    r->layerMask = kHairMask;
    r->hairs = h.hairs;
    r->shaver = sound(*h.tool);
    r->gm = &level.gm->object();
    r->canvs = h.canvs;
    return &r->count;
  }
  // Reached for any name not matched above, so a new tool needs its own branch before this one.
  auto* r = h.tool->addBehaviour<game::shavehome>();
  r->layerMask = kHairMask;
  r->shaver = sound(*h.tool);
  r->gm = &level.gm->object();
  r->canvs = h.canvs;
  return &r->count;
}

} // namespace

TEST(HairDye, firstContactRecoloursEveryHairMeshAndWinsOneAndAHalfSecondsLater) {
  ActivityLevel level;
  Head h = head(level, 3);
  game::raycastforhairdye* dye = dyeTool(level, h);
  // Twenty units to the side, both rays pass the hair boxes by, so half a second of frames must
  // leave the count and colour alone.
  h.tool->setPosition({20, 0, -2});
  level.run(0.5f, 0.02f);
  EXPECT_EQ(dye->count, 0);
  EXPECT_EQ(h.cap->get<lp::MeshRenderer>()->color, kBrown);

  h.tool->setPosition({0, 0, -2});
  level.world.frame(0.02f);
  // The win is timed from this contact. The tool moves away directly afterwards, which keeps the
  // count at 1 and shows that the delay runs on without further hits.
  const double touched = level.now();
  h.tool->setPosition({20, 0, -2}); // one frame of contact is enough
  EXPECT_EQ(dye->count, 1);
  for (const lp::Ref<lp::SceneObject>& mesh : dye->PlayerMaterial) {
    EXPECT_EQ(mesh->get<lp::MeshRenderer>()->color, kPink) << mesh->name();
    EXPECT_EQ(mesh->get<lp::MeshRenderer>()->mainTexture(), "textures/hair_pink.png") << mesh->name();
  }
  EXPECT_TRUE(LevelScene::active(dye->spry));
  EXPECT_TRUE(dye->dyesound->isPlaying());

  // The checks at 1.45 and 1.52 seconds enclose the expected 1.5 with a few frames to spare.
  level.runTo(touched + 1.45, 0.02f);
  EXPECT_FALSE(level.reported());
  EXPECT_TRUE(LevelScene::active(h.canvs));
  level.runTo(touched + 1.52, 0.02f);
  EXPECT_TRUE(level.unlocked());
  EXPECT_FALSE(LevelScene::active(h.canvs)) << "the panel and the tool under it are put away";
}

TEST(HairTools, bothRaysHittingInOneFrameActTwice) {
  struct Case {
    const char* type;
    size_t tuftsRemoved;
    int counted;
  };
  // Tufts removed and hits counted are separate numbers: two hits cost racast two tufts but each
  // shaver three, and the dye none. The -1 for racast is never compared, because addTool gives no
  // counter for it.
  const Case cases[] = {
      {"raycastforhairdye", 0, 2}, {"racast", 2, -1}, {"raytesthair", 3, 2}, {"shavehome", 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ActivityLevel level;
    Head h = head(level, 10);
    int* count = addTool(level, h, c.type);
    // With hair on both sides, a single frame yields two hits.
    h.touch(true, true);
    const size_t mark = lp::Log::mark();
    level.world.frame(0.02f);
    EXPECT_EQ(linesSince(mark, "Hit"), 2u);
    EXPECT_EQ(h.tuftsLeft(), 10 - c.tuftsRemoved);
    for (size_t i = 0; i < c.tuftsRemoved; ++i)
      EXPECT_FALSE(LevelScene::active(h.tufts[i])) << "the first tufts found go first, wherever the ray is";
    if (count) {
      EXPECT_EQ(*count, c.counted);
    }
  }
}

TEST(HairTools, shaversWinOnTheirCountOfHitFramesEvenWhenTheTuftsRunOutFirst) {
  struct Case {
    const char* type;
    int hitsToWin;
    bool hidesHairs;
  };
  const Case cases[] = {{"raytesthair", 500, true}, {"shavehome", 30, false}};
  for (const Case& c : cases) {
    // Each ray is tried alone, so that either one is shown to be enough to reach the win.
    for (bool front : {true, false}) {
      SCOPED_TRACE(std::string(c.type) + (front ? " forward ray" : " back ray"));
      ActivityLevel level;
      Head h = head(level, 6); // far fewer than the count needs
      int* count = addTool(level, h, c.type);
      h.touch(front, !front);
      // One ray hits once a frame, so this stops one short of the win: 29 frames for shavehome,
      // 499 for raytesthair. The six tufts are gone well before that and the count must keep
      // rising without them.
      for (int i = 1; i < c.hitsToWin; ++i) level.world.frame(0.02f);
      EXPECT_EQ(*count, c.hitsToWin - 1);
      EXPECT_EQ(h.tuftsLeft(), 0u);
      EXPECT_FALSE(level.reported());
      EXPECT_TRUE(h.tool->get<lp::AudioSource>()->isPlaying());

      level.world.frame(0.02f);
      EXPECT_EQ(*count, c.hitsToWin);
      EXPECT_TRUE(level.unlocked()) << "won in the frame of the last counted hit";
      EXPECT_FALSE(LevelScene::active(h.canvs));
      // Only raytesthair was given the hair root, and it hides it on winning; with shavehome the
      // root stays active.
      EXPECT_EQ(LevelScene::active(h.hairs), !c.hidesHairs);
    }
  }
}

TEST(HairTools, aShaverCountsNothingWhileItTouchesNoHair) {
  ActivityLevel level;
  Head h = head(level, 4);
  int* count = addTool(level, h, "shavehome");
  h.touch(false, false);
  // Stands between the tool and where the cap would be. Its collider keeps the default layer, so
  // the mask has to filter it out.
  lp::SceneObject* wall = level.world.createObject("Wall"); // in the way, but on another layer
  wall->setPosition({0, 0, -1});
  wall->addBehaviour<lp::BoxCollider>();
  const size_t mark = lp::Log::mark();
  level.world.frame(0.02f);
  // The whole log is compared, so a "Hit" line for the wall would fail here as well.
  EXPECT_EQ(lp::Log::since(mark), std::vector<std::string>{"ray"});
  level.run(1, 0.02f);
  EXPECT_EQ(*count, 0);
  EXPECT_EQ(h.tuftsLeft(), 4u);
}

TEST(WateringCan, aPlantWithinOneUnitInFrontIsWateredAndWinsTwoSecondsLater) {
  struct Case {
    const char* where;
    float z; ///< the plant's centre relative to the can, along the can's forward axis
    bool waters;
    std::vector<std::string> firstFrameLog;
  };
  // The back ray still sees the plant behind, but never acts on it.
  const Case cases[] = {{"0.8 in front", 0.8f, true, {"ray", "Hit"}},
                        {"1.5 in front", 1.5f, false, {"ray"}},
                        {"0.5 behind", -0.5f, false, {"ray", "Hit"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ActivityLevel level;
    lp::SceneObject* can = level.world.createObject("Can");
    can->setPosition({3, 0, 3});
    can->setEulerAngles({0, 90, 0}); // facing +x
    lp::SceneObject* plant = level.world.createObject("Plant");
    // The offset goes onto x because the can has been turned to face that way. For 0.8 the plant's
    // centre is at x 3.8 and, being 0.2 wide, its near face is 0.7 from the can; for 1.5 that gap
    // is 1.4, beyond the one unit of reach.
    plant->setPosition({3 + c.z, 0, 3});
    auto* pot = plant->addBehaviour<lp::BoxCollider>();
    pot->size = {0.2f, 0.2f, 0.2f};
    pot->layer = 9;
    auto* water = can->addBehaviour<game::raytest>();
    water->gm = &level.gm->object();
    water->layerMask = 1 << 9;
    water->water = level.world.createObject("Water", can);
    water->water->setActive(false);

    const size_t mark = lp::Log::mark();
    level.world.frame(0.02f);
    const double first = level.now();
    EXPECT_EQ(lp::Log::since(mark), c.firstFrameLog);
    if (!c.waters) {
      // Longer than the two seconds a win would take, so a wrongly started one would have been
      // reported by now.
      level.run(3, 0.02f);
      EXPECT_FALSE(level.reported());
      EXPECT_FALSE(LevelScene::active(water->water));
      continue;
    }
    EXPECT_TRUE(LevelScene::active(water->water));
    level.runTo(first + 1.95, 0.02f);
    EXPECT_FALSE(level.reported());
    plant->setActive(false); // later routines each end the same way
    // The win begun in the first frame is already on its way, so it still arrives at two seconds
    // although the plant has gone.
    level.runTo(first + 2.02, 0.02f);
    EXPECT_TRUE(level.unlocked());
    EXPECT_FALSE(LevelScene::active(water->water));
  }
}

TEST(HairDye, missingDesignerReferencesAreLoggedOnceAndTheRestOfTheStepRuns) {
  ActivityLevel level;
  Head h = head(level, 1);
  game::raycastforhairdye* dye = dyeTool(level, h);
  // Cleared before the first frame, so the tool never runs with these three set.
  dye->gm = nullptr;
  dye->spry = nullptr;
  dye->dyesound = nullptr;
  lp::SceneObject* bare = level.world.createObject("BareMesh");
  // The good mesh comes last on purpose: it only turns pink if the loop carries on past both the
  // unset entry and the one without a renderer.
  dye->PlayerMaterial = {lp::Ref<lp::SceneObject>(), bare, h.cap};
  const size_t mark = lp::Log::mark();
  level.run(2, 0.02f);
  EXPECT_EQ(h.cap->get<lp::MeshRenderer>()->color, kPink);
  // Two seconds are about 100 frames with the cap in front throughout, so the step runs many
  // times. That is what makes the single log line per missing reference worth checking.
  EXPECT_GT(dye->count, 10);
  // With gm unset there is nothing to report the win to, even though the delay has long passed.
  EXPECT_FALSE(level.reported());
  const std::vector<std::string> lines = lp::Log::since(mark);
  for (const char* what :
       {"gm is not set", "spry is not set", "dyesound is not set", "PlayerMaterial[0] is not set",
        "PlayerMaterial[1] (BareMesh) has no MeshRenderer"}) {
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(what) != std::string::npos; }),
              1)
        << what;
  }
}
