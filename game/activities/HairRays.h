#pragma once
// Hand-held tools that probe with two rays along their own front-back axis every frame: the hair-dye
// nozzle, three electric shavers and a watering can. The tool is moved by the scene (a drag behaviour
// or an animation); these only look at what the rays meet on their layers and act on it.
//
// Hair tufts are objects tagged "hair". A shaver removes them by hiding them, one per removal step,
// always the first active tuft the world finds by tag, not the one under the ray. The shavers count
// frames with a hit, not tufts: once no tuft is left a removal step removes nothing and the frame goes
// on, so a head with few tufts is still shaved to the end.

#include "game/progress/Material.h"
#include "platform/core/SceneBehaviour.h"

#include <vector>

namespace lp {
class AudioSource;
}

namespace game {

/// The hair-dye nozzle: the first frame of contact recolours every hair mesh at once and the level is
/// won 1.5 s later, however briefly the hair was touched.
class raycastforhairdye : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  int layerMask = -1;          ///< the layers the rays may hit
  int count = 0;               ///< frames of contact counted, one per ray that hit
  lp::Ref<lp::SceneObject> gm; ///< carries the level's GameManager
  lp::Ref<lp::AudioSource> dyesound;
  lp::Ref<lp::SceneObject> spry;                        ///< the spray effect
  lp::Ref<lp::SceneObject> canvs;                       ///< the activity's panel
  Material ChanegMaterial;                              ///< the new hair colour
  std::vector<lp::Ref<lp::SceneObject>> PlayerMaterial; ///< the hair meshes that take it

  static constexpr float kRange = 1000;
  static constexpr float kWinDelay = 1.5f;

  static void describe(lp::TypeBuilder<raycastforhairdye>& t);

  void update() override;

private:
  void dye();
  lp::TimedRoutine shavedone();
};

/// A shaver that only removes tufts; it never completes anything.
class racast : public lp::SceneBehaviour {
public:
  int layerMask = -1;
  lp::Ref<lp::SceneObject> hairs; ///< the hair root; kept for the scene, not acted on

  static constexpr float kRange = 1000;

  static void describe(lp::TypeBuilder<racast>& t);

  void update() override;
};

/// The watering can: a plant within 1 unit in front of it shows the water and wins 2 s later. Its back
/// ray is cast but never acts.
class raytest : public lp::SceneBehaviour {
public:
  lp::Ref<lp::SceneObject> gm;
  int layerMask = -1;
  lp::Ref<lp::SceneObject> water; ///< the water stream effect

  static constexpr float kRange = 1;
  static constexpr float kWinDelay = 2;

  static void describe(lp::TypeBuilder<raytest>& t);

  void update() override;

private:
  lp::TimedRoutine watering();
};

/// The barber's shaver: wins on the 500th counted hit.
class raytesthair : public lp::SceneBehaviour {
public:
  int layerMask = -1;
  lp::Ref<lp::SceneObject> hairs; ///< the hair root, hidden at completion
  int count = 0;
  lp::Ref<lp::AudioSource> shaver;
  lp::Ref<lp::SceneObject> gm;
  lp::Ref<lp::SceneObject> canvs;

  static constexpr float kRange = 1000;
  static constexpr int kHitsToWin = 500;

  static void describe(lp::TypeBuilder<raytesthair>& t);

  void update() override;

private:
  void counted();
};

/// The shaver used at home: wins on the 30th counted hit.
class shavehome : public lp::SceneBehaviour {
public:
  int layerMask = -1;
  int count = 0;
  lp::Ref<lp::AudioSource> shaver;
  lp::Ref<lp::SceneObject> canvs;
  lp::Ref<lp::SceneObject> gm;

  static constexpr float kRange = 1000;
  static constexpr int kHitsToWin = 30;

  static void describe(lp::TypeBuilder<shavehome>& t);

  void update() override;

private:
  void counted();
};

} // namespace game
