#pragma once
// Partial redraws: which output pixels to draw again between two frames (used by SdlRenderer::Render).
#include <SDL.h>

#include <vector>

namespace desktop {

// The output pixels to draw again between two frames, as one rectangle: the bounds (before and after) of every
// draw that is not the same in both (`same[i]`: draw i is unchanged), and of draws only one frame has.
SDL_Rect ChangedRegion(const std::vector<SDL_Rect>& before, const std::vector<SDL_Rect>& after,
                       const std::vector<bool>& same);
// `region` grown until every draw that reaches into it lies wholly inside, except those that `clipsExactly`
// (a scaled or turned copy cut at the region's edge can land its pixels a little differently from the whole one).
SDL_Rect GrowToWholeDraws(SDL_Rect region, const std::vector<SDL_Rect>& bounds, const std::vector<bool>& clipsExactly);

// Rectangle arithmetic of the redraw, on output pixels.
namespace redraw {
bool Empty(const SDL_Rect& r);
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b);
bool Overlaps(const SDL_Rect& a, const SDL_Rect& b);
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner);
// The output pixels a quad turned by `angle` about `pivot` (output coordinates) can touch, with `margin`
// pixels to spare for the rasteriser's rounding, cut to the output.
SDL_Rect QuadBounds(const SDL_FRect& r, float angle, SDL_FPoint pivot, int margin, int outW, int outH);
bool SameRect(const SDL_Rect& a, const SDL_Rect& b);
bool SameRect(const SDL_FRect& a, const SDL_FRect& b);
bool SameColor(const SDL_Color& a, const SDL_Color& b);
}  // namespace redraw

}  // namespace desktop
