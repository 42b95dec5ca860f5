#pragma once
// The mobile ads client's native side for one running game: it takes the loads of the ad loaders, hands them to a
// source that decides the answers (the simulation, or a test's script), delivers each answer later inside the frame
// loop, watches the widgets registered with each ad for its impression, and counts every native ad it made, so a
// test can see that each one was destroyed or is still held.
//
// | moment                          | what happens                                                            |
// |---------------------------------|-------------------------------------------------------------------------|
// | AdLoader::LoadAd                | recorded; the source is asked (no source: a failure, answered later)    |
// | an answer comes due             | at the input step of a later frame; the loader must still be held       |
// | a registered widget is on screen| after `impressionSeconds` of real time: the impression and paid event   |
// | a click on a registered widget  | counted; the loader's clicked event follows in the next frame           |
#include <cstdint>
#include <deque>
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

  // For sources: the answer reaches the loader after `delaySeconds` of real time, and never in the current frame.
  void AnswerLoaded(const std::shared_ptr<AdLoader>& loader, NativeAdAssets assets, float delaySeconds = 0);
  void AnswerFailed(const std::shared_ptr<AdLoader>& loader, LoadAdError error, float delaySeconds = 0);

  const NativeAdCounters& Counters() const { return *counters_; }
  struct LoadCall {
    std::string adUnitId;
    std::int64_t frame = 0;
  };
  // The most recent loads (at most kKeptCalls; Counters().loadCalls counts them all).
  static constexpr std::size_t kKeptCalls = 256;
  const std::deque<LoadCall>& LoadCalls() const { return calls_; }
  // Answers not yet delivered.
  std::size_t PendingAnswers() const { return pending_.size(); }

  void Input() override;
  int Order() const override { return -40; }  // after the pointer events of the frame

 private:
  friend class AdLoader;
  friend class NativeAd;
  struct Pending {
    std::weak_ptr<AdLoader> loader;
    enum class Kind { Loaded, Failed, Clicked } kind = Kind::Failed;
    NativeAdAssets assets;
    LoadAdError error;
    double dueAt = 0;
    std::int64_t postedFrame = 0;
  };
  void Load(const std::shared_ptr<AdLoader>& loader);
  void Post(Pending pending, float delaySeconds);
  void PostClicked(const std::weak_ptr<AdLoader>& loader);
  void Watch(const std::shared_ptr<NativeAd>& ad);
  void Deliver(Pending& pending);
  void WatchImpressions();

  std::unique_ptr<NativeAdSource> source_;
  std::shared_ptr<NativeAdCounters> counters_ = std::make_shared<NativeAdCounters>();
  std::vector<Pending> pending_;
  std::vector<Pending> due_;  // scratch
  std::vector<std::weak_ptr<NativeAd>> watched_;
  std::deque<LoadCall> calls_;
  std::int64_t nextSerial_ = 1;
};

// Put on each registered widget: a click on it is a click on the ad.
class NativeAdClickArea : public engine::Component, public engine::ui::IPointerClickHandler {
 public:
  std::weak_ptr<NativeAd> ad;
  void OnPointerClick(const engine::ui::PointerEventData& data) override;
};

}  // namespace sdk
