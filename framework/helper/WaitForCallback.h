#pragma once
// A wait that lasts until a callback-style operation reports its result.
//
//   WaitForCallback<bool> shown([](auto done) { LoadProfile(std::move(done)); });
//   co_await shown;              // or: bool ok = co_await WaitForCallback<bool>(...);
//   if (shown.Result()) ...
//
// | event                                   | effect                                                       |
// |-----------------------------------------|--------------------------------------------------------------|
// | construction                            | calls callCallback at once, handing it the completion        |
// | first call of the completion with r     | Result() becomes r; the waiting routine goes on at its next check |
// | a later call of the completion          | ignored with a warning (the first result stands)             |
// | completion called after the wait is gone | nothing (the completion does not point into the wait)        |
// | empty callCallback                      | one error line; the wait is over at once with a default Result |
#include <functional>
#include <memory>
#include <utility>

#include "engine/Log.h"
#include "engine/Routine.h"

namespace Nubrix::Framework {

template <class TResult>
class WaitForCallback : public engine::CustomYieldInstruction {
 public:
  using Completion = std::function<void(TResult)>;

  explicit WaitForCallback(const std::function<void(Completion)>& callCallback) {
    if (!callCallback) {
      engine::Log::Error("WaitForCallback: no operation was given; the wait ends at once");
      state_->done = true;
      return;
    }
    std::weak_ptr<State> weak = state_;
    callCallback([weak](TResult r) {
      auto state = weak.lock();
      if (!state) return;
      if (state->done) {
        engine::Log::Warning("WaitForCallback: the completion was called again; the first result is kept");
        return;
      }
      state->result = std::move(r);
      state->done = true;
    });
  }

  const TResult& Result() const { return state_->result; }
  bool KeepWaiting() const override { return !state_->done; }

  // `co_await` gives the result directly.
  TResult await_resume() const { return state_->result; }

 private:
  // Shared with the completion, which may outlive this wait (an SDK may keep it).
  struct State {
    bool done = false;
    TResult result{};
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Nubrix::Framework
