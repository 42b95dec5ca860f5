/*
 * Answers native ad loads and decides when a shown ad has earned its impression. Load passes the
 * request to the ad source, and answers travel through the callback queue to the loader's
 * handlers. Ads with registered nodes are then watched from Routines, which adds up their visible
 * time and raises the paid event once. Loaders and ads are held weakly between steps, so each step
 * checks that they still exist.
 */
#include "sdk/NativeAdService.h"

#include <algorithm>

#include "engine/Node.h"
#include "sdk/CallRecorder.h"
#include "sdk/CallbackQueue.h"

namespace sdk {

NativeAdService& NativeAdService::Current() { return engine::Engine::Current().System<NativeAdService>(); }

void NativeAdService::Load(const std::shared_ptr<AdLoader>& loader) {
  ++counters_->loadCalls;
  CallRecorder::Current().Record("mobileAds", "LoadNativeAd", "unit=" + loader->AdUnitId());
  if (!loader->ForNative()) {
    AnswerFailed(loader, {3, "Internal error: the ad loader was not built for native ads."});
    return;
  }
  if (!source_) {
    AnswerFailed(loader, {3, "Internal error: the mobile ads client has no ad source."});
    return;
  }
  source_->Load(*this, loader);
}

void NativeAdService::AnswerLoaded(const std::shared_ptr<AdLoader>& loader, NativeAdAssets assets, float delaySeconds) {
  ++pending_;
  std::weak_ptr<AdLoader> weak = loader;
  // Behind a shared pointer, copies of the callback share one set of assets.
  auto shared = std::make_shared<NativeAdAssets>(std::move(assets));
  CallbackQueue::Current().Post(delaySeconds, [this, weak, shared] {
    --pending_;
    auto held = weak.lock();
    if (!held) return;  // nobody holds the loader: the answer reaches nobody, and no ad is made
    std::shared_ptr<NativeAd> ad(new NativeAd(std::move(*shared), held, counters_, nextSerial_++));
    ++counters_->loaded;
    counters_->maxLive = std::max(counters_->maxLive, counters_->Live());
    // The service keeps no reference of its own: unless the handler stores the ad, it is released
    // when this callback ends and counts as leaked.
    if (held->OnNativeAdLoaded) held->OnNativeAdLoaded(ad);
  });
}

void NativeAdService::AnswerFailed(const std::shared_ptr<AdLoader>& loader, LoadAdError error, float delaySeconds) {
  ++pending_;
  std::weak_ptr<AdLoader> weak = loader;
  CallbackQueue::Current().Post(delaySeconds, [this, weak, error = std::move(error)] {
    --pending_;
    auto held = weak.lock();
    if (held && held->OnAdFailedToLoad) held->OnAdFailedToLoad(error);
  });
}

void NativeAdService::PostClicked(const std::weak_ptr<AdLoader>& loader) {
  CallbackQueue::Current().Post(0, [loader] {
    auto held = loader.lock();
    if (held && held->OnNativeAdClicked) held->OnNativeAdClicked();
  });
}

void NativeAdService::Watch(const std::shared_ptr<NativeAd>& ad) { watched_.push_back(ad); }

void NativeAdService::Routines() {
  if (!watched_.empty()) WatchImpressions();
}

void NativeAdService::WatchImpressions() {
  // Unscaled time, so visible time also adds up while the game's time is slowed or stopped.
  const float dt = engine::Time::UnscaledDeltaTime();
  std::erase_if(watched_, [](const std::weak_ptr<NativeAd>& w) {
    auto ad = w.lock();
    return !ad || ad->destroyed_ || ad->impressionRecorded_;
  });
  // By index, each ad held while it is looked at: a paid handler may register (and so add) or destroy ads.
  for (std::size_t i = 0; i < watched_.size(); ++i) {
    auto ad = watched_[i].lock();
    if (!ad || ad->destroyed_ || ad->impressionRecorded_) continue;
    bool seen = false;
    // One active node is enough, and several add the frame's time just once.
    for (const auto& r : ad->registered_)
      if (r.node && r.node->ActiveInHierarchy()) seen = true;
    if (!seen) continue;
    ad->seenSeconds_ += dt;
    // Time is not reset while the ad is hidden: with a limit of 1 second, 0.6 and later 0.5
    // seconds are enough.
    if (ad->seenSeconds_ < impressionSeconds) continue;
    // Set before the handler runs, so a Register call from inside it does not put the ad on watch
    // again.
    ad->impressionRecorded_ = true;
    ++counters_->impressions;
    counters_->revenueMicros += ad->assets_.valueMicros;
    AdValueEventArgs args;
    args.adValue.precision = AdValue::Precision::Estimated;
    args.adValue.Value = ad->assets_.valueMicros;
    args.adValue.CurrencyCode = "USD";
    ad->OnPaidEvent.Raise(args);
  }
}

void NativeAdClickArea::OnPointerClick(const engine::ui::PointerEventData& /*data*/) {
  if (auto a = ad.lock()) a->Clicked();
}

}  // namespace sdk
