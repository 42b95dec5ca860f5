#pragma once
// Writes a sprite's draw key into a reused string: the same text as Sprite::DrawKey(), without a new string.
#include <string>

#include "engine/Sprite.h"

namespace engine::detail {

inline void AssignDrawKey(const Sprite& sprite, std::string& out) { out.assign(sprite.DrawKey()); }

}  // namespace engine::detail
