// The controller's step: state times, blends, transitions, events, state behaviours and the pose.
#include "platform/animation/AnimationRuntime.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace lp {

namespace {

enum Hook { kEnter, kUpdate, kExit };

// How many times `point` (plus whole loops when `periodic`) lies in the span a state covered in its last
// step. The start counts only for a state that just began, so each point is passed once.
int crossings(float from, float to, bool includeFrom, float point, bool periodic) {
  // Time that ran backwards counts as passing nothing.
  if (to < from) return 0;
  if (!periodic) return (includeFrom ? point >= from : point > from) && point <= to ? 1 : 0;
  // The first repetition of `point` at or after `from`.
  float p = point + std::max(0.0f, std::ceil(from - point));
  // The last step already counted a point lying exactly on its end. With point 0.25, from 0.9 and
  // to 2.3, p is 1.25 and the result is 2, for 1.25 and 2.25.
  if (!includeFrom && p <= from) p += 1;
  return p <= to ? 1 + int(std::floor(to - p)) : 0;
}

} // namespace

// ---- state changes ----------------------------------------------------------------------------------------

void AnimationController::Runtime::callBehaviours(int layer, int state, float normalizedTime, int which) {
  State& st = layers[size_t(layer)].states[size_t(state)];
  if (st.behaviours.empty()) return;
  StateInfo info{st.data->name, layer, normalizedTime, st.length, st.data->loop};
  for (AttachedBehaviour& b : st.behaviours) {
    if (which == kEnter)
      b.instance->onStateEnter(*owner, info);
    else if (which == kUpdate)
      b.instance->onStateUpdate(*owner, info);
    else
      b.instance->onStateExit(*owner, info);
  }
}

// `entered` is set before the callbacks, so if one of them leaves this state at once, the matching
// exit still runs. State and time go by value because `p` may be a layer slot that such a callback
// overwrites.
void AnimationController::Runtime::enterState(int layer, Playing& p) {
  if (p.state < 0) return;
  p.entered = true;
  callBehaviours(layer, p.state, p.time, kEnter);
}

// Clearing the flag first allows at most one exit per enter, and a state replaced before its enter
// ran gets none.
void AnimationController::Runtime::exitState(int layer, Playing& p) {
  if (p.state < 0 || !p.entered) return;
  p.entered = false;
  callBehaviours(layer, p.state, p.time, kExit);
}

// The layer already holds the new state when the exit callbacks run, so they can change it again;
// the old states live on only as local copies.
void AnimationController::Runtime::switchTo(int layer, int state, float normalizedTime) {
  ++busy;
  Layer& l = layers[size_t(layer)];
  Playing old = l.current, oldNext = l.next;
  const uint32_t serial = ++l.serial;
  l.started = true;
  l.current = {state, normalizedTime, normalizedTime, true, false};
  l.next = {};
  l.fadeElapsed = l.fadeDuration = 0;
  // A callback that changes the layer again wins; what this change still had to do is dropped.
  exitState(layer, old);
  if (l.serial == serial) exitState(layer, oldNext);
  if (l.serial == serial) enterState(layer, l.current);
  --busy;
}

void AnimationController::Runtime::startFade(int layer, int state, float seconds, float offset) {
  ++busy;
  Layer& l = layers[size_t(layer)];
  const uint32_t serial = ++l.serial;
  l.started = true;
  Playing finished;
  // During a blend, the state being blended into becomes the source with its time and entered flag
  // kept, so only the old source exits. With no blend running, `finished` stays at state -1 and
  // its exit does nothing.
  if (l.next.state >= 0) {
    finished = l.current;
    l.current = l.next;
  }
  l.next = {state, offset, offset, true, false};
  l.fadeElapsed = 0;
  l.fadeDuration = seconds;
  exitState(layer, finished);
  if (l.serial == serial) enterState(layer, l.next);
  --busy;
}

void AnimationController::Runtime::exitAll() {
  ++busy;
  for (size_t i = 0; i < layers.size(); ++i) {
    Playing a = layers[i].current, b = layers[i].next;
    // The flags are cleared before the callbacks, so one that changes the layer cannot make the
    // same state exit twice.
    layers[i].current.entered = layers[i].next.entered = false;
    exitState(int(i), a);
    exitState(int(i), b);
  }
  --busy;
}

// ---- the step ---------------------------------------------------------------------------------------------

void AnimationController::Runtime::advance(float dt) {
  ++busy;
  events.clear();
  updates.clear();
  for (size_t i = 0; i < layers.size(); ++i) advanceLayer(int(i), dt);
  applyPose();
  // Events and updates run after the pose, so what they read of the objects is this frame's.
  std::vector<QueuedEvent> firing;
  // A further step started by a callback would clear the member queues, so they are walked as
  // locals. `busy` stays raised until the last callback returns, because the queued events point
  // into the description.
  firing.swap(events);
  std::vector<QueuedUpdate> updating;
  updating.swap(updates);
  for (const QueuedEvent& e : firing) fireEvent(*e.event);
  for (const QueuedUpdate& u : updating) callBehaviours(u.layer, u.state, u.normalizedTime, kUpdate);
  --busy;
}

void AnimationController::Runtime::advanceLayer(int li, float dt) {
  Layer& l = layers[size_t(li)];
  if (l.current.state < 0) return;
  // switchTo and startFade also set `started`, so a default state left before the first step gets
  // no enter.
  if (!l.started) {
    l.started = true;
    enterState(li, l.current);
  }

  for (Playing* p : {&l.current, &l.next}) {
    if (p->state < 0) continue;
    const State& st = l.states[size_t(p->state)];
    p->stepStart = p->time;
    // Time counts lengths of the state and is not clamped: 0.5 seconds at speed 1 in a 2 second
    // state adds 0.25.
    p->time += dt * st.data->speed / st.length;
    queueEvents(li, *p);
    p->fresh = false;
  }

  if (l.next.state >= 0) {
    l.fadeElapsed += dt;
    if (l.fadeElapsed >= l.fadeDuration) {
      // The target moves over with its time and entered flag, so it does not enter again. The old
      // state exits last, when its callback already sees the blend finished.
      ++l.serial;
      Playing old = l.current;
      l.current = l.next;
      l.next = {};
      l.fadeElapsed = l.fadeDuration = 0;
      exitState(li, old);
    }
  }

  // No transition is tested while a blend runs, so triggers wait for its end; a blend that ended
  // just above lets one fire in this same step.
  if (l.next.state < 0) tryTransitions(li);

  // States a transition or a callback began in this step: their events at the start point.
  for (Playing* p : {&l.current, &l.next}) {
    if (p->state < 0) continue;
    if (p->fresh) {
      queueEvents(li, *p);
      p->fresh = false;
    }
    queueUpdates(li, *p);
  }
}

bool AnimationController::Runtime::exitReached(const Layer& l, float exitTime) const {
  const Playing& p = l.current;
  const State& st = l.states[size_t(p.state)];
  // These cases stay true once reached: an exit time of 1.5 in a loop is met halfway through the
  // second pass and from then on.
  if (!st.data->loop || exitTime >= 1) return p.time >= exitTime;
  // In a loop the exit point comes round once per pass.
  return crossings(p.stepStart, p.time, false, exitTime, true) > 0;
}

// An empty list holds, so an exit time alone can drive a transition. Triggers are only read here;
// tryTransitions clears them once every check has passed.
bool AnimationController::Runtime::conditionsHold(const Transition& t) const {
  for (const Condition& c : t.conditions) {
    const Param& p = params[size_t(c.param)];
    float v = p.kind == ParameterKind::Int     ? float(p.i)
              : p.kind == ParameterKind::Float ? p.f
                                               : (p.b ? 1.0f : 0.0f);
    bool ok = false;
    switch (c.mode) {
    case ConditionMode::IsTrue:
      ok = v != 0;
      break;
    case ConditionMode::IsFalse:
      ok = v == 0;
      break;
    case ConditionMode::Greater:
      ok = v > c.threshold;
      break;
    case ConditionMode::Less:
      ok = v < c.threshold;
      break;
    case ConditionMode::Equals:
      ok = p.kind == ParameterKind::Int ? p.i == int(c.threshold) : v == c.threshold;
      // Integers are compared as integers because a float cannot tell 16777217 from 16777216. The
      // threshold loses its fraction, so 2.7 matches 2.
      break;
    case ConditionMode::NotEquals:
      ok = p.kind == ParameterKind::Int ? p.i != int(c.threshold) : v != c.threshold;
      break;
    }
    if (!ok) return false;
  }
  return true;
}

bool AnimationController::Runtime::tryTransitions(int li) {
  Layer& l = layers[size_t(li)];
  // List order is priority: the first transition that passes wins, and at most one fires per call.
  for (const Transition& t : l.transitions) {
    if (t.from >= 0 && t.from != l.current.state) continue;
    // Without this, an any-state transition whose conditions stay true would keep restarting its
    // target.
    if (t.from < 0 && t.to == l.current.state && !t.toSelf) continue;
    if (t.exitTime >= 0 && !exitReached(l, t.exitTime)) continue;
    if (!conditionsHold(t)) continue;
    // Triggers are cleared before the switch, so one set again inside a callback survives for a
    // later transition.
    for (const Condition& c : t.conditions)
      if (params[size_t(c.param)].kind == ParameterKind::Trigger) params[size_t(c.param)].b = false;
    if (t.duration <= 0)
      switchTo(li, t.to, t.offset);
    else
      startFade(li, t.to, t.duration, t.offset);
    return true;
  }
  return false;
}

void AnimationController::Runtime::queueEvents(int li, Playing& p) {
  const State& st = layers[size_t(li)].states[size_t(p.state)];
  // A long step that covers two loops queues the event twice. The queue follows list order, not
  // event time.
  for (const AnimationDescription::Event& e : st.data->events)
    for (int n = crossings(p.stepStart, p.time, p.fresh, e.time, st.data->loop); n > 0; --n)
      events.push_back({&e});
}

void AnimationController::Runtime::queueUpdates(int li, const Playing& p) {
  if (!layers[size_t(li)].states[size_t(p.state)].behaviours.empty())
    updates.push_back({li, p.state, p.time});
}

void AnimationController::Runtime::fireEvent(const AnimationDescription::Event& e) {
  SceneObject& o = owner->object();
  // Receivers are gathered first because a call may add or destroy behaviours; a reference that
  // has become null is skipped below.
  std::vector<Ref<SceneBehaviour>> receivers;
  for (auto& b : o.behaviours())
    if (b->type().findOperation(e.operation)) receivers.emplace_back(b.get());
  if (receivers.empty()) {
    const std::string path = o.path();
    logOnce("anim-event:" + path + ":" + e.operation,
            path + ": animation event " + e.operation + " has no receiver on the object");
    return;
  }
  for (auto& r : receivers) {
    SceneBehaviour* b = r.get();
    if (!b) continue;
    const Operation* op = b->type().findOperation(e.operation);
    Value arg;
    switch (op->arg) {
    case ArgKind::None:
      break;
    case ArgKind::Bool:
      arg = e.intArgument != 0;
      break;
    case ArgKind::Int:
      arg = e.intArgument;
      break;
    case ArgKind::Float:
      arg = e.floatArgument;
      break;
    case ArgKind::String:
      arg = e.stringArgument;
      break;
    }
    b->call(e.operation, arg);
  }
}

// ---- the pose ---------------------------------------------------------------------------------------------

void AnimationController::Runtime::resolveChannels() {
  // Set even when a lookup fails, so a missing target is not searched for again; its null object
  // is skipped when the pose is written.
  channelsResolved = true;
  SceneObject& self = owner->object();
  for (Channel& c : channels) {
    SceneObject* o = c.target.empty() ? &self : self.findChild(c.target);
    if (!o) {
      const std::string path = self.path();
      logOnce("anim-target:" + path + ":" + c.target,
              path + ": animation track target \"" + c.target + "\" is not a child of the object");
      continue;
    }
    c.object = o;
    // The rest pose is read before the first write. Each step builds up from it again, so a
    // half-weight layer does not creep towards its target frame by frame.
    c.restValue = c.property == TrackProperty::Scale ? o->localScale() : o->localPosition();
    c.restRotation = o->localRotation();
  }
}

Vec3 AnimationController::Runtime::sample(const State& s, int track, float normalizedTime) const {
  float t = s.data->loop ? repeat(normalizedTime, 1.0f) : clamp01(normalizedTime);
  return s.data->tracks[size_t(track)].sample(t * s.length);
}

void AnimationController::Runtime::applyPose() {
  if (!channelsResolved) resolveChannels();
  const size_t n = channels.size();
  if (n == 0) return;
  poseValues.resize(n);
  poseRotations.resize(n);
  poseWritten.assign(n, 0);
  for (size_t c = 0; c < n; ++c) {
    poseValues[c] = channels[c].restValue;
    poseRotations[c] = channels[c].restRotation;
  }

  auto trackFor = [](const State& s, int channel) {
    return size_t(channel) < s.trackOfChannel.size() ? s.trackOfChannel[size_t(channel)] : -1;
  };

  for (size_t li = 0; li < layers.size(); ++li) {
    const Layer& l = layers[li];
    if (l.current.state < 0) continue;
    const float weight = li == 0 ? 1.0f : l.weight;
    if (weight <= 0) continue;
    const State& a = l.states[size_t(l.current.state)];
    const State* b = l.next.state >= 0 ? &l.states[size_t(l.next.state)] : nullptr;
    // A blend 0.1 seconds into 0.25 gives 0.4; a zero duration shows the target at once instead of
    // dividing by zero.
    const float blend = !b ? 0.0f : l.fadeDuration > 0 ? clamp01(l.fadeElapsed / l.fadeDuration) : 1.0f;

    // A state that leaves a channel alone passes on what the layers below made of it.
    for (int c : l.channels) {
      const int ta = trackFor(a, c), tb = b ? trackFor(*b, c) : -1;
      if (ta < 0 && tb < 0) continue;
      const size_t ci = size_t(c);
      if (channels[ci].property == TrackProperty::Rotation) {
        const Quat below = poseRotations[ci];
        Quat q = ta >= 0 ? fromEuler(sample(a, ta, l.current.time)) : below;
        if (b) q = slerp(q, tb >= 0 ? fromEuler(sample(*b, tb, l.next.time)) : below, blend);
        poseRotations[ci] = weight >= 1 ? q : slerp(below, q, weight);
      } else {
        const Vec3 below = poseValues[ci];
        Vec3 v = ta >= 0 ? sample(a, ta, l.current.time) : below;
        // A state without this track stands in with `below`, so the property eases in or out. With
        // below 2, a track at 6 fading out at blend 0.25 gives 5, and layer weight 0.5 then makes
        // it 3.5.
        if (b) v = lerp(v, tb >= 0 ? sample(*b, tb, l.next.time) : below, blend);
        poseValues[ci] = lerp(below, v, weight);
      }
      poseWritten[ci] = 1;
    }
  }

  for (size_t c = 0; c < n; ++c) {
    SceneObject* o = channels[c].object.get();
    // A channel that no contributing state animates is not written, which leaves the property to
    // other code.
    if (!poseWritten[c] || !o) continue;
    switch (channels[c].property) {
    case TrackProperty::Position:
      o->setLocalPosition(poseValues[c]);
      break;
    case TrackProperty::Rotation:
      o->setLocalRotation(poseRotations[c]);
      break;
    case TrackProperty::Scale:
      o->setLocalScale(poseValues[c]);
      break;
    }
  }
}

} // namespace lp
