/*
 * Spins props, removes objects after a delay or a hit, and switches a joystick and a screen
 * effect. The three spinners scale their speed by the frame time, so the turn per second does not
 * depend on the frame rate. Lookat and Bullet schedule their own removal by the operation name
 * "expire", which has to match the name given in describe. In EnablerExample a click only flips a
 * flag, and update carries it to the label and the joystick.
 */
#include "game/player/TouchProps.h"

#include "game/level/DesignerError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/graphics/ScreenDistortion.h"
#include "platform/input/Joystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

void rotate::describe(lp::TypeBuilder<rotate>& t) { t.field("speed", &rotate::speed); }

// A speed of 90 over a 0.02 second frame turns 1.8 degrees; a negative speed turns the other way.
void rotate::update() { object().rotate({0, world().time().deltaTime * static_cast<float>(speed), 0}); }

void rotation::describe(lp::TypeBuilder<rotation>&) {}

void rotation::update() { object().rotate({0, kDegreesPerSecond * world().time().deltaTime, 0}); }

void revolveingg::describe(lp::TypeBuilder<revolveingg>& t) {
  t.field("rotateSpeed", &revolveingg::rotateSpeed).field("spinSpeed", &revolveingg::spinSpeed);
}

void revolveingg::update() { object().rotate({0, 0, rotateSpeed * world().time().deltaTime}); }

// A scheduled call, not a routine: the removal must happen even if the object is hidden meanwhile.
void Lookat::describe(lp::TypeBuilder<Lookat>& t) {
  t.field("destroytime", &Lookat::destroytime).field("head", &Lookat::head).op("expire", &Lookat::expire);
}

void Lookat::start() { scheduleCall("expire", static_cast<float>(destroytime)); }

void Lookat::expire() { object().destroy(); }

void Bullet::describe(lp::TypeBuilder<Bullet>& t) {
  t.field("lifeTime", &Bullet::lifeTime).op("expire", &Bullet::expire);
}

void Bullet::start() { scheduleCall("expire", lifeTime); }

// What was hit is not examined, so any reported collision removes the projectile.
void Bullet::onCollisionEnter(const lp::CollisionInfo&) { object().destroy(); }

void Bullet::expire() { object().destroy(); }

void EnablerExample::describe(lp::TypeBuilder<EnablerExample>& t) {
  t.field("Enable", &EnablerExample::Enable)
      .field("Move", &EnablerExample::Move)
      .field("Look", &EnablerExample::Look)
      .field("enable", &EnablerExample::enable)
      .op("but", &EnablerExample::but);
}

void EnablerExample::start() {
  // Without the button there is no label and no listener, but update still applies the flag to
  // Move.
  if (!present(*this, Enable, "Enable")) return;
  if (lp::SceneObject* label = Enable->object().findChild("Text")) enableText = label->get<lp::Text>();
  // A missing label is reported but does not stop the setup: the button still toggles, and update
  // skips the text.
  if (!enableText) designerError(*this, "Enable has no child \"Text\" with a Text");
  lp::Ref<EnablerExample> self(this);
  Enable->onClick.add([self] {
    if (EnablerExample* e = self.get()) e->enable = !e->enable;
  });
}

void EnablerExample::update() {
  if (enableText) enableText->text = enable ? "<color=red>Disable</color>" : "<color=lime>Enable</color>";
  // Written every frame, so a change made to the joystick's enabled state elsewhere lasts only
  // until the next update.
  if (present(*this, Move, "Move")) Move->setEnabled(enable);
}

// Only logs; the toggle is the listener added in start.
void EnablerExample::but() { lp::log("click to ho rha"); }

LP_REGISTER(rotate);
LP_REGISTER(rotation);
LP_REGISTER(revolveingg);
LP_REGISTER(Lookat);
LP_REGISTER(Bullet);
LP_REGISTER(EnablerExample);
LP_REGISTER(cameraefectlvl1);

void cameraefectlvl1::describe(lp::TypeBuilder<cameraefectlvl1>& t) { t.field("cam", &cameraefectlvl1::cam); }

void cameraefectlvl1::start() {
  // Switched off before the sway comes on, so that the sway goes to the camera left drawing the
  // view rather than to this one.
  if (cam) cam->setActive(false);
  lp::ScreenDistortion::switchOn(world());
}

} // namespace game
