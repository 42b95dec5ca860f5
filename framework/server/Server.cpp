#include "framework/server/Server.h"

#include <unordered_map>
#include <utility>

namespace Nubrix::Framework {
namespace {

using HubMap = std::unordered_map<std::type_index, std::unique_ptr<IBaseEvent>>;

// Never destroyed: components that unsubscribe while the program shuts down must still find their hub.
HubMap& EventHubs() {
  static HubMap* eventHubs = new HubMap();
  return *eventHubs;
}

}  // namespace

IBaseEvent* Server::Find(std::type_index key) {
  HubMap& hubs = EventHubs();
  auto it = hubs.find(key);
  return it == hubs.end() ? nullptr : it->second.get();
}

IBaseEvent& Server::Store(std::type_index key, std::unique_ptr<IBaseEvent> hub) {
  return *EventHubs().try_emplace(key, std::move(hub)).first->second;
}

}  // namespace Nubrix::Framework
