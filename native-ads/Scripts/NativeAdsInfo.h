#pragma once
// One loaded native ad as the cache and the views pass it around.
#include <memory>

#include "engine/DateTime.h"
#include "sdk/NativeAd.h"

namespace Orvane::Google::NativeAds {

class NativeAdsInfo {
 public:
  NativeAdsInfo(int nativeAdsID, std::shared_ptr<sdk::NativeAd> nativeAd, engine::DateTime dateTime,
                bool recordImpression, int countTimesFillToUI, bool showing)
      : nativeAdsID(nativeAdsID),
        nativeAd(std::move(nativeAd)),
        dateTime(dateTime),
        recordImpression(recordImpression),
        countTimesFillToUI(countTimesFillToUI),
        showing(showing) {}

  int nativeAdsID = 0;
  std::shared_ptr<sdk::NativeAd> nativeAd;
  engine::DateTime dateTime;  // local time of arrival
  bool recordImpression = false;
  int countTimesFillToUI = 0;
  bool showing = false;

  void DestroyNativeAds() {
    if (nativeAd) nativeAd->Destroy();
  }
  void SetRecordImpression() { recordImpression = true; }
  void SetTimesFillToUI() { ++countTimesFillToUI; }
  void SetShowing(bool value) { showing = value; }
  // Used up: it may not go back to the cache.
  bool Old() const { return recordImpression || countTimesFillToUI > 1; }
};

using NativeAdsInfoPtr = std::shared_ptr<NativeAdsInfo>;

}  // namespace Orvane::Google::NativeAds
