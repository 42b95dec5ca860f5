#pragma once
// Small pieces the renderer's files share. Internal to the renderer.
#include <SDL.h>

namespace desktop::detail {

// `s` in `format` (it is freed when converted); as it is when the format is unknown or the conversion fails.
inline SDL_Surface* ToFormat(SDL_Surface* s, Uint32 format) {
  if (format == SDL_PIXELFORMAT_UNKNOWN || s->format->format == format) return s;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0);
  if (!converted) return s;
  SDL_FreeSurface(s);
  return converted;
}

}  // namespace desktop::detail
