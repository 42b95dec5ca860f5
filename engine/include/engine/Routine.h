#pragma once
// Routines: C++20 coroutines run by the engine's frame loop, owned by a component.
//
//   engine::Routine Countdown(int n) { while (n-- > 0) co_await engine::Wait(1.0f); }
//   StartRoutine(Countdown(3));
//
// | wait            | resumes                                                       |
// |-----------------|---------------------------------------------------------------|
// | NextFrame()     | the next frame's routine step                                 |
// | Wait(s)         | the first later frame whose scaled time is ≥ start + s         |
// | WaitRealtime(s) | the same on unscaled time                                     |
// | Until(pred)     | the first later frame in which pred() is true                 |
// | EndOfFrame()    | this frame's end-of-frame step (after the draw list is built) |
// | a RoutineHandle | the first later frame in which that routine has ended         |
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/Pool.h"

namespace engine {

class Component;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Routine frames are recycled like the objects that start them.
    static void* operator new(std::size_t size) { return pool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { pool::Release(frame, size); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

enum class WaitKind { None, NextFrame, Seconds, Realtime, Until, EndOfFrame };

// The engine's record of one running routine.
struct RoutineState {
  Routine::Handle handle;
  Component* owner = nullptr;
  std::shared_ptr<AliveToken> ownerToken;
  WaitKind kind = WaitKind::None;
  double resumeAt = 0;
  std::int64_t suspendFrame = 0;
  std::function<bool()> until;
  bool done = false;
  bool running = false;
};

// Names a started routine, for StopRoutine and for waiting on it. Empty when the routine did not start.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const {
    auto s = state_.lock();
    return s && !s->done;
  }
  explicit operator bool() const { return IsRunning(); }
  std::shared_ptr<RoutineState> Lock() const { return state_.lock(); }

  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<RoutineState> state_;
};

// Waits `seconds` of scaled (or real) time. Reusable: one object may be awaited by many routines.
struct WaitForSeconds {
  float seconds = 0;
  bool realtime = false;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Base of waits defined by a condition object; awaited as `co_await instruction`.
class CustomYieldInstruction {
 public:
  virtual ~CustomYieldInstruction() = default;
  virtual bool KeepWaiting() const = 0;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

inline WaitForSeconds Wait(float seconds) { return {seconds, false}; }
inline WaitForSeconds WaitRealtime(float seconds) { return {seconds, true}; }
inline WaitNextFrame NextFrame() { return {}; }
inline WaitEndOfFrame EndOfFrame() { return {}; }
inline WaitUntil Until(std::function<bool()> predicate) { return {std::move(predicate)}; }

}  // namespace engine
