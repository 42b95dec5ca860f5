#pragma once
// The AdMob side of the ads: the app-open ad, loaded ahead and good for 4 hours, shown when the player comes
// back to the game once the game scene has armed it; and a no-video interstitial kept loaded, whose readiness
// the loading scene asks about.
#include <memory>
#include <string>

#include "engine/DateTime.h"
#include "framework/singleton/SingletonDontDestroy.h"
#include "sdk/MobileAdsClient.h"

class AdmobAdsManager : public ORV::Ads::SingletonDontDestroy<AdmobAdsManager> {
 public:
  static constexpr std::int64_t kAppOpenLifetimeHours = 4;
  static constexpr int kMaxRetryExponent = 6;  // retry delays 2, 4 ... 64 s

  bool ActiveForeground = false;
  std::shared_ptr<sdk::AppOpenAd> appOpenAd;
  engine::DateTime _expireTime{};
  bool isShowingAd = false;
  std::shared_ptr<sdk::InterstitialAd> interstitialNotVideo;
  bool isLoading_Inter = false;
  // Consecutive failed app-open loads since the last success; sets the delay of the next request.
  int retryAttemptAppOpen = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  // Arms the foreground trigger (the game scene, once per launch, outside test mode). Never disarmed.
  void SetActiveForeground();
  void ShowAppOpenAds();
  bool IsAdAvailable() const;
  bool HasAppOpenAd() const;
  bool HasInterNoVideo() const;
  void LoadAppOpenAds(const std::string& appOpenAdsID);

  // Seconds before the next app-open request after `failures` failures in a row.
  static float RetryDelaySeconds(int failures);
  int AppOpenShownCount() const { return shown_; }

 private:
  void OnAppStateChanged(sdk::AppState state);
  void OnInitialized();
  void LoadInterNoVideo();
  void AttachAppOpenHandlers(sdk::AppOpenAd& ad);
  void DropAppOpenAd();

  bool subscribed_ = false;
  int shown_ = 0;
};
