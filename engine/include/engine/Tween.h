#pragma once
// Tweens: values, scales and opacities moved over time with easing, loops, sequences and completions.
//
// A tween made during a frame starts moving in the next frame's tween step. Every tween has an owner, its target:
// the makers take it first, and the tween dies with it, also when it plays inside a sequence. A maker given no
// owner logs one error line and hands back a tween that is already stopped, so chained calls stay safe.
// Loops: 1 plays once, N plays N cycles, -1 never ends. Yoyo runs every other cycle backwards.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Pool.h"

namespace engine {
class Node;
}

namespace engine::tween {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
};
constexpr Ease kDefaultEase = Ease::OutQuad;
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;

  Tween& SetEase(Ease ease) {
    ease_ = ease;
    return *this;
  }
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return *this;
  }
  Tween& SetDelay(float seconds) {
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
  }
  // true: unscaled (real) time, unaffected by the time scale.
  Tween& SetUpdate(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
  }
  // Moves the tween to another owner; nullptr is refused with an error line (no tween runs unowned).
  Tween& SetTarget(const Object* target);
  Tween& SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
  }
  Tween& OnComplete(std::function<void()> call) {
    onComplete_ = std::move(call);
    return *this;
  }
  Tween& OnUpdate(std::function<void()> call) {
    onUpdate_ = std::move(call);
    return *this;
  }
  Tween& Pause() {
    playing_ = false;
    return *this;
  }
  Tween& Play() {
    if (!killed_) playing_ = true;
    return *this;
  }

  // Stops the tween. With complete, it first jumps to its end and runs its completion.
  void Kill(bool complete = false);
  // Back to the start (delay included) and playing forwards.
  void Restart();
  // Plays from where it stands back to its start, then pauses there.
  void PlayBackwards();
  void PlayForward();
  // Jumps to the end and runs the completion (does nothing for endless loops).
  void Complete();

  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return playing_ && !killed_; }
  bool IsComplete() const { return completed_; }
  bool IsBackwards() const { return backwards_; }
  bool Unscaled() const { return unscaled_; }
  float Delay() const { return delay_; }
  float Duration() const { return duration_; }
  // The whole length over every loop; infinity for endless loops.
  double TotalDuration() const;
  double Position() const { return position_; }
  Ease GetEase() const { return ease_; }
  const Object* Target() const;
  bool HasTarget() const { return hasTarget_; }

  // Advances by dt seconds (the manager calls this).
  void Advance(double dt);

 protected:
  explicit Tween(float duration) : duration_(duration > 0 ? duration : 0) {}
  // Captures start values the first time the tween moves.
  virtual void OnFirstStart() {}
  // Shows the state at `local` seconds into one cycle, eased progress `t`.
  virtual void Seek(double local, float t) = 0;
  void EnsureStarted();
  void Step(double dt);  // what Advance does
  void Render(double position);
  // The same, with the whole length already at hand.
  void Render(double position, double total);
  void Finish();
  bool TargetGone() const { return hasTarget_ && (!target_ || !target_->object); }

  friend class Sequence;
  friend class TweenManager;

  float duration_;
  float delay_ = 0;
  double elapsedDelay_ = 0;
  double position_ = 0;
  Ease ease_ = kDefaultEase;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  bool autoKill_ = true;
  bool playing_ = true;
  bool started_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool backwards_ = false;
  bool nested_ = false;
  std::int64_t createdFrame_ = -1;
  std::shared_ptr<AliveToken> target_;
  bool hasTarget_ = false;
  std::function<void()> onComplete_;
  std::function<void()> onUpdate_;
};

template <class T>
T LerpValue(const T& a, const T& b, float t) {
  return Lerp(a, b, t);
}
template <>
inline int LerpValue<int>(const int& a, const int& b, float t) {
  return static_cast<int>(std::lround(a + (b - a) * static_cast<double>(t)));
}

// A tween of any value reached through a getter and a setter.
template <class T>
class ValueTween : public Tween {
 public:
  // Accessors as plain functions of the object they reach: the engine's own makers use these, so a tween made on
  // every click builds no function objects and each frame makes one direct call.
  using PlainGet = T (*)(const void* object);
  using PlainSet = void (*)(void* object, T value);

  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
  ValueTween(void* object, PlainGet get, PlainSet set, T end, float duration)
      : Tween(duration), object_(object), get_(get), set_(set), end_(end) {}
  // Starts from this value instead of the getter's reading.
  ValueTween& From(T start) {
    start_ = start;
    fixedStart_ = true;
    return *this;
  }
  const T& StartValue() const { return start_; }
  const T& EndValue() const { return end_; }

 protected:
  void OnFirstStart() override {
    if (fixedStart_) return;
    if (get_)
      start_ = get_(object_);
    else if (getter_)
      start_ = getter_();
  }
  void Seek(double, float t) override {
    if (set_)
      set_(object_, LerpValue(start_, end_, t));
    else if (setter_)
      setter_(LerpValue(start_, end_, t));
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  void* object_ = nullptr;
  PlainGet get_ = nullptr;
  PlainSet set_ = nullptr;
  T start_{};
  T end_;
  bool fixedStart_ = false;
};

// Tweens, intervals and callbacks played one after another (or joined at the same start).
class Sequence : public Tween {
 public:
  Sequence() : Tween(0) { ease_ = Ease::Linear; }
  Sequence& Append(TweenPtr t);
  Sequence& Join(TweenPtr t);  // starts with the previously appended item
  Sequence& Insert(float at, TweenPtr t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> call);

 protected:
  void Seek(double local, float t) override;

 private:
  struct Item {
    double at = 0;
    TweenPtr tween;
    std::function<void()> call;
    bool fired = false;
  };
  friend class TweenManager;
  void Grow(double end) { duration_ = static_cast<float>(std::max<double>(duration_, end)); }
  std::vector<Item> items_;
  double lastStart_ = 0;
  double lastLocal_ = -1;
};

// Runs the engine's tweens; one per engine.
class TweenManager {
 public:
  void Add(const TweenPtr& t, std::int64_t frame);
  void Update(float scaledDt, float unscaledDt, std::int64_t frame);
  // Kills every tween whose target is `target`; returns how many.
  int KillTweensOf(const Object* target, bool complete = false);
  int ActiveCount() const;
  void Clear();

 private:
  static int KillOf(Tween& tween, const Object* target, bool complete);
  std::vector<TweenPtr> tweens_;
};

// --- making tweens (all start playing in the next frame). `owner` is the tween's target: the object whose
// state the getter and setter reach (usually the component that makes the tween).
template <class T>
std::shared_ptr<ValueTween<T>> To(const Object* owner, std::function<T()> getter, std::function<void(T)> setter, T end,
                                  float duration);
std::shared_ptr<ValueTween<float>> ToFloat(const Object* owner, std::function<float()> getter,
                                           std::function<void(float)> setter, float end, float duration);
std::shared_ptr<ValueTween<int>> ToInt(const Object* owner, std::function<int()> getter,
                                       std::function<void(int)> setter, int end, float duration);
std::shared_ptr<ValueTween<Vector3>> ScaleTo(Node* node, Vector3 end, float duration);
std::shared_ptr<ValueTween<Vector3>> ScaleTo(Node* node, float uniform, float duration);
std::shared_ptr<ValueTween<Vector3>> LocalMoveTo(Node* node, Vector3 end, float duration);
// A tween that only waits (a dummy value from 0 to 1).
std::shared_ptr<ValueTween<float>> Interval(const Object* owner, float seconds);
std::shared_ptr<Sequence> NewSequence(const Object* owner);
// Kills every tween whose target is `target`, also those playing inside sequences; returns how many.
int KillTweensOf(const Object* target, bool complete = false);

// Makes a tween in recycled memory: a tap's effects start tweens many times a second.
template <class T, class... Args>
std::shared_ptr<T> Make(Args&&... args) {
  return std::allocate_shared<T>(pool::Allocator<T>{}, std::forward<Args>(args)...);
}

// A value tween through plain accessors of `object`, owned by `owner` (usually the same object).
template <class T>
std::shared_ptr<ValueTween<T>> ToPlain(const Object* owner, void* object, typename ValueTween<T>::PlainGet get,
                                       typename ValueTween<T>::PlainSet set, T end, float duration);

// Registers a tween made by hand with the current engine. It must have a target already; one without is refused
// with an error line and stopped.
void Register(const TweenPtr& t);
// The error line of a maker given no owner.
void ReportUnowned(const char* maker);

template <class T>
std::shared_ptr<ValueTween<T>> To(const Object* owner, std::function<T()> getter, std::function<void(T)> setter, T end,
                                  float duration) {
  if (!owner) {
    ReportUnowned("To");
    auto dead = Make<ValueTween<T>>(nullptr, nullptr, end, duration);
    dead->Kill();
    return dead;
  }
  auto t = Make<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
  t->SetTarget(owner);
  Register(t);
  return t;
}

template <class T>
std::shared_ptr<ValueTween<T>> ToPlain(const Object* owner, void* object, typename ValueTween<T>::PlainGet get,
                                       typename ValueTween<T>::PlainSet set, T end, float duration) {
  if (!owner) {
    ReportUnowned("ToPlain");
    auto dead = Make<ValueTween<T>>(nullptr, nullptr, end, duration);
    dead->Kill();
    return dead;
  }
  auto t = Make<ValueTween<T>>(object, get, set, end, duration);
  t->SetTarget(owner);
  Register(t);
  return t;
}

}  // namespace engine::tween
