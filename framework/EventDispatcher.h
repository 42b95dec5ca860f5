#pragma once
// The global dispatcher: handlers registered under an event record type, called when that record is dispatched.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "framework/EventType.h"
#include "framework/IEventParam.h"
#include "framework/server/CallbackList.h"

// One entry per type; all handlers of an entry are of one kind, fixed by the first handler added:
//
//   | entry holds              | Dispatch<T>(param)   | Dispatch<T>()            |
//   |--------------------------|----------------------|--------------------------|
//   | handlers taking T        | each gets param      | each gets T{} (all zero) |
//   | handlers without argument| nothing              | each is called           |
//   | no entry                 | nothing              | nothing                  |
//
// Misuse does not throw (the game never does): adding or removing a handler of the other kind, or an empty
// handler, writes one error line, returns false and leaves the entry as it was. Removing the last handler
// deletes the entry. Handlers may add, remove or clear while being dispatched (dispatch runs on a snapshot).
class EventDispatcher {
 public:
  template <class T>
  using Handler = Nubrix::Framework::Callback<T>;
  using PlainHandler = Nubrix::Framework::Callback<>;

  EventDispatcher() = delete;

  template <class T>
  static bool AddListener(Handler<T> handler) {
    static_assert(std::is_base_of_v<IEventParam, T>,
                  "EventDispatcher: an event record type must derive from IEventParam");
    const EventType& type = EventType::Of<T>();
    if (!handler) return RejectEmpty(type);
    Entry* entry = FindEntry(type.Id());
    if (entry == nullptr) {
      entry = &MakeEntry(type.Id());
      entry->record = std::make_unique<RecordHandlers<T>>();
    } else if (!entry->TakesRecord()) {
      return RejectWrongKind(type, false, "added");
    }
    return Records<T>(*entry).Add(std::move(handler));
  }

  template <class T>
  static bool RemoveListener(const Handler<T>& handler) {
    static_assert(std::is_base_of_v<IEventParam, T>,
                  "EventDispatcher: an event record type must derive from IEventParam");
    const EventType& type = EventType::Of<T>();
    Entry* entry = FindEntry(type.Id());
    if (entry == nullptr) return false;
    if (!entry->TakesRecord()) return RejectWrongKind(type, false, "removed");
    if (!Records<T>(*entry).Remove(handler)) return false;
    if (entry->Empty()) EraseEntry(type.Id());
    return true;
  }

  // The by-type forms take any type; one that is not an event record gets
  // "Type {full name} must implement IEventParam." in the warning log and is registered all the same.
  static bool AddListener(const EventType& eventType, PlainHandler handler);
  static bool RemoveListener(const EventType& eventType, const PlainHandler& handler);

  template <class T>
  static void Dispatch(T param) {
    Entry* entry = FindEntry(std::type_index(typeid(T)));
    if (entry == nullptr || !entry->TakesRecord()) return;
    Records<T>(*entry).Invoke(std::move(param));
  }

  template <class T>
  static void Dispatch() {
    Entry* entry = FindEntry(std::type_index(typeid(T)));
    if (entry == nullptr) return;
    if (entry->TakesRecord()) {
      Records<T>(*entry).Invoke(T{});
    } else {
      entry->plain.Invoke();
    }
  }

  static void ClearAll();

  // Whether the type has an entry, i.e. at least one handler.
  static bool HasEntry(const EventType& eventType);
  static std::size_t EntryCount();

 private:
  struct RecordHandlersBase {
    virtual ~RecordHandlersBase() = default;
    virtual bool Empty() const = 0;
  };

  template <class T>
  struct RecordHandlers final : RecordHandlersBase {
    bool Empty() const override { return handlers.Empty(); }
    Nubrix::Framework::CallbackList<T> handlers;
  };

  struct Entry {
    bool TakesRecord() const { return record != nullptr; }
    bool Empty() const { return TakesRecord() ? record->Empty() : plain.Empty(); }

    std::unique_ptr<RecordHandlersBase> record;  // set when the handlers take the record
    Nubrix::Framework::CallbackList<> plain;     // used when they take no argument
  };

  // An entry of T's type that takes records was always made by AddListener<T>, so it holds RecordHandlers<T>.
  template <class T>
  static Nubrix::Framework::CallbackList<T>& Records(Entry& entry) {
    return static_cast<RecordHandlers<T>&>(*entry.record).handlers;
  }

  using EventDictionary = std::unordered_map<std::type_index, Entry>;

  static EventDictionary& Dictionary();
  static Entry* FindEntry(std::type_index id);
  static Entry& MakeEntry(std::type_index id);
  static void EraseEntry(std::type_index id);
  static bool RejectEmpty(const EventType& type);
  static bool RejectWrongKind(const EventType& type, bool handlerTakesNothing, const char* action);
};
