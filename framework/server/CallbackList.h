#pragma once
// An ordered multicast list of handlers: the listener slot of every event hub and dispatcher entry.
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "framework/server/Callback.h"

namespace Nubrix::Framework {

// | operation | effect                                                                              |
// |-----------|-------------------------------------------------------------------------------------|
// | Add       | appends; the same handler may be added again and is then called once per addition   |
// | Remove    | takes out the LAST equal handler; nothing when there is none                        |
// | Invoke    | calls the handlers present when it starts, in the order they were added             |
//
// Handlers whose owner (a node or component, see Callback) has been destroyed are dropped before every
// operation and never counted, so a subscriber that dies without removing itself is never called.
//
// Invoke works on a snapshot: a handler may add or remove handlers, or destroy the list itself, while it runs.
// Removed handlers still get the current call, added ones start with the next Invoke.
template <class... Args>
class CallbackList {
  static_assert((!std::is_rvalue_reference_v<Args> && ...),
                "handlers are called one after another with the same arguments; rvalue references cannot be shared");

 public:
  using Handler = Callback<Args...>;

  // An empty handler is refused with one error line; returns whether it was added.
  bool Add(Handler handler) {
    if (!handler) {
      engine::Log::Error("CallbackList: an empty handler was not added.");
      return false;
    }
    Prune();
    handlers_.push_back(std::move(handler));
    return true;
  }

  // Returns whether a handler was taken out.
  bool Remove(const Handler& handler) {
    Prune();
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (*it == handler) {
        handlers_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }

  void Invoke(Args... args) {
    Prune();
    if (handlers_.empty()) return;
    // Nothing of *this is touched after the copy: a handler may destroy the list.
    const std::vector<Handler> snapshot = handlers_;
    // One handler failing its checks does not keep the event from the others.
    for (const Handler& handler : snapshot) engine::CallGuarded([&] { handler(args...); });
  }

  bool Contains(const Handler& handler) const {
    for (const Handler& h : handlers_)
      if (h.Live() && h == handler) return true;
    return false;
  }
  bool Empty() const { return Count() == 0; }
  // Live handlers only.
  std::size_t Count() const {
    std::size_t n = 0;
    for (const Handler& h : handlers_) n += h.Live();
    return n;
  }
  void Clear() { handlers_.clear(); }

 private:
  void Prune() {
    std::erase_if(handlers_, [](const Handler& h) { return !h.Live(); });
  }

  std::vector<Handler> handlers_;
};

}  // namespace Nubrix::Framework
