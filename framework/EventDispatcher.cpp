/*
 * Keeps one process-wide map from type identity to handlers and implements the by-type half of
 * registration, for handlers without argument. Lookups go through FindEntry, which drops an entry
 * whose handlers are gone, so a type can change handler kind once its entry is empty. Rejections
 * are logged and reported as false.
 */
#include "framework/EventDispatcher.h"

#include <string>

#include "engine/Log.h"

// Made on first use, so listeners registered while other statics are built find it ready.
EventDispatcher::EventDictionary& EventDispatcher::Dictionary() {
  static EventDictionary eventDictionary;
  return eventDictionary;
}

bool EventDispatcher::AddListener(const EventType& eventType, PlainHandler handler) {
  if (!eventType.IsEventParam()) engine::Log::Warning("Type " + eventType.FullName() + " must implement IEventParam.");
  if (!handler) return RejectEmpty(eventType);
  Entry* entry = FindEntry(eventType.Id());
  if (entry == nullptr) {
    // A new entry has no record list, which is what marks it as holding handlers without argument.
    entry = &MakeEntry(eventType.Id());
  } else if (entry->TakesRecord()) {
    return RejectWrongKind(eventType, true, "added");
  }
  return entry->plain.Add(std::move(handler));
}

bool EventDispatcher::RemoveListener(const EventType& eventType, const PlainHandler& handler) {
  Entry* entry = FindEntry(eventType.Id());
  if (entry == nullptr) return false;
  if (entry->TakesRecord()) return RejectWrongKind(eventType, true, "removed");
  if (!entry->plain.Remove(handler)) return false;
  // Erasing the empty entry lets the next AddListener choose the handler kind afresh.
  if (entry->Empty()) EraseEntry(eventType.Id());
  return true;
}

void EventDispatcher::ClearAll() { Dictionary().clear(); }

bool EventDispatcher::HasEntry(const EventType& eventType) { return FindEntry(eventType.Id()) != nullptr; }

std::size_t EventDispatcher::EntryCount() {
  // Entries whose owners died stay in the map until looked up, so they are swept out before
  // counting.
  std::erase_if(Dictionary(), [](const auto& entry) { return entry.second.Empty(); });
  return Dictionary().size();
}

// An entry whose handlers all died with their owners counts as gone, like one whose last handler was removed.
EventDispatcher::Entry* EventDispatcher::FindEntry(std::type_index id) {
  auto& dictionary = Dictionary();
  auto it = dictionary.find(id);
  if (it == dictionary.end()) return nullptr;
  if (it->second.Empty()) {
    dictionary.erase(it);
    return nullptr;
  }
  return &it->second;
}

// An unordered_map keeps references to its elements valid across rehashing, so the returned entry
// stays usable until it is erased.
EventDispatcher::Entry& EventDispatcher::MakeEntry(std::type_index id) { return Dictionary()[id]; }

void EventDispatcher::EraseEntry(std::type_index id) { Dictionary().erase(id); }

bool EventDispatcher::RejectEmpty(const EventType& type) {
  engine::Log::Error("EventDispatcher: an empty handler for " + type.FullName() + " was not added.");
  return false;
}

// handlerTakesNothing describes the refused handler; the entry is of the opposite kind, so one
// flag picks both phrases.
bool EventDispatcher::RejectWrongKind(const EventType& type, bool handlerTakesNothing, const char* action) {
  const std::string handlerKind = handlerTakesNothing ? "a handler without argument" : "a handler taking the record";
  const std::string entryKind = handlerTakesNothing ? "handlers taking the record" : "handlers without argument";
  engine::Log::Error("EventDispatcher: " + type.FullName() + " has " + entryKind + "; " + handlerKind + " was not " +
                     action + ".");
  return false;
}
