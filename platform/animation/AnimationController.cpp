// The controller's public face: designer fields, binding a description, parameters and queries.
#include "platform/animation/AnimationController.h"

#include "platform/animation/AnimationRuntime.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>

namespace lp {

LP_REGISTER(AnimationController);

void AnimationController::describe(TypeBuilder<AnimationController>& t) {
  t.field("description", &AnimationController::description)
      .field("speed", &AnimationController::speed)
      .field("unscaledTime", &AnimationController::unscaledTime);
}

// Defaulted here because destroying the Runtime behind m_rt needs its full type, which
// AnimationRuntime.h supplies.
AnimationController::AnimationController() = default;
AnimationController::~AnimationController() = default;

namespace {

// The name queries return references, so "no state" needs a string that outlives the call.
const std::string kNoName;

const char* kindName(ParameterKind k) {
  switch (k) {
  case ParameterKind::Bool:
    return "bool";
  case ParameterKind::Int:
    return "int";
  case ParameterKind::Float:
    return "float";
  case ParameterKind::Trigger:
    return "trigger";
  }
  return "?";
}

// The shortest state a designer can give; keeps normalised time finite.
constexpr float kMinLength = 1e-4f;

} // namespace

// ---- binding ----------------------------------------------------------------------------------------------

AnimationController::Runtime& AnimationController::rt() const {
  // Binding waits for first use, so parameters can be set and states queried before the controller
  // is ever stepped.
  if (!m_rt) bind();
  return *m_rt;
}

// Builds a complete new Runtime beside the old one and swaps it in at the end. Faulty entries are
// logged and left out while the rest still binds. It is const because the const queries reach it
// through rt.
void AnimationController::bind() const {
  auto* self = const_cast<AnimationController*>(this);
  auto r = std::make_unique<Runtime>(*self);
  // Everything below works on this copy. The key sorting leaves the designer's description as it
  // was, and the pointers kept in the states stay good for as long as the Runtime lives.
  r->desc = description;
  const std::string path = object().path();
  auto complain = [&](const std::string& what) {
    // The message is part of the key, so each fault of an object has its own entry and binding
    // again does not repeat it.
    logOnce("anim-desc:" + path + ":" + what, path + ": " + what);
  };

  for (const AnimationDescription::Parameter& p : r->desc.parameters) {
    // The first listing wins; a later one with the same name is dropped, even if its kind differs.
    if (r->findParam(p.name) >= 0) {
      complain("animation parameter \"" + p.name + "\" is listed twice");
      continue;
    }
    // One default number serves all kinds: 2.7 gives true as a bool, 2 as an int and 2.7 as a
    // float.
    Runtime::Param slot{p.name, p.kind, p.defaultValue != 0, static_cast<int>(p.defaultValue),
                        p.defaultValue};
    // On a rebind a parameter keeps its live value if name and kind both match, and that includes
    // a trigger still set. A float redefined as an int starts from its new default.
    if (m_rt)
      if (int old = m_rt->findParam(p.name); old >= 0 && m_rt->params[size_t(old)].kind == p.kind)
        slot = m_rt->params[size_t(old)];
    r->params.push_back(std::move(slot));
  }

  // Finds or adds the channel for a target and property pair. Channels are shared by all layers
  // and are referred to by index, since the vector may move its elements as it grows.
  auto channelOf = [&](const AnimationDescription::Track& t) {
    for (size_t i = 0; i < r->channels.size(); ++i)
      if (r->channels[i].target == t.target && r->channels[i].property == t.property) return int(i);
    r->channels.push_back({t.target, t.property, {}, {}, kIdentity});
    return int(r->channels.size() - 1);
  };

  for (size_t li = 0; li < r->desc.layers.size(); ++li) {
    AnimationDescription::Layer& ld = r->desc.layers[li];
    Runtime::Layer layer;
    layer.name = ld.name;
    // Layer 0 is the base and is held at full weight whatever the description says; setLayerWeight
    // keeps the same rule.
    layer.weight = li == 0 ? 1.0f : clamp01(ld.weight);
    for (AnimationDescription::State& sd : ld.states) {
      if (r->findState(layer, sd.name) >= 0) {
        complain("animation state \"" + sd.name + "\" is listed twice on layer " + std::to_string(li));
        continue;
      }
      Runtime::State st;
      // Points into r->desc, whose layer and state lists must therefore not be resized after this.
      st.data = &sd;
      st.length = std::max(sd.length, kMinLength);
      std::vector<std::pair<int, int>> tracks; // channel, track
      for (size_t ti = 0; ti < sd.tracks.size(); ++ti) {
        auto& keys = sd.tracks[ti].keys;
        // The sort is stable so that two keys at the same time keep their listed order.
        std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
        tracks.emplace_back(channelOf(sd.tracks[ti]), int(ti));
      }
      for (auto [channel, track] : tracks) {
        // Grown only to the highest channel this state uses, with -1 for channels it does not
        // animate. Tracks 0 and 1 on channels 0 and 2 give {0, -1, 1}. The table can be shorter
        // than the channel list, so check its size before indexing.
        if (st.trackOfChannel.size() <= size_t(channel)) st.trackOfChannel.resize(size_t(channel) + 1, -1);
        st.trackOfChannel[size_t(channel)] = track;
        // The layer collects each channel used by its states once, however many states share it.
        if (std::find(layer.channels.begin(), layer.channels.end(), channel) == layer.channels.end())
          layer.channels.push_back(channel);
      }
      for (const AnimationDescription::Behaviour& bd : sd.behaviours) {
        const StateBehaviourType* type = StateBehaviourRegistry::find(bd.type);
        if (!type) {
          complain("state \"" + sd.name + "\" names an unknown state behaviour \"" + bd.type + "\"");
          continue;
        }
        // Each state gets its own instance, so settings on one do not leak into another state that
        // names the same type.
        Runtime::AttachedBehaviour ab{type, type->create()};
        for (const AnimationDescription::Setting& s : bd.settings) {
          std::string error;
          // A setting that fails is reported, but the behaviour is still attached with the
          // settings that worked.
          if (!StateBehaviourRegistry::applySetting(*type, *ab.instance, s.name, s.value, error))
            complain("state \"" + sd.name + "\": " + error);
        }
        st.behaviours.push_back(std::move(ab));
      }
      layer.states.push_back(std::move(st));
    }

    // Runs after all the layer's states are in place, because the names are resolved to state
    // indexes here.
    for (const AnimationDescription::Transition& td : ld.transitions) {
      Runtime::Transition t;
      const std::string label = "transition " + td.from + " -> " + td.to + " on layer " + std::to_string(li);
      // A transition from any state skips the lookup and keeps the negative `from` by which the
      // partition below recognises it.
      if (td.from != AnimationDescription::kAnyState && (t.from = r->findState(layer, td.from)) < 0) {
        complain(label + " leaves an unknown state");
        continue;
      }
      if ((t.to = r->findState(layer, td.to)) < 0) {
        complain(label + " leads to an unknown state");
        continue;
      }
      bool usable = true;
      for (const AnimationDescription::Condition& cd : td.conditions) {
        int p = r->findParam(cd.parameter);
        if (p < 0) {
          complain(label + " reads an unknown parameter \"" + cd.parameter + "\"");
          // The loop goes on after a bad parameter so that every one is reported in a single pass.
          // The -1 index stored next does no harm, as the whole transition is dropped.
          usable = false;
        }
        t.conditions.push_back({p, cd.mode, cd.threshold});
      }
      // A negative exit time means none is set; without conditions either, nothing would say when
      // to leave the state.
      if (td.conditions.empty() && td.exitTime < 0) {
        complain(label + " has neither conditions nor an exit time");
        usable = false;
      }
      // A broken transition is dropped rather than left to fire on what remains of its conditions.
      if (!usable) continue;
      t.exitTime = td.exitTime;
      t.duration = std::max(0.0f, td.duration);
      t.offset = td.offset;
      t.toSelf = td.canTransitionToSelf;
      layer.transitions.push_back(std::move(t));
    }
    // Transitions from any state are tried before the playing state's own.
    std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                          [](const Runtime::Transition& t) { return t.from < 0; });

    // The first bound state is the fallback, also when the named default is unknown. A layer
    // without states gets -1, which the queries test for.
    int initial = layer.states.empty() ? -1 : 0;
    if (!ld.defaultState.empty()) {
      if (int s = r->findState(layer, ld.defaultState); s >= 0)
        initial = s;
      else
        complain("default state \"" + ld.defaultState + "\" of layer " + std::to_string(li) + " is unknown");
    }
    layer.current = {initial, 0, 0, true, false};
    r->layers.push_back(std::move(layer));
  }
  // Destroys the previous Runtime, so references obtained from rt() before a bind must not be used
  // after it.
  m_rt = std::move(r);
}

void AnimationController::setDescription(AnimationDescription d) {
  // While the Runtime is busy it is still in use further up the call stack, so replacing it has to
  // wait for applyPending. A second request made meanwhile overwrites the first.
  if (m_rt && m_rt->busy > 0) {
    m_rt->pending = std::move(d);
    return;
  }
  // The old states exit while their Runtime still exists. It is then kept until bind has copied
  // the matching parameter values out of it.
  if (m_rt) m_rt->exitAll();
  description = std::move(d);
  bind();
}

// ---- parameters -------------------------------------------------------------------------------------------

void AnimationController::logUnknown(std::string_view kind, std::string_view name) const {
  const std::string path = object().path();
  logOnce("anim-unknown:" + path + ":" + std::string(kind) + ":" + std::string(name),
          path + ": AnimationController has no " + std::string(kind) + " \"" + std::string(name) + "\"");
}

namespace {

// The parameter `name` if it exists with one of the two kinds; logs once otherwise.
template <class Rt, class Ctl>
auto* paramFor(Rt& r, const Ctl& c, std::string_view name, ParameterKind kind, ParameterKind alt) {
  // The pointer returned at the end leads into r.params and holds only until the next bind.
  int i = r.findParam(name);
  if (i < 0) {
    const std::string path = c.object().path();
    logOnce("anim-unknown:" + path + ":parameter:" + std::string(name),
            path + ": AnimationController has no parameter \"" + std::string(name) + "\"");
    // The cast gives every return the same pointer type; a bare nullptr would not match the
    // deduced one.
    return static_cast<decltype(&r.params[0])>(nullptr);
  }
  auto& p = r.params[size_t(i)];
  // The second kind matters only to getBool, which may also read a trigger. The setters pass the
  // same kind twice, so setBool on a trigger is refused and logged.
  if (p.kind != kind && p.kind != alt) {
    const std::string path = c.object().path();
    logOnce("anim-kind:" + path + ":" + std::string(name) + ":" + kindName(kind),
            path + ": animation parameter \"" + std::string(name) + "\" is a " + kindName(p.kind) +
                ", not a " + kindName(kind));
    return static_cast<decltype(&r.params[0])>(nullptr);
  }
  return &p;
}

} // namespace

void AnimationController::setBool(std::string_view name, bool value) {
  if (auto* p = paramFor(rt(), *this, name, ParameterKind::Bool, ParameterKind::Bool)) p->b = value;
}

void AnimationController::setInteger(std::string_view name, int value) {
  if (auto* p = paramFor(rt(), *this, name, ParameterKind::Int, ParameterKind::Int)) p->i = value;
}

void AnimationController::setFloat(std::string_view name, float value) {
  if (auto* p = paramFor(rt(), *this, name, ParameterKind::Float, ParameterKind::Float)) p->f = value;
}

void AnimationController::setTrigger(std::string_view name) {
  if (auto* p = paramFor(rt(), *this, name, ParameterKind::Trigger, ParameterKind::Trigger)) p->b = true;
}

void AnimationController::resetTrigger(std::string_view name) {
  if (auto* p = paramFor(rt(), *this, name, ParameterKind::Trigger, ParameterKind::Trigger)) p->b = false;
}

// Reading a trigger this way does not clear it.
bool AnimationController::getBool(std::string_view name) const {
  auto* p = paramFor(rt(), *this, name, ParameterKind::Bool, ParameterKind::Trigger);
  return p && p->b;
}

int AnimationController::getInteger(std::string_view name) const {
  auto* p = paramFor(rt(), *this, name, ParameterKind::Int, ParameterKind::Int);
  return p ? p->i : 0;
}

float AnimationController::getFloat(std::string_view name) const {
  auto* p = paramFor(rt(), *this, name, ParameterKind::Float, ParameterKind::Float);
  return p ? p->f : 0.0f;
}

// Looks at the name alone, whatever the kind, and logs nothing when it is missing.
bool AnimationController::hasParameter(std::string_view name) const { return rt().findParam(name) >= 0; }

// ---- playback requests ------------------------------------------------------------------------------------

int AnimationController::findLayer(std::string_view state, int layer, const char* what) const {
  // A layer of 0 or more is searched alone. A negative one searches all layers from 0 up, and the
  // first that has the state wins.
  Runtime& r = rt();
  if (layer >= int(r.layers.size())) {
    const std::string path = object().path();
    logOnce("anim-unknown:" + path + ":layer:" + std::to_string(layer),
            path + ": AnimationController has no layer " + std::to_string(layer));
    return -1;
  }
  if (layer >= 0) {
    if (r.findState(r.layers[size_t(layer)], state) >= 0) return layer;
  } else {
    for (size_t i = 0; i < r.layers.size(); ++i)
      if (r.findState(r.layers[i], state) >= 0) return int(i);
  }
  // logUnknown puts quotes round the name, so the second form closes and reopens them itself: the
  // message ends in no state "Run" on layer "1".
  if (layer < 0)
    logUnknown(what, state);
  else
    logUnknown(what, std::string(state) + "\" on layer \"" + std::to_string(layer));
  return -1;
}

void AnimationController::play(std::string_view state, int layer, float normalizedTime) {
  int li = findLayer(state, layer, "state");
  if (li < 0) return;
  Runtime& r = rt();
  Runtime::Layer& l = r.layers[size_t(li)];
  int s = r.findState(l, state);
  // kKeepTime asks for no restart: if the state is already playing and no blend is under way,
  // nothing happens. Otherwise it starts at 0. Passing 0 outright does restart the playing state.
  if (normalizedTime == kKeepTime) {
    if (l.current.state == s && l.next.state < 0) return;
    normalizedTime = 0;
  }
  r.switchTo(li, s, normalizedTime);
  // A description set while the switch was running may be waiting. Applying it replaces the
  // Runtime, so it comes after the last use of r and l.
  applyPending();
}

void AnimationController::crossFade(std::string_view state, float seconds, int layer,
                                    float normalizedOffset) {
  int li = findLayer(state, layer, "state");
  if (li < 0) return;
  Runtime& r = rt();
  int s = r.findState(r.layers[size_t(li)], state);
  // Without a positive duration there is nothing to blend over, so the state is switched at once.
  if (seconds <= 0)
    r.switchTo(li, s, normalizedOffset);
  else
    r.startFade(li, s, seconds, normalizedOffset);
  applyPending();
}

// ---- queries ----------------------------------------------------------------------------------------------

namespace {
template <class Rt, class Ctl>
auto layerAt(Rt& r, const Ctl& c, int layer) -> decltype(&r.layers[0]) {
  if (layer >= 0 && layer < int(r.layers.size())) return &r.layers[size_t(layer)];
  const std::string path = c.object().path();
  logOnce("anim-unknown:" + path + ":layer:" + std::to_string(layer),
          path + ": AnimationController has no layer " + std::to_string(layer));
  return nullptr;
}
} // namespace

// The reference points into the Runtime's copy of the description, so a caller that keeps the name
// past a rebind must copy it.
const std::string& AnimationController::currentStateName(int layer) const {
  auto* l = layerAt(rt(), *this, layer);
  return l && l->current.state >= 0 ? l->states[size_t(l->current.state)].data->name : kNoName;
}

const std::string& AnimationController::nextStateName(int layer) const {
  auto* l = layerAt(rt(), *this, layer);
  return l && l->next.state >= 0 ? l->states[size_t(l->next.state)].data->name : kNoName;
}

float AnimationController::normalizedTime(int layer) const {
  auto* l = layerAt(rt(), *this, layer);
  return l && l->current.state >= 0 ? l->current.time : 0.0f;
}

float AnimationController::nextNormalizedTime(int layer) const {
  auto* l = layerAt(rt(), *this, layer);
  return l && l->next.state >= 0 ? l->next.time : 0.0f;
}

// The bound length, which is at least 0.0001 even if the description gives 0; `speed` is not
// applied to it.
float AnimationController::currentStateLength(int layer) const {
  auto* l = layerAt(rt(), *this, layer);
  return l && l->current.state >= 0 ? l->states[size_t(l->current.state)].length : 0.0f;
}

bool AnimationController::isInTransition(int layer) const {
  auto* l = layerAt(rt(), *this, layer);
  return l && l->next.state >= 0;
}

float AnimationController::transitionProgress(int layer) const {
  auto* l = layerAt(rt(), *this, layer);
  // Also guards the division below. A blend 0.1 into a duration of 0.25 reports 0.4.
  if (!l || l->next.state < 0 || l->fadeDuration <= 0) return 0.0f;
  return clamp01(l->fadeElapsed / l->fadeDuration);
}

// Unlike findLayer this logs nothing, so it suits probing; a layer that does not exist simply
// gives false.
bool AnimationController::hasState(std::string_view state, int layer) const {
  Runtime& r = rt();
  for (size_t i = 0; i < r.layers.size(); ++i)
    if ((layer < 0 || int(i) == layer) && r.findState(r.layers[i], state) >= 0) return true;
  return false;
}

int AnimationController::layerCount() const { return int(rt().layers.size()); }

int AnimationController::layerIndex(std::string_view name) const {
  Runtime& r = rt();
  for (size_t i = 0; i < r.layers.size(); ++i)
    if (r.layers[i].name == name) return int(i);
  return -1;
}

float AnimationController::layerWeight(int layer) const {
  auto* l = layerAt(rt(), *this, layer);
  return l ? l->weight : 0.0f;
}

void AnimationController::setLayerWeight(int layer, float weight) {
  auto* l = layerAt(rt(), *this, layer);
  // A weight for layer 0 is ignored without a message, so the base layer keeps the 1 that bind
  // gave it.
  if (l && layer > 0) l->weight = clamp01(weight);
}

// ---- stepping ---------------------------------------------------------------------------------------------

void AnimationController::advance(float dt) {
  // Playback only runs forwards: a negative speed would leave blends unfinished forever.
  rt().advance(std::max(0.0f, dt * speed));
  applyPending();
}

void AnimationController::applyPending() {
  // If the Runtime is still busy this does nothing and the request stays for a later call.
  if (m_rt && m_rt->busy == 0 && m_rt->pending) {
    // Moved out first, because `pending` lives inside the Runtime that setDescription is about to
    // destroy.
    AnimationDescription d = std::move(*m_rt->pending);
    m_rt->pending.reset();
    setDescription(std::move(d));
  }
}

void AnimationController::onEnable() { installAnimation(world()).add(*this); }

void AnimationController::onDisable() {
  // Looked up rather than installed, so disabling does not create a system just to leave it. m_rt
  // is not reset here, so parameter values are still there on the next enable.
  if (auto* sys = world().system<AnimationSystem>()) sys->remove(*this);
}

} // namespace lp
