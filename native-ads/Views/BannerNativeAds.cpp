#include "native-ads/Views/BannerNativeAds.h"

namespace Orvane::Google::NativeAds {

void BannerNativeAds::UpdateUI_NativeAds() {
  NativeAdsUnitBase::UpdateUI_NativeAds();
  // The banner's call to action is not registered: only the block's button opens the ad.
  if (HoldsAd()) FillStandardWidgets(*this, *nativeAdsInfo->nativeAd, false);
}

}  // namespace Orvane::Google::NativeAds
