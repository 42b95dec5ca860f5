#include "native-ads/Scripts/NativeAdsSlowUpdate.h"

#include "engine/Engine.h"

namespace Orvane::Google::NativeAds {

void NativeAdsSlowUpdate::Update() {
  if (curTime < 0) return;
  curTime -= unscaledTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
  isBusy = true;
  if (curTime < 0) {
    isBusy = false;
    if (onComplete) onComplete();
  }
}

}  // namespace Orvane::Google::NativeAds
