// The outfit shop, the money label, the character unlocks and the outfit worn in levels.
#include "game/progress/Shop.h"

#include "game/activities/ActivityRefs.h"
#include "game/progress/PrefsKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

constexpr lp::Color kUnselected{1, 1, 1, 1};
// Half grey at full alpha, so the picked card stands out from the white ones.
constexpr lp::Color kHighlighted{0.5f, 0.5f, 0.5f, 1};

constexpr auto show = activity::setActive;

// Shared by the level outfit and the preview, so both put a pattern on in the same way. Empty
// references are skipped and the remaining parts are still dressed.
void wearPattern(const std::vector<lp::Ref<lp::MeshRenderer>>& parts, const std::string& pattern,
                 lp::Vec2 tiling) {
  for (const auto& r : parts)
    if (r) {
      r->setMainTexture(pattern);
      r->tiling = tiling;
    }
}

} // namespace

// ---- the cards -------------------------------------------------------------------------------------------

void IAPProduct::describe(lp::RecordBuilder<IAPProduct>& r) {
  r.field("sprite", &IAPProduct::sprite)
      .field("priceText", &IAPProduct::priceText)
      .field("PriceTag", &IAPProduct::PriceTag)
      .field("PurchaseStatus", &IAPProduct::PurchaseStatus);
}

void MyItem::describe(lp::TypeBuilder<MyItem>& t) {
  t.field("Product", &MyItem::Product)
      .field("OwnedTag", &MyItem::OwnedTag)
      .field("SelectedTag", &MyItem::SelectedTag);
}

// Fills a card when the shop is built and again after a purchase. PurchaseStatus is kept on the
// card because ShowEquipped and ItemManager::owned read it later. The price tag shows only while
// the item is not owned.
void MyItem::SetUpProduct(const std::string& picture, int price, bool status) {
  if (present(*this, Product.sprite, "Product.sprite")) Product.sprite->sprite = picture;
  if (present(*this, Product.priceText, "Product.priceText")) Product.priceText->text = std::to_string(price);
  Product.PurchaseStatus = status;
  show(*this, Product.PriceTag, "Product.PriceTag", !status);
  // Tested directly rather than through present(), so a card may go without this tag.
  if (OwnedTag) OwnedTag->setActive(status);
}

// The two tags exclude each other: a worn item shows SelectedTag alone, an owned but unworn one
// OwnedTag alone, and an unowned, unworn one neither.
void MyItem::ShowEquipped(bool equipped) {
  if (SelectedTag) SelectedTag->setActive(equipped);
  if (OwnedTag) OwnedTag->setActive(Product.PurchaseStatus && !equipped);
}

// ---- ItemManager -----------------------------------------------------------------------------------------

void ItemManager::describe(lp::TypeBuilder<ItemManager>& t) {
  t.field("Title", &ItemManager::Title)
      .field("Container", &ItemManager::Container)
      .field("ItemPrefab", &ItemManager::ItemPrefab)
      .field("ItemName", &ItemManager::ItemName)
      .field("ItemPrice", &ItemManager::ItemPrice)
      .field("sprite", &ItemManager::sprite)
      .field("IapItems", &ItemManager::IapItems)
      .field("texture", &ItemManager::texture)
      .field("Hat", &ItemManager::Hat)
      .field("facemask", &ItemManager::facemask)
      .field("BuyButton", &ItemManager::BuyButton)
      .field("warning", &ItemManager::warning)
      .field("firstCard", &ItemManager::firstCard)
      .field("cardStep", &ItemManager::cardStep)
      .field("columns", &ItemManager::columns)
      .op("ItemSelected", &ItemManager::ItemSelected)
      .op("BuySelectedItem", &ItemManager::BuySelectedItem)
      .op("CloseWarning", &ItemManager::CloseWarning);
}

// Picks the saved slot this tab dresses. The flags are tested in order, so texture wins over Hat,
// and a tab with neither of them set writes the face mask.
std::string_view ItemManager::wornKey() const {
  if (texture) return keys::kOutfit;
  if (Hat) return keys::kHat;
  return keys::kFaceMask;
}

// Guards every use of an index as a subscript. The limit is the number of sprites; start() adds
// one entry to items per sprite, so an index accepted here also fits items once start() has run.
// The reason ends the logged message: index 7 with "to buy" gives "... has no item 7 to buy".
bool ItemManager::valid(int index, const char* why) const {
  if (index >= 0 && index < static_cast<int>(sprite.size())) return true;
  designerError(*this, ItemName + " has no item " + std::to_string(index) + " " + why);
  return false;
}

bool ItemManager::owned(int index) const {
  // The card's own status is preferred, and the saved flag answers for an item whose card could
  // not be built.
  if (index >= 0 && index < static_cast<int>(items.size()) && items[index])
    return items[index]->Product.PurchaseStatus;
  return world().prefs().getInt(keys::itemOwnedKey(ItemName, index)) != 0;
}

void ItemManager::clickable(bool on) {
  if (present(*this, BuyButton, "BuyButton")) BuyButton->setInteractable(on);
}

// Builds the tab in a fixed order: saved defaults first, then a valid selection, then the cards,
// and the highlighting last, because DeselectItems needs the filled items list.
void ItemManager::start() {
  lp::PrefsStore& prefs = world().prefs();
  const std::string selectedKey = keys::itemSelectedKey(ItemName);
  if (!prefs.hasKey(selectedKey)) prefs.setInt(selectedKey, 0);
  // Written on every start, not only the first, and before the loop below reads the ownership
  // flags, so the first card is built as owned.
  prefs.setInt(keys::itemOwnedKey(ItemName, 0), 1);
  SelectedIndex = prefs.getInt(selectedKey);
  // A saved choice from a build with more items names nothing here: the first item, always owned,
  // stands in for it.
  if (!valid(SelectedIndex, "for the saved choice")) {
    SelectedIndex = 0;
    prefs.setInt(selectedKey, 0);
  }

  // Reported once here; the items past the end of the price list then count as price 0, both on
  // their cards and in BuySelectedItem.
  if (ItemPrice.size() < sprite.size()) designerError(*this, "ItemPrice has fewer entries than sprite");
  const int count = static_cast<int>(sprite.size());
  // A column count of zero or less becomes 1, which keeps the modulo and division below from
  // dividing by zero.
  const int perRow = columns > 0 ? columns : 1;
  items.clear();
  for (int i = 0; i < count; ++i) {
    const std::string ownedKey = keys::itemOwnedKey(ItemName, i);
    if (!prefs.hasKey(ownedKey)) prefs.setInt(ownedKey, 0);
    lp::SceneObject* card =
        present(*this, Container, "Container") ? world().instantiate(ItemPrefab, Container.get()) : nullptr;
    MyItem* item = card ? card->get<MyItem>() : nullptr;
    if (!item) {
      if (card) designerError(*this, "ItemPrefab " + ItemPrefab + " has no MyItem");
      // An empty entry holds the place of a failed card, so positions in items keep matching
      // sprite, ItemPrice and the saved keys.
      items.emplace_back();
      continue;
    }
    card->setName(ItemName + std::to_string(i));
    // Cards fill row by row. With 3 columns, item 4 lands in column 4 % 3 = 1 and row 4 / 3 = 1,
    // one step right of and one step down the grid from firstCard.
    if (auto* rect = card->get<lp::RectTransform>())
      rect->setAnchoredPosition(firstCard + lp::Vec2{cardStep.x * static_cast<float>(i % perRow),
                                                     cardStep.y * static_cast<float>(i / perRow)});
    if (auto* button = card->get<lp::Button>())
      button->onClick.add([this, i] { ItemSelected(i); });
    else
      designerError(*this, "ItemPrefab " + ItemPrefab + " has no Button");
    const int price = i < static_cast<int>(ItemPrice.size()) ? ItemPrice[i] : 0;
    item->SetUpProduct(sprite[i], price, prefs.getInt(ownedKey) != 0);
    items.emplace_back(item);
  }

  DeselectItems(SelectedIndex);
  if (present(*this, Title, "Title")) Title->text = ItemName;
  // Nothing can be bought until a tap on an unowned card switches the button on.
  clickable(false);
}

// Redraws the whole tab around one item: card colours, worn tags and preview. It also puts the
// item on if it is owned, so start(), ItemSelected() and BuySelectedItem() all equip through this
// one place.
void ItemManager::DeselectItems(int selected) {
  if (present(*this, Container, "Container"))
    for (size_t i = 0; i < Container->childCount(); ++i)
      if (auto* image = Container->child(i)->get<lp::Image>()) image->color = kUnselected;
  if (!valid(selected, "to highlight")) return;
  if (MyItem* card = items[selected].get()) {
    if (auto* image = card->object().get<lp::Image>()) image->color = kHighlighted;
    // An unowned item is only highlighted and previewed; the saved outfit changes for owned items
    // alone.
    if (card->Product.PurchaseStatus) {
      lp::log(std::to_string(selected));
      world().prefs().setInt(wornKey(), selected);
    }
  }
  // Read back after the possible write above, so the tag follows a new choice at once. While an
  // unowned item is highlighted, the tag stays on the item really worn.
  const int worn = world().prefs().getInt(wornKey());
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]) items[i]->ShowEquipped(static_cast<int>(i) == worn);

  // All previews go off before one comes on, so two models are never left showing together.
  for (auto& preview : IapItems)
    if (preview) preview->setActive(false);
  if (selected < static_cast<int>(IapItems.size()) && IapItems[selected])
    IapItems[selected]->setActive(true);
  else
    designerError(*this, "IapItems has no preview " + std::to_string(selected));
}

void ItemManager::ItemSelected(int index) {
  if (!valid(index, "to select")) return;
  SelectedIndex = index;
  lp::log(std::to_string(index));
  // Item 0 counts as owned without a lookup. For an unowned item the method stops after the
  // highlight, so the saved selection still names the earlier choice when the shop is next opened.
  if (index != 0 && !owned(index)) {
    clickable(true);
    DeselectItems(index);
    return;
  }
  clickable(false);
  world().prefs().setInt(keys::itemSelectedKey(ItemName), index);
  DeselectItems(index);
}

// Acts on SelectedIndex, which ItemSelected() set, so a card has to be tapped before the button
// buys it.
void ItemManager::BuySelectedItem() {
  if (!valid(SelectedIndex, "to buy")) return;
  lp::PrefsStore& prefs = world().prefs();
  const int coins = prefs.getInt(keys::kCoins, 0);
  const int price = SelectedIndex < static_cast<int>(ItemPrice.size()) ? ItemPrice[SelectedIndex] : 0;
  MyItem* card = items[SelectedIndex].get();
  // An item already owned enters neither branch below: it costs nothing and raises no warning.
  const bool alreadyOwned = owned(SelectedIndex);
  if (price < coins && !alreadyOwned) {
    lp::log("item purchased");
    // The card must become owned before DeselectItems runs at the end, since that call equips only
    // cards whose PurchaseStatus is set.
    if (card) card->SetUpProduct(sprite[SelectedIndex], price, true);
    // With 120 coins and a price of 100, 20 is stored.
    prefs.setInt(keys::kCoins, coins - price);
    prefs.setInt(keys::itemOwnedKey(ItemName, SelectedIndex), 1);
    // The selection follows the purchase, as a tap on an owned card would store it.
    prefs.setInt(keys::itemSelectedKey(ItemName), SelectedIndex);
    clickable(false);
  } else if (!alreadyOwned && warning) {
    warning->setActive(true);
  }
  DeselectItems(SelectedIndex);
  // Coins spent are saved at once, so a purchase is never lost to the app being closed right after.
  prefs.flush();
}

void ItemManager::CloseWarning() {
  if (present(*this, warning, "warning")) warning->setActive(false);
}

// ---- the money label -------------------------------------------------------------------------------------

void playertexturechange::describe(lp::TypeBuilder<playertexturechange>& t) {
  t.field("moneyAmountText", &playertexturechange::moneyAmountText)
      .field("moneyAmountText1", &playertexturechange::moneyAmountText1);
}

void playertexturechange::start() {
  instance = this;
  moneyAmount = world().prefs().getInt(keys::kMoney);
}

void playertexturechange::update() {
  // Read again each frame, so money earned or spent elsewhere appears without a call to this
  // object. Either label may be left unset.
  moneyAmount = world().prefs().getInt(keys::kMoney);
  if (moneyAmountText) moneyAmountText->text = std::to_string(moneyAmount);
  if (moneyAmountText1) moneyAmountText1->text = std::to_string(moneyAmount);
}

// ---- moneyunlock -----------------------------------------------------------------------------------------

void moneyunlock::describe(lp::TypeBuilder<moneyunlock>& t) {
  t.field("amount", &moneyunlock::amount)
      .field("warning", &moneyunlock::warning)
      .field("sys", &moneyunlock::sys)
      .field("purchase1", &moneyunlock::purchase1)
      .field("selectl", &moneyunlock::selectl)
      .field("purchase2", &moneyunlock::purchase2)
      .field("select2", &moneyunlock::select2)
      .op("ofer1", &moneyunlock::ofer1)
      .op("ofer2", &moneyunlock::ofer2)
      .op("warning1", &moneyunlock::warning1)
      .op("warning2", &moneyunlock::warning2)
      .op("SetAmount", &moneyunlock::SetAmount)
      .op("SetAmount2", &moneyunlock::SetAmount2)
      .op("SetCharacter", &moneyunlock::SetCharacter)
      .op("refuse", &moneyunlock::refuse)
      .op("buy", &moneyunlock::buy);
}

void moneyunlock::start() {
  lp::PrefsStore& prefs = world().prefs();
  lp::log(std::to_string(prefs.getInt(keys::kScore)));
  lp::log(std::to_string(prefs.getInt(keys::kExtraCharacter1)));
  lp::log(std::to_string(prefs.getInt(keys::kExtraCharacter2)));
  lp::log(std::to_string(prefs.getInt(keys::kExtraCharacter3)));
  // A character bought in an earlier session shows its select button in place of the purchase
  // button.
  if (prefs.getInt(keys::kExtraCharacter1) == 1) {
    show(*this, purchase1, "purchase1", false);
    show(*this, selectl, "selectl", true);
  }
  if (prefs.getInt(keys::kExtraCharacter2) == 1) {
    show(*this, purchase2, "purchase2", false);
    show(*this, select2, "select2", true);
  }
}

void moneyunlock::update() {
  if (amount) amount->text = std::to_string(world().prefs().getInt(keys::kScore));
}

// The offer and warning handlers split the score between them: a score equal to the price opens
// sys, and one point less opens the warning. None of the four spends anything; that happens in
// SetAmount and SetAmount2.
void moneyunlock::ofer1(int) {
  if (world().prefs().getInt(keys::kScore) >= kOffer1) show(*this, sys, "sys", true);
}
void moneyunlock::ofer2(int) {
  if (world().prefs().getInt(keys::kScore) >= kOffer2) show(*this, sys, "sys", true);
}
void moneyunlock::warning1(int) {
  if (world().prefs().getInt(keys::kScore) < kOffer1) show(*this, warning, "warning", true);
}
void moneyunlock::warning2(int) {
  if (world().prefs().getInt(keys::kScore) < kOffer2) show(*this, warning, "warning", true);
}

void moneyunlock::SetAmount(int) { unlock(kOffer1, keyc, keys::kExtraCharacter1, purchase1, selectl); }
void moneyunlock::SetAmount2(int) { unlock(kOffer2, keyd, keys::kExtraCharacter2, purchase2, select2); }

// The flag is stored before the check: an offer already bought stays bought, since `bought` is only ever
// raised, and a second press on a screen where it was just bought keeps it at 1.
void moneyunlock::unlock(int price, int& bought, std::string_view flag,
                         const lp::Ref<lp::SceneObject>& buyButton,
                         const lp::Ref<lp::SceneObject>& selectButton) {
  lp::PrefsStore& prefs = world().prefs();
  am = prefs.getInt(keys::kScore);
  if (prefs.getInt(flag) == 0) prefs.setInt(flag, bought);
  if (amount) amount->text = std::to_string(am);
  // A score equal to the price is enough and leaves 0. With too little, the method ends here and
  // both buttons stay as they are.
  if (am < price) return;
  bought = 1;
  am -= price;
  prefs.setInt(keys::kScore, am);
  prefs.setInt(flag, 1);
  show(*this, buyButton, "purchase button", false);
  show(*this, selectButton, "select button", true);
  // Score and flag are both set before this save, so they reach the store together.
  prefs.flush();
}

void moneyunlock::SetCharacter(int key) { world().prefs().setInt(keys::kCharacter, key); }

void moneyunlock::refuse() { show(*this, warning, "warning", false); }

// Only closes the two panels; the score is taken in unlock().
void moneyunlock::buy() {
  show(*this, warning, "warning", false);
  show(*this, sys, "sys", false);
}

// ---- the outfit in levels --------------------------------------------------------------------------------

void onplayer::describe(lp::TypeBuilder<onplayer>& t) {
  t.field("cap", &onplayer::cap)
      .field("facemask", &onplayer::facemask)
      .field("abc", &onplayer::abc)
      .field("a1", &onplayer::a1)
      .field("tiling", &onplayer::tiling);
}

// Switches the chosen entry on and leaves the others alone, so the list's entries are expected to
// start hidden. An empty reference is reported just like an index out of range.
void onplayer::wear(const std::vector<lp::Ref<lp::SceneObject>>& list, const char* field, int index) {
  if (index >= 0 && index < static_cast<int>(list.size()) && list[index]) {
    list[index]->setActive(true);
    return;
  }
  designerError(*this, std::string(field) + " has no entry " + std::to_string(index));
}

// An index past a list (an item of a newer build, a damaged save) is logged and that part stays as the
// body was built, so the level still starts with a whole character.
void onplayer::start() {
  lp::PrefsStore& prefs = world().prefs();
  // These are the three slots the shop tabs fill through ItemManager::wornKey().
  const int hat = prefs.getInt(keys::kHat), outfit = prefs.getInt(keys::kOutfit),
            mask = prefs.getInt(keys::kFaceMask);
  wear(cap, "cap", hat);
  // The sign is checked before the cast to size_t, where -1 would turn into a huge index.
  if (outfit >= 0 && outfit < static_cast<int>(a1.size())) {
    wearPattern(abc, a1[static_cast<size_t>(outfit)], tiling);
  } else {
    designerError(*this, "a1 has no entry " + std::to_string(outfit));
  }
  wear(facemask, "facemask", mask);
  lp::log(std::to_string(hat) + " " + std::to_string(outfit) + " " + std::to_string(mask));
}

void OutfitPreview::describe(lp::TypeBuilder<OutfitPreview>& t) {
  t.field("parts", &OutfitPreview::parts)
      .field("pattern", &OutfitPreview::pattern)
      .field("tiling", &OutfitPreview::tiling);
}

// Runs each time the preview object is switched on, which DeselectItems does for the picked item
// if this sits on one of its previews.
void OutfitPreview::onEnable() { wearPattern(parts, pattern, tiling); }

LP_REGISTER(MyItem);
LP_REGISTER(ItemManager);
LP_REGISTER(playertexturechange);
LP_REGISTER(moneyunlock);
LP_REGISTER(onplayer);
LP_REGISTER(OutfitPreview);

} // namespace game
