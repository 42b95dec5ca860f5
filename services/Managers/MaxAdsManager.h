#pragma once
// The AppLovin MAX mediation manager: keeps one rewarded ad loaded (retrying failed loads after 2, 4 … 64 s),
// turns the ad's close into the caller's success continuation at the end of that frame, shows and places the MREC,
// reports paid impressions, and raises adsIsShowing from a show until 5 s after the ad closes (or fails to
// display), so no app-open ad comes over or right after it. At start it also initialises the social SDK.
//
// | rewarded event     | handling                                                                            |
// |--------------------|--------------------------------------------------------------------------------------|
// | loaded             | retryAttemptRewarded = 0                                                              |
// | load failed        | retryAttemptRewarded += 1; LoadRewardedAd after 2^min(6, retryAttemptRewarded) s      |
// | failed to display  | onFail; LoadRewardedAd now; adsIsShowing falls 5 s later; continuations stay stored  |
// | hidden             | at the end of the frame: LoadRewardedAd, onComplete, both cleared; adsIsShowing falls |
// |                    | 5 s later                                                                             |
// | revenue paid       | OnAdRevenuePaidEvent (impressions of "Google AdMob" are not reported on this path)   |
// | displayed, clicked, reward received | nothing                                                              |
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "framework/singleton/SingletonDontDestroy.h"
#include "sdk/Mediation.h"

class MaxAdsManager : public ORV::Ads::SingletonDontDestroy<MaxAdsManager> {
 public:
  static constexpr float kShowingHoldSeconds = 5;
  static constexpr int kMaxRetryExponent = 6;

  int retryAttemptRewarded = 0;
  std::function<void()> onComplete;
  std::function<void()> onFail;
  bool adsIsShowing = false;

  // Stores both continuations (replacing earlier ones), then shows the rewarded ad if one is ready.
  void ShowRewardedAds(std::function<void()> onComplete, std::function<void()> onFail);
  void ShowMRec();
  void HideMRec();
  // `pos`: density-independent units from the screen's top-left to the MREC's top-left.
  void UpdateRectPosition(engine::Vector2 pos);
  void LoadRewardedAd();
  // The delay before the next retry after `attempt` consecutive failures: 2^min(6, attempt) seconds.
  static float RetryDelay(int attempt);

  void OnAdRevenuePaidEvent(const std::string& adUnitId, const sdk::MediationAdInfo& adInfo);
  void OnAdRevenueSendToFirebase(const std::string& adUnitId, const sdk::MediationAdInfo& adInfo);
  void OnAdRevenueSendToAppflyer(const std::string& adUnitId, const sdk::MediationAdInfo& adInfo);

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void InitRewardedAds();
  void InitMRec();
  void OnSdkInitialized();
  void OnSocialInitComplete();
  engine::Routine CompleteAfterClose();
  engine::Routine LowerShowingLater();

  bool subscribed_ = false;
  engine::RoutineHandle lowerShowing_;  // the pending lowering of adsIsShowing after a close
};
