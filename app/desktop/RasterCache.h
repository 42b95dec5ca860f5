#pragma once
// The raster cache's sizing rules (the cache itself is part of SdlRenderer, in RasterCache.cpp).
#include <SDL.h>

#include <string_view>

namespace desktop {

// The side of the raster an SVG drawn `pixels` wide is made at: the smallest step of a ladder of ×2^(1/4) at or
// above it (16 … 4096). Steps keep a tweened sprite from being rasterised anew every frame, and are fine enough
// that the texture is never scaled down by more than about a fifth.
int RasterBucket(float pixels);

// The width ÷ height an SVG file's root element declares (its width and height, each missing one from its
// viewBox), as the rasteriser sizes the picture; 0 when they are not plain pixel numbers.
float DeclaredSvgAspect(std::string_view bytes);

// Where a src.w × src.h part of a texture lands when drawn over `dst`. When the two sizes agree to within a
// pixel (a picture rasterised at the size it is drawn at), the whole-pixel rectangle of the texture's own size
// centred on `dst`: the copy is then pixel for pixel, with no resampling. Otherwise `dst` unchanged.
SDL_FRect PixelExactTarget(const SDL_FRect& dst, int srcW, int srcH);

}  // namespace desktop
