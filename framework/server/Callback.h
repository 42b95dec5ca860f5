#pragma once
// A handler of an event: a member function bound to its object, a free function, or a keyed function object.
// A handler bound to a scene object (a node or component: the member form on such an object, or the keyed form
// keyed by one) dies with it: once the object is destroyed the handler does nothing, and lists drop it.
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/Object.h"

namespace Nubrix::Framework {

// Equality decides which handler RemoveListener takes out, so it is by identity, never by behaviour:
//
//   | made from                      | equal to another handler when                          |
//   |--------------------------------|--------------------------------------------------------|
//   | (object, member function)      | same kind, same object pointer, same member function    |
//   | free function pointer          | same kind, same function                                |
//   | Keyed(key, function object)    | same kind, same key (the function objects are ignored)  |
//   | nothing (default / null input) | never; an empty handler is not added to any list        |
//
// Handlers of different kinds are never equal, even if they would end up running the same code.
template <class... Args>
class Callback {
 public:
  using Function = void (*)(Args...);

  Callback() = default;

  // Implicit, so a free function can be passed where a handler is expected.
  Callback(Function function) {
    if (function == nullptr) return;
    function_ = function;
    ops_ = &FreeOps::ops;
  }

  // C is the class that declares the member; the object may be of a class derived from it.
  template <class T, class C>
  requires std::is_base_of_v<C, T> Callback(T* object, void (C::*method)(Args...)) {
    Bind<C, void (C::*)(Args...)>(object, method);
    if (ops_) OwnedBy(object);
  }

  template <class T, class C>
  requires std::is_base_of_v<C, T> Callback(const T* object, void (C::*method)(Args...) const) {
    Bind<const C, void (C::*)(Args...) const>(object, method);
    if (ops_) OwnedBy(object);
  }

  // For lambdas and other function objects: the caller picks the identity. Use one key per subscription
  // (for instance the address of the subscriber, or of one of its fields) and pass the same key to remove it.
  template <class F>
  static Callback Keyed(const void* key, F&& function) {
    Callback callback;
    if (key == nullptr) return callback;
    auto stored = std::make_shared<const std::function<void(Args...)>>(std::forward<F>(function));
    if (!*stored) return callback;
    callback.key_ = key;
    callback.functionObject_ = std::move(stored);
    callback.ops_ = &KeyedOps::ops;
    return callback;
  }
  // Keyed by a scene object, the handler also dies with it (this overload wins for any node or component).
  template <class F>
  static Callback Keyed(const engine::Object* owner, F&& function) {
    Callback callback = Keyed(static_cast<const void*>(owner), std::forward<F>(function));
    if (callback) callback.OwnedBy(owner);
    return callback;
  }

  // False for a handler made from nothing (default, null function, null object or null member).
  explicit operator bool() const { return ops_ != nullptr; }

  // False once the scene object that owns the handler is destroyed; always true for handlers without an owner.
  bool Live() const { return !owned_ || owner_->object != nullptr; }

  // Calling an empty handler, or one whose owner is gone, does nothing.
  void operator()(Args... args) const {
    if (ops_ != nullptr && Live()) ops_->invoke(*this, std::forward<Args>(args)...);
  }

  friend bool operator==(const Callback& a, const Callback& b) {
    return a.ops_ != nullptr && a.ops_ == b.ops_ && a.ops_->same(a, b);
  }

 private:
  struct Ops {
    void (*invoke)(const Callback&, Args...);
    bool (*same)(const Callback&, const Callback&);
  };

  // Room for any member function pointer of the platforms we build on (two words on the Itanium ABI).
  static constexpr std::size_t kMethodBytes = 4 * sizeof(void*);

  struct FreeOps {
    static void Invoke(const Callback& self, Args... args) { self.function_(std::forward<Args>(args)...); }
    static bool Same(const Callback& a, const Callback& b) { return a.function_ == b.function_; }
    static constexpr Ops ops{&Invoke, &Same};
  };

  struct KeyedOps {
    static void Invoke(const Callback& self, Args... args) { (*self.functionObject_)(std::forward<Args>(args)...); }
    static bool Same(const Callback& a, const Callback& b) { return a.key_ == b.key_; }
    static constexpr Ops ops{&Invoke, &Same};
  };

  // One Ops object per (class, member pointer type): equal Ops pointers mean both sides hold the same Method type.
  template <class T, class Method>
  struct MemberOps {
    static Method Load(const Callback& self) {
      Method method;
      std::memcpy(&method, self.method_, sizeof(Method));
      return method;
    }
    static void Invoke(const Callback& self, Args... args) {
      T* object = static_cast<T*>(self.object_);
      (object->*Load(self))(std::forward<Args>(args)...);
    }
    static bool Same(const Callback& a, const Callback& b) { return a.object_ == b.object_ && Load(a) == Load(b); }
    static constexpr Ops ops{&Invoke, &Same};
  };

  template <class T>
  void OwnedBy(const T* object) {
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      owner_ = static_cast<const engine::Object*>(object)->Token();
      owned_ = true;
    }
  }

  template <class T, class Method>
  void Bind(T* object, Method method) {
    static_assert(sizeof(Method) <= kMethodBytes, "member function pointer larger than the handler's storage");
    static_assert(std::is_trivially_copyable_v<Method>);
    if (object == nullptr || method == nullptr) return;
    // Kept as the declaring class's pointer, so a Derived* and a Base* to one object compare equal. It is only
    // ever used through a T* again (const T* for const members), so dropping const here is harmless.
    object_ = const_cast<void*>(static_cast<const void*>(object));
    std::memcpy(method_, &method, sizeof(Method));
    ops_ = &MemberOps<T, Method>::ops;
  }

  const Ops* ops_ = nullptr;
  Function function_ = nullptr;
  void* object_ = nullptr;
  alignas(std::max_align_t) unsigned char method_[kMethodBytes] = {};
  const void* key_ = nullptr;
  std::shared_ptr<const std::function<void(Args...)>> functionObject_;
  std::shared_ptr<engine::AliveToken> owner_;  // set with owned_: the scene object the handler dies with
  bool owned_ = false;
};

}  // namespace Nubrix::Framework
