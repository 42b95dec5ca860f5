#pragma once
// The registry of event hubs: one hub object per event class, made on first request and kept for the whole run.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "framework/server/IBaseEvent.h"

namespace Nubrix::Framework {

class Server {
 public:
  Server() = delete;

  // The hub of event class T; the same object on every call.
  template <class T>
  static T& Get() {
    static_assert(std::is_base_of_v<IBaseEvent, T>,
                  "Server::Get<T>: T is not an event hub; it must derive from Nubrix::Framework::IBaseEvent");
    static_assert(std::is_default_constructible_v<T>,
                  "Server::Get<T>: an event hub needs a constructor without arguments");
    const std::type_index key(typeid(T));
    IBaseEvent* hub = Find(key);
    if (hub == nullptr) hub = &Store(key, std::make_unique<T>());
    return static_cast<T&>(*hub);
  }

  // True once Get<T>() has made the hub, whether or not anyone listens to it.
  template <class T>
  static bool HadListener() {
    static_assert(std::is_base_of_v<IBaseEvent, T>,
                  "Server::HadListener<T>: T is not an event hub; it must derive from Nubrix::Framework::IBaseEvent");
    return Find(std::type_index(typeid(T))) != nullptr;
  }

 private:
  static IBaseEvent* Find(std::type_index key);
  static IBaseEvent& Store(std::type_index key, std::unique_ptr<IBaseEvent> hub);
};

}  // namespace Nubrix::Framework
