/*
 * Connects coroutines to the engine's waiting: each await_suspend passes the routine's state to
 * Engine::Suspend with a kind of wait and, where needed, a wake time or a condition. Routine owns
 * the coroutine frame and destroys it.
 */
#include "engine/Routine.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown only to sort it by type; nothing escapes to the code that resumed the routine.
    throw;
  } catch (const MissingReference& error) {
    ReportMissingReference(error);
  } catch (...) {
    Log::Error("A routine ended with an exception; it was stopped");
  }
  if (state) state->done = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    // Leaves one owner, so the frame is not destroyed twice.
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace {
RoutineState* StateOf(Routine::Handle h) { return h.promise().state; }
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  auto& e = Engine::Current();
  // The wake time is on the same clock as the wait: at 10, a 2 second wait ends at 12.
  double now = realtime ? e.Time().unscaledTime : e.Time().time;
  e.Suspend(StateOf(h), realtime ? WaitKind::Realtime : WaitKind::Seconds, now + seconds);
}

void WaitNextFrame::await_suspend(Routine::Handle h) const {
  Engine::Current().Suspend(StateOf(h), WaitKind::NextFrame);
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
  Engine::Current().Suspend(StateOf(h), WaitKind::EndOfFrame);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  Engine::Current().Suspend(StateOf(h), WaitKind::Until, 0, predicate);
}

void CustomYieldInstruction::await_suspend(Routine::Handle h) const {
  // Only a pointer is kept, so the instruction must outlive the wait.
  const CustomYieldInstruction* self = this;
  Engine::Current().Suspend(StateOf(h), WaitKind::Until, 0, [self] { return !self->KeepWaiting(); });
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
  // Weak, so waiting does not keep the other routine's state alive; a state that is gone counts as
  // finished.
  std::weak_ptr<RoutineState> other = state_;
  Engine::Current().Suspend(StateOf(h), WaitKind::Until, 0, [other] {
    auto s = other.lock();
    return !s || s->done;
  });
}

}  // namespace engine
