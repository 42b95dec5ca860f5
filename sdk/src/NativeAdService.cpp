#include "sdk/NativeAdService.h"

#include <algorithm>

#include "engine/Node.h"

namespace sdk {

NativeAdService& NativeAdService::Current() { return engine::Engine::Current().System<NativeAdService>(); }

void NativeAdService::Load(const std::shared_ptr<AdLoader>& loader) {
  ++counters_->loadCalls;
  calls_.push_back({loader->AdUnitId(), engine::Time::FrameCount()});
  if (calls_.size() > kKeptCalls) calls_.pop_front();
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
  Pending p;
  p.loader = loader;
  p.kind = Pending::Kind::Loaded;
  p.assets = std::move(assets);
  Post(std::move(p), delaySeconds);
}

void NativeAdService::AnswerFailed(const std::shared_ptr<AdLoader>& loader, LoadAdError error, float delaySeconds) {
  Pending p;
  p.loader = loader;
  p.kind = Pending::Kind::Failed;
  p.error = std::move(error);
  Post(std::move(p), delaySeconds);
}

void NativeAdService::PostClicked(const std::weak_ptr<AdLoader>& loader) {
  Pending p;
  p.loader = loader;
  p.kind = Pending::Kind::Clicked;
  Post(std::move(p), 0);
}

void NativeAdService::Post(Pending pending, float delaySeconds) {
  pending.dueAt = engine::Time::RealtimeSinceStart() + std::max(0.0f, delaySeconds);
  pending.postedFrame = engine::Time::FrameCount();
  pending_.push_back(std::move(pending));
}

void NativeAdService::Watch(const std::shared_ptr<NativeAd>& ad) { watched_.push_back(ad); }

void NativeAdService::Input() {
  if (!pending_.empty()) {
    const double now = engine::Time::RealtimeSinceStart();
    const std::int64_t frame = engine::Time::FrameCount();
    // Taken out first: a handler may load again, and its answer must wait for a later frame.
    due_.clear();
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->dueAt <= now && it->postedFrame < frame) {
        due_.push_back(std::move(*it));
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& p : due_) Deliver(p);
    due_.clear();
  }
  if (!watched_.empty()) WatchImpressions();
}

void NativeAdService::Deliver(Pending& p) {
  auto loader = p.loader.lock();
  if (!loader) return;  // nobody holds the loader: the answer reaches nobody, and no ad is made
  switch (p.kind) {
    case Pending::Kind::Loaded: {
      std::shared_ptr<NativeAd> ad(new NativeAd(std::move(p.assets), loader, counters_, nextSerial_++));
      ++counters_->loaded;
      counters_->maxLive = std::max(counters_->maxLive, counters_->Live());
      if (loader->OnNativeAdLoaded) loader->OnNativeAdLoaded(ad);
      break;
    }
    case Pending::Kind::Failed:
      if (loader->OnAdFailedToLoad) loader->OnAdFailedToLoad(p.error);
      break;
    case Pending::Kind::Clicked:
      if (loader->OnNativeAdClicked) loader->OnNativeAdClicked();
      break;
  }
}

void NativeAdService::WatchImpressions() {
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
    for (const auto& r : ad->registered_)
      if (r.node && r.node->ActiveInHierarchy()) seen = true;
    if (!seen) continue;
    ad->seenSeconds_ += dt;
    if (ad->seenSeconds_ < impressionSeconds) continue;
    ad->impressionRecorded_ = true;
    ++counters_->impressions;
    counters_->revenueMicros += ad->assets_.valueMicros;
    AdValueEventArgs args;
    args.adValue.Precision = AdValue::PrecisionType::Estimated;
    args.adValue.Value = ad->assets_.valueMicros;
    args.adValue.CurrencyCode = "USD";
    ad->OnPaidEvent.Invoke(args);
  }
}

void NativeAdClickArea::OnPointerClick(const engine::ui::PointerEventData& /*data*/) {
  if (auto a = ad.lock()) a->Clicked();
}

}  // namespace sdk
