#pragma once
// Changing the look of things on the spot inside a level: uniform, dress, skateboard, wall and sofa
// colours by material swaps, scenery chosen by the level number or swapped at a place, and a keyboard
// test key that steps through textures. Each swap gives one material to every renderer on every object
// of an array.

#include "game/progress/Material.h"
#include "platform/core/SceneBehaviour.h"

#include <string>
#include <vector>

namespace game {

using ObjectList = std::vector<lp::Ref<lp::SceneObject>>;

/// Gives `material` to every renderer on every object of `objects`.
void applyMaterial(const ObjectList& objects, const Material& material);

/// Uniform choice 0, 1 or 2, applied every frame.
class uniformselection : public lp::SceneBehaviour {
public:
  ObjectList PlayerMaterial;
  Material ChanegMaterial, ChanegMaterial2, ChanegMaterial3;
  int a = 0;

  static void describe(lp::TypeBuilder<uniformselection>& t);

  void start() override;
  void update() override;

  void uni();
  void uni2();
  void uni3();

private:
  void choose(int choice);
};

/// The skateboard choice: the picking screen shows before the first frame; a pick dresses one board,
/// shows it and hands the controls back.
class skateboardselection : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm; ///< carries the HUD_PopupManager
  ObjectList PlayerMaterial, PlayerMaterial2, PlayerMaterial3;
  Material ChanegMaterial, ChanegMaterial2, ChanegMaterial3;
  lp::Ref<lp::SceneObject> skatecanvas, skatecam, skateshow;
  lp::Ref<lp::SceneObject> skates1, skates2, skates3;

  static void describe(lp::TypeBuilder<skateboardselection>& t);

  void start() override;

  void skate1();
  void skate2();
  void skate3();

private:
  void pick(const ObjectList& boards, const Material& material, const lp::Ref<lp::SceneObject>& shown,
            const char* field);
};

/// Two dresses and the close button of the dress shop panel.
class charactertexture : public lp::SceneBehaviour {
public:
  ObjectList PlayerMaterial;
  Material ChanegMaterial, ChanegMaterial2;
  lp::Ref<lp::SceneObject> shop;

  static void describe(lp::TypeBuilder<charactertexture>& t);

  void dress1();
  void dress2();
  void btnexit();
};

/// The colour flows of the character and of the sofa: a yes/no question, then the colour panel.
class texturechange : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> mainpanel, colorpanel;
  ObjectList PlayerMaterial;
  Material ChanegMaterial, Purple, blue;
  lp::Ref<lp::SceneObject> mainsofapanel, sofacolorpanel;
  ObjectList sofamaterial;
  Material sofa1, sofa2, sofa3;

  static void describe(lp::TypeBuilder<texturechange>& t);

  void yesbtn();
  void nobtn();
  void white();
  void purple();
  void Bluee();
  void donebtn();
  void sofayes();
  void sofano();
  void Sofa1();
  void Sofa2();
  void Sofa3();
  void sofadonebtn();

private:
  void controls(bool shown);
};

/// Shows the house of the selected level's band: levels 1-4, 5-8 and 9-12; other levels change nothing.
class changehouse : public lp::SceneBehaviour {
public:
  ObjectList houses;

  static void describe(lp::TypeBuilder<changehouse>& t);

  void start() override;
};

/// The player (on foot or in the car) entering its volume swaps env1 for env2 half a second later.
class changeenv : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> env1, env2;

  static constexpr float kDelay = 0.5f;

  static void describe(lp::TypeBuilder<changeenv>& t);

  void onTriggerEnter(lp::Collider& other) override;

private:
  lp::TimedRoutine swap();
};

/// A test key on keyboards: T steps through the textures, V stores the index under "newTop".
class textureforplayer : public lp::SceneBehaviour {
public:
  std::vector<std::string> textures;
  int currentTexture = 0;

  static void describe(lp::TypeBuilder<textureforplayer>& t);

  void update() override;
};

} // namespace game
