// The level body dressed as the character chosen on the character screen: a small body built in code for
// the rules, and the shipped player template held against the character screen's own figures.
#include "FrontEndWorld.h"
#include "tests/support/ShippedWorld.h"

#include "game/progress/InLevelCharacter.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/Audio.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/PhysicsSystem.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace lp {
// gtest prints colours in failures as the designers write them.
inline void PrintTo(const Color& c, std::ostream* os) {
  char hex[16];
  auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  *os << hex;
}
} // namespace lp

using namespace progresstest;

namespace {

lp::Color grey(float v) { return {v, v, v, 1}; }

/// 0xrrggbb as a scene file's "#rrggbb" reads.
lp::Color rgb(unsigned hex) {
  auto channel = [hex](int shift) { return static_cast<float>((hex >> shift) & 0xff) / 255.0f; };
  return {channel(16), channel(8), channel(0), 1};
}

/// Four looks whose colours differ per role and per look: look i's role r is grey(0.1 * (i + 1) + 0.01 * r).
/// Look 1 wears long hair and a skirt, look 3 a ponytail, as the character screen's Maya and Zoe do.
std::vector<game::Look> testLooks() {
  std::vector<game::Look> looks;
  for (int i = 0; i < 4; ++i) {
    const float base = 0.1f * static_cast<float>(i + 1);
    game::Look l;
    l.name = "Look" + std::to_string(i);
    l.shirt = grey(base + 0.01f);
    l.skin = grey(base + 0.02f);
    l.hair = grey(base + 0.03f);
    l.legs = grey(base + 0.04f);
    l.shoes = grey(base + 0.05f);
    l.skirt = grey(base + 0.06f);
    l.showLongHair = i == 1;
    l.showSkirt = i == 1;
    l.showPonytail = i == 3;
    looks.push_back(l);
  }
  return looks;
}

const lp::Color kBuiltWith{1, 0, 1, 1}; // every part of the test body before it is dressed

/// A body as the player's is put together: two renderers per role (one of them on a child, as hands are on
/// arms), and the optional parts inactive.
struct DressedBody {
  lp::SceneObject* root = nullptr;
  game::CharacterLook* look = nullptr;
  lp::SceneObject *longHair = nullptr, *ponytail = nullptr, *skirt = nullptr;

  DressedBody(lp::World& world, std::vector<game::Look> looks) {
    world.beginConstruction();
    root = world.createObject("Body");
    look = root->addBehaviour<game::CharacterLook>();
    look->looks = std::move(looks);
    auto part = [&](const std::string& name, lp::SceneObject* parent) {
      lp::SceneObject* o = world.createObject(name, parent);
      auto* r = o->addBehaviour<lp::MeshRenderer>();
      r->color = kBuiltWith;
      return r;
    };
    auto role = [&](std::vector<lp::Ref<lp::MeshRenderer>>& parts, const std::string& name) {
      lp::MeshRenderer* outer = part(name, root);
      parts = {outer, part(name + "Inner", &outer->object())};
    };
    role(look->shirtParts, "Shirt");
    role(look->skinParts, "Skin");
    role(look->hairParts, "Hair");
    role(look->legParts, "Legs");
    role(look->shoeParts, "Shoes");
    role(look->skirtParts, "Skirt");
    skirt = &look->skirtParts[0]->object();
    longHair = &look->hairParts[1]->object();
    ponytail = &part("Ponytail", root)->object();
    look->hairParts.push_back(ponytail->get<lp::MeshRenderer>());
    for (lp::SceneObject* optional : {longHair, ponytail, skirt}) optional->setActive(false);
    look->longHair = longHair;
    look->ponytail = ponytail;
    look->skirt = skirt;
    world.endConstruction();
  }

  [[nodiscard]] std::vector<lp::Color> colours(const std::vector<lp::Ref<lp::MeshRenderer>>& parts) const {
    std::vector<lp::Color> out;
    for (const auto& p : parts) out.push_back(p ? p->color : lp::Color{});
    return out;
  }
};

using CharacterLookTest = FrontEnd;

} // namespace

// ---- the rules, on a small body -------------------------------------------------------------------------

TEST_F(CharacterLookTest, chosenCharacterColoursEveryRoleAndShowsOnlyTheirOwnPartsBeforeTheFirstFrame) {
  struct Case {
    const char* what;
    int stored; // under "char"; -1 for nothing stored
    int look;
  };
  const Case cases[] = {
      {"nothing chosen", -1, 0}, {"Sam", 0, 0}, {"Maya", 1, 1}, {"Leo", 2, 2}, {"Zoe", 3, 3},
  };
  const std::vector<game::Look> looks = testLooks();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs().deleteAll();
    if (c.stored >= 0) prefs().setInt("char", c.stored);
    size_t mark = lp::Log::mark();
    DressedBody body(*world, looks);
    const game::Look& want = looks[static_cast<size_t>(c.look)];

    // No frame has run: the first one drawn already shows the chosen character.
    using Colours = std::vector<lp::Color>;
    EXPECT_EQ(body.colours(body.look->shirtParts), Colours(2, want.shirt));
    EXPECT_EQ(body.colours(body.look->skinParts), Colours(2, want.skin));
    EXPECT_EQ(body.colours(body.look->hairParts), Colours(3, want.hair));
    EXPECT_EQ(body.colours(body.look->legParts), Colours(2, want.legs));
    EXPECT_EQ(body.colours(body.look->shoeParts), Colours(2, want.shoes));
    // The skirt takes its colour only from a look that wears it.
    EXPECT_EQ(body.colours(body.look->skirtParts), Colours(2, want.showSkirt ? want.skirt : kBuiltWith));
    EXPECT_EQ(body.longHair->activeSelf(), want.showLongHair);
    EXPECT_EQ(body.skirt->activeSelf(), want.showSkirt);
    EXPECT_EQ(body.ponytail->activeSelf(), want.showPonytail);
    EXPECT_TRUE(lp::Log::since(mark).empty()) << lp::Log::since(mark).front();

    body.root->destroy();
    frames(1);
  }
}

TEST_F(CharacterLookTest, aCharacterPastTheLooksIsLoggedOnceAndTheBodyKeepsItsOwnLook) {
  for (int stored : {4, -1}) {
    SCOPED_TRACE(stored);
    prefs().deleteAll();
    prefs().setInt("char", stored);
    size_t mark = lp::Log::mark();
    DressedBody body(*world, testLooks());
    frames(3);

    for (const auto* parts : {&body.look->shirtParts, &body.look->skinParts, &body.look->hairParts,
                              &body.look->legParts, &body.look->shoeParts, &body.look->skirtParts})
      for (const lp::Color& c : body.colours(*parts)) EXPECT_EQ(c, kBuiltWith);
    for (lp::SceneObject* optional : {body.longHair, body.ponytail, body.skirt})
      EXPECT_FALSE(optional->activeSelf()) << optional->name();

    const std::string line = "Body: CharacterLook: looks has no entry " + std::to_string(stored);
    EXPECT_EQ(lp::Log::countSince(mark, line), 1u);
    EXPECT_EQ(lp::Log::since(mark).size(), 1u);
    body.root->destroy();
    frames(1);
  }
}

TEST_F(CharacterLookTest, aMissingPartIsLoggedAndTheRestOfTheBodyIsStillDressed) {
  prefs().setInt("char", 1);
  size_t mark = lp::Log::mark();
  std::vector<game::Look> looks = testLooks();
  world->beginConstruction();
  lp::SceneObject* root = world->createObject("Body");
  auto* look = root->addBehaviour<game::CharacterLook>();
  look->looks = looks;
  auto* head = world->createObject("Head", root)->addBehaviour<lp::MeshRenderer>();
  look->skinParts = {nullptr, head}; // a reference to a part that was never there
  // Maya wears long hair and a skirt, which this body lacks.
  world->endConstruction();

  EXPECT_EQ(head->color, looks[1].skin);
  EXPECT_EQ(lp::Log::countSince(mark, "skinParts entry 0 is not set"), 1u);
  EXPECT_EQ(lp::Log::countSince(mark, "longHair is not set"), 1u);
  EXPECT_EQ(lp::Log::countSince(mark, "skirt is not set"), 1u);
  EXPECT_EQ(lp::Log::countSince(mark, "ponytail"), 0u) << "Maya needs no ponytail, so none is missing";
}

// ---- the shipped player body against the character screen ------------------------------------------------

namespace {

/// A world with what the player template needs, and the character screen's figures beside it.
struct ShippedBodies {
  lp::World world;

  ShippedBodies() {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    EXPECT_TRUE(lp::test::installShippedWorld(world));
  }
};

/// One renderer of the level body and the renderer of the character-screen figure that shows the same
/// thing. Every renderer of the level body is listed, so a new part left out of the looks is noticed.
struct PartPair {
  const char* body;
  size_t bodyIndex;
  const char* figure;
  size_t figureIndex;
};

const PartPair kParts[] = {
    {"Hips/Spine", 0, "Torso", 0},
    {"Hips/Spine", 1, "Neck", 0},
    {"Hips/Spine/ArmL", 0, "ArmL", 0},
    {"Hips/Spine/ArmR", 0, "ArmR", 0},
    {"Hips/Spine/ArmL/Hand", 0, "ArmL/Hand", 0},
    {"Hips/Spine/ArmR/Hand", 0, "ArmR/Hand", 0},
    {"Hips/Spine/Head", 0, "Head", 0},
    {"Hips/Spine/Head/Hair", 0, "Hair", 0},
    {"Hips/Spine/Head/HairBack", 0, "HairBack", 0},
    {"Hips/Spine/Head/Ponytail", 0, "Ponytail", 0},
    {"Hips/Spine/Head/Face", 0, "Face", 0},
    {"Hips/Spine/Head/Face", 1, "Face", 1},
    {"Hips/Spine/Head/Face", 2, "Face", 2},
    {"Hips", 0, "LegL", 0}, // the trousers' seat
    {"Hips/LegL", 0, "LegL", 0},
    {"Hips/LegR", 0, "LegR", 0},
    {"Hips/LegL/ShinL", 0, "LegL", 0},
    {"Hips/LegR/ShinR", 0, "LegR", 0},
    {"Hips/LegL/ShinL/ShoeL", 0, "ShoeL", 0},
    {"Hips/LegR/ShinR/ShoeR", 0, "ShoeR", 0},
    {"Hips/Skirt", 0, "Skirt", 0}, // the waistband
    {"Hips/Skirt", 1, "Skirt", 0},
};

lp::MeshRenderer* rendererAt(lp::SceneObject& root, const char* path, size_t index) {
  lp::SceneObject* o = root.findChild(path);
  if (!o) return nullptr;
  std::vector<lp::MeshRenderer*> all = o->getAll<lp::MeshRenderer>();
  return index < all.size() ? all[index] : nullptr;
}

} // namespace

TEST(ShippedCharacterLook, theLevelBodyShowsWhatTheCharacterScreenShowsForEachCharacter) {
  const char* figures[] = {"character_boy", "character_girl", "character_leo", "character_zoe"};
  for (int chosen = 0; chosen < 4; ++chosen) {
    SCOPED_TRACE(figures[chosen]);
    ShippedBodies w;
    w.world.prefs().setInt("char", chosen);
    lp::SceneObject* player = w.world.instantiate("player");
    lp::SceneObject* figure = w.world.instantiate(figures[chosen]);
    ASSERT_TRUE(player && figure);
    lp::SceneObject* body = player->findChild("Body");
    ASSERT_TRUE(body);

    // The shop's hats and masks hang on the head bone as well; they are what the character wears, not
    // parts of the figure.
    size_t bodyParts = 0;
    for (const lp::MeshRenderer* r : body->getAllInChildren<lp::MeshRenderer>(true)) {
      const lp::SceneObject* group = r->object().parent();
      if (group && group->name() != "Hats" && group->name() != "Masks") ++bodyParts;
    }
    EXPECT_EQ(bodyParts, std::size(kParts));
    for (const PartPair& p : kParts) {
      SCOPED_TRACE(std::string(p.body) + " #" + std::to_string(p.bodyIndex));
      lp::MeshRenderer* mine = rendererAt(*body, p.body, p.bodyIndex);
      lp::MeshRenderer* theirs = rendererAt(*figure, p.figure, p.figureIndex);
      ASSERT_TRUE(mine && theirs);
      EXPECT_EQ(mine->visible(), theirs->visible());
      if (mine->visible() && theirs->visible()) {
        EXPECT_EQ(mine->color, theirs->color);
      }
    }
    for (const std::string& line : lp::Log::since(0)) ADD_FAILURE() << "logged: " << line;
  }
}

TEST(ShippedCharacterLook, mayaPlaysTheLevelInHerOwnColoursWithHerHairAndSkirtOnTheMovingBones) {
  ShippedBodies w;
  w.world.prefs().setInt("char", 1);
  lp::SceneObject* player = w.world.instantiate("player");
  ASSERT_TRUE(player);
  lp::SceneObject* body = player->findChild("Body");
  ASSERT_TRUE(body);
  auto colourAt = [&](const char* path) {
    lp::MeshRenderer* r = rendererAt(*body, path, 0);
    return r ? r->color : lp::Color{};
  };
  EXPECT_EQ(colourAt("Hips/Spine"), rgb(0xff6b6b));
  EXPECT_EQ(colourAt("Hips/Spine/Head"), rgb(0xf1c27d));
  EXPECT_EQ(colourAt("Hips/LegL/ShinL"), rgb(0xf1c27d)) << "bare legs below the skirt";
  EXPECT_EQ(colourAt("Hips/Spine/Head/Hair"), rgb(0x8d3b1f));
  EXPECT_EQ(colourAt("Hips/Spine/Head/HairBack"), rgb(0x8d3b1f));
  EXPECT_EQ(colourAt("Hips/LegL/ShinL/ShoeL"), rgb(0xffffff));
  EXPECT_EQ(colourAt("Hips/Skirt"), rgb(0x8338ec));

  // Still the one rigged body, and her parts ride the bones the walk turns and lifts.
  ASSERT_TRUE(body->get<lp::AnimationController>());
  lp::SceneObject* longHair = body->findChild("Hips/Spine/Head/HairBack");
  lp::SceneObject* skirtPart = body->findChild("Hips/Skirt");
  ASSERT_TRUE(longHair && skirtPart);
  EXPECT_TRUE(longHair->activeInHierarchy());
  EXPECT_TRUE(skirtPart->activeInHierarchy());
  EXPECT_FALSE(body->findChild("Hips/Spine/Head/Ponytail")->activeInHierarchy());
  EXPECT_EQ(longHair->parent(), body->findChild("Hips/Spine/Head"));
  EXPECT_EQ(skirtPart->parent(), body->findChild("Hips"));
}

/// Runs `check(chosen, body, station)` for each character of the character screen, with the level body
/// and a fresh instance of the activity template `station` dressed for it; nothing may be logged.
template <class Check>
void forEachChosenCharacter(const char* station, Check check) {
  for (int chosen = 0; chosen < 4; ++chosen) {
    SCOPED_TRACE("char " + std::to_string(chosen));
    ShippedBodies w;
    w.world.prefs().setInt("char", chosen);
    lp::SceneObject* player = w.world.instantiate("player");
    lp::SceneObject* activity = w.world.instantiate(station);
    ASSERT_TRUE(player && activity);
    check(chosen, *player->findChild("Body"), *activity);
    for (const std::string& line : lp::Log::since(0)) ADD_FAILURE() << "logged: " << line;
  }
}

// The mirror close-up of level 1 shows the player's own head: the same skin and hair as the level body.
TEST(ShippedCharacterLook, theMirrorHeadHasTheChosenCharactersSkinAndHair) {
  forEachChosenCharacter("activities/hairdye_station", [](int, lp::SceneObject& body, lp::SceneObject& station) {
    const lp::Color skin = rendererAt(body, "Hips/Spine/Head", 0)->color;
    const lp::Color hair = rendererAt(body, "Hips/Spine/Head/Hair", 0)->color;
    EXPECT_EQ(rendererAt(station, "Head", 0)->color, skin);
    EXPECT_EQ(rendererAt(station, "Head/HairCap", 0)->color, hair);
    lp::SceneObject* tufts = station.findChild("Head/Hairs");
    ASSERT_TRUE(tufts);
    ASSERT_EQ(tufts->childCount(), 6u);
    for (lp::SceneObject* tuft : tufts->children())
      EXPECT_EQ(tuft->get<lp::MeshRenderer>()->color, hair) << tuft->name();
  });
}

// The lifter of the gym workout is the player seen from the workout camera: the chosen character's shirt,
// skin and trousers (Maya's skirt colour, as the lifter has no skirt of its own).
TEST(ShippedCharacterLook, theGymLifterWearsTheChosenCharactersColours) {
  forEachChosenCharacter("activities/gym_station", [](int chosen, lp::SceneObject& body, lp::SceneObject& station) {
    EXPECT_EQ(rendererAt(station, "Dummy/Torso", 0)->color, rendererAt(body, "Hips/Spine", 0)->color);
    EXPECT_EQ(rendererAt(station, "Dummy/Head", 0)->color, rendererAt(body, "Hips/Spine/Head", 0)->color);
    const lp::Color legs =
        chosen == 1 ? rendererAt(body, "Hips/Skirt", 1)->color : rendererAt(body, "Hips/LegL", 0)->color;
    EXPECT_EQ(rendererAt(station, "Dummy/LegL", 0)->color, legs);
    EXPECT_EQ(rendererAt(station, "Dummy/LegR", 0)->color, legs);
  });
}
