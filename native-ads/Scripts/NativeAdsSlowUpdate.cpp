/*
 * Marks a finished countdown as not busy before its callback, which may rearm it.
 */
#include "native-ads/Scripts/NativeAdsSlowUpdate.h"

namespace Orvane::Google::NativeAds {

void NativeAdsSlowUpdate::RunOut() {
  isBusy = false;
  if (onComplete) onComplete();
}

}  // namespace Orvane::Google::NativeAds
