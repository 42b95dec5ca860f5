#include "native-ads/Views/BannerNativeAds.h"

#include "services/Managers/TrackingRevenueConnector.h"

namespace Orvane::Google::NativeAds {

void BannerNativeAds::UpdateUI_NativeAds() {
  NativeAdsUnitBase::UpdateUI_NativeAds();
  // The banner's call to action is not registered: only the block's button opens the ad.
  if (HoldsAd()) FillStandardWidgets(*this, *nativeAdsInfo->nativeAd, false);
}

void BannerNativeAds::OnTrackingRevenue(const sdk::AdValueEventArgs& args) {
  TrackingRevenueConnector::OnAdRevenuePaidEvent(&args.adValue, AdType::Native);
}

}  // namespace Orvane::Google::NativeAds
