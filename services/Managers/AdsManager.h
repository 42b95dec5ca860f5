#pragma once
// The ads facade: game code asks it for a rewarded ad or the MREC and never talks to an ad network itself. It
// forwards to the mediation manager (MaxAdsManager). Lives for the whole run.
//
// | call                    | test mode            | otherwise                                                |
// |-------------------------|----------------------|----------------------------------------------------------|
// | ShowReward(onComplete)  | onComplete at once   | MaxAdsManager::ShowRewardedAds(onComplete, OnAdsNotReady)|
// |                         |                      | : onComplete at the end of the frame the ad closed in;    |
// |                         |                      | nothing at all when no ad is loaded                      |
// | ShowMrec()              | nothing              | MaxAdsManager::ShowMRec()                                 |
#include <functional>

#include "framework/singleton/SingletonDontDestroy.h"

class AdsManager : public ORV::Ads::SingletonDontDestroy<AdsManager> {
 public:
  // Test mode: rewards without ads, no MREC, and (read by the game manager) no open-game ads.
  bool isTest = false;

  void ShowReward(std::function<void()> onComplete);
  void ShowMrec();
  // The failure continuation of a rewarded request: nothing is shown to the player.
  void OnAdsNotReady() {}
};
