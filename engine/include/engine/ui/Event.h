#pragma once
// A list of callbacks a widget raises (a button's click, a slider's change). A listener added with an owner is
// skipped and dropped once that owner is destroyed, so a widget never calls into a dead component.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace engine::ui {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener call) { Add(std::move(call), nullptr); }
  // The listener lives only as long as `owner` (typically the component whose method it calls).
  void AddListener(const Object* owner, Listener call) {
    if (owner) Add(std::move(call), owner->Token());
  }
  void RemoveAllListeners() { listeners_.clear(); }
  // Listeners whose owner (if any) still lives.
  int ListenerCount() const {
    int n = 0;
    for (auto& l : listeners_) n += l.Live();
    return n;
  }
  // Calls every live listener in the order added. Listeners added or removed during the call take effect
  // from the next Invoke, so a handler may rebind its own button safely.
  void Invoke(Args... args) {
    auto snapshot = listeners_;
    for (auto& l : snapshot)
      if (l.Live()) CallGuarded([&] { l.call(args...); });
  }

 private:
  struct Entry {
    Listener call;
    std::shared_ptr<AliveToken> owner;  // empty: no owner
    bool owned = false;
    bool Live() const { return !owned || (owner && owner->object); }
  };
  void Add(Listener call, std::shared_ptr<AliveToken> owner) {
    if (!call) return;
    std::erase_if(listeners_, [](const Entry& e) { return !e.Live(); });
    bool owned = owner != nullptr;
    listeners_.push_back({std::move(call), std::move(owner), owned});
  }
  std::vector<Entry> listeners_;
};

}  // namespace engine::ui
