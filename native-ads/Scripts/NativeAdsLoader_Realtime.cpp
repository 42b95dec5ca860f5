/*
 * Runs one ad request at a time for its unit and hands the outcome to the most recent callback.
 * RequestNativeAd stores the callback, builds an SDK loader and attaches the handlers before
 * loading starts. A result clears requesting and then goes through Answer; the time-out goes
 * through Answer with no ad and leaves requesting set, so one request can answer twice. Init must
 * come first, since it supplies the manager and the countdown.
 */
#include "native-ads/Scripts/NativeAdsLoader_Realtime.h"

#include "native-ads/Scripts/OrvaneNativeAdsManager.h"
#include "native-ads/Scripts/TextUtil.h"

namespace Orvane::Google::NativeAds {

const char* NativeAdsLoader_Realtime::StateName(NativeAdsLoaderState state) {
  switch (state) {
    case NativeAdsLoaderState::Loaded:
      return "Loaded";
    case NativeAdsLoaderState::Failed:
      return "Failed";
    case NativeAdsLoaderState::RequestTimeOut:
      return "RequestTimeOut";
  }
  return "Failed";
}

void NativeAdsLoader_Realtime::Init(int unit, OrvaneNativeAdsManager* manager) {
  id = unit;
  orvaneNativeAdsManager = manager;
  const float timeOut = manager->OrvaneNativeAdsSetting->requestTimeOut;
  slowUpdate_RequestTimeOut = NativeAdsSlowUpdate(
      timeOut, timeOut, [this] { OnRequestTimeOut(); }, false);
  // The constructor leaves the countdown armed with the full time-out, so it is stopped here until
  // a request wants it.
  slowUpdate_RequestTimeOut.Cancel();
}

void NativeAdsLoader_Realtime::RequestNativeAd(const std::string& unitId, CallbackType callback, bool useTimeOut) {
  // Stored before the check below, so a call during a running request takes over its answer; the
  // earlier callback is then no longer called, and the countdown is not restarted.
  Callback = std::move(callback);
  if (requesting) {
    orvaneNativeAdsManager->Log("Requesting");
    return;
  }
  requesting = true;
  orvaneNativeAdsManager->Log("Load Ads Realtime");
  if (useTimeOut) slowUpdate_RequestTimeOut.ResetTime();
  const std::string adUnit = orvaneNativeAdsManager->IsTest() ? Trim(orvaneNativeAdsManager->nativeAdsTestID) : unitId;
  adLoader_ = sdk::AdLoader::Builder(adUnit).ForNativeAd().Build();
  adLoader_->OnNativeAdLoaded = [this](std::shared_ptr<sdk::NativeAd> ad) { HandleNativeAdLoaded(std::move(ad)); };
  adLoader_->OnAdFailedToLoad = [this](const sdk::LoadAdError& error) { HandleAdFailedToLoad(error); };
  adLoader_->OnNativeAdClicked = [this] { HandleNativeAdClicked(); };
  adLoader_->LoadAd(sdk::AdRequest{});
}

void NativeAdsLoader_Realtime::HandleNativeAdLoaded(std::shared_ptr<sdk::NativeAd> nativeAd) {
  // Cleared before answering, so the callback can send a new request at once instead of being
  // turned away.
  requesting = false;
  Answer(NativeAdsLoaderState::Loaded, std::move(nativeAd));
  orvaneNativeAdsManager->Log("Native Ads RealTime: Loaded");
}

void NativeAdsLoader_Realtime::HandleAdFailedToLoad(const sdk::LoadAdError& /*error*/) {
  requesting = false;
  Answer(NativeAdsLoaderState::Failed, nullptr);
  orvaneNativeAdsManager->Log("Native Ads RealTime: Failed");
}

void NativeAdsLoader_Realtime::HandleNativeAdClicked() { orvaneNativeAdsManager->OnNativeAdClicked(id); }

// Answers early without ending the request: its result still reaches the callback later.
void NativeAdsLoader_Realtime::OnRequestTimeOut() { Answer(NativeAdsLoaderState::RequestTimeOut, nullptr); }

void NativeAdsLoader_Realtime::Answer(NativeAdsLoaderState state, std::shared_ptr<sdk::NativeAd> nativeAd) {
  // A copy: the callback may ask again, which replaces Callback.
  CallbackType call = Callback;
  if (call) call(state, std::move(nativeAd));
}

}  // namespace Orvane::Google::NativeAds
