// The extra characters bought with the score on the character screen.
#include "FrontEndWorld.h"
#include "game/progress/Shop.h"
#include "platform/ui/Text.h"

using namespace progresstest;

namespace {

// The pointers belong to the scene that is open, so fetch them again after each `open`.
class CharacterUnlock : public FrontEnd {
protected:
  /// Leo's offer, then Zoe's.
  std::vector<game::moneyunlock*> unlockers() { return at("CharacterChoice")->getAll<game::moneyunlock>(); }
};

struct Offer {
  // Part of the object names: "Leo" gives Canvas/UnlockLeo, Canvas/LeoConfirm and Canvas/PickLeo.
  const char* who;
  const char* flag;
  int price;
};
const Offer kOffers[] = {{"Leo", "ms", 500}, {"Zoe", "ms1", 1000}};

} // namespace

TEST_F(CharacterUnlock, anOfferNeedsItsWholePriceAndStaysBoughtOnTheNextVisit) {
  for (const Offer& o : kOffers) {
    // Tests both sides of the price: for Leo, 499 is refused and 500 is accepted and leaves 0.
    for (int below : {1, 0}) {
      SCOPED_TRACE(std::string(o.who) + (below ? " one short" : " exactly paid"));
      // Clears the flag saved by the previous round, which would otherwise show the character as
      // already bought.
      prefs().deleteAll();
      const int score = o.price - below;
      prefs().setInt("scoreAmount", score);
      open("characterSelection");
      frames(1);
      const std::string lock = std::string("Canvas/Unlock") + o.who;
      press(lock);
      EXPECT_EQ(activeAt("Canvas/ScoreWarning"), below == 1);
      EXPECT_EQ(activeAt(std::string("Canvas/") + o.who + "Confirm"), below == 0);
      // The unlock itself checks the score too, whatever button reaches it.
      auto* unlocker = unlockers()[o.price == 500 ? 0 : 1];
      // Each offer has its own method: Leo's is bought by `SetAmount`, Zoe's by `SetAmount2`.
      if (o.price == 500)
        unlocker->SetAmount(0);
      else
        unlocker->SetAmount2(0);
      frames(1);
      EXPECT_EQ(prefs().getInt("scoreAmount"), below ? score : 0);
      EXPECT_EQ(prefs().getInt(o.flag), below ? 0 : 1);
      EXPECT_EQ(activeAt(lock), below == 1);
      EXPECT_EQ(get<lp::Text>("Canvas/Score/Amount")->text, std::to_string(below ? score : 0));

      open("characterSelection");
      frames(1);
      EXPECT_EQ(activeAt(lock), below == 1) << "the next visit remembers the unlock";
      EXPECT_TRUE(activeAt(std::string("Canvas/Pick") + o.who));
    }
  }
}

TEST_F(CharacterUnlock, aSecondUnlockWithoutTheScoreKeepsTheCharacterOwned) {
  prefs().setInt("scoreAmount", 600);
  open("characterSelection");
  frames(1);
  auto* leo = unlockers()[0];
  leo->SetAmount(0);
  ASSERT_EQ(prefs().getInt("ms"), 1);
  open("characterSelection");
  frames(1);
  leo = unlockers()[0];
  // Leo costs 500 and only 600 - 500 = 100 is left, so this call is refused. The refusal must
  // leave the flag at 1 and not write 0 over it.
  leo->SetAmount(0);
  EXPECT_EQ(prefs().getInt("ms"), 1) << "a press with 100 score left does not take Leo away";
  EXPECT_EQ(prefs().getInt("scoreAmount"), 100);
}
