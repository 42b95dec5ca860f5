#include "services/Managers/AdsManager.h"

#include "services/Managers/MaxAdsManager.h"

void AdsManager::ShowReward(std::function<void()> onComplete) {
  if (isTest) {
    if (onComplete) onComplete();
    return;
  }
  // The facade may go before the mediation manager's answer comes; the failure continuation then does nothing.
  engine::Ref<AdsManager> self(this);
  MaxAdsManager::Instance()->ShowRewardedAds(std::move(onComplete), [self] {
    if (self) self->OnAdsNotReady();
  });
}

void AdsManager::ShowMrec() {
  if (isTest) return;
  MaxAdsManager::Instance()->ShowMRec();
}
