#pragma once
// A yard to walk the player in, headless: a floor, a character built in code as the player template
// builds it (capsule controller, PlayerMovement, a body with an animation controller and a head, a camera
// below it), the touch-input layer to push its stick and buttons, and a recording mixer to hear its steps.

#include "game/player/PlayerCamera.h"
#include "game/player/PlayerMovement.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace playertest {

/// One frame per physics step.
inline constexpr float kDt = 0.02f;

/// A world with every system the player uses.
struct Yard {
  lp::World world;
  lp::TouchInput* input = nullptr;
  size_t logMark = 0;

  Yard() {
    lp::Log::reset();
    lp::Log::setQuiet(true);
    lp::installUi(world);
    lp::installAudio(world);
    lp::installPhysics(world);
    lp::installAnimation(world);
    input = lp::TouchInput::of(world);
    logMark = lp::Log::mark();
  }

  [[nodiscard]] lp::RecordingMixer& mixer() { return *lp::installAudio(world).recording(); }

  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }
  void seconds(float s, float dt = kDt) { frames(static_cast<int>(std::lround(s / dt)), dt); }

  /// A 100 x 1 x 100 slab whose top is at y = 0, centred below `centre`.
  lp::SceneObject* floor(lp::Vec3 centre = {0, 0, 0}, lp::Vec3 size = {100, 1, 100}) {
    lp::SceneObject* o = world.createObject("Floor");
    o->setPosition(centre - lp::Vec3{0, 0.5f, 0});
    o->addBehaviour<lp::BoxCollider>()->size = size;
    return o;
  }

  /// The stick, as the on-screen joystick writes it.
  void stick(float h, float v) {
    input->setAxis("Horizontal", h);
    input->setAxis("Vertical", v);
  }

  [[nodiscard]] bool logged(std::string_view text) const { return lp::Log::containsSince(logMark, text); }
};

/// The player's animation parameters, with one looping state so the controller steps.
inline lp::AnimationDescription locomotionRig() {
  lp::AnimationDescription d;
  d.name = "rig";
  d.parameters = {{"Horizontal", lp::ParameterKind::Float, 0},
                  {"Vertical", lp::ParameterKind::Float, 0},
                  {"isGrounded", lp::ParameterKind::Bool, 0},
                  {"crouch", lp::ParameterKind::Trigger, 0},
                  {"nocrouch", lp::ParameterKind::Trigger, 0}};
  lp::AnimationDescription::Layer base;
  base.name = "Base";
  lp::AnimationDescription::State idle;
  idle.name = "idle";
  idle.loop = true;
  base.states.push_back(idle);
  d.layers.push_back(base);
  return d;
}

struct CharacterOptions {
  float walkSpeed = 3;
  float runSpeed = 6;
  bool animator = true;
  bool camera = true;
  std::vector<std::string> footsteps{"footstep_1", "footstep_2"};
  lp::SceneObject* parent = nullptr;
  lp::Vec3 position{0, 0.02f, 0};
};

/// The on-foot character: Player (tag "Player", controller, PlayerMovement) > Body (animator) > Head, and
/// Player > Camera (PlayerCamera) unless left out.
struct Character {
  lp::SceneObject* root = nullptr;
  lp::SceneObject* feet = nullptr;
  lp::SceneObject* body = nullptr;
  lp::SceneObject* head = nullptr;
  lp::SceneObject* camera = nullptr;
  lp::CharacterController* cc = nullptr;
  game::PlayerMovement* movement = nullptr;
  lp::AnimationController* anim = nullptr;
  game::PlayerCamera* look = nullptr;

  Character(Yard& yard, CharacterOptions o = {}) {
    lp::World& w = yard.world;
    w.beginConstruction();
    root = w.createObject("Player", o.parent);
    root->setTag("Player");
    root->setPosition(o.position);
    cc = root->addBehaviour<lp::CharacterController>();
    cc->center = {0, 0.9f, 0};
    cc->height = 1.8f;
    cc->radius = 0.3f;
    movement = root->addBehaviour<game::PlayerMovement>();
    movement->walkSpeed = o.walkSpeed;
    movement->runSpeed = o.runSpeed;
    for (const std::string& clip : o.footsteps) movement->FootstepSounds.emplace_back(clip);
    feet = w.createObject("Feet", root);
    feet->setLocalPosition({0, 0.05f, 0});
    movement->FootLocation = feet;

    body = w.createObject("Body", root);
    head = w.createObject("Head", w.createObject("Spine", body));
    head->setLocalPosition({0, 1.5f, 0});
    if (o.animator) {
      anim = body->addBehaviour<lp::AnimationController>();
      anim->description = locomotionRig();
      movement->CharacterAnimator = anim;
    }
    if (o.camera) {
      camera = w.createObject("Camera", root);
      camera->setLocalPosition({0, 2, -4});
      look = camera->addBehaviour<game::PlayerCamera>();
      look->MouseXInput = "Mouse X";
      look->MouseYInput = "Mouse Y";
      look->SwitchPerspectiveInput = "Perspective";
      look->mouseSensitivity = 100;
      look->CharacterAnimator = anim;
      look->FPS_CameraOffset = {0, 0.1f, 0.2f};
      look->FPS_MinMaxAngles = {-60, 60};
      look->TPS_CameraOffset = {0, 2, -4};
      look->TPS_MinMaxAngles = {-20, 15};
    }
    w.endConstruction();
  }

  [[nodiscard]] lp::Vec3 flat() const {
    lp::Vec3 p = root->position();
    return {p.x, 0, p.z};
  }
};

} // namespace playertest
