/*
 * Keeps a stock of loaded native ads for one unit, driven by two countdowns. The empty check sends
 * a request when nothing is stored; the ad that arrives is wrapped in an entry and appended, and
 * views' requests take entries from that same end. The expiry check destroys entries that have
 * waited too long. Init must run first, with a manager whose settings are loaded, and the object
 * must stay at one address because timers and SDK handlers hold a pointer to it.
 */
#include "native-ads/Scripts/NativeAdsLoader_Cache.h"

#include <string>

#include "engine/Engine.h"
#include "native-ads/Scripts/OrvaneNativeAdsManager.h"
#include "native-ads/Scripts/TextUtil.h"

namespace Orvane::Google::NativeAds {

void NativeAdsLoader_Cache::Init(int unit, OrvaneNativeAdsManager* manager) {
  id = unit;
  orvaneNativeAdsManager = manager;
  lstNativeAdInfo.clear();
  const float expiryPeriod = static_cast<float>(timeCheckAdsOutOfDate);
  // Both countdowns use unscaled time, so they go on while game time is slowed or stopped. Init
  // only arms them; it sends no request itself.
  slowUpdate_CheckAdsOutOfDate = NativeAdsSlowUpdate(
      expiryPeriod, expiryPeriod, [this] { CheckAndRemoveCacheOutOfDate(); }, true);
  const float emptyPeriod = static_cast<float>(manager->OrvaneNativeAdsSetting->timeRequestAdsAddToCacheWhenEmpty);
  slowUpdate_CheckEmptyAndRequestAdsAddToCache = NativeAdsSlowUpdate(
      emptyPeriod, emptyPeriod, [this] { OnCheckAdsEmptyAndRequestAds(); }, true);
}

void NativeAdsLoader_Cache::OnCheckAdsEmptyAndRequestAds() {
  if (lstNativeAdInfo.empty()) RequestAdsAddToCache();
  // A finished countdown stays idle until it is reset, so without this line the timed check would
  // run only once. When called from GetNativeAdsByUnit it also starts a full new period.
  slowUpdate_CheckEmptyAndRequestAdsAddToCache.ResetTime();
}

void NativeAdsLoader_Cache::RequestAdsAddToCache() { RequestNativeAd(orvaneNativeAdsManager->GetNativeAdsIDByID(id)); }

void NativeAdsLoader_Cache::RequestNativeAd(const std::string& unitId) {
  if (requesting) {
    orvaneNativeAdsManager->Log("Requesting");
    return;
  }
  orvaneNativeAdsManager->Log("Load Ads Cache");
  requesting = true;
  const std::string adUnit = orvaneNativeAdsManager->IsTest() ? Trim(orvaneNativeAdsManager->nativeAdsTestID) : unitId;
  // Reached only with no request in flight, so replacing the loader does not drop one still
  // waiting for its answer.
  adLoader_ = sdk::AdLoader::Builder(adUnit).ForNativeAd().Build();
  adLoader_->OnNativeAdLoaded = [this](std::shared_ptr<sdk::NativeAd> ad) { HandleNativeAdLoaded(std::move(ad)); };
  adLoader_->OnAdFailedToLoad = [this](const sdk::LoadAdError& error) { HandleAdFailedToLoad(error); };
  adLoader_->OnNativeAdClicked = [this] { HandleNativeAdClicked(); };
  adLoader_->LoadAd(sdk::AdRequest{});
}

void NativeAdsLoader_Cache::HandleNativeAdLoaded(std::shared_ptr<sdk::NativeAd> nativeAd) {
  AddNativeAdsToCache(std::move(nativeAd));
  requesting = false;
  orvaneNativeAdsManager->Log("Native Ads Cache: Loaded");
}

void NativeAdsLoader_Cache::HandleAdFailedToLoad(const sdk::LoadAdError& /*error*/) {
  // No retry of its own: the next empty check asks again.
  requesting = false;
  orvaneNativeAdsManager->Log("Native Ads Cache: Failed");
}

void NativeAdsLoader_Cache::HandleNativeAdClicked() { orvaneNativeAdsManager->OnNativeAdClicked(id); }

void NativeAdsLoader_Cache::AddNativeAdsToCache(std::shared_ptr<sdk::NativeAd> nativeAd) {
  lstNativeAdInfo.push_back(
      std::make_shared<NativeAdsInfo>(nativeAdsID, std::move(nativeAd), engine::Time::Now(), false, 0, false));
  ++nativeAdsID;
}

// A returned entry keeps its arrival time and fill count, so going back does not make it younger.
void NativeAdsLoader_Cache::AddNativeAdsToCache(NativeAdsInfoPtr nativeAdsInfo) {
  lstNativeAdInfo.push_back(std::move(nativeAdsInfo));
}

void NativeAdsLoader_Cache::CheckAndRemoveCacheIfNull() {
  // Goes from the end so that erase shifts only entries already visited.
  for (auto i = lstNativeAdInfo.size(); i-- > 0;)
    if (!lstNativeAdInfo[i] || !lstNativeAdInfo[i]->nativeAd) lstNativeAdInfo.erase(lstNativeAdInfo.begin() + i);
}

NativeAdsInfoPtr NativeAdsLoader_Cache::GetNativeAdsByUnit() {
  CheckAndRemoveCacheIfNull();
  if (lstNativeAdInfo.empty()) return nullptr;
  NativeAdsInfoPtr entry = std::move(lstNativeAdInfo.back());
  lstNativeAdInfo.pop_back();
  orvaneNativeAdsManager->Log("Get: + " + std::to_string(id) + " id=" + std::to_string(entry->nativeAdsID) +
                              " _ Count=" + std::to_string(lstNativeAdInfo.size()));
  // Taking the last one asks for the next at once.
  OnCheckAdsEmptyAndRequestAds();
  return entry;
}

void NativeAdsLoader_Cache::CheckAndRemoveCacheOutOfDate() {
  const engine::DateTime now = engine::Time::Now();
  // 30 minutes are 1800 seconds of ticks; an age of exactly that is kept, one tick more is stale.
  // The loop below checks the whole list because returned entries are appended, so it is not
  // sorted by age.
  constexpr std::int64_t maxAgeTicks = std::int64_t{kMaxAgeMinutes} * 60 * engine::kTicksPerSecond;
  for (auto i = lstNativeAdInfo.size(); i-- > 0;) {
    NativeAdsInfo& entry = *lstNativeAdInfo[i];
    // The whole age counts: 1 hour 10 minutes is stale although its minute part is only 10.
    const bool stale = (now - entry.dateTime).ticks > maxAgeTicks;
    if (!stale || entry.showing) continue;
    entry.DestroyNativeAds();
    lstNativeAdInfo.erase(lstNativeAdInfo.begin() + static_cast<std::ptrdiff_t>(i));
  }
  slowUpdate_CheckAdsOutOfDate.ResetTime();
}

}  // namespace Orvane::Google::NativeAds
