/*
 * Simulates a mobile ads client, with outcomes drawn from configured rates and answers posted to a
 * callback queue. A load that is filled creates a MobileAd and gives it to the caller; the client
 * keeps just a weak reference to it, plus a holding one while the ad is on screen. Showing an ad
 * passes a card to the full-screen overlay, whose callbacks carry the ad's id and come back as
 * events through Deliver. A load can be filled only if Initialize has completed before the load is
 * requested.
 */
#include "sdk/MobileAdsClient.h"

#include <algorithm>
#include <utility>

#include "sdk/CallRecorder.h"
#include "sdk/CallbackQueue.h"
#include "sdk/FullScreenOverlay.h"
#include "sdk/Simulation.h"

namespace sdk {
namespace {
constexpr const char* kMobileAdsClient = "mobileAds";
constexpr const char* kMobileAdsSection = "mobileAds";

const char* MobileAdFormatName(MobileAdFormat format) {
  return format == MobileAdFormat::AppOpen ? "App open" : "Interstitial";
}
}  // namespace

std::string ResponseInfo::ToString() const {
  return "{ \"Response ID\": \"" + responseId + "\", \"Mediation Adapter Class Name\": \"" + adapter + "\" }";
}

MobileAd::MobileAd(MobileAdsClient& client, MobileAdFormat format, std::string adUnitId, ResponseInfo info,
                   std::uint64_t id)
    : client_(client), format_(format), adUnitId_(std::move(adUnitId)), info_(std::move(info)), id_(id) {}

void MobileAd::Show() {
  CallRecorder::Current().Record(kMobileAdsClient, "Show", MobileAdFormatName(format_));
  if (!CanShowAd()) return;
  client_.Show(*this);
}

void MobileAd::Destroy() {
  if (destroyed_) return;
  CallRecorder::Current().Record(kMobileAdsClient, "Destroy", MobileAdFormatName(format_));
  // Deliver tests this flag when a queued event runs, so events posted before Destroy are dropped
  // too.
  destroyed_ = true;
  OnAdPaid.Clear();
  OnAdFullScreenContentOpened.Clear();
  OnAdFullScreenContentClosed.Clear();
  OnAdFullScreenContentFailed.Clear();
  OnAdClicked.Clear();
  OnAdImpressionRecorded.Clear();
}

MobileAdsClient& MobileAdsClient::Current() { return engine::Engine::Current().System<MobileAdsClient>(); }

void MobileAdsClient::Initialize(std::function<void()> done) {
  CallRecorder::Current().Record(kMobileAdsClient, "Initialize");
  if (initialized_) {
    // The waiter list is drained once, by the start-up callback, so a caller arriving after that
    // needs a post of its own.
    CallbackQueue::Current().Post(0, [done = std::move(done)] {
      if (done) done();
    });
    return;
  }
  initWaiters_.push_back(std::move(done));
  // Calls made during start-up just join the list: three of them lead to one posted start-up and
  // three answers.
  if (initializing_) return;
  initializing_ = true;
  CallbackQueue::Current().Post(settings_.initSeconds, [this] {
    // Both flags change before the waiters run, so a waiter that calls Initialize again takes the
    // branch above, and one that loads an ad can already be filled.
    initialized_ = true;
    initializing_ = false;
    auto waiters = std::move(initWaiters_);
    initWaiters_.clear();
    for (auto& w : waiters)
      if (w) w();
  });
}

void MobileAdsClient::AppPause(bool paused) {
  const AppState next = paused ? AppState::Background : AppState::Foreground;
  // Repeats of the current state are dropped: from the foreground, pause, pause, resume counts one
  // background and one foreground notice.
  if (next == state_) return;
  state_ = next;
  ++(next == AppState::Foreground ? counts_.foregroundNotices : counts_.backgroundNotices);
  CallbackQueue::Current().Post(0, [this, next] { AppStateChanged.Raise(next); });
}

void MobileAdsClient::LoadAppOpenAd(const std::string& adUnitId, AdRequest, MobileAdLoadCallback done) {
  CallRecorder::Current().Record(kMobileAdsClient, "LoadAppOpenAd", "unit=" + adUnitId);
  ++counts_.appOpenRequests;
  Load(MobileAdFormat::AppOpen, adUnitId, std::move(done));
}

void MobileAdsClient::LoadInterstitialAd(const std::string& adUnitId, AdRequest, MobileAdLoadCallback done) {
  CallRecorder::Current().Record(kMobileAdsClient, "LoadInterstitialAd", "unit=" + adUnitId);
  ++counts_.interstitialRequests;
  Load(MobileAdFormat::Interstitial, adUnitId, std::move(done));
}

void MobileAdsClient::Load(MobileAdFormat format, const std::string& adUnitId, MobileAdLoadCallback done) {
  const MobileAdFormatSimulation& sim = SettingsOf(format);
  // The outcome is fixed when the load is requested, not when it is answered. Before start-up
  // completes the load is bound to fail, and no chance is drawn for it.
  const bool filled = initialized_ && Simulation::Current().Chance(kMobileAdsSection, sim.fill);
  CallbackQueue::Current().Post(sim.latencySeconds, [this, format, filled, adUnitId, done = std::move(done)] {
    const bool appOpen = format == MobileAdFormat::AppOpen;
    if (!filled) {
      ++(appOpen ? counts_.appOpenFailed : counts_.interstitialFailed);
      LoadAdError error =
          initialized_ ? LoadAdError{3, "No fill."} : LoadAdError{0, "The mobile ads client is not initialised yet."};
      if (done) done(nullptr, error);
      return;
    }
    ++(appOpen ? counts_.appOpenLoaded : counts_.interstitialLoaded);
    // Failed loads return earlier and use up no id. The id ties later callbacks to this ad and
    // ends its response id: an interstitial with id 7 gets "sim-interstitial-7".
    const std::uint64_t id = nextAdId_++;
    ResponseInfo info{std::string(appOpen ? "sim-appopen-" : "sim-interstitial-") + std::to_string(id),
                      "sdk.standin.SimulatedAdapter"};
    auto ad = std::make_shared<MobileAd>(*this, format, adUnitId, std::move(info), id);
    // Entries of released ads are swept out at each fill, so the list does not keep growing.
    std::erase_if(ads_, [](const auto& w) { return w.expired(); });
    ads_.push_back(ad);
    // The caller becomes the owner here; an ad that the callback does not keep is gone once it
    // returns.
    if (done) done(std::move(ad), std::nullopt);
  });
}

// Returns a holding pointer, so the ad cannot vanish while the caller uses it, or null once the ad
// has been released.
std::shared_ptr<MobileAd> MobileAdsClient::Find(std::uint64_t id) const {
  for (const auto& w : ads_)
    if (auto ad = w.lock(); ad && ad->id_ == id) return ad;
  return nullptr;
}

// Captures the id instead of the ad, so a waiting event does not keep the ad alive. The lookup
// happens when the post runs, and the local pointer then holds the ad even if a handler drops the
// last outside reference.
void MobileAdsClient::Deliver(std::uint64_t id, double seconds, std::function<void(MobileAd&)> call) {
  CallbackQueue::Current().Post(seconds, [this, id, call = std::move(call)] {
    auto live = Find(id);
    if (live && !live->destroyed_) call(*live);
  });
}

void MobileAdsClient::Show(MobileAd& ad) {
  // Set before the outcome is known and not taken back when the attempt fails.
  ad.shown_ = true;
  const MobileAdFormatSimulation& sim = SettingsOf(ad.format_);
  const bool appOpen = ad.format_ == MobileAdFormat::AppOpen;
  const std::uint64_t id = ad.id_;
  const bool fails = Simulation::Current().Chance(kMobileAdsSection, sim.showFailRate);
  FullScreenAd card;
  card.format = MobileAdFormatName(ad.format_);
  card.network = settings_.network;
  card.closeAfterSeconds = static_cast<float>(sim.closeAfterSeconds);
  const std::int64_t micros = sim.revenueMicros;
  // Revenue is added at once, even if the ad is destroyed before its events run. The three events
  // share one post, which fixes their order: opened, impression, paid.
  card.onDisplayed = [this, id, micros] {
    counts_.revenueMicros += micros;
    Deliver(id, 0, [micros](MobileAd& live) {
      live.OnAdFullScreenContentOpened.Raise();
      live.OnAdImpressionRecorded.Raise();
      AdValue value;
      value.Value = micros;
      live.OnAdPaid.Raise(value);
    });
  };
  card.onClosed = [this, id] { Closed(id); };
  card.onClicked = [this, id] {
    // A click counts only while this ad is the one on screen.
    if (showing_ && showing_->id_ == id) ClickShowing();
  };
  // A drawn failure skips the overlay altogether. Both kinds of failure end in the same event,
  // told apart by code: 1 for the drawn failure, 3 when the overlay refuses the card.
  if (fails || !FullScreenOverlay::Current().Show(std::move(card))) {
    if (appOpen) ++counts_.appOpenShowFailed;
    AdError error =
        fails ? AdError{1, "The ad could not be shown."} : AdError{3, "Another full-screen ad is already showing."};
    Deliver(id, 0, [error](MobileAd& live) { live.OnAdFullScreenContentFailed.Raise(error); });
    return;
  }
  if (appOpen) ++counts_.appOpenShown;
  // Holds the ad until Closed, so its events still find it if the game lets go of its own pointer
  // meanwhile.
  showing_ = Find(id);
  if (clickByRule_ && Simulation::Current().Chance(kMobileAdsSection, sim.clickRate))
    CallbackQueue::Current().Post(sim.closeAfterSeconds * 0.5, [this, id] {
      // The click is planned for halfway through the card's time, 15 seconds into 30, and the card
      // may have closed by then, hence the second look.
      if (showing_ && showing_->id_ == id) ClickShowing();
    });
}

void MobileAdsClient::ClickShowing() {
  if (!showing_) return;
  ++counts_.clicks;
  Deliver(showing_->id_, 0, [](MobileAd& live) { live.OnAdClicked.Raise(); });
}

void MobileAdsClient::Closed(std::uint64_t id) {
  // The id test keeps the closing of one ad from releasing another that is on screen.
  if (showing_ && showing_->id_ == id) showing_.reset();
  // The overlay has already told the game it is back; the ad's own event follows.
  Deliver(id, 0, [](MobileAd& live) { live.OnAdFullScreenContentClosed.Raise(); });
}

}  // namespace sdk
