#pragma once
// Fetches one native ad of one unit on demand for a waiting view, optionally with a time-out. The time-out only
// answers early: the request goes on, and its result still reaches the callback.
#include <functional>
#include <memory>
#include <string>

#include "native-ads/Scripts/NativeAdsSlowUpdate.h"
#include "sdk/AdLoader.h"
#include "sdk/NativeAd.h"

namespace Orvane::Google::NativeAds {

class OrvaneNativeAdsManager;

class NativeAdsLoader_Realtime {
 public:
  enum class NativeAdsLoaderState { Loaded = 0, Failed = 1, RequestTimeOut = 2 };
  static const char* StateName(NativeAdsLoaderState state);

  NativeAdsLoader_Realtime() = default;
  NativeAdsLoader_Realtime(const NativeAdsLoader_Realtime&) = delete;  // its timer calls back into it
  NativeAdsLoader_Realtime& operator=(const NativeAdsLoader_Realtime&) = delete;

  using CallbackType = std::function<void(NativeAdsLoaderState, std::shared_ptr<sdk::NativeAd>)>;

  OrvaneNativeAdsManager* orvaneNativeAdsManager = nullptr;
  CallbackType Callback;
  NativeAdsSlowUpdate slowUpdate_RequestTimeOut;
  bool requesting = false;
  int id = 0;

  void Init(int id, OrvaneNativeAdsManager* manager);
  // Replaces the callback even while a request is in flight: that request then answers the new one.
  void RequestNativeAd(const std::string& unitId, CallbackType callback, bool useTimeOut);
  // Per frame: the time-out timer (game time).
  void Update(float deltaTime, float unscaledDeltaTime) {
    slowUpdate_RequestTimeOut.Update(deltaTime, unscaledDeltaTime);
  }

 private:
  void HandleNativeAdLoaded(std::shared_ptr<sdk::NativeAd> nativeAd);
  void HandleAdFailedToLoad(const sdk::LoadAdError& error);
  void HandleNativeAdClicked();
  void OnRequestTimeOut();
  void Answer(NativeAdsLoaderState state, std::shared_ptr<sdk::NativeAd> nativeAd);

  std::shared_ptr<sdk::AdLoader> adLoader_;
};

}  // namespace Orvane::Google::NativeAds
