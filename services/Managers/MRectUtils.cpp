/*
 * Turns a layout rectangle's anchored position into the MREC's top-left corner, first in pixels,
 * then divided by the screen density.
 */
#include "services/Managers/MRectUtils.h"

#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "sdk/Mediation.h"

float MRectUtils::GetDPI() { return sdk::MediationClient::Current().GetScreenDensity(); }

engine::Vector2 MRectUtils::GetScreenAnchorPosition(engine::Vector2 anchoredPosition,
                                                    const engine::ui::CanvasScaler* scaler) {
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  const float d = GetDPI();
  // Without a scaler (or with a nonsensical one) canvas units are pixels.
  const float reference = scaler && scaler->referenceResolution.y > 0 ? scaler->referenceResolution.y : h;
  // On a 1080 x 1920 screen with density 3 and reference height 1280, an anchored y of 200 gives x
  // = (1080 - 900) / 2 = 90 and y = 960 - 200 x 1.5 = 660.
  return {(w - kMRecWidth * d) * 0.5f, h * 0.5f - anchoredPosition.y * (h / reference)};
}

engine::Vector2 MRectUtils::GetMRecPosFromUI(const engine::ui::Rect* adPlaceRect,
                                             const engine::ui::CanvasScaler* scaler) {
  // Without a rectangle the offset is zero, which puts the top edge at mid-screen.
  const engine::Vector2 anchored = adPlaceRect ? adPlaceRect->anchoredPosition : engine::Vector2{};
  const engine::Vector2 pixels = GetScreenAnchorPosition(anchored, scaler);
  const float d = GetDPI();
  return {pixels.x / d, pixels.y / d};
}
