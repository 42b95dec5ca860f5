#pragma once
// The native ads library's one manager: a cache loader and a realtime loader per ad unit, advanced every frame,
// and the requests of the views. Lives for the whole run (it survives scene loads; a second one removes itself).
//
// How a view's request is served:
//
// | settings                 | cache has an entry | cache empty                                                     |
// |--------------------------|--------------------|-----------------------------------------------------------------|
// | cache first (default)    | that entry, at once| realtime without time-out; the ad goes through the cache to the |
// |                          |                    | view; no ad: the view gets nothing, "Callback:<state>" logged   |
// | realtime first           | realtime request (time-out unless -1); its ad goes through the cache to the view;     |
// |                          | no ad or time-out: the newest cached entry or nothing; a late ad answers again         |
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "native-ads/Scripts/NativeAdsInfo.h"
#include "native-ads/Scripts/NativeAdsLoader_Cache.h"
#include "native-ads/Scripts/NativeAdsLoader_Realtime.h"
#include "native-ads/Scripts/OrvaneNativeAdsSettings.h"

namespace Orvane::Google::NativeAds {

class OrvaneNativeAdsManager : public engine::Component {
 public:
  static inline engine::Ref<OrvaneNativeAdsManager> Instance;
  // AdMob's published test unit for native ads, used for every request while the settings' isTest is set.
  static constexpr const char* kAdMobNativeTestID = "ca-app-pub-3940256099942544/2247696110";

  std::vector<std::unique_ptr<NativeAdsLoader_Cache>> lstNativeAdsLoader_Cache;
  // Empty when the settings asset is missing: the library then stays idle.
  std::shared_ptr<const OrvaneNativeAdsSettings> OrvaneNativeAdsSetting;
  std::string nativeAdsTestID = kAdMobNativeTestID;
  std::function<void()> OnClickBanner;
  std::function<void()> OnClickNativeNormal;
  // How many times views filled their widgets with an ad (for reports).
  std::int64_t fillCount = 0;

  using OnCompleteType = std::function<void(NativeAdsInfoPtr)>;
  // One entry of unit `id` for `OnComplete`, or nothing; the caller gives it back through
  // CheckAddToCacheOrDestroyOldNativeAds.
  void RequestNativeAdsByUnit(int id, OnCompleteType OnComplete);
  void CheckAddToCacheOrDestroyOldNativeAds(int id, NativeAdsInfoPtr nativeAdsInfo);
  // The identifier of unit `id`; past the list, the first one.
  std::string GetNativeAdsIDByID(int id);
  // The loaders of unit `id`; past the list, those of unit 0; nullptr while idle.
  NativeAdsLoader_Cache* GetNativeAdsLoader_Cache(int id);
  NativeAdsLoader_Realtime* GetNativeAdsLoader_Realtime(int id);
  void OnNativeAdClicked(int id);

  // Written only when the settings' isLog is set.
  void Log(const std::string& text) const;
  void LogError(const std::string& text) const;
  void LogWarning(const std::string& text) const;

  bool IsTest() const { return OrvaneNativeAdsSetting && OrvaneNativeAdsSetting->isTest; }
  // Whether the settings were found and loaders made.
  bool Ready() const { return !lstNativeAdsLoader_Cache.empty(); }
  // The per-frame work: for each cache loader its expiry and empty-check timers, then each realtime loader's
  // time-out timer.
  void UpdateTimers();
  // Entries waiting in all caches.
  int CachedCount() const;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void OnRealtimeAnswer(int id, NativeAdsLoader_Realtime::NativeAdsLoaderState state,
                        std::shared_ptr<sdk::NativeAd> nativeAd, const OnCompleteType& OnComplete, bool realtimeFirst);

  std::vector<std::unique_ptr<NativeAdsLoader_Realtime>> lstNativeAdsLoader_RealTime;
};

}  // namespace Orvane::Google::NativeAds
