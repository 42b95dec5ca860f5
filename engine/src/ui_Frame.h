#pragma once
// A child's frame from its parent's, inline for the walks that place many nodes per call (drawing, hit tests).
#include <cmath>

#include "engine/Node.h"
#include "engine/ui/Rect.h"

namespace engine::ui::detail {

// The frame of a canvas whose scale factor is `scale`: the whole screen.
UiFrame ScreenFrame(float scale);
// The same for a screen of `width` × `height` pixels (a caller that has read the screen already).
inline UiFrame ScreenFrame(float scale, int width, int height) {
  UiFrame f;
  f.rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  f.unit = {scale, scale};
  return f;
}

[[gnu::always_inline]] inline UiFrame ChildFrameOf(const UiFrame& parent, const Node* child, const Rect* r) {
  const Vector2 aMin = r ? r->anchorMin : Vector2{0, 0};
  const Vector2 aMax = r ? r->anchorMax : Vector2{1, 1};
  const Vector2 pivot = r ? r->pivot : Vector2{0.5f, 0.5f};
  const Vector2 offset = r ? r->anchoredPosition : Vector2{};
  const Vector2 extra = r ? r->sizeDelta : Vector2{};
  const PixelRect& p = parent.rect;

  const float x0 = p.x + aMin.x * p.width, x1 = p.x + aMax.x * p.width;
  const float y0 = p.y + aMin.y * p.height, y1 = p.y + aMax.y * p.height;
  const Vector3 s = child->LocalScale();
  const float w = ((x1 - x0) + extra.x * parent.unit.x) * s.x;
  const float h = ((y1 - y0) + extra.y * parent.unit.y) * s.y;
  const float px = x0 + (x1 - x0) * pivot.x + offset.x * parent.unit.x;
  const float py = y0 + (y1 - y0) * pivot.y + offset.y * parent.unit.y;

  UiFrame f;
  f.rect = {px - pivot.x * w, py - pivot.y * h, w, h};
  // A negative scale mirrors the rectangle about the pivot; keep it as a positive-size rectangle.
  if (f.rect.width < 0) {
    f.rect.x += f.rect.width;
    f.rect.width = -f.rect.width;
  }
  if (f.rect.height < 0) {
    f.rect.y += f.rect.height;
    f.rect.height = -f.rect.height;
  }
  f.unit = {parent.unit.x * std::fabs(s.x), parent.unit.y * std::fabs(s.y)};
  f.rotation = parent.rotation + child->LocalRotation();
  return f;
}

// Whether ChildFrameOf's span along one axis holds `q`, with the same arithmetic: the parent's span starts at
// `from` and is `size` long; the rest is the child's Rect along that axis and its scale.
[[gnu::always_inline]] inline bool ChildSpanHolds(float from, float size, float unit, float aMin, float aMax,
                                                  float pivot, float offset, float extra, float scale, float q) {
  const float lo = from + aMin * size, hi = from + aMax * size;
  float length = ((hi - lo) + extra * unit) * scale;
  const float at = lo + (hi - lo) * pivot + offset * unit;
  float start = at - pivot * length;
  if (length < 0) {
    start += length;
    length = -length;
  }
  return length > 0 && q >= start && q <= start + length;
}

// Whether ChildFrameOf's rectangle for a parent of rectangle `p` and unit `unit` contains `q`, worked out one axis
// at a time: a hit test rejects most elements on their first axis (the vertical one, as screens list things top to
// bottom) and needs no more of their frame.
[[gnu::always_inline]] inline bool ChildRectContains(const PixelRect& p, Vector2 unit, const Node* child, const Rect* r,
                                                     Vector2 q) {
  const Vector3 s = child->LocalScale();
  if (!ChildSpanHolds(p.y, p.height, unit.y, r ? r->anchorMin.y : 0.0f, r ? r->anchorMax.y : 1.0f,
                      r ? r->pivot.y : 0.5f, r ? r->anchoredPosition.y : 0.0f, r ? r->sizeDelta.y : 0.0f, s.y, q.y))
    return false;
  return ChildSpanHolds(p.x, p.width, unit.x, r ? r->anchorMin.x : 0.0f, r ? r->anchorMax.x : 1.0f,
                        r ? r->pivot.x : 0.5f, r ? r->anchoredPosition.x : 0.0f, r ? r->sizeDelta.x : 0.0f, s.x, q.x);
}

}  // namespace engine::ui::detail
