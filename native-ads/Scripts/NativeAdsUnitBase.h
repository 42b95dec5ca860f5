#pragma once
// The shared behaviour of a native ad view: asks the manager for an ad of one unit, fills its widgets (each view adds
// its own), reports paid impressions, refreshes after an impression when configured, and gives its ad back when it
// is destroyed.
//
// | moment                  | what the view does                                                               |
// |-------------------------|----------------------------------------------------------------------------------|
// | a fetch completes       | with an ad: destroys the ad it held (not given back), holds and fills the new one |
// |                         | without: OnGetNativeAdsFailed, the old ad stays on screen                        |
// | enabled                 | status panel; if an impression refresh is pending and due, fetches its unit again |
// | disabled                | nothing: it keeps its entry, still marked showing                                |
// | destroyed               | gives its entry back (cache if unused, else the ad is destroyed)                 |
// | an answer after its end | the entry goes straight back to the manager, so no ad is ever dropped unseen      |
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Texture.h"
#include "engine/ui/Image.h"
#include "native-ads/Scripts/NativeAdsInfo.h"
#include "sdk/MobileAdsTypes.h"

class OrvaneNativeAdsStatus;

namespace Orvane::Google::NativeAds {

class NativeAdsUnitBase : public engine::Component {
 public:
  engine::Ref<::OrvaneNativeAdsStatus> OrvaneNativeAdsStatus;
  int refreshTimeAfterImpression = -1;  // seconds of game time; 0 or less: never refresh
  NativeAdsInfoPtr nativeAdsInfo;
  float curTimeImpression = 0;
  bool isRecordImpression = false;
  int id = 0;

  // Asks for an ad of unit `id` and shows it when it comes.
  void Fetch(int id);
  void UpdateUI_Status();

  virtual void OnGetNativeAdsFailed() {}
  // Base part: the bookkeeping of a fill; views add their widgets when HoldsAd().
  virtual void UpdateUI_NativeAds();
  virtual void OnTrackingRevenue(const sdk::AdValueEventArgs& /*args*/) {}
  virtual void DisableAd(bool /*value*/) {}

  bool HoldsAd() const { return nativeAdsInfo && nativeAdsInfo->nativeAd; }
  // The image shows a sprite covering the whole texture; nothing for no texture.
  static void ConvertTextureToSpriteAndShow(engine::ui::Image* image, const engine::Texture2D* texture);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnPaidEvent(const sdk::AdValueEventArgs& args);

 private:
  void OnFetched(NativeAdsInfoPtr entry);
  int paidListener_ = 0;
};

// Seconds in the shortest form that reads back to the same float ("10", "31.5").
std::string FormatSeconds(float seconds);

}  // namespace Orvane::Google::NativeAds
