/*
 * Keeps one app-open ad and one no-video interstitial loaded through the mobile ads client.
 * Initialisation starts both loads; a closed or failed app-open ad is dropped and replaced, and a
 * failed load is retried after a growing pause. A return to the foreground shows the app-open ad
 * once ActiveForeground is set. Client callbacks hold a Ref to the manager and check it first,
 * because an answer can come after the manager is gone.
 */
#include "services/Managers/AdmobAdsManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "sdk/Social.h"
#include "services/Managers/KeysID.h"
#include "services/Managers/MaxAdsManager.h"
#include "services/Managers/TrackingRevenueConnector.h"

namespace {
constexpr const char* kAppOpenRetryCall = "LoadAppOpenAds";
}  // namespace

float AdmobAdsManager::RetryDelaySeconds(int failures) {
  // One failure gives 2 seconds, three give 8, and six or more stay at 64; a count below one is
  // treated as one.
  return static_cast<float>(1 << std::clamp(failures, 1, kMaxRetryExponent));
}

void AdmobAdsManager::OnCreate() {
  ORV::Ads::SingletonDontDestroy<AdmobAdsManager>::OnCreate();
  // Only the registered instance subscribes. A duplicate leaves subscribed_ false, so its
  // OnDestroy returns without touching the client.
  if (instance.Get() != this) return;
  sdk::MobileAdsClient::Current().AppStateChanged.Add(this, [this](sdk::AppState state) { OnAppStateChanged(state); });
  subscribed_ = true;
}

void AdmobAdsManager::OnDestroy() {
  if (!subscribed_) return;
  sdk::MobileAdsClient::Current().AppStateChanged.RemoveOwner(this);
  if (appOpenAd) appOpenAd->Destroy();
  if (interstitialNotVideo) interstitialNotVideo->Destroy();
}

void AdmobAdsManager::OnStart() {
  if (instance.Get() != this) return;
  engine::Ref<AdmobAdsManager> self(this);
  sdk::MobileAdsClient::Current().Initialize([self] {
    if (self) self->OnInitialized();
  });
}

void AdmobAdsManager::OnInitialized() {
  LoadAppOpenAds(AdmobKeys::appOpenID);
  // Skips the request when one is already in flight; the flag is set with the request and cleared
  // by its answer.
  if (!isLoading_Inter) LoadInterNoVideo();
}

void AdmobAdsManager::SetActiveForeground() { ActiveForeground = true; }

void AdmobAdsManager::DropAppOpenAd() {
  if (!appOpenAd) return;
  appOpenAd->Destroy();
  appOpenAd.reset();
}

void AdmobAdsManager::LoadAppOpenAds(const std::string& appOpenAdsID) {
  // A request made now replaces a retry that was waiting.
  CancelInvoke(kAppOpenRetryCall);
  DropAppOpenAd();
  engine::Log::Info("Loading the app open ad.");
  engine::Ref<AdmobAdsManager> self(this);
  sdk::MobileAdsClient::Current().LoadAppOpenAd(
      appOpenAdsID, sdk::AdRequest{},
      [self, appOpenAdsID](std::shared_ptr<sdk::AppOpenAd> ad, std::optional<sdk::LoadAdError> error) {
        if (!self) {
          // With the manager gone nobody else would release this ad, so it is destroyed on
          // arrival.
          if (ad) ad->Destroy();
          return;
        }
        AdmobAdsManager& m = *self;
        if (error || !ad) {
          engine::Log::Error("app open ad failed to load an ad with error : " +
                             (error ? error->ToString() : std::string("no ad")));
          // Asked again after a growing pause, so one failure does not end app-open ads for the launch.
          ++m.retryAttemptAppOpen;
          m.Invoke(kAppOpenRetryCall, RetryDelaySeconds(m.retryAttemptAppOpen),
                   [&m, appOpenAdsID] { m.LoadAppOpenAds(appOpenAdsID); });
          return;
        }
        engine::Log::Info("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
        // The next failure after a success starts again from the 2-second pause.
        m.retryAttemptAppOpen = 0;
        // The lifetime counts from the moment the ad arrived, not from the request.
        m._expireTime = engine::Time::Now() + engine::TimeSpan::FromParts(0, kAppOpenLifetimeHours, 0, 0);
        // Two requests in flight (a retry and a reload) must not leave an ad nobody can destroy.
        m.DropAppOpenAd();
        m.appOpenAd = std::move(ad);
        m.AttachAppOpenHandlers(*m.appOpenAd);
      });
}

void AdmobAdsManager::AttachAppOpenHandlers(sdk::AppOpenAd& ad) {
  ad.OnAdPaid.Add(this,
                  [](sdk::AdValue value) { TrackingRevenueConnector::OnAdRevenuePaidEvent(&value, AdType::AppOpen); });
  // Shared by close and failure to show: the used ad goes first, then the flag that blocks showing
  // is cleared, then a replacement is requested.
  auto done = [this] {
    DropAppOpenAd();
    isShowingAd = false;
    LoadAppOpenAds(AdmobKeys::appOpenID);
  };
  ad.OnAdFullScreenContentClosed.Add(this, done);
  ad.OnAdFullScreenContentFailed.Add(this, [done](sdk::AdError) { done(); });
  ad.OnAdClicked.Add(this, [] {
    sdk::SocialClient::Current().LogAppEvent("EVENT_NAME_AD_CLICK", {{"Ad Type", "OPEN_ADS_DEFAULT"}});
  });
}

bool AdmobAdsManager::IsAdAvailable() const {
  // The ad stops being available at the exact tick of _expireTime.
  return appOpenAd && appOpenAd->CanShowAd() && engine::Time::Now().ticks < _expireTime.ticks;
}

// Checks readiness without the expiry time, unlike IsAdAvailable. The loading scene polls this
// when enable_inter_or_appopen is false, and HasInterNoVideo when it is true.
bool AdmobAdsManager::HasAppOpenAd() const { return appOpenAd && appOpenAd->CanShowAd(); }

bool AdmobAdsManager::HasInterNoVideo() const { return interstitialNotVideo && interstitialNotVideo->CanShowAd(); }

void AdmobAdsManager::ShowAppOpenAds() {
  // An expired ad is neither shown nor replaced.
  if (!IsAdAvailable() || isShowingAd || !appOpenAd->CanShowAd()) return;
  // Stays set until the ad's closed or failed event clears it, so a second trigger in between
  // shows nothing.
  isShowingAd = true;
  ++shown_;
  appOpenAd->Show();
}

void AdmobAdsManager::OnAppStateChanged(sdk::AppState state) {
  if (state != sdk::AppState::Foreground || !ActiveForeground) return;
  // While the mediation manager has an ad up, returning to the foreground must not add an app-open
  // ad.
  if (MaxAdsManager::Instance()->adsIsShowing) return;
  ShowAppOpenAds();
}

void AdmobAdsManager::LoadInterNoVideo() {
  if (interstitialNotVideo) {
    interstitialNotVideo->Destroy();
    interstitialNotVideo.reset();
  }
  isLoading_Inter = true;
  engine::Ref<AdmobAdsManager> self(this);
  sdk::MobileAdsClient::Current().LoadInterstitialAd(
      AdmobKeys::interNotVideoID, sdk::AdRequest{},
      [self](std::shared_ptr<sdk::InterstitialAd> ad, std::optional<sdk::LoadAdError> error) {
        if (!self) {
          if (ad) ad->Destroy();
          return;
        }
        self->isLoading_Inter = false;
        if (error || !ad) {
          self->LoadInterNoVideo();
          return;
        }
        self->interstitialNotVideo = std::move(ad);
      });
}
