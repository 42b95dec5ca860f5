#pragma once
// The mobile ads client's ad loader: built for one ad unit identifier and for native ads, it loads with a request
// and answers through its three events. Answers always come later, inside the frame loop, never inside LoadAd; an
// answer for a loader nobody holds any more reaches nobody.
#include <functional>
#include <memory>
#include <string>

#include "sdk/MobileAdsTypes.h"

namespace sdk {

class NativeAd;

class AdLoader {
 public:
  class Builder {
   public:
    explicit Builder(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    Builder& ForNativeAd() {
      native_ = true;
      return *this;
    }
    std::shared_ptr<AdLoader> Build() const;

   private:
    std::string adUnitId_;
    bool native_ = false;
  };

  const std::string& AdUnitId() const { return adUnitId_; }
  bool ForNative() const { return native_; }

  // One handler each; the ad of a load is the caller's to destroy.
  std::function<void(std::shared_ptr<NativeAd>)> OnNativeAdLoaded;
  std::function<void(const LoadAdError&)> OnAdFailedToLoad;
  std::function<void()> OnNativeAdClicked;

  // Asks the client for an ad (see sdk/NativeAdService.h). A loader built without ForNativeAd fails.
  void LoadAd(const AdRequest& request);

 private:
  friend class NativeAdService;
  friend class NativeAd;
  AdLoader(std::string adUnitId, bool native) : adUnitId_(std::move(adUnitId)), native_(native) {}
  std::string adUnitId_;
  bool native_ = false;
  std::weak_ptr<AdLoader> self_;
};

}  // namespace sdk
