#pragma once
// Cheap component type tests for the per-frame paths (drawing, hit tests). A dynamic_cast walks the class
// hierarchy and compares type names each time; here its answer is remembered per dynamic type, so the next
// component of the same type costs one typeid and a table probe. The answer is the dynamic_cast's own, keyed on
// the exact type it was asked about, so the two never disagree.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/Component.h"

namespace engine::detail {

template <class T>
T* FastCast(Component* c) {
  static_assert(std::is_base_of_v<Component, T>, "FastCast converts components to component types");
  if (!c) return nullptr;
  // A small open-addressed table per target type, keyed by the address of the dynamic type's type_info. Plain
  // zero-initialised storage, so a lookup needs no guard for the thread-local's construction.
  struct Entry {
    const std::type_info* type;
    bool is;
  };
  constexpr std::size_t kSlots = 64;
  thread_local Entry table[kSlots];
  const std::type_info* type = &typeid(*c);
  std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
  for (std::size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) % kSlots) {
    Entry& e = table[i];
    if (e.type == type) return e.is ? static_cast<T*>(c) : nullptr;
    if (!e.type) {
      T* result = dynamic_cast<T*>(c);
      e = {type, result != nullptr};
      return result;
    }
  }
  return dynamic_cast<T*>(c);  // more component types than slots: ask every time
}

template <class T>
const T* FastCast(const Component* c) {
  return FastCast<T>(const_cast<Component*>(c));
}

// The first component of type T on the node, as Node::GetComponent<T> finds it (nullptr without a node).
template <class T, class N>
T* FastGetComponent(const N* node) {
  if (!node) return nullptr;
  for (auto& c : node->Components())
    if (T* t = FastCast<T>(c.get())) return t;
  return nullptr;
}

}  // namespace engine::detail
