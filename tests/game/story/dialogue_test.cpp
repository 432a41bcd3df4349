// Dialogue text: the dialogue box typing its sentences, the typewriter label, and the small helpers
// around talking characters and cutscenes.
#include "StoryKit.h"

#include "game/level/DialogueHelpers.h"
#include "game/level/DialogueText.h"
#include "platform/ui/Text.h"

using namespace storytest;

namespace {

// A complete dialogue wired by hand: the trigger volume carrying the behaviour, the box with its
// sentence and two buttons, and the sprint and pause objects that give way while it is open.
struct Dialogue {
  game::newdialogue* box = nullptr;
  lp::Text* text = nullptr;
  lp::SceneObject *next = nullptr, *exit = nullptr, *system = nullptr, *sprint = nullptr, *pause = nullptr,
                  *trigger = nullptr;

  // The volume is placed at x = 5, so a test that builds a second dialogue in the same level has
  // to move that one's trigger away. The sentences are set here, before the next frame, because
  // the exit button already depends on their number in the first frame.
  Dialogue(StoryLevel& s, std::vector<std::string> sentences) {
    box = s.volume<game::newdialogue>("Neighbour", {5, 0, 0});
    trigger = &box->object();
    system = leveltest::uiObject(s.world, "DialogueBox", nullptr, false);
    text = leveltest::widget<lp::Text>(s.world, "Sentence", system);
    next = leveltest::uiObject(s.world, "Continue", system, false);
    exit = leveltest::uiObject(s.world, "Exit", system, false);
    sprint = s.world.createObject("Sprint");
    pause = s.world.createObject("Pause");
    box->textDisplay = text;
    box->sentences = std::move(sentences);
    box->typespeed = 0.05f;
    box->continuebutton = next;
    box->exitButton = exit;
    box->system = system;
    box->sprint = sprint;
    box->pausebtn = pause;
    box->gm = &s.gm->object();
    // The dialogue's own trigger is the object it switches off on exit, which is why the tests
    // look at trigger to see that the conversation is over.
    box->dialobj = trigger;
  }
  // This reads the button's own flag and not whether its parents are on, so a button can count as
  // shown while the box around it is still closed. The one-sentence test relies on that for exit.
  [[nodiscard]] bool continueShown() const { return next->activeSelf(); }
  [[nodiscard]] bool exitShown() const { return exit->activeSelf(); }
};

// Gives the character one animation layer whose state name tells which trigger fired last. No
// start state is named; the talktrigger test expects "idle", the first in the list, until a
// trigger fires.
lp::AnimationController* talkingCharacter(StoryLevel& s, lp::SceneObject* character) {
  lp::AnimationDescription d;
  for (const char* t : {"talk", "notalk", "scare"})
    d.parameters.push_back({t, lp::ParameterKind::Trigger, 0});
  lp::AnimationDescription::Layer base;
  base.name = "Base";
  for (const char* state : {"idle", "talking", "quiet", "scared"})
    base.states.push_back({state, 1, 1, true, {}, {}, {}});
  // Each transition starts from "any" and lasts 0 s, so a trigger takes effect from whichever
  // state the character is in and no blend delays the state name that the tests read.
  auto on = [](const char* trigger, const char* to) {
    lp::AnimationDescription::Transition t;
    t.from = "any";
    t.to = to;
    t.duration = 0;
    t.canTransitionToSelf = true;
    t.conditions.push_back({trigger, lp::ConditionMode::IsTrue, 0});
    return t;
  };
  base.transitions = {on("talk", "talking"), on("notalk", "quiet"), on("scare", "scared")};
  d.layers.push_back(base);
  auto* a = character->addBehaviour<lp::AnimationController>();
  a->setDescription(d);
  (void)s;
  return a;
}

} // namespace

TEST(newdialogue, threeSentencesOfferContinueOnlyWhenTypedAndExitFromTheLast) {
  StoryLevel s;
  s.startPlay();
  Dialogue d(s, {"Hi there.", "Nice day.", "Bye!"});
  // Nobody has entered the volume yet. With three sentences exit must stay hidden here, in
  // contrast to a dialogue whose first sentence is also its last.
  s.run(0.2f);
  EXPECT_FALSE(d.exitShown());
  EXPECT_FALSE(d.system->activeSelf());

  s.stepInto({5, 0, 0});
  EXPECT_TRUE(d.system->activeSelf());
  EXPECT_FALSE(d.sprint->activeSelf() || d.pause->activeSelf());
  EXPECT_FALSE(s.controlsShown());

  for (const std::string sentence : {"Hi there.", "Nice day."}) {
    SCOPED_TRACE(sentence);
    // Typed a character every 0.05 s: half-way it is a prefix and continue stays hidden.
    s.run(0.2f);
    EXPECT_FALSE(d.continueShown());
    EXPECT_TRUE(sentence.starts_with(d.text->text));
    // An empty or finished text would also pass the prefix check, so the length is what shows that
    // typing is still under way.
    EXPECT_LT(d.text->text.size(), sentence.size());
    s.run(0.4f);
    EXPECT_EQ(d.text->text, sentence);
    EXPECT_TRUE(d.continueShown());
    EXPECT_FALSE(d.exitShown());
    // No frame runs between this call and the checks below, so the call itself hides continue,
    // clears the old sentence and types the first character of the new one.
    d.box->nextsentence();
    EXPECT_FALSE(d.continueShown());
    EXPECT_EQ(d.text->text.size(), 1u) << "the next sentence starts on a clear box";
  }
  s.run(0.05f);
  EXPECT_TRUE(d.exitShown()) << "the last sentence shows exit at once";
  // "Bye!" needs only about 0.2 s, so by now a continue button that came with the end of typing
  // would have appeared.
  s.run(1);
  EXPECT_EQ(d.text->text, "Bye!");
  EXPECT_FALSE(d.continueShown()) << "and never continue";

  // Undoes what stepping in did to the box, the two objects and the controls, and also switches
  // the trigger off.
  d.box->exitdialogue();
  EXPECT_FALSE(d.system->activeSelf());
  EXPECT_FALSE(d.trigger->activeSelf());
  EXPECT_TRUE(d.sprint->activeSelf() && d.pause->activeSelf());
  EXPECT_TRUE(s.controlsShown());
}

TEST(newdialogue, aOneSentenceDialogueShowsExitFromItsFirstFrameAndAnEmptyOneSaysSo) {
  StoryLevel s;
  Dialogue one(s, {"Hello."});
  s.run(0.05f);
  EXPECT_TRUE(one.exitShown());

  // The mark is taken before the empty dialogue exists, so the search covers whatever it logs from
  // its creation on.
  const size_t mark = lp::Log::mark();
  Dialogue none(s, {});
  // Both dialogues are built at x = 5. Moving this one to the other side lets the player walk into
  // it without meeting the first.
  none.trigger->setPosition({-5, 0, 0});
  s.run(0.05f);
  s.walkTo({-5, 0, 0});
  EXPECT_TRUE(lp::Log::containsSince(mark, "sentences holds no sentence 0"));
}

TEST(typewriter, typesItsTextAgainFromTheStartWhenSwitchedBackOnMidway) {
  StoryLevel s;
  lp::Text* label = leveltest::widget<lp::Text>(s.world, "Caption", nullptr, false);
  // The text is in place before the label is switched on, because the behaviour takes its story
  // from the label and then types over it.
  label->text = "Dinner at six";
  auto* type = label->object().addBehaviour<game::typewriter>();
  label->object().setActive(true);
  // Characters fall due at 0, 0.125, 0.25 and 0.375 s, and the fifth only at 0.5 s, so 0.45 s
  // shows four.
  s.run(0.45f, 0.025f);
  EXPECT_EQ(label->text, "Dinn") << "a character every 0.125 s, the first at once";

  // Off and on again mid-word, by the object and by the behaviour alone.
  label->object().setActive(false);
  // No frame runs before the next check: switching on clears the label and types the first
  // character within this call.
  label->object().setActive(true);
  EXPECT_EQ(label->text, "D");
  s.run(0.3f, 0.025f);
  type->setEnabled(false);
  type->setEnabled(true);
  // Thirteen characters end at 12 x 0.125 = 1.5 s, so 2 s is enough for one run. An earlier run
  // still typing alongside would add letters of its own to the label.
  s.run(2, 0.025f);
  EXPECT_EQ(label->text, "Dinner at six") << "the whole story, typed once, after being cut off twice";
}

TEST(talktrigger, talksToThePlayerAndFallsQuietWhenanythingLeaves) {
  StoryLevel s;
  s.startPlay();
  lp::SceneObject* dummy = s.world.createObject("Grandpa");
  lp::AnimationController* anim = talkingCharacter(s, dummy);
  auto* talk = s.volume<game::talktrigger>("Porch", {5, 0, 0}, {4, 2, 4});
  talk->dummy = dummy;
  // The volume reaches from z = -2 to 2, so the car starts outside it, drives in and later backs
  // out the same way.
  s.carAt({5, 0.7f, -6});
  s.driveTo({5, 0.7f, 0});
  s.run(0.1f);
  EXPECT_EQ(anim->currentStateName(0), "idle") << "the car is no one to talk to";
  s.driveTo({5, 0.7f, -6});
  s.run(0.1f);
  EXPECT_EQ(anim->currentStateName(0), "quiet") << "notalk for any collider leaving";
  // The character is in "quiet" at this point, so reaching "talking" shows that the player's entry
  // fires its trigger even after a notalk.
  s.walkTo({5, 0, 0});
  s.run(0.1f);
  EXPECT_EQ(anim->currentStateName(0), "talking");
}

TEST(DialogueHelpers, smallHelpersSwitchWhatTheyName) {
  StoryLevel s;
  s.startPlay();
  {
    SCOPED_TRACE("help: the wife walking in scares the character and shows the cut camera for 2 s");
    lp::SceneObject* dummy = s.world.createObject("Husband");
    lp::AnimationController* anim = talkingCharacter(s, dummy);
    auto* h = s.volume<game::help>("Kitchen", {0, 0, 10});
    h->dummy = dummy;
    h->cutcam = s.world.createObject("CutCam");
    h->cutcam->setActive(false);
    h->vcontrols = s.world.createObject("V");
    h->mbcontrols = s.world.createObject("MB");
    h->others = s.world.createObject("Others");
    lp::SceneObject* wife = s.world.createObject("Wife");
    // The wife is put together while switched off, so tag, position and controller are all in
    // place when she comes to life.
    wife->setActive(false);
    wife->setTag("wife");
    wife->setPosition({0, 1, 16});
    wife->addBehaviour<lp::CharacterController>();
    wife->setActive(true);
    auto* cc = wife->get<lp::CharacterController>();
    // Thirty moves of 0.2 take her from z = 16 to 10, the middle of the kitchen volume. They last
    // only 0.6 s, so the 2 s cut camera is still on when the checks follow.
    for (int i = 0; i < 30; ++i) {
      cc->move({0, 0, -0.2f});
      s.world.frame(0.02f);
    }
    EXPECT_EQ(anim->currentStateName(0), "scared");
    EXPECT_TRUE(h->cutcam->activeSelf());
    EXPECT_FALSE(h->vcontrols->activeSelf() || h->mbcontrols->activeSelf() || h->others->activeSelf());
    // She entered during the walk, so 2.1 s from here is past the end of the 2 s whichever frame
    // it was.
    s.run(2.1f);
    EXPECT_FALSE(h->cutcam->activeSelf());
    EXPECT_TRUE(h->vcontrols->activeSelf() && h->mbcontrols->activeSelf() && h->others->activeSelf());
  }
  {
    SCOPED_TRACE("scriptext: held, it pushes its object 0.2 along its own -x every frame");
    lp::SceneObject* pram = s.world.createObject("Pram");
    pram->setEulerAngles({0, 90, 0}); // its own x is the world's -z
    auto* push = leveltest::uiObject(s.world, "PushButton", nullptr)->addBehaviour<game::scriptext>();
    // The button pushes whatever player names. The 90 degree turn makes its own -x the world's +z,
    // so five frames of 0.2 give z = 1.0.
    push->player = pram;
    push->onPointerDown({});
    s.run(0.1f, 0.02f);
    EXPECT_NEAR(pram->position().z, 1.0f, 1e-4) << "five frames";
    push->onPointerUp({});
    s.run(0.1f, 0.02f);
    EXPECT_NEAR(pram->position().z, 1.0f, 1e-4);
  }
  {
    SCOPED_TRACE("INSTRUCTION, skipbutton and cutsecengui");
    auto* book = s.world.createObject("Manual")->addBehaviour<game::INSTRUCTION>();
    book->book = s.world.createObject("Page");
    // The page starts out visible, so it is closed first; opening it first would prove nothing.
    book->offinstruct();
    EXPECT_FALSE(book->book->activeSelf());
    book->oninstruct();
    EXPECT_TRUE(book->book->activeSelf());
    auto* skip = s.world.createObject("Skip")->addBehaviour<game::skipbutton>();
    skip->dialogskip = s.world.createObject("SkipPanel");
    skip->btnskip();
    EXPECT_FALSE(skip->dialogskip->activeSelf());
    lp::SceneObject* cut = s.world.createObject("CutsceneGui");
    // Kept off until gm is set, so that the behaviour has its manager when it is switched on, and
    // so that the HUD can be seen drawing beforehand.
    cut->setActive(false);
    cut->addBehaviour<game::cutsecengui>()->gm = &s.gm->object();
    EXPECT_TRUE(StoryLevel::drawing(s.hud->HUD));
    cut->setActive(true);
    s.run(0.05f);
    EXPECT_FALSE(StoryLevel::drawing(s.hud->HUD));
  }
}
