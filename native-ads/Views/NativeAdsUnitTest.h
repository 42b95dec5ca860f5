#pragma once
// A native ad view for test scenes: shows every asset (the first image in imgAdsLogo) and registers all five
// widgets. Its scene calls Fetch.
#include "native-ads/Scripts/NativeAdsUnitBase.h"
#include "native-ads/Views/NativeAdsWidgets.h"

namespace Orvane::Google::NativeAds {

class NativeAdsUnitTest : public NativeAdsUnitBase, public NativeAdsWidgets {
 public:
  void UpdateUI_NativeAds() override;
};

}  // namespace Orvane::Google::NativeAds
