#pragma once
// An event hub whose handlers take the event's arguments (none up to four); concrete events derive from it.
#include <utility>

#include "framework/server/CallbackList.h"
#include "framework/server/IBaseEvent.h"

namespace Nubrix::Framework {

template <class... Args>
class BaseEvent : public IBaseEvent {
  static_assert(sizeof...(Args) <= 4, "an event hub takes at most four arguments");

 public:
  using Handler = Callback<Args...>;

  // Returns whether the handler was added (an empty handler is refused with an error line).
  bool AddListener(Handler handler) { return _callback.Add(std::move(handler)); }
  // Takes out the last equal handler; returns whether there was one.
  bool RemoveListener(const Handler& handler) { return _callback.Remove(handler); }
  void Dispatch(Args... args) { _callback.Invoke(args...); }

  CallbackList<Args...> _callback;
};

}  // namespace Nubrix::Framework
