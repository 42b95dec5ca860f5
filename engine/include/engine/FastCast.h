#pragma once
// Cheap component casts for the per-frame and per-press paths (drawing, hit tests, pointer handlers). A
// dynamic_cast walks the class hierarchy and compares type names each time; here its answer is remembered per
// dynamic type: within objects of one most-derived type the target sits at the same offset from the component, so
// the next component of that type costs one typeid and a table probe. The answer is the dynamic_cast's own, keyed
// on the exact type it was asked about, so the two never disagree. T may be a component type or an interface.
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "engine/Component.h"

namespace engine::detail {

// Remembered casts to one or more types at once (a loop that asks each component for several types makes one
// typeid and one probe, not one of each per type). A small open-addressed table per list of target types, keyed by
// the address of the dynamic type's type_info; plain zero-initialised storage, so a lookup needs no guard for the
// thread-local's construction. Each answer is that type's dynamic_cast.
template <class... Ts>
std::tuple<Ts*...> FastCasts(Component* c) {
  constexpr std::size_t kCount = sizeof...(Ts);
  constexpr std::ptrdiff_t kNot = PTRDIFF_MIN;  // not a T
  struct Entry {
    const std::type_info* type;
    std::ptrdiff_t offset[kCount];
  };
  auto answer = [c](const std::ptrdiff_t* offset) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return std::tuple<Ts*...>{
          (offset[I] == kNot ? nullptr : reinterpret_cast<Ts*>(reinterpret_cast<char*>(c) + offset[I]))...};
    }(std::index_sequence_for<Ts...>{});
  };
  if (!c) return {};
  constexpr std::size_t kSlots = 64;
  thread_local Entry table[kSlots];
  const std::type_info* type = &typeid(*c);
  std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
  for (std::size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) % kSlots) {
    Entry& e = table[i];
    if (e.type == type) return answer(e.offset);
    if (!e.type) {
      e.type = type;
      std::size_t k = 0;
      ((e.offset[k++] = [c] {
         Ts* t = dynamic_cast<Ts*>(c);
         return t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNot;
       }()),
       ...);
      return answer(e.offset);
    }
  }
  return {dynamic_cast<Ts*>(c)...};  // more component types than slots: ask every time
}

template <class T>
T* FastCast(Component* c) {
  return std::get<0>(FastCasts<T>(c));
}

template <class T>
const T* FastCast(const Component* c) {
  return FastCast<T>(const_cast<Component*>(c));
}

}  // namespace engine::detail
