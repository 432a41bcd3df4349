#pragma once
// Lawn mowing: the mower's cutting volume cuts (hides) every grass blade it reaches and each cut adds to
// the mowing bar, by an amount that depends on the level being played (nothing on most levels); above
// 0.95 the level is won. Wall hits fill a damage bar; above 0.95 the level is lost.
//
// A lawn holds thousands of blades, so a blade need not be a physics body: blades tagged "grass" without
// a collider are found by position, in a grid built when the cutting starts, and tested against the
// cutting volume's box each physics step. Blades with a trigger collider are cut on contact as well.

#include "platform/core/SceneBehaviour.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lp {
class AudioSource;
class Image;
} // namespace lp

namespace game {

/// Added to the mowing bar per cut blade on `level`, on top of frame time / 100; nothing on a level that
/// has no lawn (the frame time is then not added either).
struct CutWorth {
  bool counts = false;
  float constant = 0;
};
[[nodiscard]] CutWorth cutWorth(int level);

class grasscutting : public lp::SceneBehaviour {
public:
  // ---- designer data ----
  lp::Ref<lp::SceneObject> pos;     ///< where clippings appear
  lp::Ref<lp::SceneObject> effects; ///< the clippings effect
  lp::Ref<lp::Image> Mask;          ///< the mowing bar
  lp::Ref<lp::SceneObject> gm;      ///< carries the level's GameManager

  static void describe(lp::TypeBuilder<grasscutting>& t);
  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;
  void onTriggerExit(lp::Collider& other) override;

  // ---- run-time state ----
  [[nodiscard]] bool won() const { return m_won; }
  [[nodiscard]] size_t bladesIndexed() const { return m_blades; }

private:
  void cut(lp::SceneObject& blade);
  void clippings();
  void indexLawn();

  bool m_won = false;
  size_t m_blades = 0;
  // Blades by grid cell; cut blades stay listed (they are skipped while inactive).
  std::unordered_map<int64_t, std::vector<lp::Ref<lp::SceneObject>>> m_cells;
};

class motorhealth : public lp::SceneBehaviour {
public:
  lp::Ref<lp::Image> Mask;         ///< the damage bar
  lp::Ref<lp::SceneObject> gm;     ///< carries the level's GameManager
  lp::Ref<lp::SceneObject> player; ///< the character pushing the mower
  lp::Ref<lp::SceneObject> sprint; ///< the run button

  static void describe(lp::TypeBuilder<motorhealth>& t);
  void start() override;
  void update() override;
  void onTriggerEnter(lp::Collider& other) override;

  [[nodiscard]] bool lost() const { return m_lost; }

private:
  bool m_lost = false;
};

class grascutsound : public lp::SceneBehaviour {
public:
  lp::Ref<lp::AudioSource> gras;
  static void describe(lp::TypeBuilder<grascutsound>& t);
  void onTriggerEnter(lp::Collider& other) override;
};

} // namespace game
