#pragma once
// Keeps loaded native ads of one unit ready for the views: asks for one whenever the cache is found empty, hands
// out the newest first, and throws out entries that have waited too long.
#include <memory>
#include <string>
#include <vector>

#include "native-ads/Scripts/NativeAdsInfo.h"
#include "native-ads/Scripts/NativeAdsSlowUpdate.h"
#include "sdk/AdLoader.h"
#include "sdk/NativeAd.h"

namespace Orvane::Google::NativeAds {

class OrvaneNativeAdsManager;

class NativeAdsLoader_Cache {
 public:
  // An entry older than this (its whole age) is stale.
  static constexpr int kMaxAgeMinutes = 30;

  explicit NativeAdsLoader_Cache(int timeCheckAdsOutOfDate = 30) : timeCheckAdsOutOfDate(timeCheckAdsOutOfDate) {}
  NativeAdsLoader_Cache(const NativeAdsLoader_Cache&) = delete;  // its timers call back into it
  NativeAdsLoader_Cache& operator=(const NativeAdsLoader_Cache&) = delete;

  OrvaneNativeAdsManager* orvaneNativeAdsManager = nullptr;
  std::vector<NativeAdsInfoPtr> lstNativeAdInfo;  // the end is the newest
  NativeAdsSlowUpdate slowUpdate_CheckAdsOutOfDate;
  NativeAdsSlowUpdate slowUpdate_CheckEmptyAndRequestAdsAddToCache;
  bool requesting = false;
  int timeCheckAdsOutOfDate = 30;
  int nativeAdsID = 0;
  int id = 0;

  void Init(int id, OrvaneNativeAdsManager* manager);
  void RequestAdsAddToCache();
  // Takes the newest entry out of the cache, or nothing.
  NativeAdsInfoPtr GetNativeAdsByUnit();
  void AddNativeAdsToCache(std::shared_ptr<sdk::NativeAd> nativeAd);
  void AddNativeAdsToCache(NativeAdsInfoPtr nativeAdsInfo);
  // Per frame, with the frame's scaled and real durations: the expiry timer, then the empty-check timer.
  void Update(float deltaTime, float unscaledDeltaTime) {
    slowUpdate_CheckAdsOutOfDate.Update(deltaTime, unscaledDeltaTime);
    slowUpdate_CheckEmptyAndRequestAdsAddToCache.Update(deltaTime, unscaledDeltaTime);
  }

 private:
  void RequestNativeAd(const std::string& unitId);
  void HandleNativeAdLoaded(std::shared_ptr<sdk::NativeAd> nativeAd);
  void HandleAdFailedToLoad(const sdk::LoadAdError& error);
  void HandleNativeAdClicked();
  void CheckAndRemoveCacheOutOfDate();
  void CheckAndRemoveCacheIfNull();
  void OnCheckAdsEmptyAndRequestAds();

  std::shared_ptr<sdk::AdLoader> adLoader_;  // the loader of the request in flight (or the last one)
};

}  // namespace Orvane::Google::NativeAds
