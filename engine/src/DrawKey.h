#pragma once
// Writes a sprite's draw key into a reused string: the same text as Sprite::DrawKey(), without a new string.
#include <string>

#include "engine/Sprite.h"

namespace engine::detail {

inline void AssignDrawKey(const Sprite& sprite, std::string& out) {
  if (sprite.Id().empty()) {
    out.assign(sprite.Path());
  } else {
    out.assign("mem:");
    out.append(sprite.Id());
  }
}

}  // namespace engine::detail
