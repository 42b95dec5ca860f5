#pragma once
// An event of a stand-in client that the game subscribes to (an ad loaded, a revenue paid ...). A handler is
// added with its owner; RemoveOwner(owner) takes all of that owner's handlers out (managers do it when they are
// destroyed), and a handler whose owner is gone is skipped anyway, so an answer for a dead manager reaches nobody.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Object.h"

namespace sdk {

template <class... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for Remove. A null owner means the handler lives as long as the event.
  int Add(const engine::Object* owner, Handler handler) {
    if (!handler) return 0;
    std::erase_if(handlers_, [](const Entry& e) { return !e.Live(); });
    const int id = ++lastId_;
    handlers_.push_back({id, owner, owner ? owner->Token() : nullptr, std::move(handler)});
    return id;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveOwner(const engine::Object* owner) {
    std::erase_if(handlers_, [owner](const Entry& e) { return e.owner == owner; });
  }
  void Clear() { handlers_.clear(); }
  int HandlerCount() const {
    int n = 0;
    for (const auto& e : handlers_) n += e.Live();
    return n;
  }
  // Calls every live handler in the order added. Handlers added or removed meanwhile count from the next Raise;
  // one removed meanwhile is not called.
  void Raise(Args... args) {
    if (handlers_.empty()) return;
    std::vector<std::pair<int, Handler>> snapshot;
    snapshot.reserve(handlers_.size());
    for (const auto& e : handlers_)
      if (e.Live()) snapshot.emplace_back(e.id, e.handler);
    for (auto& [id, handler] : snapshot)
      if (IsLive(id)) handler(args...);
  }

 private:
  struct Entry {
    int id = 0;
    const engine::Object* owner = nullptr;
    std::shared_ptr<engine::AliveToken> token;  // empty: no owner
    Handler handler;
    bool Live() const { return !owner || (token && token->object); }
  };
  bool IsLive(int id) const {
    for (const auto& e : handlers_)
      if (e.id == id) return e.Live();
    return false;
  }
  std::vector<Entry> handlers_;
  int lastId_ = 0;
};

}  // namespace sdk
