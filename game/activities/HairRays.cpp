/*
 * Probes along a tool's own backward and forward axes in each update and lets a hit dye hair, pour
 * water or hide hair tufts. The behaviours share toolRay, which tells only whether something on
 * the layer mask is within range; what was struck is not passed on, so it does not choose the tuft
 * that disappears. Hits are taken per ray and per frame, so a tool held on its target acts again
 * each frame. The shavers that count win by number of hits, the dye and the water after a delay,
 * and racast reports no outcome.
 */
#include "game/activities/HairRays.h"

#include "game/activities/ActivityRefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/PhysicsSystem.h"

namespace game {

namespace {

// Axes in the tool's local space; toolRay turns them into world directions, so the probes follow
// the tool's rotation.
constexpr lp::Vec3 kBack{0, 0, -1};
constexpr lp::Vec3 kFront{0, 0, 1};

// One probe ray from the tool's position along one of its own axes. The position is read for each ray
// because the first ray's action may have moved the world under the second.
bool toolRay(const lp::SceneBehaviour& b, lp::Vec3 localAxis, float range, int layerMask) {
  lp::PhysicsSystem* physics = b.world().system<lp::PhysicsSystem>();
  if (!physics) {
    designerError(b, "the world has no physics; the tool cannot probe");
    return false;
  }
  const lp::SceneObject& tool = b.object();
  lp::RaycastHit hit;
  lp::QueryFilter filter;
  // The conversion keeps the bits: a layerMask of -1 becomes 0xFFFFFFFF, with all 32 bits set.
  filter.layerMask = static_cast<uint32_t>(layerMask);
  if (!physics->raycast(tool.position(), tool.transformDirection(localAxis), hit, range, filter))
    return false;
  lp::log("Hit");
  return true;
}

// Hides the first active tuft the world finds; with none left there is nothing to remove.
void removeOneTuft(lp::World& world) {
  if (lp::SceneObject* tuft = world.findWithTag("hair")) tuft->setActive(false);
}

} // namespace

using activity::play;

// ---- raycastforhairdye ------------------------------------------------------------------------------------

void raycastforhairdye::describe(lp::TypeBuilder<raycastforhairdye>& t) {
  t.field("layerMask", &raycastforhairdye::layerMask)
      .field("count", &raycastforhairdye::count)
      .field("gm", &raycastforhairdye::gm)
      .field("dyesound", &raycastforhairdye::dyesound)
      .field("spry", &raycastforhairdye::spry)
      .field("canvs", &raycastforhairdye::canvs)
      .field("ChanegMaterial", &raycastforhairdye::ChanegMaterial)
      .field("PlayerMaterial", &raycastforhairdye::PlayerMaterial);
}

void raycastforhairdye::update() {
  lp::log("ray");
  // The rays act separately: when both hit, dye runs twice in the same frame and starts two
  // delays.
  if (toolRay(*this, kBack, kRange, layerMask)) dye();
  if (toolRay(*this, kFront, kRange, layerMask)) dye();
}

void raycastforhairdye::dye() {
  activity::setActive(*this, spry, "spry", true);
  play(*this, dyesound, "dyesound");
  // PlayerMaterial lists scene objects, not materials; ChanegMaterial is put on each MeshRenderer
  // they yield. An empty entry is skipped and one without renderers is reported, and the remaining
  // entries are still dyed.
  for (size_t i = 0; i < PlayerMaterial.size(); ++i) {
    const lp::Ref<lp::SceneObject>& mesh = PlayerMaterial[i];
    const std::string field = "PlayerMaterial[" + std::to_string(i) + "]";
    if (!present(*this, mesh, field)) continue;
    const std::vector<lp::MeshRenderer*> renderers = mesh->getAll<lp::MeshRenderer>();
    if (renderers.empty()) designerError(*this, field + " (" + mesh->name() + ") has no MeshRenderer");
    for (lp::MeshRenderer* r : renderers) ChanegMaterial.applyTo(*r);
    activity::setActive(*this, spry, "spry", true);
  }
  ++count;
  // Each hit starts its own delay and nothing cancels it, so the first report comes kWinDelay
  // after the first hit even if the tool has moved away. count has no part in the win.
  startRoutine(shavedone());
}

lp::TimedRoutine raycastforhairdye::shavedone() {
  co_await lp::wait::seconds(kWinDelay);
  activity::reportSuccess(*this, gm);
  activity::setActive(*this, canvs, "canvs", false);
}

// ---- racast
// -------------------------------------------------------------------------------------------------

void racast::describe(lp::TypeBuilder<racast>& t) {
  t.field("layerMask", &racast::layerMask).field("hairs", &racast::hairs);
}

void racast::update() {
  lp::log("ray");
  // When both rays hit, two tufts go in one frame, because the second search no longer finds the
  // tuft just hidden.
  if (toolRay(*this, kBack, kRange, layerMask)) removeOneTuft(world());
  if (toolRay(*this, kFront, kRange, layerMask)) removeOneTuft(world());
}

// ---- raytest
// ------------------------------------------------------------------------------------------------

void raytest::describe(lp::TypeBuilder<raytest>& t) {
  t.field("gm", &raytest::gm).field("layerMask", &raytest::layerMask).field("water", &raytest::water);
}

void raytest::update() {
  lp::log("ray");
  (void)toolRay(*this, kBack, kRange, layerMask); // the can pours only forwards
  // Each frame with a hit switches the water on and starts another delay. If the tool leaves the
  // target before the first delay ends, the water goes off kWinDelay after the first hit, not
  // after the last.
  if (toolRay(*this, kFront, kRange, layerMask)) {
    activity::setActive(*this, water, "water", true);
    startRoutine(watering());
  }
}

lp::TimedRoutine raytest::watering() {
  co_await lp::wait::seconds(kWinDelay);
  activity::setActive(*this, water, "water", false);
  activity::reportSuccess(*this, gm);
}

// ---- raytesthair
// --------------------------------------------------------------------------------------------

void raytesthair::describe(lp::TypeBuilder<raytesthair>& t) {
  t.field("layerMask", &raytesthair::layerMask)
      .field("hairs", &raytesthair::hairs)
      .field("count", &raytesthair::count)
      .field("shaver", &raytesthair::shaver)
      .field("gm", &raytesthair::gm)
      .field("canvs", &raytesthair::canvs);
}

void raytesthair::update() {
  lp::log("ray");
  if (toolRay(*this, kBack, kRange, layerMask)) {
    removeOneTuft(world());
    play(*this, shaver, "shaver");
    counted();
  }
  // A forward hit hides two tufts but counts once, like a backward hit that hides one. With both
  // in a frame, up to three tufts go and count rises by 2.
  if (toolRay(*this, kFront, kRange, layerMask)) {
    removeOneTuft(world());
    play(*this, shaver, "shaver");
    removeOneTuft(world());
    play(*this, shaver, "shaver");
    counted();
  }
}

// No once-only latch: every counted hit past the threshold reports again, which the level ignores.
void raytesthair::counted() {
  // count measures hits, not tufts, so it also rises when no tuft is left to hide. The test
  // follows the increment, so the hit that brings count to kHitsToWin already wins.
  ++count;
  if (count < kHitsToWin) return;
  activity::reportSuccess(*this, gm);
  activity::setActive(*this, hairs, "hairs", false);
  activity::setActive(*this, canvs, "canvs", false);
}

// ---- shavehome
// ----------------------------------------------------------------------------------------------

void shavehome::describe(lp::TypeBuilder<shavehome>& t) {
  t.field("layerMask", &shavehome::layerMask)
      .field("count", &shavehome::count)
      .field("shaver", &shavehome::shaver)
      .field("canvs", &shavehome::canvs)
      .field("gm", &shavehome::gm);
}

void shavehome::update() {
  lp::log("ray");
  // A backward hit plays the sound twice for one tuft and a forward hit once for two tufts, yet
  // each adds one to count.
  if (toolRay(*this, kBack, kRange, layerMask)) {
    play(*this, shaver, "shaver");
    removeOneTuft(world());
    play(*this, shaver, "shaver");
    counted();
  }
  if (toolRay(*this, kFront, kRange, layerMask)) {
    removeOneTuft(world());
    play(*this, shaver, "shaver");
    removeOneTuft(world());
    counted();
  }
}

// Hits beyond kHitsToWin report success again, as there is no latch here either. Unlike
// raytesthair, the win hides only the canvas.
void shavehome::counted() {
  ++count;
  if (count < kHitsToWin) return;
  activity::reportSuccess(*this, gm);
  activity::setActive(*this, canvs, "canvs", false);
}

LP_REGISTER(raycastforhairdye);
LP_REGISTER(racast);
LP_REGISTER(raytest);
LP_REGISTER(raytesthair);
LP_REGISTER(shavehome);

} // namespace game
