// The outfit buttons of the character screen dress the characters there, and the choice is what the
// shop and the levels read.
#include "FrontEndWorld.h"
#include "platform/graphics/MeshRenderer.h"

using namespace progresstest;

namespace {

class OutfitChoice : public FrontEnd {
protected:
  /// The character screen with its Outfit tab showing.
  void openOutfits() {
    open("characterSelection");
    frames(1);
    at("Canvas/AvatarArea/Page/OutfitContents")->setActive(true);
  }
};

} // namespace

TEST_F(OutfitChoice, anOutfitButtonDressesEveryCharacterAndTheNextVisitStartsDressed) {
  openOutfits();
  const std::string torsos[] = {"Sam/Torso", "Maya/Torso", "Leo/Torso", "Zoe/ArmL"};
  for (const std::string& t : torsos) EXPECT_EQ(get<lp::MeshRenderer>(t)->mainTexture(), "") << t;

  press("Canvas/AvatarArea/Page/OutfitContents/Outfit3");
  EXPECT_EQ(prefs().getInt("Player"), 2);
  for (const std::string& t : torsos)
    EXPECT_EQ(get<lp::MeshRenderer>(t)->mainTexture(), "textures/outfit_checks.png") << t;
  press("Canvas/AvatarArea/Page/OutfitContents/Outfit2");
  EXPECT_EQ(get<lp::MeshRenderer>("Maya/Torso")->mainTexture(), "textures/outfit_stripes.png");

  openOutfits();
  EXPECT_EQ(get<lp::MeshRenderer>("Leo/Torso")->mainTexture(), "textures/outfit_stripes.png");
  press("Canvas/AvatarArea/Page/OutfitContents/Outfit1");
  EXPECT_EQ(get<lp::MeshRenderer>("Leo/Torso")->mainTexture(), "") << "casual is the plain cloth";
  EXPECT_EQ(prefs().getInt("Player"), 0);
}
