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

// Whether ChildFrameOf's rectangle for a parent of rectangle `p` and unit `unit` contains `q`, worked out one axis
// at a time with the same arithmetic: a hit test rejects most elements on their first axis (the vertical one, as
// screens list things top to bottom) and needs no more of their frame.
[[gnu::always_inline]] inline bool ChildRectContains(const PixelRect& p, Vector2 unit, const Node* child, const Rect* r,
                                                     Vector2 q) {
  const Vector3 s = child->LocalScale();
  {
    const float aMin = r ? r->anchorMin.y : 0.0f, aMax = r ? r->anchorMax.y : 1.0f;
    const float pivot = r ? r->pivot.y : 0.5f, offset = r ? r->anchoredPosition.y : 0.0f;
    const float extra = r ? r->sizeDelta.y : 0.0f;
    const float y0 = p.y + aMin * p.height, y1 = p.y + aMax * p.height;
    float h = ((y1 - y0) + extra * unit.y) * s.y;
    const float py = y0 + (y1 - y0) * pivot + offset * unit.y;
    float y = py - pivot * h;
    if (h < 0) {
      y += h;
      h = -h;
    }
    if (!(h > 0 && q.y >= y && q.y <= y + h)) return false;
  }
  const float aMin = r ? r->anchorMin.x : 0.0f, aMax = r ? r->anchorMax.x : 1.0f;
  const float pivot = r ? r->pivot.x : 0.5f, offset = r ? r->anchoredPosition.x : 0.0f;
  const float extra = r ? r->sizeDelta.x : 0.0f;
  const float x0 = p.x + aMin * p.width, x1 = p.x + aMax * p.width;
  float w = ((x1 - x0) + extra * unit.x) * s.x;
  const float px = x0 + (x1 - x0) * pivot + offset * unit.x;
  float x = px - pivot * w;
  if (w < 0) {
    x += w;
    w = -w;
  }
  return w > 0 && q.x >= x && q.x <= x + w;
}

}  // namespace engine::ui::detail
