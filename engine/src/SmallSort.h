#pragma once
// A stable sort for the short lists sorted every frame (contributors, canvases, renderers). std::stable_sort
// takes a temporary buffer from the heap on each call; an insertion sort needs none, and the lists come in
// nearly sorted (scene order, mostly equal keys), where it is close to linear. Long lists still go to
// std::stable_sort.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace engine::detail {

template <class It, class Less>
void StableSortSmall(It first, It last, Less less) {
  constexpr std::ptrdiff_t kInsertionLimit = 64;
  if (last - first > kInsertionLimit) {
    std::stable_sort(first, last, less);
    return;
  }
  for (It i = first; i != last; ++i) {
    auto value = std::move(*i);
    It j = i;
    // Strictly less only: equal keys keep their order.
    for (; j != first && less(value, *std::prev(j)); --j) *j = std::move(*std::prev(j));
    *j = std::move(value);
  }
}

}  // namespace engine::detail
