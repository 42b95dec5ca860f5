#pragma once
// The native block inside screens and popups: on every enable it fetches the unit RemoteConfig::idNative names.
#include "native-ads/Scripts/NativeAdsSlowUpdate.h"
#include "native-ads/Scripts/NativeAdsUnitBase.h"
#include "native-ads/Views/NativeAdsWidgets.h"

namespace Orvane::Google::NativeAds {

class UINativeAds : public NativeAdsUnitBase, public NativeAdsWidgets {
 public:
  NativeAdsSlowUpdate timeSlow;  // kept for the layout's sake; the view never runs it

  void UpdateUI_NativeAds() override;
  // Each paid impression goes to the revenue reports as a native one.
  void OnTrackingRevenue(const sdk::AdValueEventArgs& args) override;

 protected:
  void OnEnable() override;
};

}  // namespace Orvane::Google::NativeAds
