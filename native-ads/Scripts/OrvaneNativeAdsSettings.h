#pragma once
// The native ads library's settings asset, found by name ("OrvaneNativeAdsSettings") among the game's assets.
// Made at launch from assets/data/native_ads_settings.json, checked there.
#include <string>
#include <vector>

namespace Orvane::Google::NativeAds {

struct OrvaneNativeAdsSettings {
  static constexpr const char* kAssetName = "OrvaneNativeAdsSettings";

  bool isTest = false;                         // requests use the test unit; views show the status panel
  bool isLog = false;                          // the manager's Log / LogError / LogWarning write to the engine log
  std::vector<std::string> lstNativeAdsID;     // the ad unit identifier of each unit index
  bool activeRequestRealTime = false;          // true: realtime first; false: cache first
  float requestTimeOut = 3;                    // seconds; -1: no time-out
  int timeRequestAdsAddToCacheWhenEmpty = 20;  // seconds between empty-cache checks
};

}  // namespace Orvane::Google::NativeAds
