#pragma once
// Base of every scene object, and the reference that reads as empty once its object is destroyed.
#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace engine {

class Object;

// Shared between an object and every reference to it; cleared when the object is deleted.
struct AliveToken {
  Object* object = nullptr;
};

class Object {
 public:
  explicit Object(std::string name = {});
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Nodes and components live in recycled blocks: a tap's effects are made and freed many times a second.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(block, align);
  }

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // True from the Destroy() call on, although the object lives until the end of the frame.
  bool IsDestroying() const { return destroying_; }

  const std::shared_ptr<AliveToken>& Token() const { return token_; }

 protected:
  bool destroying_ = false;
  friend class Engine;
  friend class Node;

 private:
  std::string name_;
  std::shared_ptr<AliveToken> token_;
};

// Thrown by `->` and `*` on a Ref whose object is gone (or that never held one). Every call the engine makes into
// game code (hooks, routines, named calls, conditions, tweens, UI listeners, builders) is guarded: the error ends
// that one call and is written to the log as one line, and the game goes on. The check is on in every build.
class MissingReference : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

[[noreturn]] void ThrowMissingReference(const std::type_info& type);
// Writes the error's one log line.
void ReportMissingReference(const MissingReference& error);

// Runs `call`; a MissingReference it throws is logged and ends only this call. Returns whether it ran through.
template <class F>
bool CallGuarded(F&& call) {
  try {
    std::forward<F>(call)();
    return true;
  } catch (const MissingReference& error) {
    ReportMissingReference(error);
    return false;
  }
}

// A reference to a node or component across frames. Reads as false once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {  // NOLINT: implicit on purpose, like assigning a pointer
    if (object) {
      token_ = object->Token();
      ptr_ = object;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return token_ && token_->object ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    if (!p) ThrowMissingReference(typeid(T));
    return p;
  }
  T& operator*() const { return *operator->(); }
  void Reset() {
    token_.reset();
    ptr_ = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  std::shared_ptr<AliveToken> token_;
  T* ptr_ = nullptr;
};

// Queues destruction of a node (with its children) or a component at the end of the frame.
void Destroy(Object* object);
// The same after a delay of scaled seconds.
void Destroy(Object* object, float delaySeconds);

}  // namespace engine
