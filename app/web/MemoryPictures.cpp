/*
 * Accepts a picture only when its sides are in range and its buffer holds exactly four bytes per
 * pixel.
 */
#include "app/web/MemoryPictures.h"

#include <cstddef>

namespace web {

bool MemoryPictures::Sendable(const engine::SpritePixels& px) {
  return px.width > 0 && px.height > 0 && px.width <= kMaxSide && px.height <= kMaxSide &&
         px.rgba.size() == static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height) * 4;
}

}  // namespace web
