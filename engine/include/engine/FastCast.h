#pragma once
// Cheap component casts for the per-frame and per-press paths (drawing, hit tests, pointer handlers). A
// dynamic_cast walks the class hierarchy and compares type names each time; here its answer is remembered per
// dynamic type (PerType, which also keeps other answers that depend on the type alone): within objects of one most-derived type the target sits at the same offset from the component, so
// the next component of that type costs one typeid and a table probe. The answer is the dynamic_cast's own, keyed
// on the exact type it was asked about, so the two never disagree. T may be a component type or an interface.
#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <typeinfo>
#include <utility>

#include "engine/Component.h"

namespace engine::detail {

// An answer about a component that depends on its dynamic type only, remembered per type: one typeid and a table
// probe per component instead of the work of `ask`. A small open-addressed table per `Tag`, keyed by the address of
// the dynamic type's type_info; plain zero-initialised storage (Value must be trivial), so a lookup needs no guard
// for the thread-local's construction.
template <class Tag, class Value, class Ask>
Value PerType(Component* c, const Ask& ask) {
  struct Entry {
    const std::type_info* type;
    Value value;
  };
  constexpr std::size_t kSlots = 128;
  thread_local Entry table[kSlots];
  const std::type_info* type = &typeid(*c);
  // Type records sit a few dozen bytes apart: a multiplicative hash spreads them over the table.
  std::size_t i = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 57);
  static_assert(kSlots == 128, "the hash keeps 7 bits");
  for (std::size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) % kSlots) {
    Entry& e = table[i];
    if (e.type == type) return e.value;
    if (!e.type) {
      e.value = ask(c);
      e.type = type;
      return e.value;
    }
  }
  return ask(c);  // more component types than slots: ask every time
}

// Remembered casts to one or more types at once (a loop that asks each component for several types makes one
// typeid and one probe, not one of each per type). Each answer is that type's dynamic_cast, kept as the target's
// offset from the component.
template <class... Ts>
std::tuple<Ts*...> FastCasts(Component* c) {
  constexpr std::ptrdiff_t kNot = PTRDIFF_MIN;  // not a T
  using Offsets = std::array<std::ptrdiff_t, sizeof...(Ts)>;
  if (!c) return {};
  const Offsets offset = PerType<std::tuple<Ts...>, Offsets>(c, [](Component* comp) {
    return Offsets{[comp] {
      Ts* t = dynamic_cast<Ts*>(comp);
      return t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(comp) : kNot;
    }()...};
  });
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::tuple<Ts*...>{
        (offset[I] == kNot ? nullptr : reinterpret_cast<Ts*>(reinterpret_cast<char*>(c) + offset[I]))...};
  }(std::index_sequence_for<Ts...>{});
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
