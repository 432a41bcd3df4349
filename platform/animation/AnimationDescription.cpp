/*
 * Binds the fields of the animation data to the text keys they are loaded by, and evaluates
 * keyframe tracks. The describe functions nest: the top-level record lists parameters and layers,
 * and a layer's record leads on through states and transitions to tracks, events and conditions.
 * Sampling is separate from this and keeps no state, so it depends only on the keys and the time
 * passed in.
 */
#include "platform/animation/AnimationDescription.h"

#include <algorithm>

namespace lp {

using Desc = AnimationDescription;

void Desc::Parameter::describe(RecordBuilder<Parameter>& b) {
  // The key for `defaultValue` is "default", unlike the member's name; data written with one key
  // is not found under another.
  b.field("name", &Parameter::name)
      .field("kind", &Parameter::kind)
      .field("default", &Parameter::defaultValue);
}

void Desc::Key::describe(RecordBuilder<Key>& b) { b.field("time", &Key::time).field("value", &Key::value); }

void Desc::Track::describe(RecordBuilder<Track>& b) {
  b.field("target", &Track::target).field("property", &Track::property).field("keys", &Track::keys);
}

// Keys must be in ascending time order for the search to work. Rotation tracks interpolate their
// Euler degrees as plain numbers, so 350 to 10 turns back through 180.
Vec3 Desc::Track::sample(float seconds) const {
  if (keys.empty()) return {0, 0, 0};
  if (seconds <= keys.front().time) return keys.front().value;
  if (seconds >= keys.back().time) return keys.back().value;
  // The returns above leave a time strictly between the first and last key, so `after` has a key
  // before it and is not the end. With keys 0 at 0 s and 10 at 2 s, 0.5 s gives t 0.25 and value
  // 2.5.
  auto after =
      std::upper_bound(keys.begin(), keys.end(), seconds, [](float t, const Key& k) { return t < k.time; });
  const Key& b = *after;
  const Key& a = *(after - 1);
  float span = b.time - a.time;
  float t = span > 0 ? (seconds - a.time) / span : 1.0f;
  return a.value + (b.value - a.value) * t;
}

void Desc::Event::describe(RecordBuilder<Event>& b) {
  b.field("time", &Event::time)
      .field("operation", &Event::operation)
      .field("intArgument", &Event::intArgument)
      .field("floatArgument", &Event::floatArgument)
      .field("stringArgument", &Event::stringArgument);
}

void Desc::Setting::describe(RecordBuilder<Setting>& b) {
  b.field("name", &Setting::name).field("value", &Setting::value);
}

void Desc::Behaviour::describe(RecordBuilder<Behaviour>& b) {
  b.field("type", &Behaviour::type).field("settings", &Behaviour::settings);
}

void Desc::State::describe(RecordBuilder<State>& b) {
  b.field("name", &State::name)
      .field("length", &State::length)
      .field("speed", &State::speed)
      .field("loop", &State::loop)
      .field("tracks", &State::tracks)
      .field("events", &State::events)
      .field("behaviours", &State::behaviours);
}

void Desc::Condition::describe(RecordBuilder<Condition>& b) {
  b.field("parameter", &Condition::parameter)
      .field("mode", &Condition::mode)
      .field("threshold", &Condition::threshold);
}

void Desc::Transition::describe(RecordBuilder<Transition>& b) {
  b.field("from", &Transition::from)
      .field("to", &Transition::to)
      .field("conditions", &Transition::conditions)
      .field("exitTime", &Transition::exitTime)
      .field("duration", &Transition::duration)
      .field("offset", &Transition::offset)
      .field("canTransitionToSelf", &Transition::canTransitionToSelf);
}

void Desc::Layer::describe(RecordBuilder<Layer>& b) {
  b.field("name", &Layer::name)
      .field("weight", &Layer::weight)
      .field("defaultState", &Layer::defaultState)
      .field("states", &Layer::states)
      .field("transitions", &Layer::transitions);
}

void Desc::describe(RecordBuilder<AnimationDescription>& b) {
  b.field("name", &AnimationDescription::name)
      .field("parameters", &AnimationDescription::parameters)
      .field("layers", &AnimationDescription::layers);
}

} // namespace lp
