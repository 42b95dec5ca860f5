#include "engine/Pool.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAPGAME_POOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TAPGAME_POOL_ASAN 1
#endif
#if defined(TAPGAME_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace engine::pool {
namespace {

constexpr std::size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kClasses = kMaxBlock / kGrain;
// A free list keeps at most this many bytes; past it a freed block goes back to the heap, so a big scene that
// was unloaded does not stay reserved for ever.
constexpr std::size_t kKeptBytesPerClass = std::size_t{1} << 20;

struct FreeBlock {
  FreeBlock* next;
};

// Plain data, so it stays readable while the thread ends (the reaper below may already have run).
struct ThreadPool {
  FreeBlock* heads[kClasses];
  std::size_t counts[kClasses];
  std::uint64_t heapBlocks;
  std::uint64_t freeBlocks;
  bool closed;  // the thread is ending: blocks go straight to the heap from now on
};
thread_local ThreadPool t_pool{};

// Hands the free blocks back to the heap when the thread ends (for the main thread: before statics are destroyed,
// which may still free a block; `closed` sends those to the heap).
struct Reaper {
  bool armed = false;
  ~Reaper() {
    ThreadPool& p = t_pool;
    p.closed = true;
    for (std::size_t c = 0; c < kClasses; ++c) {
      while (FreeBlock* b = p.heads[c]) {
#if defined(TAPGAME_POOL_ASAN)
        ASAN_UNPOISON_MEMORY_REGION(b, (c + 1) * kGrain);
#endif
        p.heads[c] = b->next;
        ::operator delete(b);
      }
      p.counts[c] = 0;
    }
    p.freeBlocks = 0;
  }
};
thread_local Reaper t_reaper;

constexpr std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

}  // namespace

void* Allocate(std::size_t size) {
  if (size > kMaxBlock) return ::operator new(size);
  ThreadPool& p = t_pool;
  const std::size_t c = ClassOf(size);
  if (FreeBlock* b = p.heads[c]) {
#if defined(TAPGAME_POOL_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(b, (c + 1) * kGrain);
#endif
    p.heads[c] = b->next;
    --p.counts[c];
    --p.freeBlocks;
    return b;
  }
  if (!p.closed) {
    t_reaper.armed = true;  // makes sure the reaper exists on this thread
    ++p.heapBlocks;
  }
  return ::operator new((c + 1) * kGrain);
}

void Release(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size > kMaxBlock) {
    ::operator delete(block);
    return;
  }
  ThreadPool& p = t_pool;
  const std::size_t c = ClassOf(size);
  const std::size_t bytes = (c + 1) * kGrain;
  if (p.closed || (p.counts[c] + 1) * bytes > kKeptBytesPerClass) {
    ::operator delete(block);
    return;
  }
  t_reaper.armed = true;  // a block freed on a thread that never allocated one is still handed back at its end
  auto* b = static_cast<FreeBlock*>(block);
  b->next = p.heads[c];
  p.heads[c] = b;
  ++p.counts[c];
  ++p.freeBlocks;
#if defined(TAPGAME_POOL_ASAN)
  // A use after free of a recycled object is still caught until its block is handed out again.
  ASAN_POISON_MEMORY_REGION(b, bytes);
#endif
}

Stats ThreadStats() { return {t_pool.heapBlocks, t_pool.freeBlocks}; }

}  // namespace engine::pool
