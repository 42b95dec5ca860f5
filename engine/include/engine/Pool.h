#pragma once
// Recycled memory for what a tap makes and a frame later frees (nodes, components, their lists, alive tokens,
// tweens, routines): blocks come from the heap once and go back to a per-thread free list of their size instead
// of to the heap, so a steady game reuses them and allocates nothing.
//
// Only memory is reused. Each object is constructed and destroyed as usual, and gets a fresh alive token, so a
// Ref to an object that died stays empty when another object takes its place.
#include <cstddef>
#include <cstdint>
#include <new>

namespace engine::pool {

// Blocks up to this size are recycled; larger ones go straight to the heap.
constexpr std::size_t kMaxBlock = 1024;

// A block of at least `size` bytes, aligned for any ordinary type. Never nullptr (throws bad_alloc like new).
void* Allocate(std::size_t size);
// Hands back a block from Allocate of the same `size`.
void Release(void* block, std::size_t size) noexcept;

// Blocks taken from the heap and not given back to it, on this thread (free ones included).
struct Stats {
  std::uint64_t heapBlocks = 0;  // ever taken from the heap for recycling
  std::uint64_t freeBlocks = 0;  // waiting in the free lists now
};
Stats ThreadStats();

// A standard allocator over the pool, for the containers and shared records of the per-tap path.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT: rebinding is implicit by design

  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned types are not pooled");
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { Release(p, n * sizeof(T)); }

  template <class U>
  friend bool operator==(const Allocator&, const Allocator<U>&) noexcept {
    return true;
  }
};

}  // namespace engine::pool
