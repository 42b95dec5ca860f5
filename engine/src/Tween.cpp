/*
 * Moves values over time along easing curves. The manager's Update steps each playing top-level
 * tween: Step uses up the delay and moves position_, and Render turns that into a cycle, a local
 * time and an eased fraction for Seek. A Sequence is itself a tween whose Seek drives its nested
 * items from its own clock, so the manager skips those and drops them from its list. Kill only
 * marks a tween; the manager's pass removes it at its end. Completion callbacks are copied before
 * they are called, since they may change the tween that holds them.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine::tween {
namespace {

constexpr float kPi = 3.14159265358979f;

// Four arcs of one parabola that meet at 1: at t = 1/2.75 the first has risen to 1 and the second
// starts from 0.25 + 0.75. The last one ends on 0.015625 + 0.984375 = 1.
float BounceOut(float t) {
  const float n1 = 7.5625f, d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

// The curves, inlined into a tween's frame: the public Evaluate is the same code.
[[gnu::always_inline]] inline float Curve(Ease ease, float t) {
  // Only the input is held to 0..1; the Back and Elastic curves still return values outside that
  // range on the way.
  t = std::clamp(t, 0.0f, 1.0f);
  const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
      return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InBack:
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InBounce:
      return 1 - BounceOut(1 - t);
    case Ease::OutBounce:
      return BounceOut(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
    case Ease::InElastic:
      // The ends are returned exactly because the formula misses one: at t = 0 it would give about
      // -0.0005.
      if (t == 0 || t == 1) return t;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
  }
  return t;
}

}  // namespace

float Evaluate(Ease ease, float t) { return Curve(ease, t); }

// ---------------------------------------------------------------- Tween

Tween& Tween::SetTarget(const Object* target) {
  // A null target is reported and leaves any earlier target in place.
  if (!target) {
    ReportUnowned("SetTarget");
    return *this;
  }
  target_ = target->Token();
  hasTarget_ = true;
  return *this;
}

const Object* Tween::Target() const { return target_ ? target_->object : nullptr; }

double Tween::TotalDuration() const {
  // With an infinite total, position_ never reaches the end, so an endless tween never finishes by
  // itself. The delay is not part of the total.
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration_) * loops_;
}

void Tween::EnsureStarted() {
  // OnFirstStart runs once, just before the first render and so after any forward delay, not when
  // the tween is made.
  if (started_) return;
  started_ = true;
  OnFirstStart();
}

// Inlined into Advance, the per-frame caller; the other callers share the out-of-line copy below.
[[gnu::always_inline]] inline void Tween::Render(double position, double total) {
  // The length is never negative; one of 0 shows the end at once (mirrored or not, its local time is 0).
  const double length = duration_;
  double local = 0;
  float t = 1.0f;
  if (length > 0) {
    int cycle = 0;
    // At the exact end the division would open one cycle too many: 3 loops of 2 s at 6 s must show
    // cycle 2 at local time 2, not cycle 3 at 0.
    if (loops_ > 0 && position >= total) {
      cycle = loops_ - 1;
      local = length;
    } else {
      // For a quotient at or above zero the truncating conversion is the floor, without the library call.
      const double cycles = position / length;
      cycle = cycles >= 0 ? static_cast<int>(cycles) : static_cast<int>(std::floor(cycles));
      local = position - static_cast<double>(cycle) * length;
    }
    // Odd cycles after the first run backwards (cycle % 2 == 1 without the signed division).
    if (loopType_ == LoopType::Yoyo && cycle > 0 && (cycle & 1) != 0) local = length - local;
    // With Yoyo and a length of 2 s, position 2.5 is cycle 1 at 0.5, mirrored to 1.5, so t is
    // 0.75.
    t = static_cast<float>(local / length);
  }
  Seek(local, Curve(ease_, t));
  if (onUpdate_) onUpdate_();
}

void Tween::Render(double position) { Render(position, TotalDuration()); }

void Tween::Finish() {
  // The flags are set before the callback, so a completion that restarts a tween without auto-kill
  // is not undone afterwards.
  completed_ = true;
  playing_ = false;
  if (autoKill_) killed_ = true;
  if (onComplete_) {
    auto call = onComplete_;  // the completion may kill or replace this tween
    call();
  }
}

// Inlined into the manager's pass, its only per-frame caller.
[[gnu::always_inline]] inline void Tween::Step(double dt) {
  if (killed_ || !playing_) return;
  // Checked before anything is rendered, so no value is written for a target that is gone.
  if (TargetGone()) {
    killed_ = true;
    return;
  }
  if (!backwards_ && elapsedDelay_ < delay_) {
    elapsedDelay_ += dt;
    if (elapsedDelay_ < delay_) return;
    // Time left over from the delay goes into the motion: a delay of 1 with 0.75 elapsed and a
    // step of 0.5 moves the tween by 0.25.
    dt = elapsedDelay_ - delay_;
    elapsedDelay_ = delay_;
  }
  EnsureStarted();
  // Playing backwards skips the delay and ends without a completion call.
  if (backwards_) {
    position_ -= dt;
    if (position_ <= 0) {
      position_ = 0;
      Render(0);
      playing_ = false;  // rests at the start, ready to play again
      return;
    }
    Render(position_);
    return;
  }
  const double total = TotalDuration();
  position_ += dt;
  const bool done = position_ >= total;
  // Clamped so the last render shows the exact end value, however long the frame was.
  if (done) position_ = total;
  Render(position_, total);
  if (done) Finish();
}

void Tween::Advance(double dt) { Step(dt); }

void Tween::Kill(bool complete) {
  if (killed_) return;
  // An endless tween has no end to jump to, so even with complete set it is just stopped, without
  // a completion call.
  if (complete && !completed_ && loops_ > 0) {
    EnsureStarted();
    position_ = TotalDuration();
    Render(position_);
    killed_ = true;
    playing_ = false;
    completed_ = true;
    if (onComplete_) {
      auto call = onComplete_;
      call();
    }
    return;
  }
  killed_ = true;
  playing_ = false;
}

void Tween::Restart() {
  if (killed_) return;
  // The start hook must run before Render(0) below. The start is shown at once, although the delay
  // is then counted again.
  EnsureStarted();
  position_ = 0;
  elapsedDelay_ = 0;
  backwards_ = false;
  completed_ = false;
  playing_ = true;
  Render(0);
}

void Tween::PlayBackwards() {
  if (killed_) return;
  backwards_ = true;
  completed_ = false;
  // At position 0 there is nothing to rewind, so the tween stays at rest.
  playing_ = position_ > 0;
}

void Tween::PlayForward() {
  if (killed_) return;
  backwards_ = false;
  playing_ = position_ < TotalDuration();
}

void Tween::Complete() {
  if (killed_ || loops_ < 0 || completed_) return;
  EnsureStarted();
  position_ = TotalDuration();
  Render(position_);
  Finish();
}

// ---------------------------------------------------------------- Sequence

Sequence& Sequence::Append(TweenPtr t) {
  if (!t) return *this;
  double at = duration_;
  t->nested_ = true;
  // Join starts its tween here: after appending 1 s and then 2 s, a joined tween begins at 1,
  // together with the second. Insert leaves this mark alone.
  lastStart_ = at;
  items_.push_back({at, t, nullptr});
  Grow(at + t->delay_ + t->TotalDuration());
  return *this;
}

Sequence& Sequence::Join(TweenPtr t) {
  if (!t) return *this;
  t->nested_ = true;
  items_.push_back({lastStart_, t, nullptr});
  Grow(lastStart_ + t->delay_ + t->TotalDuration());
  return *this;
}

Sequence& Sequence::Insert(float at, TweenPtr t) {
  if (!t) return *this;
  t->nested_ = true;
  items_.push_back({at, t, nullptr});
  Grow(at + t->delay_ + t->TotalDuration());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  Grow(duration_ + std::max(0.0f, seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call) {
  // The callback is fixed at the present end and keeps that time when the sequence grows later.
  items_.push_back({duration_, nullptr, std::move(call)});
  return *this;
}

void Sequence::Seek(double local, float) {
  // A new cycle (or a rewind) re-arms the callbacks.
  if (local < lastLocal_)
    for (auto& it : items_) it.fired = false;
  lastLocal_ = local;
  // Goes by index and rereads the size, as a callback may add items. Items are applied in the
  // order they were added, so the later of two that write one value wins.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    if (item.call) {
      if (!item.fired && local >= item.at) {
        // Marked and copied before the call, because an item added by the callback can move the
        // vector's storage and leave `item` dangling.
        item.fired = true;
        auto call = item.call;
        call();
      }
      continue;
    }
    Tween& t = *item.tween;
    if (t.killed_) continue;
    // A nested tween dies with its own target, whatever the sequence's target is.
    if (t.TargetGone()) {
      t.killed_ = true;
      t.playing_ = false;
      continue;
    }
    double into = local - item.at - t.delay_;
    // An item whose time has not come is left untouched, but one already started goes on to be
    // rendered at 0, so a rewind puts its start value back.
    if (into < 0 && !t.started_) continue;
    t.EnsureStarted();
    double span = t.TotalDuration();
    // For an item at 1 with a delay of 0.5, local time 2 gives position 0.5; past its end it holds
    // its last value.
    double pos = std::clamp(into, 0.0, span);
    t.position_ = pos;
    t.Render(pos);
    // completed_ limits the completion to one call per run through the item; moving back before
    // its end arms it again.
    if (pos >= span && !t.completed_) {
      t.completed_ = true;
      if (t.onComplete_) {
        auto call = t.onComplete_;
        call();
      }
    } else if (pos < span) {
      t.completed_ = false;
    }
  }
}

// ---------------------------------------------------------------- manager

void TweenManager::Add(const TweenPtr& t, std::int64_t frame) {
  t->createdFrame_ = frame;
  tweens_.push_back(t);
}

void TweenManager::Update(float scaledDt, float unscaledDt, std::int64_t frame) {
  // Taken once, so tweens added by callbacks are not visited in this pass.
  const std::size_t count = tweens_.size();
  const double scaled = scaledDt, unscaled = unscaledDt;
  for (std::size_t i = 0; i < count; ++i) {
    // Held by the list, which only this pass shortens (tweens made meanwhile are appended), so a plain pointer
    // stays valid through the tween's callbacks without a counted copy per tween and frame.
    Tween* t = tweens_[i].get();
    // A tween made in this frame takes its first step in a later one.
    if (t->killed_ || !t->playing_ || t->nested_ || t->createdFrame_ >= frame) continue;
    const double dt = t->unscaled_ ? unscaled : scaled;
    // A tween whose setter or completion fails its checks stops there.
    if (!CallGuarded([t, dt] { t->Step(dt); })) t->killed_ = true;
  }
  tweens_.erase(
      std::remove_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return t->killed_ || t->nested_; }),
      tweens_.end());
}

int TweenManager::KillOf(Tween& tween, const Object* target, bool complete) {
  int n = 0;
  if (!tween.killed_ && tween.hasTarget_ && tween.Target() == target) {
    tween.Kill(complete);
    ++n;
  }
  if (auto* sequence = dynamic_cast<Sequence*>(&tween)) {
    // Nested tweens are searched even if the sequence itself has another target.
    auto items = sequence->items_;  // a completion may change the sequence
    for (auto& item : items)
      if (item.tween) n += KillOf(*item.tween, target, complete);
  }
  return n;
}

int TweenManager::KillTweensOf(const Object* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  // A copy, because completions run by Kill may register new tweens during the loop.
  auto list = tweens_;
  for (auto& t : list)
    if (!t->nested_) n += KillOf(*t, target, complete);
  return n;
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (auto& t : tweens_) n += !t->killed_ && !t->nested_;
  return n;
}

void TweenManager::Clear() {
  // Marks the tweens first, as others may still hold pointers to them; no completions run.
  for (auto& t : tweens_) t->killed_ = true;
  tweens_.clear();
}

// ---------------------------------------------------------------- makers

void ReportUnowned(const char* maker) {
  Log::Error(std::string("tween::") + maker + ": a tween needs an owner; this one was stopped");
}

void Register(const TweenPtr& t) {
  if (!t) return;
  if (!t->HasTarget()) {
    ReportUnowned("Register");
    t->Kill();
    return;
  }
  auto& e = Engine::Current();
  e.Tweens().Add(t, e.Time().frameCount);
}

std::shared_ptr<ValueTween<float>> ToFloat(const Object* owner, std::function<float()> g, std::function<void(float)> s,
                                           float end, float d) {
  return To<float>(owner, std::move(g), std::move(s), end, d);
}

std::shared_ptr<ValueTween<int>> ToInt(const Object* owner, std::function<int()> g, std::function<void(int)> s, int end,
                                       float d) {
  return To<int>(owner, std::move(g), std::move(s), end, d);
}

std::shared_ptr<ValueTween<Vector3>> ScaleTo(Node* node, Vector3 end, float duration) {
  if (!node) return To<Vector3>(nullptr, nullptr, nullptr, end, duration);
  return ToPlain<Vector3>(
      node, node, [](const void* n) { return static_cast<const Node*>(n)->LocalScale(); },
      [](void* n, Vector3 v) { static_cast<Node*>(n)->SetLocalScale(v); }, end, duration);
}

std::shared_ptr<ValueTween<Vector3>> ScaleTo(Node* node, float uniform, float duration) {
  return ScaleTo(node, Vector3{uniform, uniform, uniform}, duration);
}

std::shared_ptr<ValueTween<Vector3>> LocalMoveTo(Node* node, Vector3 end, float duration) {
  if (!node) return To<Vector3>(nullptr, nullptr, nullptr, end, duration);
  return ToPlain<Vector3>(
      node, node, [](const void* n) { return static_cast<const Node*>(n)->LocalPosition(); },
      [](void* n, Vector3 v) { static_cast<Node*>(n)->SetLocalPosition(v); }, end, duration);
}

std::shared_ptr<ValueTween<float>> Interval(const Object* owner, float seconds) {
  auto t = To<float>(owner, nullptr, nullptr, 1.0f, seconds);
  // There is no getter to supply a start, so it is set here; the value runs from 0 to 1 and is
  // written nowhere.
  t->From(0.0f);
  t->SetEase(Ease::Linear);
  return t;
}

std::shared_ptr<Sequence> NewSequence(const Object* owner) {
  auto s = Make<Sequence>();
  s->SetEase(Ease::Linear);
  if (!owner) {
    ReportUnowned("NewSequence");
    // The caller still gets a sequence, already killed, so chained calls need no null check.
    s->Kill();
    return s;
  }
  // Must come before Register, which kills a tween that has no target.
  s->SetTarget(owner);
  Register(s);
  return s;
}

int KillTweensOf(const Object* target, bool complete) {
  return Engine::Current().Tweens().KillTweensOf(target, complete);
}

}  // namespace engine::tween
