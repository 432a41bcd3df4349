#include "game/activities/MeleeFight.h"

#include "game/activities/ActivityRefs.h"
#include "game/player/CameraClearance.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace game {

// ---- AICharacterControl
// -------------------------------------------------------------------------------------

void AICharacterControl::describe(lp::TypeBuilder<AICharacterControl>& t) {
  t.field("target", &AICharacterControl::target).field("faces", &AICharacterControl::faces);
}

void AICharacterControl::update() {
  if (!target) return;
  auto* agent = object().get<lp::NavAgent>();
  if (!agent || !agent->enabled()) return;
  agent->setDestination(target->position());
  const lp::Vec3 v = agent->velocity();
  const float speed = std::sqrt(v.x * v.x + v.z * v.z);
  if (auto* anim = object().get<lp::AnimationController>(); anim && anim->hasParameter("Vertical"))
    anim->setFloat("Vertical", std::min(1.0f, speed / kWalkSpeed));
  // Standing at the target the agent no longer turns the body: it squares up to the target itself.
  if (speed < 0.05f) {
    const lp::Vec3 to = (faces ? faces : target)->position() - object().position();
    if (to.x * to.x + to.z * to.z > 1e-4f)
      object().setEulerAngles({0, std::atan2(to.x, to.z) * lp::kRad2Deg, 0});
  }
}

// ---- fight
// --------------------------------------------------------------------------------------------------

void fight::describe(lp::TypeBuilder<fight>& t) {
  t.field("playeranim", &fight::playeranim)
      .field("attackcube", &fight::attackcube)
      .field("attackcube2", &fight::attackcube2)
      .field("attackcube3", &fight::attackcube3)
      .field("attackcube4", &fight::attackcube4)
      .field("combopossible", &fight::combopossible)
      .field("pos", &fight::pos)
      .field("combostep", &fight::combostep)
      .op("fightbtn", &fight::fightbtn)
      .op("ComboPossible", &fight::ComboPossible)
      .op("combo", &fight::combo)
      .op("comboreset", &fight::comboreset)
      .op("attacktrig", &fight::attacktrig)
      .op("attacktrigoff", &fight::attacktrigoff)
      .op("efect", &fight::efect);
}

// A follow-up press counts whether or not the blow's combo window is open: the window decides nothing.
void fight::fightbtn() {
  if (combostep == 0) {
    playState("KB_p_DoubleHooks");
    combostep = 1;
    return;
  }
  combopossible = false;
  ++combostep;
}

void fight::combo() {
  if (combostep == 2)
    playState("KB_m_ElbowRound_L");
  else if (combostep == 3)
    playState("KB_m_BackKick_R");
}

void fight::comboreset() {
  combostep = 0;
  combopossible = false;
}

void fight::setCubes(bool on) {
  activity::setActive(*this, attackcube, "attackcube", on);
  activity::setActive(*this, attackcube2, "attackcube2", on);
  activity::setActive(*this, attackcube3, "attackcube3", on);
  activity::setActive(*this, attackcube4, "attackcube4", on);
}

void fight::playState(const char* state) {
  // A blow already playing goes on where it is (so the elbow's own chaining frame does not restart it).
  if (present(*this, playeranim, "playeranim")) playeranim->play(state);
}

// ---- the opponents
// ------------------------------------------------------------------------------------------

// A box switched off has ended its blow; its next activation may count again.
void OpponentHealth::update() {
  std::erase_if(m_boxesIn,
                [](const lp::Ref<lp::SceneObject>& box) { return !box || !box->activeInHierarchy(); });
}

void OpponentHealth::onTriggerEnter(lp::Collider& other) {
  lp::SceneObject& box = other.object();
  if (box.compareTag("punch")) {
    const bool sameBlow = std::any_of(m_boxesIn.begin(), m_boxesIn.end(),
                                      [&box](const lp::Ref<lp::SceneObject>& b) { return b.get() == &box; });
    if (sameBlow) return;
    m_boxesIn.emplace_back(&box);
    // A felled opponent still counts the blows but no longer staggers: the stagger would stand him up.
    if (count < m_knockoutAt) activity::setTrigger(*this, enemy, "enemy", "hit 1");
    ++count;
  }
  if (count == m_knockoutAt) knockedOut();
}

void OpponentHealth::fallDown() {
  if (!present(*this, enemy, "enemy")) return;
  if (auto* steering = enemy->get<AICharacterControl>()) steering->setEnabled(false);
  if (auto* agent = enemy->get<lp::NavAgent>()) agent->setEnabled(false);
  if (auto* box = enemy->get<lp::BoxCollider>()) box->setEnabled(false);
  activity::playState(*this, enemy, "enemy", "KB_HighKO_L");
  // The blow that knocked the opponent out set the stagger too, and a punch of its own may be pending:
  // either, left set, would stand the fallen opponent up again in the next frame.
  if (auto* anim = enemy->get<lp::AnimationController>()) {
    anim->resetTrigger("hit 1");
    anim->resetTrigger("hamla");
  }
}

void enemyheath::describe(lp::TypeBuilder<enemyheath>& t) {
  t.field("count", &enemyheath::count)
      .field("gm", &enemyheath::gm)
      .field("knockoutcam", &enemyheath::knockoutcam)
      .field("enemy", &enemyheath::enemy);
}

void enemyheath::knockedOut() {
  fallDown();
  startRoutine(dead());
}

lp::TimedRoutine enemyheath::dead() {
  co_await lp::wait::seconds(1);
  activity::setActive(*this, knockoutcam, "knockoutcam", true);
  co_await lp::wait::seconds(2);
  activity::reportSuccess(*this, gm);
}

void enemyweakhealth::describe(lp::TypeBuilder<enemyweakhealth>& t) {
  t.field("count", &enemyweakhealth::count)
      .field("gm", &enemyweakhealth::gm)
      .field("enemy", &enemyweakhealth::enemy)
      .field("boss", &enemyweakhealth::boss)
      .field("bossdummy", &enemyweakhealth::bossdummy)
      .field("hostage", &enemyweakhealth::hostage);
}

void enemyweakhealth::knockedOut() {
  fallDown();
  activity::setActive(*this, bossdummy, "bossdummy", false);
  activity::setActive(*this, boss, "boss", true);
  activity::playState(*this, hostage, "hostage", "release");
}

// ---- enemyattack
// --------------------------------------------------------------------------------------------

void enemyattack::describe(lp::TypeBuilder<enemyattack>& t) {
  t.field("enemy", &enemyattack::enemy)
      .field("clipcaam", &enemyattack::clipcaam)
      .field("clipcaam2", &enemyattack::clipcaam2);
}

void enemyattack::onTriggerEnter(lp::Collider& other) {
  if (!other.object().compareTag("Player") || !standing()) return;
  for (const lp::Ref<lp::SceneObject>* cam : {&clipcaam, &clipcaam2})
    if (*cam)
      if (auto* clearance = (*cam)->get<CameraClearance>()) clearance->setEnabled(false);
  swing();
}

// Without this an opponent facing a player who stands still would punch once and then only watch.
void enemyattack::onTriggerStay(lp::Collider& other) {
  if (!other.object().compareTag("Player") || !standing()) return;
  if (world().time().time - m_lastSwing >= kSwingEvery) swing();
}

// The knock-out switches the opponent's steering off; a felled opponent must not get up to punch.
bool enemyattack::standing() const {
  if (!enemy) return true;
  const auto* steering = enemy->get<AICharacterControl>();
  return !steering || steering->enabled();
}

void enemyattack::swing() {
  m_lastSwing = world().time().time;
  activity::setTrigger(*this, enemy, "enemy", "hamla");
}

// ---- playerhealth
// -------------------------------------------------------------------------------------------

void playerhealth::describe(lp::TypeBuilder<playerhealth>& t) {
  t.field("player", &playerhealth::player).field("gm", &playerhealth::gm).field("Mask", &playerhealth::Mask);
}

void playerhealth::onTriggerEnter(lp::Collider& other) {
  if (!other.object().compareTag("ehit")) return;
  activity::setTrigger(*this, player, "player", "damage");
  if (present(*this, Mask, "Mask"))
    Mask->setFillAmount(Mask->fillAmount() - (world().time().deltaTime / 100 + kBlow));
}

// The knock-out plays and is reported once: replaying the fall every frame would hold the player at
// its first pose.
void playerhealth::update() {
  if (m_out || !present(*this, Mask, "Mask") || Mask->fillAmount() > kKnockedOutAt) return;
  m_out = true;
  lp::log("asdasd");
  activity::playState(*this, player, "player", "KB_KO_Head");
  activity::reportFailure(*this, gm, "You were knocked out");
}

// ---- kneehurt
// -----------------------------------------------------------------------------------------------

void kneehurt::describe(lp::TypeBuilder<kneehurt>& t) {
  t.field("aiplayer", &kneehurt::aiplayer)
      .field("trap", &kneehurt::trap)
      .field("trap2", &kneehurt::trap2)
      .field("hurtcam", &kneehurt::hurtcam)
      .field("gm", &kneehurt::gm)
      .field("audioclip", &kneehurt::audioclip);
}

void kneehurt::onTriggerEnter(lp::Collider& other) {
  if (m_sprung || !other.object().compareTag("enemy")) return;
  m_sprung = true;
  activity::setTrigger(*this, aiplayer, "aiplayer", "hurt");
  if (HUD_PopupManager* hud = activity::hudOn(*this, gm, "gm")) hud->onhideControl();
  activity::play(*this, audioclip, "audioclip");
  activity::setActive(*this, trap, "trap", false);
  activity::setActive(*this, trap2, "trap2", true);
  activity::setActive(*this, hurtcam, "hurtcam", true);
  startRoutine(kneetrap());
}

lp::TimedRoutine kneehurt::kneetrap() {
  co_await lp::wait::seconds(kWinDelay);
  activity::reportSuccess(*this, gm);
}

// ---- enemysight
// ---------------------------------------------------------------------------------------------

void enemysight::describe(lp::TypeBuilder<enemysight>& t) {
  t.field("fieldofview", &enemysight::fieldofview)
      .field("playerinsight", &enemysight::playerinsight)
      .field("lostoersonalsight", &enemysight::lostoersonalsight);
}

LP_REGISTER(AICharacterControl);
LP_REGISTER(fight);
LP_REGISTER(enemyheath);
LP_REGISTER(enemyweakhealth);
LP_REGISTER(enemyattack);
LP_REGISTER(playerhealth);
LP_REGISTER(kneehurt);
LP_REGISTER(enemysight);

} // namespace game
