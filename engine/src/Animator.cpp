/*
 * Runs small state machines that pulse a node's local scale. A controller is validated once when
 * it is set, so the per-frame code can index states without checking names again. Enabled
 * animators sit in a system's live list, and each draw step advances them by the frame time: a
 * pending trigger may move the state, otherwise a finished state may exit, and then the scale is
 * written. The node's resting scale is held from the first state with scale keys until a state
 * without keys or a disable puts it back.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {

// Runs live animators in the draw step, before the draw list is built.
class AnimatorSystem : public EngineSystem {
 public:
  void Draw() override {
    const float dt = Engine::Current().Time().deltaTime;
    for (Animator* a : live) a->Evaluate(dt);
  }
  int Order() const override { return -100; }
  void Remove(Animator* a) { live.erase(std::remove(live.begin(), live.end(), a), live.end()); }

  std::vector<Animator*> live;
};

// Lets CurrentStateName return a reference even when there is no current state.
const std::string kEmpty;

std::string Where(const Animator* a) {
  return a->GetNode() ? "Animator on '" + a->GetNode()->GetName() + "'" : std::string("Animator");
}

}  // namespace

// The live list holds raw pointers, so an animator must leave it before its memory goes. The
// engine may already be gone at this point, hence the null check.
Animator::~Animator() {
  if (Engine* e = Engine::CurrentOrNull())
    if (auto* sys = e->FindSystem<AnimatorSystem>()) sys->Remove(this);
}

// States are filtered first, because exits and transitions are then checked against the states
// that were kept. Bad entries are logged and dropped rather than failing the whole controller.
// Pending triggers are not cleared.
void Animator::SetController(AnimatorController in) {
  AnimatorController c;
  for (auto& s : in.states) {
    if (s.name.empty() || s.name == kAnyState) {
      Log::Error(Where(this) + ": a state needs a name other than \"*\"; the state is left out");
      continue;
    }
    bool repeated = std::any_of(c.states.begin(), c.states.end(), [&](auto& o) { return o.name == s.name; });
    if (repeated) {
      Log::Error(Where(this) + ": state '" + s.name + "' is defined twice; the second is left out");
      continue;
    }
    if (!std::isfinite(s.length) || s.length < 0) {
      Log::Error(Where(this) + ": state '" + s.name + "' has a bad length; 0 is used");
      s.length = 0;
    }
    // Sample needs keys in time order. A stable sort keeps keys with equal times in the order
    // given, so such a pair makes a jump from the first scale to the second.
    std::stable_sort(s.scaleKeys.begin(), s.scaleKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    c.states.push_back(std::move(s));
  }
  auto known = [&](const std::string& name) {
    return std::any_of(c.states.begin(), c.states.end(), [&](auto& s) { return s.name == name; });
  };
  for (auto& s : c.states)
    if (!s.exitTo.empty() && !known(s.exitTo)) {
      Log::Error(Where(this) + ": state '" + s.name + "' exits to unknown state '" + s.exitTo + "'; it stays instead");
      s.exitTo.clear();
    }
  for (auto& t : in.transitions) {
    if ((t.from != kAnyState && !known(t.from)) || !known(t.to) || t.trigger.empty()) {
      Log::Error(Where(this) + ": transition '" + t.from + "' --" + t.trigger + "--> '" + t.to +
                 "' needs known states and a trigger; it is left out");
      continue;
    }
    c.transitions.push_back(std::move(t));
  }
  c.defaultState = in.defaultState;
  controller_ = std::move(c);

  // -1 means there is no state at all; Evaluate and ApplyScale then do nothing.
  default_ = controller_.states.empty() ? -1 : 0;
  if (!controller_.defaultState.empty()) {
    int d = FindState(controller_.defaultState);
    if (d < 0)
      Log::Error(Where(this) + ": default state '" + controller_.defaultState +
                 "' is unknown; the first state is used");
    else
      default_ = d;
  }
  if (default_ >= 0) controller_.defaultState = controller_.states[static_cast<std::size_t>(default_)].name;

  if (IsActiveAndEnabled()) {
    Enter(default_);
    freshThisFrame_ = true;
  } else {
    // While inactive only the state is recorded and the scale is left alone; OnEnable enters the
    // default state properly.
    current_ = default_;
    stateTime_ = 0;
  }
}

void Animator::SetTrigger(const std::string& name) {
  if (name.empty()) return;
  bool used = std::any_of(controller_.transitions.begin(), controller_.transitions.end(),
                          [&](auto& t) { return t.trigger == name; });
  // Warns once per name, yet still queues the trigger below, since a controller set later may use
  // it.
  if (!used && std::find(warnedTriggers_.begin(), warnedTriggers_.end(), name) == warnedTriggers_.end()) {
    warnedTriggers_.push_back(name);
    Log::Warning(Where(this) + ": no transition uses trigger '" + name + "'");
  }
  // A name is queued at most once, so setting a trigger twice before the next evaluation causes
  // one transition, not two.
  if (std::find(pending_.begin(), pending_.end(), name) == pending_.end()) pending_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
  pending_.erase(std::remove(pending_.begin(), pending_.end(), name), pending_.end());
}

bool Animator::IsTriggerSet(const std::string& name) const {
  return std::find(pending_.begin(), pending_.end(), name) != pending_.end();
}

const std::string& Animator::CurrentStateName() const {
  return current_ >= 0 ? controller_.states[static_cast<std::size_t>(current_)].name : kEmpty;
}

int Animator::FindState(const std::string& name) const {
  for (std::size_t i = 0; i < controller_.states.size(); ++i)
    if (controller_.states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Taking the rest scale again while it is held would record an animated value as the resting one:
// with rest 1 and a pulse now at 1.2, the next state would pulse around 1.2.
void Animator::Enter(int state) {
  current_ = state;
  stateTime_ = 0;
  bool keyed = state >= 0 && !controller_.states[static_cast<std::size_t>(state)].scaleKeys.empty();
  if (keyed && !holdsScale_ && GetNode()) {
    // The first keyed state remembers where the scale rests; keyed states in a row share it.
    restScale_ = GetNode()->LocalScale();
    holdsScale_ = true;
  } else if (!keyed) {
    RestoreScale();
  }
}

void Animator::Evaluate(float dt) {
  if (current_ < 0) return;
  // The first evaluation after entering on enable counts no time, so the state is shown from its
  // start. A negative or non-finite step also counts as 0.
  if (freshThisFrame_ || !std::isfinite(dt) || dt < 0) dt = 0;
  freshThisFrame_ = false;
  stateTime_ += dt;

  // A transition goes only on a pending trigger: without one (most frames) no state name need be compared.
  if (!pending_.empty()) {
    const std::string& here = CurrentStateName();
    // List order is priority: the first transition that fits wins and ends the call, so at most
    // one is taken per frame. Only its trigger is consumed; the others stay pending.
    for (auto& t : controller_.transitions) {
      if (t.from != kAnyState && t.from != here) continue;
      auto it = std::find(pending_.begin(), pending_.end(), t.trigger);
      if (it == pending_.end()) continue;
      pending_.erase(it);
      Enter(FindState(t.to));
      ApplyScale();
      return;
    }
  }
  const AnimatorState& s = controller_.states[static_cast<std::size_t>(current_)];
  // The small margin absorbs rounding in the summed time, so 0.2999999 counts as reaching 0.3.
  // Time beyond the length is not carried into the next state. Looping states never leave this
  // way.
  if (!s.loop && !s.exitTo.empty() && stateTime_ + 1e-6 >= s.length) Enter(FindState(s.exitTo));
  ApplyScale();
}

float Animator::Sample(const std::vector<ScaleKey>& keys, float time) {
  if (keys.empty()) return 1;
  if (time <= keys.front().time) return keys.front().scale;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const ScaleKey& a = keys[i - 1];
    const ScaleKey& b = keys[i];
    if (time <= b.time) {
      float span = b.time - a.time;
      return span > 0 ? Lerp(a.scale, b.scale, (time - a.time) / span) : b.scale;
    }
  }
  return keys.back().scale;
}

void Animator::ApplyScale() {
  if (current_ < 0 || !holdsScale_ || !GetNode()) return;
  const AnimatorState& s = controller_.states[static_cast<std::size_t>(current_)];
  if (s.scaleKeys.empty()) return;
  float t = static_cast<float>(stateTime_);
  // Wraps looping time: length 0.5 at 1.2 s samples at 0.2. The length test avoids fmod by zero.
  if (s.loop && s.length > 0) t = std::fmod(t, s.length);
  // Multiplies the rest scale, not the current one, so the factor does not build up from frame to
  // frame.
  GetNode()->SetLocalScale(restScale_ * Sample(s.scaleKeys, t));
}

// Overwrites whatever scale the node has now, including changes others made while the rest scale
// was held.
void Animator::RestoreScale() {
  if (!holdsScale_) return;
  holdsScale_ = false;
  if (GetNode()) GetNode()->SetLocalScale(restScale_);
}

void Animator::OnEnable() {
  auto& sys = Engine::Current().System<AnimatorSystem>();
  // A second entry would advance the animator twice per frame.
  if (std::find(sys.live.begin(), sys.live.end(), this) == sys.live.end()) sys.live.push_back(this);
  Enter(default_);
  freshThisFrame_ = true;
}

void Animator::OnDisable() {
  if (auto* sys = Engine::Current().FindSystem<AnimatorSystem>()) sys->Remove(this);
  // Keeps a node disabled in mid-pulse from being left at an in-between scale, which the next
  // enable would take as its rest.
  RestoreScale();
}

}  // namespace engine
