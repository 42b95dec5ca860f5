#pragma once
// Cheap component casts for the per-frame and per-press paths (drawing, hit tests, pointer handlers). A
// dynamic_cast walks the class hierarchy and compares type names each time; here its answer is remembered per
// dynamic type: within objects of one most-derived type the target sits at the same offset from the component, so
// the next component of that type costs one typeid and a table probe. The answer is the dynamic_cast's own, keyed
// on the exact type it was asked about, so the two never disagree. T may be a component type or an interface.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/Component.h"

namespace engine::detail {

template <class T>
T* FastCast(Component* c) {
  if (!c) return nullptr;
  // A small open-addressed table per target type, keyed by the address of the dynamic type's type_info. Plain
  // zero-initialised storage, so a lookup needs no guard for the thread-local's construction.
  struct Entry {
    const std::type_info* type;
    std::ptrdiff_t offset;
    bool is;
  };
  constexpr std::size_t kSlots = 64;
  thread_local Entry table[kSlots];
  const std::type_info* type = &typeid(*c);
  std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
  for (std::size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) % kSlots) {
    Entry& e = table[i];
    if (e.type == type) return e.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
    if (!e.type) {
      T* result = dynamic_cast<T*>(c);
      e = {type, result ? reinterpret_cast<char*>(result) - reinterpret_cast<char*>(c) : 0, result != nullptr};
      return result;
    }
  }
  return dynamic_cast<T*>(c);  // more component types than slots: ask every time
}

template <class T>
const T* FastCast(const Component* c) {
  return FastCast<T>(const_cast<Component*>(c));
}

}  // namespace engine::detail
