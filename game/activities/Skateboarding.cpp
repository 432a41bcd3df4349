/*
 * Runs a skating level from trigger volumes and per-frame updates. A zone entry puts the walking
 * player away and brings up the skater with its controls; motion then comes from a constant roll
 * plus whatever the held pad and turn buttons add, all scaled by the frame time. Ramps, the
 * failure zone and the pick-ups tell objects apart by tag. Failing and winning both put the
 * control panels away and disable the roll through setRoll before the result goes to gm.
 */
#include "game/activities/Skateboarding.h"

#include "game/activities/ActivityRefs.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace game {

namespace {

// Does nothing when the skater carries no roll behaviour. Inside skatefail and collectibles the
// name skatecontrols means their own field, which hides the class, so the class can be named
// plainly out here.
void setRoll(const lp::SceneBehaviour& b, const lp::Ref<lp::SceneObject>& skater, const char* field,
             bool on) {
  if (auto* roll = activity::on<skatecontrols>(b, skater, field, "skatecontrols")) roll->setEnabled(on);
}

} // namespace

// ---- the swap
// -----------------------------------------------------------------------------------------------

void skatecontrollsactivator::describe(lp::TypeBuilder<skatecontrollsactivator>& t) {
  t.field("player", &skatecontrollsactivator::player)
      .field("gm", &skatecontrollsactivator::gm)
      .field("plskate", &skatecontrollsactivator::plskate)
      .field("skatecontrols", &skatecontrollsactivator::skatecontrols)
      .field("sprint", &skatecontrollsactivator::sprint)
      .field("pausbtn", &skatecontrollsactivator::pausbtn);
}

// No tag is tested: whatever enters causes the swap, and a later entry runs the same steps again.
void skatecontrollsactivator::onTriggerEnter(lp::Collider&) {
  activity::setActive(*this, player, "player", false);
  if (HUD_PopupManager* hud = activity::hudOn(*this, gm, "gm")) hud->onhideControl();
  activity::setActive(*this, plskate, "plskate", true);
  activity::setActive(*this, skatecontrols, "skatecontrols", true);
  activity::setActive(*this, sprint, "sprint", false);
  if (auto* picture = activity::on<lp::Image>(*this, pausbtn, "pausbtn", "Image")) picture->setEnabled(false);
}

// ---- steering
// -----------------------------------------------------------------------------------------------

void skatemove::describe(lp::TypeBuilder<skatemove>& t) {
  describeHeld(t);
  t.field("speed", &skatemove::speed)
      .field("player", &skatemove::player)
      .field("rotationspeed", &skatemove::rotationspeed);
}

void skatemove::update() {
  if (!pressed) return;
  const lp::TouchInput* input = lp::TouchInput::of(world());
  const float h = input ? input->getAxis("Horizantal") : 0.0f;
  const float v = input ? input->getAxis("Vertical") : 0.0f;
  lp::Vec3 direction{h, 0, v};
  // Scales the direction to length 1, so a light push moves as fast as a full one: axes 0.3 and
  // 0.4 have length 0.5 and give (0.6, 0, 0.8). Near zero the division is skipped.
  const float length = glm::length(direction);
  direction = length > 0.00001f ? direction / length : lp::Vec3(0);
  const float dt = world().time().deltaTime;
  object().translate(direction * speed * dt, lp::Space::World);
  // A zero direction has no heading to look along, so the object keeps the one it has.
  if (glm::dot(direction, direction) < 1e-10f) return;
  object().setRotation(
      lp::rotateTowards(object().rotation(), lp::lookRotation(direction, lp::kUp), rotationspeed * dt));
}

// With speed 2 and a frame of 0.02 s, the left button turns by -1 * 90 * 2 * 0.02 = -3.6 degrees.
void SkateTurn::update() {
  if (!pressed || !present(*this, player, "player")) return;
  player->rotate({0, m_direction * 90 * static_cast<float>(speed) * world().time().deltaTime, 0},
                 lp::Space::Self);
}

// ---- rolling, ramps and the failure zone
// --------------------------------------------------------------------

void skatecontrols::describe(lp::TypeBuilder<skatecontrols>& t) {
  t.field("moveSpeed", &skatecontrols::moveSpeed);
}

// The factor 0.5 halves moveSpeed: the default of 1 rolls half a unit per second. Moving in the
// object's own space means that turning it also bends its path.
void skatecontrols::update() {
  object().translate({moveSpeed * 0.5f * world().time().deltaTime, 0, 0}, lp::Space::Self);
  lp::log("gjhgjhg");
}

void skatejump::describe(lp::TypeBuilder<skatejump>& t) { t.field("dummy", &skatejump::dummy); }

void skatejump::onTriggerEnter(lp::Collider& other) {
  if (other.object().compareTag("skater")) activity::setTrigger(*this, dummy, "dummy", "jmp");
}

void skatefail::describe(lp::TypeBuilder<skatefail>& t) {
  t.field("gm", &skatefail::gm)
      .field("dummy", &skatefail::dummy)
      .field("dummy2", &skatefail::dummy2)
      .field("rb", &skatefail::rb)
      .field("rb2", &skatefail::rb2)
      .field("skatplayer", &skatefail::skatplayer)
      .field("skatplayer2", &skatefail::skatplayer2)
      .field("skatecontrols", &skatefail::skatecontrols)
      .field("skatecontrols2", &skatefail::skatecontrols2)
      .op("stop", &skatefail::stop);
}

// One skater entering is enough: panels, rolls and figures are handled in pairs, whichever of the
// two came in.
void skatefail::onTriggerEnter(lp::Collider& other) {
  if (!other.object().compareTag("skater")) return;
  activity::setActive(*this, skatecontrols, "skatecontrols", false);
  activity::setActive(*this, skatecontrols2, "skatecontrols2", false);
  lp::log("okruk");
  stop();
  activity::setTrigger(*this, dummy, "dummy", "done");
  activity::setTrigger(*this, dummy2, "dummy2", "done");
  activity::reportFailure(*this, gm, "You fell off the board");
}

// Also offered as the operation "stop"; called that way it halts both rolls without reporting a
// failure.
void skatefail::stop() {
  setRoll(*this, skatplayer, "skatplayer", false);
  setRoll(*this, skatplayer2, "skatplayer2", false);
}

// ---- collectibles
// -------------------------------------------------------------------------------------------

void collectibles::describe(lp::TypeBuilder<collectibles>& t) {
  t.field("count", &collectibles::count)
      .field("score", &collectibles::score)
      .field("skatecontrols", &collectibles::skatecontrols)
      .field("skatplayer", &collectibles::skatplayer)
      .field("gm", &collectibles::gm);
}

// A count set in the scene is overwritten here, and the label shows 0 before the first pick-up.
void collectibles::start() {
  count = 0;
  lp::log(std::to_string(count));
  show();
}

void collectibles::onTriggerEnter(lp::Collider& other) {
  if (!other.object().compareTag("collect")) return;
  lp::log("collide");
  ++count;
  other.object().setActive(false);
  show();
  // The exact match lets the tenth pick-up win once: an eleventh takes count to 11 and returns
  // here.
  if (count != kToWin) return;
  activity::setActive(*this, skatecontrols, "skatecontrols", false);
  setRoll(*this, skatplayer, "skatplayer", false);
  activity::reportSuccess(*this, gm);
}

void collectibles::show() {
  if (present(*this, score, "score")) score->setText(std::to_string(count));
}

LP_REGISTER(skatecontrollsactivator);
LP_REGISTER(skatemove);
LP_REGISTER(skateleft);
LP_REGISTER(skateright);
LP_REGISTER(skatecontrols);
LP_REGISTER(skatejump);
LP_REGISTER(skatefail);
LP_REGISTER(collectibles);

} // namespace game
