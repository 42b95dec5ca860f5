/*
 * Runs rewarded and MREC ads through the MAX mediation client and passes their paid impressions on
 * to analytics and attribution. The start hook subscribes to the SDK's initialisation event, which
 * registers the ad handlers and requests the first rewarded ad. A show stores the caller's two
 * continuations; the hidden event later runs one, the failed-to-display event the other. Both
 * endings request the next ad and start the countdown that lowers adsIsShowing. Mediation handlers
 * are registered under this object as owner, which is how teardown finds them again.
 */
#include "services/Managers/MaxAdsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "sdk/Analytics.h"
#include "sdk/Attribution.h"
#include "sdk/Social.h"
#include "services/Managers/KeysID.h"

namespace {
// Compared exactly, case included, with the network name the mediation reports; another spelling
// would let these impressions through to both reports.
constexpr const char* kSkippedNetwork = "Google AdMob";
}

// The exponent is capped, not the result: attempt 1 gives 2 s, 3 gives 8 s, 6 gives 64 s, and 10
// still gives 64 s.
float MaxAdsManager::RetryDelay(int attempt) {
  return std::pow(2.0f, static_cast<float>(std::min(kMaxRetryExponent, attempt)));
}

void MaxAdsManager::OnStart() {
  // A newcomer destroyed by the creation step does not start the SDKs a second time.
  if (Instance() != this) return;
  adsIsShowing = false;
  auto& mediation = sdk::MediationClient::Current();
  mediation.InitializeSdk();
  mediation.OnSdkInitializedEvent.Add(this, [this] { OnSdkInitialized(); });
  // Set only past the instance check above, so a duplicate that returned early has nothing to
  // unsubscribe in OnDestroy.
  subscribed_ = true;
  auto& social = sdk::SocialClient::Current();
  if (social.IsInitialized()) {
    social.ActivateApp();
  } else {
    // The social SDK may answer after this manager is gone, so the callbacks hold a Ref and test
    // it instead of capturing a raw this.
    engine::Ref<MaxAdsManager> self(this);
    social.Init(
        [self] {
          if (self) self->OnSocialInitComplete();
        },
        // While the social SDK covers the game, the game stands still.
        [self](bool isGameShown) {
          if (self) engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
        });
  }
}

// The completion callback carries no result, so success is read back from the client here.
void MaxAdsManager::OnSocialInitComplete() {
  auto& social = sdk::SocialClient::Current();
  if (social.IsInitialized()) {
    social.ActivateApp();
    social.SetAutoLogAppEventsEnabled(false);
    engine::Log::Info("Initialize the Facebook SDK");
  } else {
    engine::Log::Info("Failed to Initialize the Facebook SDK");
  }
}

void MaxAdsManager::OnSdkInitialized() {
  InitRewardedAds();
  InitMRec();
}

// Handlers are registered before the first load at the end, so its answer finds them in place.
// From then on the events keep the cycle going: a failed load schedules a retry, and a close or
// failed display requests a new ad.
void MaxAdsManager::InitRewardedAds() {
  auto& m = sdk::MediationClient::Current();
  m.OnRewardedAdLoadedEvent.Add(this,
                                [this](const std::string&, const sdk::MediationAdInfo&) { retryAttemptRewarded = 0; });
  m.OnRewardedAdLoadFailedEvent.Add(this, [this](const std::string&, const sdk::MediationErrorInfo&) {
    // Counted before the delay is computed, so the first failure waits 2 s rather than 1 s; a
    // successful load sets the count back to 0.
    retryAttemptRewarded += 1;
    Invoke("LoadRewardedAd", RetryDelay(retryAttemptRewarded), [this] { LoadRewardedAd(); });
  });
  m.OnRewardedAdDisplayedEvent.Add(this, [](const std::string&, const sdk::MediationAdInfo&) {});
  m.OnRewardedAdClickedEvent.Add(this, [](const std::string&, const sdk::MediationAdInfo&) {});
  m.OnRewardedAdFailedToDisplayEvent.Add(
      this, [this](const std::string&, const sdk::MediationErrorInfo&, const sdk::MediationAdInfo&) {
        if (onFail) onFail();
        LoadRewardedAd();
        // Lowered as after a close: a flag left raised would keep every app-open ad away for the whole launch.
        lowerShowing_ = StartRoutine(LowerShowingLater());
      });
  m.OnRewardedAdHiddenEvent.Add(
      this, [this](const std::string&, const sdk::MediationAdInfo&) { StartRoutine(CompleteAfterClose()); });
  // The caller's success continuation hangs on the hidden event, so the reward event has no work
  // to do.
  m.OnRewardedAdReceivedRewardEvent.Add(
      this, [](const std::string&, const sdk::MediationReward&, const sdk::MediationAdInfo&) {});
  m.OnRewardedAdRevenuePaidEvent.Add(
      this, [this](const std::string& unit, const sdk::MediationAdInfo& info) { OnAdRevenuePaidEvent(unit, info); });
  LoadRewardedAd();
}

void MaxAdsManager::InitMRec() {
  auto& m = sdk::MediationClient::Current();
  // The zero position is only a starting value; UpdateRectPosition moves the MREC to its place on
  // the screen.
  m.CreateMRec(MaxKeys::mRecID, {0, 0});
  auto nothing = [](const std::string&, const sdk::MediationAdInfo&) {};
  m.OnMRecAdLoadedEvent.Add(this, nothing);
  m.OnMRecAdLoadFailedEvent.Add(this, [](const std::string&, const sdk::MediationErrorInfo&) {});
  m.OnMRecAdClickedEvent.Add(this, nothing);
  m.OnMRecAdRevenuePaidEvent.Add(
      this, [this](const std::string& unit, const sdk::MediationAdInfo& info) { OnAdRevenuePaidEvent(unit, info); });
  m.OnMRecAdExpandedEvent.Add(this, nothing);
  m.OnMRecAdCollapsedEvent.Add(this, nothing);
}

// The handlers capture a raw this, so they must be gone before the object is. The engine and the
// mediation client are looked up in forms that can return null, because at shutdown either may
// already have been torn down. A handler added in OnStart, InitRewardedAds or InitMRec needs its
// matching removal here.
void MaxAdsManager::OnDestroy() {
  if (!subscribed_) return;
  auto* engine = engine::Engine::CurrentOrNull();
  if (!engine) return;
  auto* m = engine->FindSystem<sdk::MediationClient>();
  if (!m) return;
  m->OnSdkInitializedEvent.RemoveOwner(this);
  m->OnRewardedAdLoadedEvent.RemoveOwner(this);
  m->OnRewardedAdLoadFailedEvent.RemoveOwner(this);
  m->OnRewardedAdDisplayedEvent.RemoveOwner(this);
  m->OnRewardedAdClickedEvent.RemoveOwner(this);
  m->OnRewardedAdFailedToDisplayEvent.RemoveOwner(this);
  m->OnRewardedAdHiddenEvent.RemoveOwner(this);
  m->OnRewardedAdReceivedRewardEvent.RemoveOwner(this);
  m->OnRewardedAdRevenuePaidEvent.RemoveOwner(this);
  m->OnMRecAdLoadedEvent.RemoveOwner(this);
  m->OnMRecAdLoadFailedEvent.RemoveOwner(this);
  m->OnMRecAdClickedEvent.RemoveOwner(this);
  m->OnMRecAdRevenuePaidEvent.RemoveOwner(this);
  m->OnMRecAdExpandedEvent.RemoveOwner(this);
  m->OnMRecAdCollapsedEvent.RemoveOwner(this);
  subscribed_ = false;
}

engine::Routine MaxAdsManager::CompleteAfterClose() {
  co_await engine::EndOfFrame();
  // Requested before the continuation runs, so the next ad is already on its way while the caller
  // handles the success.
  LoadRewardedAd();
  // Taken out first: the continuation may ask for the next ad, which stores new ones.
  auto complete = std::move(onComplete);
  onComplete = nullptr;
  onFail = nullptr;
  if (complete) complete();
  lowerShowing_ = StartRoutine(LowerShowingLater());
}

// Callers keep the returned handle in lowerShowing_, which lets a new show cancel a countdown that
// is still pending.
engine::Routine MaxAdsManager::LowerShowingLater() {
  co_await engine::Wait(kShowingHoldSeconds);
  adsIsShowing = false;
}

void MaxAdsManager::LoadRewardedAd() { sdk::MediationClient::Current().LoadRewardedAd(MaxKeys::rewardedID); }

void MaxAdsManager::ShowRewardedAds(std::function<void()> complete, std::function<void()> fail) {
  onComplete = std::move(complete);
  onFail = std::move(fail);
  auto& m = sdk::MediationClient::Current();
  // With no ad ready, adsIsShowing keeps its value, so a request that shows nothing does not hold
  // back app-open ads.
  if (m.IsRewardedAdReady(MaxKeys::rewardedID)) {
    m.ShowRewardedAd(MaxKeys::rewardedID);
    adsIsShowing = true;
    // An earlier close's countdown must not lower the flag while this ad is up (an app-open ad would follow it).
    if (lowerShowing_) StopRoutine(lowerShowing_);
  }
}

void MaxAdsManager::ShowMRec() { sdk::MediationClient::Current().ShowMRec(MaxKeys::mRecID); }
void MaxAdsManager::HideMRec() { sdk::MediationClient::Current().HideMRec(MaxKeys::mRecID); }
void MaxAdsManager::UpdateRectPosition(engine::Vector2 pos) {
  sdk::MediationClient::Current().UpdateMRecPosition(MaxKeys::mRecID, pos);
}

// Shared by the rewarded and MREC handlers; the ad format in adInfo is what tells the two apart in
// the reports.
void MaxAdsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::MediationAdInfo& adInfo) {
  // AdMob impressions served through MAX are reported by AdMob's own path.
  if (adInfo.networkName == kSkippedNetwork) return;
  OnAdRevenueSendToFirebase(adUnitId, adInfo);
  OnAdRevenueSendToAppflyer(adUnitId, adInfo);
}

// The revenue goes out unscaled, as the mediation gives it, unlike the direct AdMob path, which
// first divides micro-units by 1000000.
void MaxAdsManager::OnAdRevenueSendToFirebase(const std::string& adUnitId, const sdk::MediationAdInfo& adInfo) {
  using P = sdk::AnalyticsParameter;
  sdk::AnalyticsClient::Current().LogEvent(
      "ad_impression",
      {P::Text("ad_platform", "AppLovin"), P::Text("ad_source", adInfo.networkName), P::Text("ad_unit_name", adUnitId),
       P::Text("ad_format", adInfo.adFormat), P::Number("value", adInfo.revenue), P::Text("currency", "USD")});
}

// Sends the same unscaled figure as the analytics event, so the two reports of one impression
// agree.
void MaxAdsManager::OnAdRevenueSendToAppflyer(const std::string& adUnitId, const sdk::MediationAdInfo& adInfo) {
  sdk::AttributionClient::Current().LogAdRevenue(
      {adInfo.networkName, sdk::MediationNetwork::ApplovinMax, "USD", adInfo.revenue},
      {{"ad_unit", adUnitId}, {"ad_type", adInfo.adFormat}});
}
