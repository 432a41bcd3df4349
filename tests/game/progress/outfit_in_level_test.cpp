// The shop's choices on the player at the start of a level, and the scenery swapped at a place.
#include "game/progress/LookSwaps.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefsStore.h"
#include "support/ShippedWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds a world with the shipped content and one player. The constructor only prepares the world;
// body stays null until start() has created the player, so worn() and shirt() may be called only
// after it.
struct Level {
  lp::World world;
  lp::SceneObject* body = nullptr;

  Level() {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    EXPECT_TRUE(lp::test::installShippedWorld(world));
  }
  // The choices must be stored before the player is created and the frame runs, since that is when
  // the outfit goes on. The key names do not tell what they hold: "Player1" is the hat, "Player"
  // the texture and "Player2" the mask.
  void start(int hat, int texture, int mask) {
    world.prefs().setInt("Player1", hat);
    world.prefs().setInt("Player", texture);
    world.prefs().setInt("Player2", mask);
    lp::SceneObject* player = world.instantiate("player");
    ASSERT_TRUE(player);
    body = player->findChild("Body");
    ASSERT_TRUE(body);
    world.frame(0.02f);
  }
  // An item counts as worn only if its parents are active too. A missing group or item also reads
  // as not worn, so a misspelt name would satisfy an EXPECT_FALSE.
  [[nodiscard]] bool worn(const std::string& group, const std::string& item) const {
    lp::SceneObject* g = body->findChild("Hips")->findChild("Spine")->findChild("Head")->findChild(group);
    lp::SceneObject* o = g ? g->findChild(item) : nullptr;
    return o && o->activeInHierarchy();
  }
  [[nodiscard]] std::string shirt() const {
    return body->findChild("Hips")->findChild("Spine")->get<lp::MeshRenderer>()->mainTexture();
  }
};

} // namespace

TEST(OutfitInLevel, theShopsHatTextureAndMaskAreWornFromTheFirstFrame) {
  Level level;
  // Taken before start(), because the line looked for below is logged while the player is being
  // dressed.
  const size_t mark = lp::Log::mark();
  // Hat 3 is the PartyHat, texture 2 the checks and mask 1 the MedicalMask.
  level.start(3, 2, 1);
  EXPECT_TRUE(level.worn("Hats", "PartyHat"));
  EXPECT_FALSE(level.worn("Hats", "Cap"));
  EXPECT_TRUE(level.worn("Masks", "MedicalMask"));
  EXPECT_FALSE(level.worn("Masks", "Goggles"));
  EXPECT_EQ(level.shirt(), "textures/outfit_checks.png");
  EXPECT_TRUE(lp::Log::containsSince(mark, "3 2 1")) << "hat, texture and mask, in that order";
}

TEST(OutfitInLevel, aChoiceBeyondTheListsIsLoggedAndTheRestIsStillWorn) {
  Level level;
  const size_t mark = lp::Log::mark();
  // Hat 9 and texture 7 lie past the ends of their lists, while mask 2 is valid. A bad index may
  // cost only its own item, so the mask must still go on.
  level.start(9, 7, 2);
  EXPECT_TRUE(lp::Log::containsSince(mark, "cap has no entry 9"));
  EXPECT_TRUE(lp::Log::containsSince(mark, "a1 has no entry 7"));
  for (const char* hat : {"Cap", "TopHat", "PartyHat"}) EXPECT_FALSE(level.worn("Hats", hat)) << hat;
  EXPECT_EQ(level.shirt(), "") << "the plain cloth the body was built with";
  EXPECT_TRUE(level.worn("Masks", "HeroMask"));
}

TEST(ChangeEnv, thePlayerOrTheCarSwapsTheSceneryHalfASecondLaterAndOthersDoNot) {
  // The untagged visitor is the counter-case: it enters in the same way, and the scenery must stay
  // as it was.
  for (const char* tag : {"Player", "PlayerVehicle", "Untagged"}) {
    lp::World world;
    lp::Log::setQuiet(true);
    lp::SceneObject* before = world.createObject("Before");
    lp::SceneObject* after = world.createObject("After");
    after->setActive(false);
    auto* swap = world.createObject("Gate")->addBehaviour<game::changeenv>();
    swap->env1 = before;
    swap->env2 = after;
    lp::SceneObject* visitor = world.createObject("Visitor");
    visitor->setTag(tag);
    auto* body = visitor->addBehaviour<lp::BoxCollider>();
    world.frame(0.02f);
    // The trigger is called by hand, so no real overlap of colliders is needed.
    swap->onTriggerEnter(*body);
    // Twenty frames of 0.02 s make 0.4 s and the ten further down bring it to 0.6 s, so the
    // half-second delay ends between the two checks.
    for (int i = 0; i < 20; ++i) world.frame(0.02f);
    EXPECT_TRUE(before->activeSelf()) << tag << ": not yet after 0.4 s";
    for (int i = 0; i < 10; ++i) world.frame(0.02f);
    const bool swaps = std::string(tag) != "Untagged";
    EXPECT_EQ(before->activeSelf(), !swaps) << tag;
    EXPECT_EQ(after->activeSelf(), swaps) << tag;
  }
}
