/*
 * Moves characters by handing destinations to navigation agents, or in one case by setting the
 * position directly, and reacts to bodies that enter trigger volumes. The wanderer and the patrol
 * choose a new leg from their update, by elapsed time and by the distance left to walk. Patrols
 * and one-way walks are switched through their enabled flag: startNavmesh turns them on at a
 * button press and stop_kids turns a one-way walk off. The timed sequences run as routines that
 * wait between steps.
 */
#include "game/activities/Walkers.h"

#include "game/activities/ActivityRefs.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"

#include <functional>
#include <string>

namespace game {

namespace {

void setVelocityFloats(lp::AnimationController* anim, const lp::NavAgent* agent) {
  // A walker without a controller still walks; it just gets no floats.
  if (!anim || !agent) return;
  const lp::Vec3 v = agent->velocity();
  anim->setFloat("x", v.x);
  anim->setFloat("y", v.y);
}

// Returns null after reporting a missing agent, so callers must test the result before using it.
lp::NavAgent* ownAgent(lp::SceneBehaviour& b) {
  lp::NavAgent* agent = b.object().get<lp::NavAgent>();
  if (!agent) designerError(b, "has no NavAgent on its object; it stands still");
  return agent;
}

} // namespace

// ---- NavigateToTarget -------------------------------------------------------------------------------------

void NavigateToTarget::describe(lp::TypeBuilder<NavigateToTarget>& t) {
  t.field("targets", &NavigateToTarget::targets)
      .field("testInterval", &NavigateToTarget::testInterval)
      .field("elapsedInterval", &NavigateToTarget::elapsedInterval)
      .field("rotationFix", &NavigateToTarget::rotationFix)
      .field("pauseAtDestinationDuration", &NavigateToTarget::pauseAtDestinationDuration)
      .field("isPaused", &NavigateToTarget::isPaused)
      .field("pauseElapsed", &NavigateToTarget::pauseElapsed);
}

void NavigateToTarget::awake() {
  // Two walkers with the same name in the same world get the same seed and therefore the same
  // sequence of draws.
  m_random.setSeed(world().random().seed() ^ std::hash<std::string>{}(object().name()));
  // Only the first entry is checked: an empty first slot switches the walker off even if later
  // slots are filled.
  if (targets.empty() || !targets.front()) setEnabled(false);
}

void NavigateToTarget::start() {
  m_agent = ownAgent(*this);
  pickDestination();
  // The targets often sit under the walker in the scene; they must not walk along with it.
  for (const lp::Ref<lp::SceneObject>& target : targets)
    if (target) target->setParent(nullptr, true);
}

void NavigateToTarget::pickDestination() {
  const int count = static_cast<int>(targets.size());
  // The upper bound is exclusive: four targets give 0, 1 or 2.
  const int index = random().range(0, count - 1);
  if (index >= count || !targets[static_cast<size_t>(index)]) {
    designerError(*this, "targets has no target " + std::to_string(index));
    return;
  }
  const lp::SceneObject& target = *targets[static_cast<size_t>(index)];
  // A walker still a metre or more from its old destination keeps it. The draw is spent all the
  // same, so each call advances the generator.
  if (m_agent && m_agent->remainingDistance() < 1) m_agent->setDestination(target.position());
  if (rotationFix) {
    object().lookAt(target.position());
    object().rotateAround(object().position(), lp::kUp, 90);
    // The agent would otherwise turn the walker along its path and undo the quarter turn just
    // applied.
    if (m_agent) m_agent->updateRotation = false;
  }
}

void NavigateToTarget::update() {
  const float dt = world().time().deltaTime;
  // The comparison is strict. With testInterval 1 and frames of 0.25 s, the sum reaches exactly 1
  // after four updates, the fifth makes it 1.25, and the sixth is the first to pass the test.
  if (elapsedInterval > testInterval) {
    if (pauseAtDestinationDuration != 0)
      isPaused = true;
    else
      pickDestination();
    // The integer draw excludes its upper bound, so this gives 0 and the next unpaused frame with
    // any elapsed time passes the test again.
    testInterval = static_cast<float>(random().range(0, 1));
    elapsedInterval = 0;
  }
  // A pause begun above already counts this frame. While it lasts elapsedInterval stays at 0,
  // which does not exceed a testInterval of 0, so the pause is not restarted. A pause of 2 s with
  // frames of 0.5 s ends on its fifth frame, when the sum reaches 2.5.
  if (isPaused) {
    pauseElapsed += dt;
    if (pauseElapsed > pauseAtDestinationDuration) {
      isPaused = false;
      pauseElapsed = 0;
      pickDestination();
    }
  } else {
    elapsedInterval += dt;
  }
}

LP_REGISTER(NavigateToTarget);

// ---- NM_MoveToDes, NM_Patrol ------------------------------------------------------------------------------

void NM_MoveToDes::describe(lp::TypeBuilder<NM_MoveToDes>& t) { t.field("goal", &NM_MoveToDes::goal); }

void NM_MoveToDes::start() {
  m_agent = ownAgent(*this);
  m_anim = object().get<lp::AnimationController>();
  if (m_agent && present(*this, goal, "goal")) m_agent->setDestination(goal->position());
}

void NM_MoveToDes::update() { setVelocityFloats(m_anim.get(), m_agent.get()); }

LP_REGISTER(NM_MoveToDes);

void NM_Patrol::describe(lp::TypeBuilder<NM_Patrol>& t) {
  t.field("points", &NM_Patrol::points)
      .field("destPoint", &NM_Patrol::destPoint)
      .field("MoveToStart", &NM_Patrol::MoveToStart)
      .field("isRandom", &NM_Patrol::isRandom)
      .op("GotoNextPoint", &NM_Patrol::GotoNextPoint);
}

void NM_Patrol::update() {
  // The agent is looked up here rather than in a start method, and the lookup is repeated each
  // update until one is found.
  if (!m_agent) m_agent = ownAgent(*this);
  if (!m_agent || !m_agent->isActiveAndEnabled()) return;
  // The pending check comes first because the remaining distance tells nothing about arrival while
  // a new path is still being computed.
  if (!m_agent->pathPending() && m_agent->remainingDistance() < kArrived && !go) {
    // Raised before the routine starts and lowered at its end. Without it, each frame of the wait
    // would start another leg, about 240 of them at 60 frames a second.
    go = true;
    startRoutine(GotoNextPoint());
  }
}

lp::TimedRoutine NM_Patrol::GotoNextPoint() {
  co_await lp::wait::seconds(kLegWait);
  const int count = static_cast<int>(points.size());
  // destPoint is read after the wait, so a change made during the wait still counts for this leg.
  const int index = isRandom ? world().random().range(0, count - 1) : destPoint;
  if (index < 0 || index >= count || !points[static_cast<size_t>(index)])
    designerError(*this, "points has no point " + std::to_string(index));
  else if (m_agent)
    m_agent->setDestination(points[static_cast<size_t>(index)]->position());
  // This advances even when the point was missing, so a gap in the list is reported and then
  // passed over. With three points, 2 becomes (2 + 1) % 3 = 0. The count test prevents a division
  // by zero on an empty list.
  if (MoveToStart && count > 0) destPoint = (destPoint + 1) % count;
  go = false;
}

LP_REGISTER(NM_Patrol);

// ---- patrol ---------------------------------------------------------------------------------------------

void patrol::describe(lp::TypeBuilder<patrol>& t) {
  t.field("speed", &patrol::speed)
      .field("movespots", &patrol::movespots)
      .field("randomspot", &patrol::randomspot);
}

// The bound is the full count here, so the last spot can be drawn too: four spots give 0 to 3. The
// draw replaces whatever the designer put in randomspot.
void patrol::start() { randomspot = world().random().range(0, static_cast<int>(movespots.size())); }

void patrol::update() {
  if (randomspot < 0 || randomspot >= static_cast<int>(movespots.size()) ||
      !movespots[static_cast<size_t>(randomspot)]) {
    designerError(*this, "movespots has no spot " + std::to_string(randomspot));
    return;
  }
  const lp::Vec3 spot = movespots[static_cast<size_t>(randomspot)]->position();
  const lp::Vec3 at = object().position();
  // Both depths are dropped, so the object is placed at z = 0 wherever it started. The step is
  // scaled by frame time: speed 1 and a frame of 0.02 s move it 0.02 units, and moveTowards stops
  // at the spot instead of passing it.
  const lp::Vec3 next =
      lp::moveTowards({at.x, at.y, 0}, {spot.x, spot.y, 0}, speed * world().time().deltaTime);
  object().setPosition(next);
}

LP_REGISTER(patrol);

// ---- startNavmesh, navmesh, SampleNavMesh
// ------------------------------------------------------------------

void startNavmesh::describe(lp::TypeBuilder<startNavmesh>& t) {
  t.field("GM", &startNavmesh::GM).op("startWalking", &startNavmesh::startWalking);
}

void startNavmesh::start() {
  GM = world().findWithTag("GameManager");
  HUD_PopupManager* hud = GM ? GM->get<HUD_PopupManager>() : nullptr;
  if (!hud || !hud->StartOKButton) {
    designerError(*this, "found no level start button; the walkers start at once");
    startWalking();
    return;
  }
  // The button calls the method by name, so this string must match the op registered in describe.
  hud->StartOKButton->onClick.add(*this, "startWalking");
}

// Nothing here disables the walkers beforehand. They must be placed in the scene disabled if they
// are to wait for the button.
void startNavmesh::startWalking() {
  if (auto* p = object().get<NM_Patrol>()) p->setEnabled(true);
  if (auto* m = object().get<NM_MoveToDes>()) m->setEnabled(true);
}

LP_REGISTER(startNavmesh);

void navmesh::describe(lp::TypeBuilder<navmesh>& t) {
  t.field("speed", &navmesh::speed).field("desti", &navmesh::desti);
}

void navmesh::start() {
  lp::NavAgent* agent = object().get<lp::NavAgent>();
  if (!agent) {
    lp::log("null");
    return;
  }
  agent->speed = speed;
  if (desti) agent->setDestination(desti->position());
}

LP_REGISTER(navmesh);

void SampleNavMesh::describe(lp::TypeBuilder<SampleNavMesh>& t) {
  t.field("Agent", &SampleNavMesh::Agent).field("Target", &SampleNavMesh::Target);
}

void SampleNavMesh::update() {
  // The destination is renewed every frame because the target may have moved since the last one.
  if (present(*this, Agent, "Agent") && present(*this, Target, "Target"))
    Agent->setDestination(Target->position());
}

LP_REGISTER(SampleNavMesh);

// ---- spawnpoint, followeroff, stop_kids
// --------------------------------------------------------------------

void spawnpoint::describe(lp::TypeBuilder<spawnpoint>& t) {
  t.field("SpawnPoint", &spawnpoint::SpawnPoint).field("gm", &spawnpoint::gm);
}

void spawnpoint::onTriggerEnter(lp::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  if (present(*this, SpawnPoint, "SpawnPoint")) other.object().setPosition(SpawnPoint->position());
  // The controls come back even when SpawnPoint is unset and the player was not moved.
  if (HUD_PopupManager* hud = activity::hudOf(*this, gm)) hud->onshowcontrol();
}

LP_REGISTER(spawnpoint);

void followeroff::describe(lp::TypeBuilder<followeroff>& t) {
  t.field("policebtn", &followeroff::policebtn)
      .field("gameplaymusic", &followeroff::gameplaymusic)
      .field("policesoundobj", &followeroff::policesoundobj)
      .field("pedosit", &followeroff::pedosit)
      .field("pedorun", &followeroff::pedorun)
      .field("myplayer", &followeroff::myplayer)
      .field("moral", &followeroff::moral)
      .op("policesound", &followeroff::policesound)
      .op("pedorunn", &followeroff::pedorunn);
}

void followeroff::onTriggerEnter(lp::Collider& other) {
  if (other.object().compareTag("Player")) activity::setActive(*this, policebtn, "policebtn", true);
}

void followeroff::onTriggerExit(lp::Collider& other) {
  if (other.object().compareTag("Player")) activity::setActive(*this, policebtn, "policebtn", false);
}

void followeroff::policesound() {
  activity::setActive(*this, gameplaymusic, "gameplaymusic", false);
  activity::setActive(*this, policesoundobj, "policesoundobj", true);
  startRoutine(pedorunn());
  // Hidden after the press so that the siren is not offered again while the player remains in the
  // volume.
  activity::setActive(*this, policebtn, "policebtn", false);
}

// Counted from the start, the sitting man is swapped for the running one at 3 s, the dance plays
// at 6 s, and the closing line and the win come at 9 s. It is also registered as an op, so a scene
// can run it without the siren.
lp::TimedRoutine followeroff::pedorunn() {
  co_await lp::wait::seconds(kStep);
  activity::setActive(*this, pedosit, "pedosit", false);
  activity::setActive(*this, pedorun, "pedorun", true);
  if (LevelManager* lm = LevelManager::instance.get()) lm->UseTimer = false;
  co_await lp::wait::seconds(kStep);
  activity::playState(*this, myplayer, "myplayer", "SkiDanceLoop");
  co_await lp::wait::seconds(kStep);
  activity::setActive(*this, moral, "moral", true);
  activity::reportOnSingleton(*this, true);
}

LP_REGISTER(followeroff);

void stop_kids::describe(lp::TypeBuilder<stop_kids>& t) { (void)t; }

void stop_kids::onTriggerEnter(lp::Collider& other) {
  lp::SceneObject& kid = other.object();
  if (!kid.compareTag("ped")) return;
  // The walk is disabled before the idle state is played, so its update no longer feeds velocity
  // to the controller.
  if (auto* walk = kid.get<NM_MoveToDes>()) walk->setEnabled(false);
  if (auto* anim = kid.get<lp::AnimationController>()) anim->play("HumanoidIdle");
}

LP_REGISTER(stop_kids);

} // namespace game
