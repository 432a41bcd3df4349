#pragma once
// The outfit shop and the character unlocks: coins buy body textures, hats and face masks, one
// ItemManager per category; the score buys the two extra characters (moneyunlock). What is bought and
// chosen lives in the saved game under the category's name, and onplayer puts it on the player at the
// start of every level.
//
// Two rules worth knowing: the coins must exceed the price (exactly the price is not enough), and
// browsing an item that is not owned shows it on the preview without choosing it.

#include "game/progress/Material.h"
#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace lp {
class Button;
class Image;
class MeshRenderer;
class Text;
} // namespace lp

namespace game {

/// What a card shows of its item.
struct IAPProduct {
  lp::Ref<lp::Image> sprite;         ///< the item's picture
  lp::Ref<lp::Text> priceText;       ///< the price, in decimal
  lp::Ref<lp::SceneObject> PriceTag; ///< the price badge, shown only while the item is not owned
  bool PurchaseStatus = false;       ///< owned

  static void describe(lp::RecordBuilder<IAPProduct>& r);
};

/// One item card of the shop.
class MyItem : public lp::SceneBehaviour {
public:
  IAPProduct Product;
  lp::Ref<lp::SceneObject> OwnedTag;    ///< "Owned", shown on owned items that are not worn
  lp::Ref<lp::SceneObject> SelectedTag; ///< "Equipped", shown on the item worn in levels

  static void describe(lp::TypeBuilder<MyItem>& t);

  void SetUpProduct(const std::string& picture, int price, bool status);
  /// Shows whether this card is the item worn.
  void ShowEquipped(bool equipped);
};

/// One shop category: its cards, its buy button and its preview objects.
class ItemManager : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::Text> Title;
  lp::Ref<lp::SceneObject> Container; ///< the cards are made under it, in index order
  std::string ItemPrefab;             ///< the card template; it carries a Button and a MyItem
  std::string ItemName;               ///< the category name and the prefix of its saved keys
  std::vector<int> ItemPrice;
  std::vector<std::string> sprite;                ///< one picture per item; its length is the item count
  std::vector<lp::Ref<lp::SceneObject>> IapItems; ///< one preview per item; only the highlighted one shows
  bool texture = false;
  bool Hat = false;
  bool facemask = false;
  lp::Ref<lp::Button> BuyButton;
  lp::Ref<lp::SceneObject> warning; ///< the not-enough-coins popup
  // Where the cards go in Container: the first card's anchored position, the step between cards, and
  // how many cards make a row.
  lp::Vec2 firstCard{0, 0};
  lp::Vec2 cardStep{260, -300};
  int columns = 4;

  // ---- run-time state ----
  int SelectedIndex = 0;
  std::vector<lp::Ref<MyItem>> items;

  static void describe(lp::TypeBuilder<ItemManager>& t);

  void start() override;

  void ItemSelected(int index);
  void BuySelectedItem();
  void DeselectItems(int selected);
  /// Hides the not-enough-coins popup.
  void CloseWarning();

  /// The saved key of the item worn in levels for this category ("Player", "Player1" or "Player2").
  [[nodiscard]] std::string_view wornKey() const;

private:
  [[nodiscard]] bool valid(int index, const char* why) const;
  [[nodiscard]] bool owned(int index) const;
  void clickable(bool on);
};

/// The money, in two labels, read from the saved game every frame; level unlocks add to it through
/// `instance`.
class playertexturechange : public lp::SceneBehaviour {
public:
  int moneyAmount = 0;
  lp::Ref<lp::Text> moneyAmountText, moneyAmountText1;

  static inline lp::Ref<playertexturechange> instance;

  static void describe(lp::TypeBuilder<playertexturechange>& t);

  void start() override;
  void update() override;
};

/// The character unlock screen: the score buys the first extra character for 500 and the second for
/// 1000.
class moneyunlock : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Text> amount;
  lp::Ref<lp::SceneObject> warning, sys;
  lp::Ref<lp::SceneObject> purchase1, selectl, purchase2, select2;
  int keyc = 0, keyd = 0, am = 0;

  static constexpr int kOffer1 = 500;
  static constexpr int kOffer2 = 1000;

  static void describe(lp::TypeBuilder<moneyunlock>& t);

  void start() override;
  void update() override;

  void ofer1(int ignored);
  void ofer2(int ignored);
  void warning1(int ignored);
  void warning2(int ignored);
  void SetAmount(int ignored);
  void SetAmount2(int ignored);
  void SetCharacter(int key);
  void refuse();
  void buy();

private:
  void unlock(int price, int& bought, std::string_view flag, const lp::Ref<lp::SceneObject>& buyButton,
              const lp::Ref<lp::SceneObject>& selectButton);
};

/// Puts the shop's choices on the player before the first frame: the hat and the face mask (objects on
/// the head bone, one per item, index 0 being none) and the body texture on the body's renderers.
class onplayer : public lp::SceneBehaviour {
public:
  std::vector<lp::Ref<lp::SceneObject>> cap;
  std::vector<lp::Ref<lp::SceneObject>> facemask;
  std::vector<lp::Ref<lp::MeshRenderer>> abc; ///< the renderers that wear the body texture
  std::vector<std::string> a1;                ///< the body textures; "" is the plain cloth
  lp::Vec2 tiling{1, 1};                      ///< how often a texture repeats on each renderer

  static void describe(lp::TypeBuilder<onplayer>& t);

  void start() override;

private:
  void wear(const std::vector<lp::Ref<lp::SceneObject>>& list, const char* field, int index);
};

/// A shop preview of a body texture: while active, the preview body's renderers wear it.
class OutfitPreview : public lp::SceneBehaviour {
public:
  std::vector<lp::Ref<lp::MeshRenderer>> parts;
  std::string pattern; ///< "" is the plain cloth
  lp::Vec2 tiling{1, 1};

  static void describe(lp::TypeBuilder<OutfitPreview>& t);

  void onEnable() override;
};

} // namespace game
