#pragma once
// Pictures dragged with a finger onto their dark silhouettes on a screen-space overlay, in any order.
// The pictures live on an overlay canvas, so their positions are screen pixels and the finger's position
// is written to them directly. A drop within 50 pixels of the item's own silhouette is a hit and snaps
// the item onto it; any other drop is a miss and sends the item back where it started. Every drop is
// judged on its own: an item already resting on its silhouette counts again when dropped there again.
//
// The family shares that mechanism (DragDropSorting) and differs in what a hit and a miss do and when the
// level is won or lost: cookingdragdrop gives three tries and then runs a cooking bar, fruitselection and
// animalsdragdrop lose at the first miss. grocerydragdrop fills its baskets by buttons instead of drags.
// Each decides once and reports to the GameManager on its `gm` object.
//
// Placing one in a level: give every item picture a PointerActions whose drag list calls the member's
// drag operation of that item ("dragbun") and whose end-drag list calls its drop operation ("dropbun"),
// and set the item and silhouette fields ("bun", "blackbun").

#include "platform/core/Math.h"
#include "platform/core/SceneBehaviour.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace lp {
class AudioSource;
class Image;
class Text;
} // namespace lp

namespace game {

class DragDropSorting : public lp::SceneBehaviour {
public:
  /// One draggable item: its picture, its silhouette and where the picture started.
  struct Item {
    const char* name;
    lp::Ref<lp::SceneObject>* item;
    lp::Ref<lp::SceneObject>* black;
    lp::Vec2* initialPos;
  };

  // ---- designer data shared by the dragging members ----
  lp::Ref<lp::SceneObject> gm;   ///< carries the GameManager
  lp::Ref<lp::SceneObject> test; ///< the activity panel, hidden when the level is decided

  static constexpr float kSnapDistance = 50; ///< screen pixels; exactly 50 is a miss

  void start() override;

  /// The finger moved while holding item `i`: the item follows it.
  void drag(size_t i);
  /// The finger let go of item `i`: a hit or a miss.
  void drop(size_t i);

  [[nodiscard]] bool decided() const { return m_decided; }

protected:
  [[nodiscard]] virtual std::span<const Item> items() = 0;
  virtual void onHit(const Item& item) = 0;
  virtual void onMiss(const Item& item) = 0;
  /// Marks the outcome decided, hides the panel and reports it, once.
  void decide(bool success, std::string_view reason = {});

  template <size_t I>
  void dragAt() {
    drag(I);
  }
  template <size_t I>
  void dropAt() {
    drop(I);
  }

  /// Registers the item fields ("bun", "blackbun") and the drag and drop operations of every item.
  template <class T, size_t N>
  static void describeItems(lp::TypeBuilder<T>& t, const std::array<const char*, N>& names) {
    t.field("gm", &DragDropSorting::gm).field("test", &DragDropSorting::test);
    describeItem<T, 0, N>(t, names);
  }

  static void play(const lp::Ref<lp::AudioSource>& source);

private:
  template <class T, size_t I, size_t N>
  static void describeItem(lp::TypeBuilder<T>& t, const std::array<const char*, N>& names) {
    if constexpr (I < N) {
      const std::string name = names[I];
      t.op("drag" + name, &DragDropSorting::dragAt<I>).op("drop" + name, &DragDropSorting::dropAt<I>);
      describeItem<T, I + 1, N>(t, names);
    }
  }

  bool m_decided = false;
};

/// Declares an item's three members as the design names them: `bun`, `blackbun`, `bunInitialPos`.
#define LP_DRAG_ITEM(n)                                                                                      \
  lp::Ref<lp::SceneObject> n, black##n;                                                                      \
  lp::Vec2 n##InitialPos { 0, 0 }

/// The parts of a burger onto the plate: three tries, then the cooking bar fills and wins.
class cookingdragdrop : public DragDropSorting {
public:
  LP_DRAG_ITEM(bun);
  LP_DRAG_ITEM(cheese);
  LP_DRAG_ITEM(kabab);
  LP_DRAG_ITEM(vege);
  lp::Ref<lp::Text> tries; ///< shows the tries left
  lp::Ref<lp::Image> Mask; ///< the cooking bar's fill
  lp::Ref<lp::SceneObject> bar;

  int count = 0;    ///< tries left (3 from the first frame)
  float counts = 0; ///< hits

  static constexpr int kTries = 3;
  static constexpr float kHitsToCook = 4;
  static constexpr float kCookedAt = 0.99f;
  static constexpr std::array<const char*, 4> kNames{"bun", "cheese", "kabab", "vege"};

  static void describe(lp::TypeBuilder<cookingdragdrop>& t);
  void start() override;
  void update() override;

protected:
  [[nodiscard]] std::span<const Item> items() override { return m_items; }
  void onHit(const Item&) override { counts += 1; }
  void onMiss(const Item&) override { count -= 1; }

private:
  std::array<Item, 4> m_items{{{"bun", &bun, &blackbun, &bunInitialPos},
                               {"cheese", &cheese, &blackcheese, &cheeseInitialPos},
                               {"kabab", &kabab, &blackkabab, &kababInitialPos},
                               {"vege", &vege, &blackvege, &vegeInitialPos}}};
};

/// What fruitselection and animalsdragdrop share: a sound for each hit and miss, a missed item taken
/// away, and the first miss loses.
class OutlineSorting : public DragDropSorting {
public:
  lp::Ref<lp::AudioSource> rite, wrong;
  int count = 0;  ///< misses
  int counts = 0; ///< hits

  void update() override;

protected:
  explicit OutlineSorting(int winHits) : m_winHits(winHits) {}
  void onHit(const Item& item) override;
  void onMiss(const Item& item) override;
  virtual void onWon() {}

private:
  int m_winHits;
};

class fruitselection : public OutlineSorting {
public:
  LP_DRAG_ITEM(banana);
  LP_DRAG_ITEM(apple);
  LP_DRAG_ITEM(orange);
  LP_DRAG_ITEM(cherry);
  LP_DRAG_ITEM(strawberry);

  static constexpr std::array<const char*, 5> kNames{"banana", "apple", "orange", "cherry", "strawberry"};

  fruitselection() : OutlineSorting(5) {}
  static void describe(lp::TypeBuilder<fruitselection>& t);

protected:
  [[nodiscard]] std::span<const Item> items() override { return m_items; }

private:
  std::array<Item, 5> m_items{{{"banana", &banana, &blackbanana, &bananaInitialPos},
                               {"apple", &apple, &blackapple, &appleInitialPos},
                               {"orange", &orange, &blackorange, &orangeInitialPos},
                               {"cherry", &cherry, &blackcherry, &cherryInitialPos},
                               {"strawberry", &strawberry, &blackstrawberry, &strawberryInitialPos}}};
};

/// A hit also hides the silhouette, so the animal picture stands alone at its spot.
class animalsdragdrop : public OutlineSorting {
public:
  LP_DRAG_ITEM(lion);
  LP_DRAG_ITEM(tiger);
  LP_DRAG_ITEM(cheetah);
  LP_DRAG_ITEM(goat);
  lp::Ref<lp::SceneObject> smoke; ///< an effect, hidden with the panel when won

  static constexpr std::array<const char*, 4> kNames{"lion", "tiger", "cheetah", "goat"};

  animalsdragdrop() : OutlineSorting(4) {}
  static void describe(lp::TypeBuilder<animalsdragdrop>& t);

protected:
  [[nodiscard]] std::span<const Item> items() override { return m_items; }
  void onHit(const Item& item) override;
  void onWon() override;

private:
  std::array<Item, 4> m_items{{{"lion", &lion, &blacklion, &lionInitialPos},
                               {"tiger", &tiger, &blacktiger, &tigerInitialPos},
                               {"cheetah", &cheetah, &blackcheetah, &cheetahInitialPos},
                               {"goat", &goat, &blackgoat, &goatInitialPos}}};
};

#undef LP_DRAG_ITEM

/// Three shopping baskets filled by three buttons, each pressed once; the third fills the shopping.
class grocerydragdrop : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm; ///< carries the GameManager and the HUD_PopupManager
  lp::Ref<lp::SceneObject> fruitbasket, vegetablebasket, breadbasket;
  lp::Ref<lp::SceneObject> frutbtn, vegebtn, breadbtn;
  lp::Ref<lp::SceneObject> shopping; ///< the activity panel

  int count = 0; ///< baskets filled

  static constexpr int kBaskets = 3;

  static void describe(lp::TypeBuilder<grocerydragdrop>& t);
  void start() override;
  void update() override;

  void fruits();
  void veges();
  void bread();

  [[nodiscard]] bool decided() const { return m_decided; }

private:
  void fill(const lp::Ref<lp::SceneObject>& basket, const char* basketField,
            const lp::Ref<lp::SceneObject>& button, const char* buttonField);

  bool m_decided = false;
};

} // namespace game
