/*
 * Chooses between the MREC and the native view when a screen is enabled, and converts the
 * placeholder's UI rectangle into the MREC's position.
 */
#include "services/Managers/ShowMrect.h"

#include "services/Managers/AdsManager.h"
#include "services/Managers/MRectUtils.h"
#include "services/Managers/MaxAdsManager.h"
#include "services/Managers/RemoteConfig.h"

void ShowMrect::OnCreate() { scaler = engine::ui::FindInParents<engine::ui::CanvasScaler>(GetNode()); }

void ShowMrect::OnEnable() {
  if (RemoteConfig::enable_mrec_or_native) {
    if (adsNative) adsNative->SetActive(false);
    On_MrectLoaded(visualAdsPlace.Get());
  } else if (adsNative) {
    adsNative->SetActive(true);
  }
}

void ShowMrect::On_MrectLoaded(const engine::ui::Rect* target) {
  // Computed from the target and the canvas scaler found in OnCreate, so the component must sit
  // below a scaled canvas.
  const engine::Vector2 position = MRectUtils::GetMRecPosFromUI(target, scaler.Get());
  AdsManager::Instance()->ShowMrec();
  MaxAdsManager::Instance()->UpdateRectPosition(position);
}

void ShowMrect::HideMrec() { MaxAdsManager::Instance()->HideMRec(); }
