// Partial redraws: on an output that keeps its pixels between frames (the software renderer draws into memory),
// only the part of the frame that differs from the last one is drawn again.
#include "app/desktop/PartialRedraw.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/SdlRenderer.h"

namespace desktop {
namespace redraw {

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
  return !Empty(a) && !Empty(b) && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return Empty(inner) || (inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
                          inner.y + inner.h <= outer.y + outer.h);
}

SDL_Rect QuadBounds(const SDL_FRect& r, float angle, SDL_FPoint pivot, int margin, int outW, int outH) {
  float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  if (angle != 0) {
    float a = angle * engine::kDegToRad, cs = std::cos(a), sn = std::sin(a);
    float xs[4], ys[4];
    const float cx[4] = {r.x, r.x + r.w, r.x + r.w, r.x}, cy[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
    for (int i = 0; i < 4; ++i) {
      float dx = cx[i] - pivot.x, dy = cy[i] - pivot.y;
      xs[i] = pivot.x + dx * cs - dy * sn;
      ys[i] = pivot.y + dx * sn + dy * cs;
    }
    x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
    y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
  }
  // Far off-screen numbers are cut before they become integers.
  auto clampX = [&](float v) { return std::clamp(v, -1.0f, static_cast<float>(outW) + 1); };
  auto clampY = [&](float v) { return std::clamp(v, -1.0f, static_cast<float>(outH) + 1); };
  int ix0 = std::max(0, static_cast<int>(std::floor(clampX(x0))) - margin);
  int iy0 = std::max(0, static_cast<int>(std::floor(clampY(y0))) - margin);
  int ix1 = std::min(outW, static_cast<int>(std::ceil(clampX(x1))) + margin);
  int iy1 = std::min(outH, static_cast<int>(std::ceil(clampY(y1))) + margin);
  if (ix1 <= ix0 || iy1 <= iy0) return {};
  return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace redraw

using namespace redraw;

bool SdlRenderer::Op::Same(const Op& o) const {
  return kind == o.kind && textureId == o.textureId && SameRect(src, o.src) && SameRect(dst, o.dst) &&
         angle == o.angle && pivot.x == o.pivot.x && pivot.y == o.pivot.y && flip == o.flip &&
         SameColor(color, o.color) && blend == o.blend && fraction == o.fraction && SameRect(bounds, o.bounds);
}

SDL_Rect ChangedRegion(const std::vector<SDL_Rect>& before, const std::vector<SDL_Rect>& after,
                       const std::vector<bool>& same) {
  SDL_Rect region{};
  for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    bool kept = i < before.size() && i < after.size() && i < same.size() && same[i];
    if (kept) continue;
    if (i < before.size()) region = Union(region, before[i]);
    if (i < after.size()) region = Union(region, after[i]);
  }
  return region;
}

SDL_Rect GrowToWholeDraws(SDL_Rect region, const std::vector<SDL_Rect>& bounds, const std::vector<bool>& clipsExactly) {
  // Each pass either leaves the region as it is or takes in a draw it did not hold whole: a few passes at most.
  for (bool grew = !Empty(region); grew;) {
    grew = false;
    for (std::size_t i = 0; i < bounds.size(); ++i) {
      if ((i < clipsExactly.size() && clipsExactly[i]) || !Overlaps(bounds[i], region) || Contains(region, bounds[i]))
        continue;
      region = Union(region, bounds[i]);
      grew = true;
    }
  }
  return region;
}

bool SdlRenderer::PlanRedraw(int w, int h, bool clear, SDL_Color bg, SDL_Rect& region) {
  // Where the output keeps its pixels from frame to frame (the software renderer draws into memory), only the
  // part that changes is drawn again: an idle screen whose one button pulses redraws that button alone.
  const SDL_Rect whole{0, 0, w, h};
  region = whole;
  bool keep = keepsPixels_ && !invalid_ && w == lastW_ && h == lastH_ && clear == lastClear_ &&
              (!clear || SameColor(bg, lastBackground_));
  if (keep) {
    beforeBounds_.clear(), afterBounds_.clear(), same_.clear(), exact_.clear();
    for (const Op& op : lastOps_) beforeBounds_.push_back(op.bounds);
    for (std::size_t i = 0; i < ops_.size(); ++i) {
      afterBounds_.push_back(ops_[i].bounds);
      same_.push_back(i < lastOps_.size() && ops_[i].Same(lastOps_[i]));
      exact_.push_back(ops_[i].clipsExactly);
    }
    region = GrowToWholeDraws(ChangedRegion(beforeBounds_, afterBounds_, same_), afterBounds_, exact_);
  }
  lastW_ = w, lastH_ = h, lastClear_ = clear, lastBackground_ = bg;
  invalid_ = false;
  return !keep || Contains(region, whole);
}

}  // namespace desktop
