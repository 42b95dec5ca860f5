#pragma once
// The mobile ads client's native side for one running game: it takes the loads of the ad loaders, hands them to a
// source that decides the answers (the simulation, or a test's script), delivers each answer later inside the frame
// loop, watches the widgets registered with each ad for its impression, and counts every native ad it made, so a
// test can see that each one was destroyed or is still held.
//
// | moment                          | what happens                                                            |
// |---------------------------------|-------------------------------------------------------------------------|
// | AdLoader::LoadAd                | recorded ("mobileAds", "LoadNativeAd"); the source is asked (no source: |
// |                                 | a failure, answered later)                                              |
// | an answer comes due             | from the callback queue in a later frame; the loader must still be held |
// | a registered widget is on screen| after `impressionSeconds` of real time: the impression and paid event   |
// | a click on a registered widget  | counted; the loader's clicked event follows in the next frame           |
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "sdk/AdLoader.h"
#include "sdk/NativeAd.h"

namespace sdk {

class NativeAdService;

// Counts of one run (shared with the ads, which may outlive the service by a moment at shutdown).
struct NativeAdCounters {
  std::int64_t loadCalls = 0;
  std::int64_t loaded = 0;     // ads made and handed to a loader
  std::int64_t destroyed = 0;  // Destroy() called
  std::int64_t leaked = 0;     // let go without Destroy()
  std::int64_t impressions = 0;
  std::int64_t clicks = 0;
  std::int64_t revenueMicros = 0;
  std::int64_t maxLive = 0;
  std::int64_t Live() const { return loaded - destroyed - leaked; }
};

// Decides the answer to each load.
class NativeAdSource {
 public:
  virtual ~NativeAdSource() = default;
  // Must answer later through service.AnswerLoaded / AnswerFailed (or never, for a load that hangs).
  virtual void Load(NativeAdService& service, const std::shared_ptr<AdLoader>& loader) = 0;
};

class NativeAdService : public engine::EngineSystem {
 public:
  // The current engine's service (made on first use).
  static NativeAdService& Current();

  void SetSource(std::unique_ptr<NativeAdSource> source) { source_ = std::move(source); }
  NativeAdSource* Source() const { return source_.get(); }

  // Real seconds a registered widget must be on screen before the ad's impression (and paid event).
  float impressionSeconds = 1.0f;

  // For sources: the answer reaches the loader after `delaySeconds` of real time (through the callback queue, so
  // never in the current frame). No ad is made for a loader nobody holds any more. What is costly to make (the
  // pictures) comes as ways to paint it (NativeAdAssets::paint*), run only when a view asks.
  void AnswerLoaded(const std::shared_ptr<AdLoader>& loader, NativeAdAssets assets, float delaySeconds = 0);
  void AnswerFailed(const std::shared_ptr<AdLoader>& loader, LoadAdError error, float delaySeconds = 0);

  const NativeAdCounters& Counters() const { return *counters_; }
  // Answers posted and not yet delivered.
  int PendingAnswers() const { return pending_; }

  // Watches the ads with registered widgets for their impression.
  void Routines() override;
  int Order() const override { return 10; }  // after the callback queue's deliveries of the frame

 private:
  friend class AdLoader;
  friend class NativeAd;
  void Load(const std::shared_ptr<AdLoader>& loader);
  void PostClicked(const std::weak_ptr<AdLoader>& loader);
  void Watch(const std::shared_ptr<NativeAd>& ad);
  void WatchImpressions();

  std::unique_ptr<NativeAdSource> source_;
  std::shared_ptr<NativeAdCounters> counters_ = std::make_shared<NativeAdCounters>();
  std::vector<std::weak_ptr<NativeAd>> watched_;
  std::int64_t nextSerial_ = 1;
  int pending_ = 0;
};

// Put on each registered widget: a click on it is a click on the ad.
class NativeAdClickArea : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  std::weak_ptr<NativeAd> ad;
  void OnPointerClick(const engine::ui::PointerEventData& data) override;
};

}  // namespace sdk
