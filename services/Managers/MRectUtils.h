#pragma once
// Where the MREC goes: the arithmetic from a designer-placed rectangle's layout position to the MREC's top-left
// corner, in screen pixels and in density-independent units (what MaxAdsManager::UpdateRectPosition takes).
//
// With the screen's W × H pixels, density d and the scaler's reference height R:
//   x = (W − 300·d) / 2            the MREC is centred; the rectangle's own x is not used
//   y = H / 2 − anchored.y · H / R  the rectangle's anchored y, from the screen's centre up, as a distance from the top
// This puts the MREC's top edge on the rectangle's anchored position when the rectangle hangs from the vertical
// centre of a canvas that scales with the screen height (and its pivot is its top edge).
#include "engine/Math.h"

namespace engine::ui {
class CanvasScaler;
class Rect;
}  // namespace engine::ui

class MRectUtils {
 public:
  static constexpr float kMRecWidth = 300;  // density-independent units

  // Screen pixels per density-independent unit, as the mediation client reports it.
  static float GetDPI();
  static engine::Vector2 GetScreenAnchorPosition(engine::Vector2 anchoredPosition,
                                                 const engine::ui::CanvasScaler* scaler);
  static engine::Vector2 GetMRecPosFromUI(const engine::ui::Rect* adPlaceRect, const engine::ui::CanvasScaler* scaler);
};
