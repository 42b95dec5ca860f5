/*
 * Fetches on enable, fills the block's widgets once an ad is held, and hands paid impressions to
 * revenue reporting.
 */
#include "native-ads/Views/UINativeAds.h"

#include "services/Managers/RemoteConfig.h"
#include "services/Managers/TrackingRevenueConnector.h"

namespace Orvane::Google::NativeAds {

void UINativeAds::OnEnable() {
  // A due refresh fetches the old unit here, before the fetch below.
  NativeAdsUnitBase::OnEnable();
  Fetch(RemoteConfig::idNative);
}

void UINativeAds::UpdateUI_NativeAds() {
  NativeAdsUnitBase::UpdateUI_NativeAds();
  if (HoldsAd()) FillStandardWidgets(*this, *nativeAdsInfo->nativeAd, true);
}

void UINativeAds::OnTrackingRevenue(const sdk::AdValueEventArgs& args) {
  TrackingRevenueConnector::OnAdRevenuePaidEvent(&args.adValue, AdType::Native);
}

}  // namespace Orvane::Google::NativeAds
