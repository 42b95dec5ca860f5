#pragma once
// The native banner: fetches unit 1 once, at its first frame; later enables fetch only when an impression refresh
// is due.
#include "native-ads/Scripts/NativeAdsSlowUpdate.h"
#include "native-ads/Scripts/NativeAdsUnitBase.h"
#include "native-ads/Views/NativeAdsWidgets.h"

namespace Orvane::Google::NativeAds {

class BannerNativeAds : public NativeAdsUnitBase, public NativeAdsWidgets {
 public:
  static constexpr int kUnit = 1;
  NativeAdsSlowUpdate timeSlow;  // kept for the layout's sake; the view never runs it

  void UpdateUI_NativeAds() override;
  // Each paid impression goes to the revenue reports as a native one.
  void OnTrackingRevenue(const sdk::AdValueEventArgs& args) override;

 protected:
  void OnStart() override { Fetch(kUnit); }
};

}  // namespace Orvane::Google::NativeAds
