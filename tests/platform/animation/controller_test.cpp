// The controller as game code meets it: bad names, enabling, speed, time scale and swapping rigs.
#include "AnimationFixture.h"

#include "platform/core/SceneObject.h"

#include <algorithm>

using namespace lp;
using namespace animtest;

using Controller = AnimationFixture;

// The controller sits on Arm, not on the rig, so the log lines have to carry the full path
// Rig/Arm. Three rounds of the same bad calls make a repeated message visible.
TEST_F(Controller, unknownNamesLogOnceWithThePathAndChangeNothing) {
  arm->addBehaviour<AnimationController>()->setDescription(
      oneLayer({state("Idle", 1, true)}, {}, {param("speed", ParameterKind::Float)}));
  anim = arm->get<AnimationController>();
  for (int i = 0; i < 3; ++i) {
    anim->setBool("isGrounded", true);
    // The trigger call shares its unknown name with the bool call above, and both together may log
    // one line.
    anim->setTrigger("isGrounded");
    anim->play("HumanoidIdle");
    anim->crossFade("dan", 0.1f, 5);
    anim->setBool("speed", true); // the parameter exists, as a float
    frames(1);
  }
  EXPECT_EQ(Log::countSince(logMark, "Rig/Arm: AnimationController has no parameter \"isGrounded\""), 1u);
  EXPECT_EQ(Log::countSince(logMark, "Rig/Arm: AnimationController has no state \"HumanoidIdle\""), 1u);
  EXPECT_EQ(Log::countSince(logMark, "Rig/Arm: AnimationController has no layer 5"), 1u);
  EXPECT_EQ(Log::countSince(logMark, "parameter \"speed\" is a float, not a bool"), 1u);
  EXPECT_FALSE(anim->getBool("isGrounded"));
  EXPECT_EQ(anim->currentStateName(), "Idle");
  // Three frames of 0.125 s on a one-second state give 0.375, so the failed calls neither
  // restarted nor moved the clock.
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.375f);
}

TEST_F(Controller, brokenTransitionsAreDroppedAndNamed) {
  make(oneLayer({state("Idle", 1, true), state("Walk", 1, true)},
                {transition("Idle", "Wlak", {when("walking")}), transition("Idle", "Walk", {when("walkin")}),
                 transition("Idle", "Walk", {})},
                {param("walking", ParameterKind::Bool)}));
  // This would satisfy the first transition's condition, so its misspelled target is all that
  // stops it.
  anim->setBool("walking", true);
  frames(2);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_TRUE(Log::containsSince(logMark, "transition Idle -> Wlak on layer 0 leads to an unknown state"));
  EXPECT_TRUE(Log::containsSince(logMark, "reads an unknown parameter \"walkin\""));
  EXPECT_TRUE(Log::containsSince(logMark, "has neither conditions nor an exit time"));
}

TEST_F(Controller, missingTrackTargetIsLoggedAndTheRestStillMoves) {
  // The track without a target comes first, to show that it does not stop the one after it.
  make(oneLayer({state("Wave", 1, false,
                       {track("Leg", TrackProperty::Position, {{0.0f, {1, 1, 1}}}),
                        track("Arm", TrackProperty::Position, {{0.0f, {0, 3, 0}}})})}));
  frames(2);
  EXPECT_EQ(arm->localPosition().y, 3);
  EXPECT_EQ(Log::countSince(logMark, "Rig: animation track target \"Leg\" is not a child of the object"), 1u);
}

TEST_F(Controller, disabledControllerHoldsAndResumes) {
  make(oneLayer({state("Flag", 2, false,
                       {track("Arm", TrackProperty::Position, {{0.0f, {0, 0, 0}}, {2.0f, {0, 8, 0}}})})}));
  frames(4); // 0.5 s
  anim->setEnabled(false);
  frames(4);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
  EXPECT_NEAR(arm->localPosition().y, 2, 1e-5f);
  anim->setEnabled(true);
  frames(4);
  // Half a second before the pause and half after it make 1 s of 2, so y is 4. Had the clock run
  // while disabled, y would be 6.
  EXPECT_NEAR(arm->localPosition().y, 4, 1e-5f);
}

TEST_F(Controller, speedsScalePlaybackAndTimeScaleFreezesUnlessUnscaled) {
  Desc::State fast = state("Spin", 1, true);
  fast.speed = 2;
  make(oneLayer({fast}));
  // 0.5 times 2 is normal speed, so four frames give 0.5.
  anim->speed = 0.5f; // controller speed times state speed
  frames(4);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);

  world.time().timeScale = 0; // the in-level shop freezes the game
  frames(4);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
  anim->unscaledTime = true;
  frames(4);
  // normalizedTime goes on past a loop rather than wrapping: 0.5 plus another 0.5 reads 1, not 0.
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.0f);
}

TEST_F(Controller, swappingRigsKeepsSharedParametersAndRestartsStates) {
  make(oneLayer({state("Idle", 1, true), state("Walk", 1, true)}, {},
                {param("Horizontal", ParameterKind::Float), param("run", ParameterKind::Bool)}));
  anim->setFloat("Horizontal", 0.5f);
  anim->setBool("run", true);
  anim->play("Walk");
  frames(2);
  anim->setDescription(
      oneLayer({state("Stand", 1, true)}, {},
               {param("Horizontal", ParameterKind::Float), param("run", ParameterKind::Trigger)}));
  // Checked with no frame in between: swapping the description moves to the new start state at
  // once.
  EXPECT_EQ(anim->currentStateName(), "Stand");
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
  EXPECT_FLOAT_EQ(anim->getFloat("Horizontal"), 0.5f);
  EXPECT_FALSE(anim->getBool("run")) << "a parameter that changed kind starts from its default";
  frames(1);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.125f);
}

// play() acts at once, since no frame runs before the checks. The third argument is the start
// time; passing 0 restarts the state, while leaving it out keeps 0.25.
TEST_F(Controller, playKeepsARunningStateUnlessGivenATime) {
  make(oneLayer({state("Idle", 1, true)}));
  frames(2);
  anim->play("Idle");
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.25f);
  anim->play("Idle", 0, 0.0f);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
}

TEST_F(Controller, destroyedChildIsSkippedWithoutACrash) {
  make(oneLayer({state("Wave", 1, true, {track("Arm", TrackProperty::Position, {{0.0f, {0, 1, 0}}})})}));
  frames(1);
  arm->destroy();
  frames(3);
  EXPECT_EQ(world.find("Rig/Arm"), nullptr);
  // One frame before the child is destroyed and three after make 0.5: the clock goes on though its
  // one track has lost its target.
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
}

TEST(ControllerData, scenesCanReachEveryLevelOfTheDescriptionByFieldName) {
  // Walks the field tables the way the scene loader does: by name, through arrays and records.
  const TypeInfo& type = typeOf<AnimationController>();
  const FieldInfo* field = type.findField("description");
  ASSERT_NE(field, nullptr);
  AnimationController controller;
  // Fields are reached from the SceneBehaviour base, so the pointer is converted before its type
  // is lost in the call.
  void* at = field->access(static_cast<SceneBehaviour*>(&controller));
  auto member = [](const FieldType& t, void* record,
                   std::string_view name) -> std::pair<const FieldType*, void*> {
    for (const FieldInfo& f : *t.recordFields)
      if (f.name == name) return {f.type, f.access(record)};
    ADD_FAILURE() << "no field " << name << " in " << t.name;
    return {nullptr, nullptr};
  };
  // Resizes the array to n entries and returns the last, so n must be at least 1; n - 1 would wrap
  // at zero.
  auto element = [](const FieldType& t, void* array, size_t n) -> std::pair<const FieldType*, void*> {
    t.arrayResize(array, n);
    return {t.element, t.arrayAt(array, n - 1)};
  };
  auto [layers, layersAt] = member(*field->type, at, "layers");
  auto [layer, layerAt] = element(*layers, layersAt, 1);
  auto [states, statesAt] = member(*layer, layerAt, "states");
  auto [st, stAt] = element(*states, statesAt, 1);
  auto [tracks, tracksAt] = member(*st, stAt, "tracks");
  auto [tr, trAt] = element(*tracks, tracksAt, 1);
  auto [prop, propAt] = member(*tr, trAt, "property");
  ASSERT_EQ(prop->kind, FieldKind::Enum);
  auto rotation =
      std::find(prop->enumNames.begin(), prop->enumNames.end(), "rotation") - prop->enumNames.begin();
  // The name's place in enumNames is written as the value, so the names must be listed in the
  // order of the enum.
  prop->setInt(propAt, int(rotation));
  auto [mode, modeAt] = member(*layer, layerAt, "transitions");
  (void)modeAt;
  EXPECT_EQ(mode->kind, FieldKind::Array);
  // Read through the plain members, to prove the walk wrote into the controller itself and not a
  // copy.
  EXPECT_EQ(controller.description.layers[0].states[0].tracks[0].property, TrackProperty::Rotation);
}
