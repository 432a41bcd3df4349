#pragma once
// The smallest world whose state follows the input, the frame times and the seed: a walker that moves
// with the key axes, hops while "Jump" is held and, at each new finger, puts its lamp at a random spot
// and switches it. Built in code the same way for the recording and for the replay.

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/replay/SessionRecorder.h"
#include "platform/replay/SessionReplayer.h"
#include "platform/ui/Ui.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace replaytest {

class Walker : public lp::SceneBehaviour {
public:
  /// Metres a second; a test changes it to play a build whose constant differs from the recorded one.
  inline static float speed = 2.0f;
  lp::Ref<lp::SceneObject> lamp;

  void update() override {
    lp::TouchInput* touch = lp::TouchInput::of(world());
    const float dt = world().time().deltaTime;
    lp::Vec3 step(touch->getAxisRaw("Horizontal"), touch->getButton("Jump") ? 1.0f : 0.0f,
                  touch->getAxisRaw("Vertical"));
    object().setPosition(object().position() + step * speed * dt);
    // The game's own writes during a frame: a recording must leave them out, the replay makes them again.
    touch->setAxisForFrame("Mouse X", step.x);
    for (const lp::Touch& t : lp::Input::of(world())->touches())
      if (t.phase == lp::TouchPhase::Began && lamp) {
        lamp->setActive(!lamp->activeSelf());
        lamp->setPosition({world().random().range(-5.0f, 5.0f), 0, t.position.x / 100.0f});
      }
  }
};

inline void buildFixture(lp::World& world) {
  lp::SceneObject* walker = world.createObject("Walker");
  lp::SceneObject* lamp = world.createObject("Lamp");
  walker->addBehaviour<Walker>()->lamp = lamp;
}

/// A world of the UI systems, with the recorder on from before the fixture is built.
struct RecordedFixture {
  lp::test::ScratchFolder folder{"lp_replay"};
  std::string path = folder.file("session.replay");
  lp::World world;
  lp::SessionRecorder* recorder = nullptr;

  explicit RecordedFixture(uint64_t seed = 7) {
    lp::installUi(world);
    world.random().setSeed(seed);
    world.prefs().setInt("key", 3);
    std::string error;
    recorder = lp::SessionRecorder::start(world, path, "", "default", error);
    EXPECT_TRUE(recorder) << error;
    buildFixture(world);
  }
  lp::Input& input() { return *lp::Input::of(world); }
  lp::TouchInput& touch() { return *lp::TouchInput::of(world); }
  /// Ends the recording and reads it back.
  lp::Recording finish() {
    EXPECT_TRUE(recorder->finish());
    lp::RecordingParseResult r = lp::readRecordingFile(path);
    EXPECT_TRUE(r.ok()) << r.error;
    return r.recording;
  }
  [[nodiscard]] std::string text() const {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

/// Plays `recording` into a fresh fixture world.
inline lp::ReplayVerdict replayFixture(const lp::Recording& recording) {
  lp::World world;
  lp::installUi(world);
  lp::SessionReplayer replay(recording);
  replay.prepare(world);
  buildFixture(world);
  while (replay.beforeFrame(world)) world.frame(replay.frameTime());
  return replay.finish(world);
}

} // namespace replaytest
