#pragma once
// The character's small in-level pieces: the dress shop, the shop button that pauses the level, and the
// minimap's followed body on foot and in the car.

#include "game/progress/Material.h"
#include "platform/core/SceneBehaviour.h"

#include <vector>

namespace lp {
class MinimapOverlay;
}

namespace game {

/// A dress shop inside a level.
class charctext : public lp::SceneBehaviour {
public:
  Material ChanegMaterial;
  std::vector<lp::Ref<lp::SceneObject>> PlayerMaterial; ///< every renderer on these objects is dressed
  lp::Ref<lp::SceneObject> shop;
  lp::Ref<lp::SceneObject> contr; ///< the controls panel

  static void describe(lp::TypeBuilder<charctext>& t);

  void dress1();
  void btnexit();
};

/// The in-level shop button: the game stays paused (time scale 0) while the shop is open. Closing the shop
/// gives back exactly what opening it put away. While the shop is closed the button shows only when the
/// pause button does and no panel holds the controls, so it is away during close-ups and tap bars; it
/// therefore lives on an object that stays active, not on the button it switches. A shop closed by its own
/// close button, not the select button, gives the HUD back all the same.
class charactercanvon : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> panel;      ///< the shop
  lp::Ref<lp::SceneObject> popoupcanv; ///< the popup canvas
  lp::Ref<lp::SceneObject> timee;      ///< the timer display
  lp::Ref<lp::SceneObject> pausebtn;
  lp::Ref<lp::SceneObject> taskk;
  lp::Ref<lp::SceneObject> myshopbtn;
  lp::Ref<lp::SceneObject> coinimage;

  static void describe(lp::TypeBuilder<charactercanvon>& t);

  void lateUpdate() override;

  void shopbtn();
  void slectbtnfn();

  [[nodiscard]] bool shopOpen() const { return m_open; }

private:
  struct Hidden {
    lp::Ref<lp::SceneObject> obj;
    bool wasActive = false;
  };
  std::vector<Hidden> m_hidden; ///< what the open shop put away, as it was
  bool m_open = false;
  bool m_controlsWereUp = false;
  float m_timeScale = 1;

  void hide(const lp::Ref<lp::SceneObject>& obj, const char* field);
};

/// Points the minimap at the road car when the player gets in, and back at the player when they get out.
class playerchanger : public lp::SceneBehaviour {
public:
  lp::Ref<lp::MinimapOverlay> navigation;

  static void describe(lp::TypeBuilder<playerchanger>& t);

  void incar();
  void outcar();

private:
  void followTagged(const char* tag);
};

} // namespace game
