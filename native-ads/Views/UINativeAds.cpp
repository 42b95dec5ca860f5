#include "native-ads/Views/UINativeAds.h"

#include "services/Managers/RemoteConfig.h"

namespace Orvane::Google::NativeAds {

void UINativeAds::OnEnable() {
  NativeAdsUnitBase::OnEnable();
  Fetch(RemoteConfig::idNative);
}

void UINativeAds::UpdateUI_NativeAds() {
  NativeAdsUnitBase::UpdateUI_NativeAds();
  if (HoldsAd()) FillStandardWidgets(*this, *nativeAdsInfo->nativeAd, true);
}

}  // namespace Orvane::Google::NativeAds
