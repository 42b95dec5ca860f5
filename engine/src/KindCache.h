#pragma once
// Component lookups for the per-frame paths (drawing, hit tests) through the remembered casts of FastCast.
#include "engine/FastCast.h"

namespace engine::detail {

// The first component of type T on the node, as Node::GetComponent<T> finds it (nullptr without a node).
template <class T, class N>
T* FastGetComponent(const N* node) {
  if (!node) return nullptr;
  for (auto& c : node->Components())
    if (T* t = FastCast<T>(c.get())) return t;
  return nullptr;
}

}  // namespace engine::detail
