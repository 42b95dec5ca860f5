/*
 * Connects views with the loaders of each ad unit. OnCreate loads the settings and makes a cache
 * loader and a realtime loader per listed unit, each at the position equal to the unit's number,
 * and OnUpdate advances their timers. A view's request is served from the cache or by a realtime
 * request, whose answers meet in OnRealtimeAnswer. Entries come back through
 * CheckAddToCacheOrDestroyOldNativeAds. Until loaders exist, requests are answered with nothing
 * and returned ads are destroyed.
 */
#include "native-ads/Scripts/OrvaneNativeAdsManager.h"

#include <string>

#include "engine/AssetRegistry.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "framework/singleton/KeepFirstInstance.h"

namespace Orvane::Google::NativeAds {

void OrvaneNativeAdsManager::OnCreate() {
  if (!Nubrix::Framework::KeepFirstInstance(Instance, this)) return;
  engine::DontDestroyOnLoad(GetNode());
  OrvaneNativeAdsSetting = engine::AssetRegistry::Load<OrvaneNativeAdsSettings>(OrvaneNativeAdsSettings::kAssetName);
  if (!OrvaneNativeAdsSetting) {
    // Without settings the library stays idle: no loaders, no requests, every view's request gets nothing.
    engine::Log::Error("Cant find Assets OrvaneNativeAdsSetting in Resources/OrvaneNativeAdsSetting");
    return;
  }
  // An empty list makes no loaders, so Ready stays false just as it does without settings.
  const std::size_t n = OrvaneNativeAdsSetting->lstNativeAdsID.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The 30 here is the number of seconds between expiry checks, not the 30 minutes an entry may
    // wait.
    auto loader = std::make_unique<NativeAdsLoader_Cache>(30);
    loader->Init(static_cast<int>(i), this);
    lstNativeAdsLoader_Cache.push_back(std::move(loader));
  }
  for (std::size_t i = 0; i < n; ++i) {
    auto loader = std::make_unique<NativeAdsLoader_Realtime>();
    loader->Init(static_cast<int>(i), this);
    lstNativeAdsLoader_RealTime.push_back(std::move(loader));
  }
}

void OrvaneNativeAdsManager::OnUpdate() {
  if (Instance.Get() == this) UpdateTimers();
}

void OrvaneNativeAdsManager::UpdateTimers() {
  // The frame's durations are handed to every timer rather than looked up by each.
  const engine::TimeState& time = engine::Engine::Current().Time();
  // Timer callbacks can send requests and answer views from inside these loops. This class adds
  // loaders only in OnCreate, so the lists do not change under them.
  for (auto& loader : lstNativeAdsLoader_Cache) loader->Update(time.deltaTime, time.unscaledDeltaTime);
  for (auto& loader : lstNativeAdsLoader_RealTime) loader->Update(time.deltaTime, time.unscaledDeltaTime);
}

// OnComplete may be called before this returns (not ready, or an entry was cached), later, or more
// than once when a time-out is followed by the ad.
void OrvaneNativeAdsManager::RequestNativeAdsByUnit(int id, OnCompleteType OnComplete) {
  if (!Ready()) {
    if (OnComplete) OnComplete(nullptr);
    return;
  }
  if (OrvaneNativeAdsSetting->activeRequestRealTime) {
    const bool useTimeOut = OrvaneNativeAdsSetting->requestTimeOut != -1.0f;
    GetNativeAdsLoader_Realtime(id)->RequestNativeAd(
        GetNativeAdsIDByID(id),
        [this, id, OnComplete](NativeAdsLoader_Realtime::NativeAdsLoaderState state,
                               std::shared_ptr<sdk::NativeAd> nativeAd) {
          OnRealtimeAnswer(id, state, std::move(nativeAd), OnComplete, true);
        },
        useTimeOut);
    return;
  }
  if (NativeAdsInfoPtr entry = GetNativeAdsLoader_Cache(id)->GetNativeAdsByUnit()) {
    if (OnComplete) OnComplete(std::move(entry));
    return;
  }
  GetNativeAdsLoader_Realtime(id)->RequestNativeAd(
      GetNativeAdsIDByID(id),
      [this, id, OnComplete](NativeAdsLoader_Realtime::NativeAdsLoaderState state,
                             std::shared_ptr<sdk::NativeAd> nativeAd) {
        OnRealtimeAnswer(id, state, std::move(nativeAd), OnComplete, false);
      },
      false);
}

// The callback ignores which state it was given: an ad or no ad is all that matters.
void OrvaneNativeAdsManager::OnRealtimeAnswer(int id, NativeAdsLoader_Realtime::NativeAdsLoaderState state,
                                              std::shared_ptr<sdk::NativeAd> nativeAd, const OnCompleteType& OnComplete,
                                              bool realtimeFirst) {
  // Not null here: requests are sent only when Ready, and both loader lists get the same length.
  NativeAdsLoader_Cache* cache = GetNativeAdsLoader_Cache(id);
  if (nativeAd) {
    // The cache wraps the ad in an entry with a number and an arrival time. Being the last one
    // added, it comes straight out again, and if that leaves the cache empty, the cache asks for
    // another ad.
    cache->AddNativeAdsToCache(std::move(nativeAd));
    NativeAdsInfoPtr entry = cache->GetNativeAdsByUnit();
    if (entry && OnComplete) OnComplete(std::move(entry));
    return;
  }
  if (realtimeFirst) {
    NativeAdsInfoPtr entry = cache->GetNativeAdsByUnit();
    if (OnComplete) OnComplete(std::move(entry));
    return;
  }
  // Reached when the request began with an empty cache. The cache is not looked at again, even if
  // an ad has arrived there since.
  if (OnComplete) OnComplete(nullptr);
  Log(std::string("Callback:") + NativeAdsLoader_Realtime::StateName(state));
}

void OrvaneNativeAdsManager::CheckAddToCacheOrDestroyOldNativeAds(int id, NativeAdsInfoPtr nativeAdsInfo) {
  if (!nativeAdsInfo) return;
  // An entry filled once and without an impression goes back; an impression or a second fill means
  // it is destroyed. The first two conditions are the opposite of NativeAdsInfo::Old, so the two
  // must change together.
  if (!nativeAdsInfo->recordImpression && nativeAdsInfo->countTimesFillToUI < 2 && Ready()) {
    GetNativeAdsLoader_Cache(id)->AddNativeAdsToCache(std::move(nativeAdsInfo));
    Log("Add To Cache");
    return;
  }
  if (nativeAdsInfo->nativeAd) {
    nativeAdsInfo->DestroyNativeAds();
    Log("Destroy Old Native Ads");
  }
}

std::string OrvaneNativeAdsManager::GetNativeAdsIDByID(int id) {
  if (!OrvaneNativeAdsSetting || OrvaneNativeAdsSetting->lstNativeAdsID.empty()) return {};
  const auto& ids = OrvaneNativeAdsSetting->lstNativeAdsID;
  // With three units, id 5 gets the identifier of unit 0. The loader getters fall back the same
  // way, so identifier and loader still belong together.
  if (id < 0 || static_cast<std::size_t>(id) >= ids.size()) {
    LogError("out of position Native Ads: " + std::to_string(id));
    return ids.front();
  }
  return ids[static_cast<std::size_t>(id)];
}

NativeAdsLoader_Cache* OrvaneNativeAdsManager::GetNativeAdsLoader_Cache(int id) {
  if (lstNativeAdsLoader_Cache.empty()) return nullptr;
  if (id < 0 || static_cast<std::size_t>(id) >= lstNativeAdsLoader_Cache.size()) {
    engine::Log::Error("Cant find AdsLoader Cache: " + std::to_string(id));
    return lstNativeAdsLoader_Cache.front().get();
  }
  return lstNativeAdsLoader_Cache[static_cast<std::size_t>(id)].get();
}

NativeAdsLoader_Realtime* OrvaneNativeAdsManager::GetNativeAdsLoader_Realtime(int id) {
  if (lstNativeAdsLoader_RealTime.empty()) return nullptr;
  if (id < 0 || static_cast<std::size_t>(id) >= lstNativeAdsLoader_RealTime.size()) {
    engine::Log::Error("Cant find AdsLoader RealTime: " + std::to_string(id));
    return lstNativeAdsLoader_RealTime.front().get();
  }
  return lstNativeAdsLoader_RealTime[static_cast<std::size_t>(id)].get();
}

void OrvaneNativeAdsManager::OnNativeAdClicked(int id) {
  if (id < 0) return;
  if (OnClickBanner) OnClickBanner();
  if (OnClickNativeNormal) OnClickNativeNormal();
}

void OrvaneNativeAdsManager::Log(const std::string& text) const {
  if (OrvaneNativeAdsSetting && OrvaneNativeAdsSetting->isLog) engine::Log::Info(text);
}

void OrvaneNativeAdsManager::LogError(const std::string& text) const {
  if (OrvaneNativeAdsSetting && OrvaneNativeAdsSetting->isLog) engine::Log::Error(text);
}

void OrvaneNativeAdsManager::LogWarning(const std::string& text) const {
  if (OrvaneNativeAdsSetting && OrvaneNativeAdsSetting->isLog) engine::Log::Warning(text);
}

int OrvaneNativeAdsManager::CachedCount() const {
  int n = 0;
  // Entries held by views are not counted, since taking one removes it from its list.
  for (const auto& loader : lstNativeAdsLoader_Cache) n += static_cast<int>(loader->lstNativeAdInfo.size());
  return n;
}

}  // namespace Orvane::Google::NativeAds
