#pragma once
// A world with the audio system and a content folder of its own, into which tests write small WAV files.

#include "tests/support/TempContent.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace audiotest {

using lp::test::TempContent;

class AudioFixture : public ::testing::Test {
protected:
  AudioFixture() {
    lp::Log::setQuiet(true);
    lp::Log::reset();
    logMark = lp::Log::mark();
    audio = &lp::installAudio(world);
    mixer = audio->recording();
  }

  /// A source on a new object, with `clip` and play-on-awake off unless asked.
  lp::AudioSource& source(const std::string& clip, bool playOnAwake = false) {
    lp::SceneObject* o = world.createObject("Speaker" + std::to_string(++m_objects));
    world.beginConstruction(); // fields are set before the source wakes, as a scene file does
    auto* s = o->addBehaviour<lp::AudioSource>();
    s->clip = lp::SoundClip(clip);
    s->playOnAwake = playOnAwake;
    world.endConstruction();
    return *s;
  }

  void frames(int n, float dt = 0.125f) {
    for (int i = 0; i < n; ++i) world.frame(dt);
  }

  TempContent content;
  lp::World world;
  lp::Audio* audio = nullptr;
  lp::RecordingMixer* mixer = nullptr;
  size_t logMark = 0;

private:
  int m_objects = 0;
};

} // namespace audiotest
