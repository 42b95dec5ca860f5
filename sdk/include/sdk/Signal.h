#pragma once
// An event of an SDK object with many listeners. A listener added with an owner is skipped and dropped once that
// owner is destroyed, and any listener can be removed by the id it was given.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace sdk {

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for Remove; 0 for an empty listener.
  int Add(const engine::Object* owner, Listener call) {
    if (!call) return 0;
    std::erase_if(listeners_, [](const Entry& e) { return !e.Live(); });
    listeners_.push_back({++lastId_, std::move(call), owner ? owner->Token() : nullptr, owner != nullptr});
    return lastId_;
  }
  int Add(Listener call) { return Add(nullptr, std::move(call)); }
  void Remove(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { listeners_.clear(); }
  int ListenerCount() const {
    int n = 0;
    for (const auto& e : listeners_) n += e.Live();
    return n;
  }
  // Listeners added or removed during the call take effect from the next one.
  void Invoke(Args... args) {
    if (listeners_.empty()) return;
    auto snapshot = listeners_;
    for (auto& e : snapshot)
      if (e.Live() && Has(e.id)) e.call(args...);
  }

 private:
  struct Entry {
    int id = 0;
    Listener call;
    std::shared_ptr<engine::AliveToken> owner;
    bool owned = false;
    bool Live() const { return !owned || (owner && owner->object); }
  };
  bool Has(int id) const {
    for (const auto& e : listeners_)
      if (e.id == id) return true;
    return false;
  }
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

}  // namespace sdk
