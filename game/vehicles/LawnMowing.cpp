/*
 * Turns a mower's movement into progress on two bars. Blades reach the cut step by two routes:
 * those without a collider are filed in a ground grid at start and tested against the mower's box
 * each physics step, those with one are cut on trigger contact. A cut hides the blade, raises the
 * mowing bar if the level counts cuts, and emits clippings. Separately, wall contacts raise a
 * damage bar. The physics callbacks only change the bars; the update methods watch them and report
 * the win or loss once.
 */
#include "game/vehicles/LawnMowing.h"

#include "game/activities/ActivityRefs.h"
#include "game/progress/PrefsKeys.h"
#include "platform/animation/ThirdPersonCharacter.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace game {

using activity::setActive;

namespace {

constexpr float kDoneAbove = 0.95f;
constexpr float kCell = 1.0f; // metres; a cutting volume spans a handful of cells

// Packs x into the upper 32 bits and z into the lower. The unsigned cast stops a negative z from
// spreading its sign into x's half: (1, -1) gives 0x00000001FFFFFFFF.
int64_t cellKey(int32_t x, int32_t z) {
  return (static_cast<int64_t>(x) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(z));
}

// Floor, not a plain cast: -0.5 must land in cell -1, while truncation would put it in cell 0
// together with +0.5.
int32_t cellOf(float v) { return static_cast<int32_t>(std::floor(v / kCell)); }

bool full(const lp::SceneBehaviour& b, const lp::Ref<lp::Image>& mask) {
  return activity::fillOf(b, mask) > kDoneAbove;
}

} // namespace

// Levels outside the switch get the default CutWorth, so their blades are still hidden but the bar
// does not move.
CutWorth cutWorth(int level) {
  switch (level) {
  case 2:
    return {true, 0.00006f};
  case 3:
  case 7:
    return {true, 0.00001f};
  case 9:
    return {true, 0.00000001f};
  default:
    return {};
  }
}

// ---- grasscutting ----------------------------------------------------------------------------------------

void grasscutting::describe(lp::TypeBuilder<grasscutting>& t) {
  t.field("pos", &grasscutting::pos)
      .field("effects", &grasscutting::effects)
      .field("Mask", &grasscutting::Mask)
      .field("gm", &grasscutting::gm);
}

void grasscutting::start() { indexLawn(); }

// Runs once, from start. A blade that is spawned or moved to another cell later is not picked up
// by the grid.
void grasscutting::indexLawn() {
  m_cells.clear();
  m_blades = 0;
  for (lp::SceneObject* blade : world().findAllWithTag("grass")) {
    if (blade->get<lp::Collider>()) continue; // cut on contact instead
    const lp::Vec3 p = blade->position();
    // The key uses x and z only; height is left to the box test in fixedUpdate.
    m_cells[cellKey(cellOf(p.x), cellOf(p.z))].push_back(blade);
    ++m_blades;
  }
}

void grasscutting::fixedUpdate() {
  if (m_cells.empty()) return;
  auto* volume = object().get<lp::Collider>();
  lp::ColliderShape box;
  if (!volume || !volume->worldShape(box)) return;
  const lp::Quat toLocal = glm::inverse(box.rotation);
  // The box's reach on the ground, whatever its turn.
  const lp::Vec3 ax = box.rotation * lp::Vec3{box.halfExtents.x, 0, 0};
  const lp::Vec3 az = box.rotation * lp::Vec3{0, 0, box.halfExtents.z};
  const lp::Vec3 ay = box.rotation * lp::Vec3{0, box.halfExtents.y, 0};
  // Adding the absolute x parts of the three turned half axes gives the half width of the upright
  // box around the turned one. Half extents of 1 turned 45 degrees about y reach 0.707 + 0 + 0.707
  // = 1.414.
  const float rx = std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x);
  const float rz = std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z);
  for (int32_t x = cellOf(box.center.x - rx); x <= cellOf(box.center.x + rx); ++x)
    for (int32_t z = cellOf(box.center.z - rz); z <= cellOf(box.center.z + rz); ++z) {
      // A find, since operator[] would add an empty cell for every bare patch the mower crosses.
      auto it = m_cells.find(cellKey(x, z));
      if (it == m_cells.end()) continue;
      for (const lp::Ref<lp::SceneObject>& ref : it->second) {
        lp::SceneObject* blade = ref.get();
        // Cut blades stay in the list, so this check is what keeps one from being counted again on
        // the next step.
        if (!blade || !blade->activeInHierarchy()) continue;
        // The cells only narrow the search. The exact test turns the offset into the box's own
        // axes, where each part compares directly with a half extent, edges included.
        const lp::Vec3 d = toLocal * (blade->position() - box.center);
        if (std::abs(d.x) <= box.halfExtents.x && std::abs(d.y) <= box.halfExtents.y &&
            std::abs(d.z) <= box.halfExtents.z)
          cut(*blade);
      }
    }
}

void grasscutting::onTriggerEnter(lp::Collider& other) {
  if (other.object().compareTag("grass")) cut(other.object());
}

void grasscutting::onTriggerExit(lp::Collider& other) {
  if (!other.object().compareTag("grass")) return;
  // The last burst has to come before the switch-off, because clippings does nothing once the
  // effect is inactive.
  clippings();
  setActive(*this, effects, "effects", false);
}

void grasscutting::cut(lp::SceneObject& blade) {
  lp::log("kaat meri jan kaat");
  blade.setActive(false);
  // With no level stored this reads 0, which cutWorth treats as a level where cuts do not count.
  const CutWorth worth = cutWorth(world().prefs().getInt(keys::kSelectedLevel, 0));
  if (worth.counts) activity::addToBar(*this, Mask, worth.constant);
  clippings();
}

// One effect object bursts where the blade meets the mower, in place of a copy per blade: a lawn cuts
// hundreds of blades a second. Once the effect is switched off, no clippings show.
void grasscutting::clippings() {
  if (!present(*this, effects, "effects") || !present(*this, pos, "pos")) return;
  if (!effects->activeSelf()) return;
  effects->setPosition(pos->position());
  effects->setRotation(pos->rotation());
  if (auto* burst = effects->get<lp::ParticleEmitter>()) burst->emit(3);
}

void grasscutting::update() {
  if (m_won || !full(*this, Mask)) return;
  lp::log("asdasd");
  activity::reportSuccess(*this, gm);
  // The bar stays full after the win, so without this latch success would be reported on every
  // update.
  m_won = true;
}

// ---- motorhealth -----------------------------------------------------------------------------------------

void motorhealth::describe(lp::TypeBuilder<motorhealth>& t) {
  t.field("Mask", &motorhealth::Mask)
      .field("gm", &motorhealth::gm)
      .field("player", &motorhealth::player)
      .field("sprint", &motorhealth::sprint);
}

void motorhealth::start() {
  // Each part is looked up separately, so a player lacking one of them still gets the other
  // settings.
  if (auto* body = activity::on<lp::RigidBody>(*this, player, "player", "RigidBody")) body->drag = 10;
  if (auto* character =
          activity::on<lp::ThirdPersonCharacter>(*this, player, "player", "ThirdPersonCharacter")) {
    character->m_MovingTurnSpeed = 30;
    character->m_StationaryTurnSpeed = 5;
    character->m_AnimSpeedMultiplier = 0.5f;
  }
  setActive(*this, sprint, "sprint", false);
}

void motorhealth::onTriggerEnter(lp::Collider& other) {
  // Charged on entry, not for staying in contact. By the constant alone, eleven hits make 0.88 and
  // the twelfth, at 0.96, passes the mark.
  if (other.object().compareTag("wal")) activity::addToBar(*this, Mask, 0.08f);
}

void motorhealth::update() {
  if (m_lost || !full(*this, Mask)) return;
  lp::log("asdasd");
  activity::reportFailure(*this, gm, "The mower hit the walls");
  m_lost = true;
}

void grascutsound::describe(lp::TypeBuilder<grascutsound>& t) { t.field("gras", &grascutsound::gras); }

void grascutsound::onTriggerEnter(lp::Collider& other) {
  if (other.object().compareTag("zone") && present(*this, gras, "gras")) gras->play();
}

LP_REGISTER(grasscutting);
LP_REGISTER(motorhealth);
LP_REGISTER(grascutsound);

} // namespace game
