/*
 * Simulates an ad mediation client with rewarded ads and MREC banners, driven by the configured
 * networks and random draws. A load draws its outcome at once and delivers it through the callback
 * queue after a drawn latency; events then tell the game. Rewarded ads are shown by the
 * full-screen overlay, whose callbacks are turned into events here, while MRECs are timed,
 * hit-tested and drawn by this class. Both kinds book their revenue through Impression(), which
 * keeps totals per network.
 */
#include "sdk/Mediation.h"

#include <algorithm>
#include <cstdio>

#include "engine/Input.h"
#include "sdk/CallRecorder.h"
#include "sdk/CallbackQueue.h"
#include "sdk/FullScreenOverlay.h"
#include "sdk/Simulation.h"

namespace sdk {
namespace {
constexpr const char* kClient = "mediation";
constexpr const char* kSection = "mediation";
constexpr engine::Color kMRecBackground{0.93f, 0.93f, 0.88f, 1.0f};
constexpr engine::Color kMRecBorder{0.30f, 0.30f, 0.35f, 1.0f};
constexpr engine::Color kMRecText{0.15f, 0.15f, 0.2f, 1.0f};

// Takes a draw from the same stream as fill and network, so the order of these draws in a load is
// part of what a seed reproduces.
double Latency(const MediationFormatSettings& f) {
  return Simulation::Current().Uniform(kSection, f.loadLatencyMin, f.loadLatencyMax);
}
}  // namespace

MediationClient& MediationClient::Current() { return engine::Engine::Current().System<MediationClient>(); }

void MediationClient::Configure(const MediationSimulation& settings) { settings_ = settings; }

// Joins the draw system once. The entry points that can come first call this, so MRECs get drawn
// even if the SDK was not initialised.
void MediationClient::Ensure() {
  if (registered_) return;
  engine::Engine::Current().System<engine::DrawSystem>().AddContributor(this);
  registered_ = true;
}

void MediationClient::InitializeSdk() {
  CallRecorder::Current().Record(kClient, "InitializeSdk");
  Ensure();
  // A call during initialisation is dropped; the event already on its way serves both callers.
  if (initializing_) return;
  // A later call gets the event again, in a later frame and without the latency.
  if (initialized_) {
    CallbackQueue::Current().Post(0, [this] { OnSdkInitializedEvent.Raise(); });
    return;
  }
  initializing_ = true;
  CallbackQueue::Current().Post(settings_.initLatencySeconds, [this] {
    initializing_ = false;
    initialized_ = true;
    OnSdkInitializedEvent.Raise();
  });
}

// Picks a network by weight; null when none is configured, which the loads treat as no fill.
// Negative weights count as 0.
const MediationNetworkSettings* MediationClient::DrawNetwork() {
  if (settings_.networks.empty()) return nullptr;
  double total = 0;
  for (const auto& n : settings_.networks) total += std::max(0.0, n.weight);
  // Without a positive weight there is nothing to draw from, so the first network is taken.
  if (!(total > 0)) return &settings_.networks.front();
  double pick = Simulation::Current().Uniform(kSection, 0, total);
  for (const auto& n : settings_.networks) {
    // Walks the weights until the pick is used up. With weights 3, 0, 1 the total is 4: a pick of
    // 3.2 becomes 0.2, stays 0.2 at the zero weight and falls to -0.8 at the third, which wins. A
    // weight of 0 cannot win.
    pick -= std::max(0.0, n.weight);
    if (pick < 0) return &n;
  }
  // Reached when the draw equals the total or rounding leaves a tiny rest.
  return &settings_.networks.back();
}

// Writes the revenue into the caller's info as well as the totals, so an event raised afterwards
// carries the amount.
void MediationClient::Impression(MediationAdInfo& info, double revenue) {
  info.revenue = revenue;
  auto it = std::find_if(stats_.begin(), stats_.end(),
                         [&](const MediationNetworkStats& s) { return s.network == info.networkName; });
  if (it == stats_.end()) it = stats_.insert(stats_.end(), {info.networkName, 0, 0});
  ++it->impressions;
  it->revenue += revenue;
}

// ---------------------------------------------------------------- rewarded

void MediationClient::LoadRewardedAd(const std::string& adUnitId) {
  CallRecorder::Current().Record(kClient, "LoadRewardedAd", "unit=" + adUnitId);
  Ensure();
  Rewarded& ad = rewarded_[adUnitId];
  if (ad.loading) return;  // one load at a time per unit, as the real client
  ad.loading = true;
  ++counts_.rewardedLoads;
  // The outcome is settled here and merely delivered later, so other draws made during the wait
  // cannot change it.
  const bool fill = Simulation::Current().Chance(kSection, settings_.rewarded.fillRate);
  const MediationNetworkSettings* network = fill ? DrawNetwork() : nullptr;
  MediationAdInfo info;
  info.adUnitIdentifier = adUnitId;
  info.adFormat = "REWARDED";
  if (network) info.networkName = network->name;
  CallbackQueue::Current().Post(Latency(settings_.rewarded), [this, adUnitId, info, filled = network != nullptr] {
    Rewarded& a = rewarded_[adUnitId];
    a.loading = false;
    // The ready flag is left alone on failure, so an ad filled by an earlier load can still be
    // shown.
    if (!filled) {
      ++counts_.rewardedNoFill;
      OnRewardedAdLoadFailedEvent.Raise(adUnitId, MediationErrorInfo{kNoFill, "No Fill"});
      return;
    }
    ++counts_.rewardedFilled;
    a.ready = true;
    a.info = info;
    OnRewardedAdLoadedEvent.Raise(adUnitId, a.info);
  });
}

// Uses find() so that asking about an unknown unit does not create an entry.
bool MediationClient::IsRewardedAdReady(const std::string& adUnitId) const {
  auto it = rewarded_.find(adUnitId);
  return it != rewarded_.end() && it->second.ready;
}

void MediationClient::ShowRewardedAd(const std::string& adUnitId) {
  CallRecorder::Current().Record(kClient, "ShowRewardedAd", "unit=" + adUnitId);
  Ensure();
  ++counts_.rewardedShows;
  Rewarded& ad = rewarded_[adUnitId];
  // Shared by the three ways a show can fail. The failure is counted now, but the event is raised
  // in a later frame, after ShowRewardedAd() has returned.
  auto fail = [this, adUnitId](int code, std::string message, MediationAdInfo info) {
    ++counts_.rewardedDisplayFailed;
    CallbackQueue::Current().Post(0, [this, adUnitId, code, message = std::move(message), info = std::move(info)] {
      OnRewardedAdFailedToDisplayEvent.Raise(adUnitId, MediationErrorInfo{code, message}, info);
    });
  };
  if (!ad.ready) {
    fail(kNotReady, "Ad not ready", MediationAdInfo{adUnitId, "REWARDED", "", "", 0, "estimated"});
    return;
  }
  // A shown ad is used up, whatever happens next.
  ad.ready = false;
  // The callbacks below hold their own copies, because a load made while the ad is on screen may
  // replace ad.info.
  MediationAdInfo info = ad.info;
  if (Simulation::Current().Chance(kSection, settings_.rewarded.displayFailureRate)) {
    fail(kDisplayFailed, "Failed to display ad", info);
    return;
  }
  // Stays 0 if the network is no longer configured. If a name occurs twice, the last entry counts.
  double revenue = 0;
  for (const auto& n : settings_.networks)
    if (n.name == info.networkName) revenue = n.rewardedRevenue;
  FullScreenAd screen;
  screen.format = "Rewarded video";
  screen.network = info.networkName;
  screen.closeAfterSeconds = static_cast<float>(settings_.rewarded.closeAfterSeconds);
  // Mutable because Impression() sets the revenue in the captured copy. The displayed event goes
  // out before that, the paid event after it with the amount.
  screen.onDisplayed = [this, adUnitId, info, revenue]() mutable {
    ++counts_.rewardedDisplayed;
    OnRewardedAdDisplayedEvent.Raise(adUnitId, info);
    Impression(info, revenue);
    OnRewardedAdRevenuePaidEvent.Raise(adUnitId, info);
  };
  screen.onClicked = [this, adUnitId, info] { OnRewardedAdClickedEvent.Raise(adUnitId, info); };
  screen.onClosed = [this, adUnitId, info, revenue]() mutable {
    ++counts_.rewardedClosed;
    // This handler has its own copy of info, which the impression did not touch, so the revenue is
    // set again.
    info.revenue = revenue;
    // The close button comes only once the video has run, so a closed ad has earned its reward.
    OnRewardedAdReceivedRewardEvent.Raise(adUnitId, MediationReward{}, info);
    // The reward comes before the hidden event, so a game that resumes on hidden already knows
    // about it.
    OnRewardedAdHiddenEvent.Raise(adUnitId, info);
  };
  // The overlay refuses while another ad is up. This ad was marked as used above, so the unit
  // needs a new load.
  if (!FullScreenOverlay::Current().Show(std::move(screen))) fail(kDisplayFailed, "Another ad is showing", info);
}

// ---------------------------------------------------------------- MREC

void MediationClient::CreateMRec(const std::string& adUnitId, engine::Vector2 position) {
  char args[96];
  std::snprintf(args, sizeof args, " x=%g y=%g", position.x, position.y);
  CallRecorder::Current().Record(kClient, "CreateMRec", "unit=" + adUnitId + args);
  Ensure();
  MRec& m = mrecs_[adUnitId];
  m.position = position;
  // Calling again for a known unit just moves it, unless it has neither an ad nor a load under
  // way.
  if (!m.loaded && !m.loading) LoadMRec(adUnitId);
}

// Callers check that no load is running and no ad is present; this method does not.
void MediationClient::LoadMRec(const std::string& adUnitId) {
  MRec& m = mrecs_[adUnitId];
  m.loading = true;
  const bool fill = Simulation::Current().Chance(kSection, settings_.mrec.fillRate);
  const MediationNetworkSettings* network = fill ? DrawNetwork() : nullptr;
  MediationAdInfo info{adUnitId, "MREC", network ? network->name : "", "", 0, "estimated"};
  CallbackQueue::Current().Post(Latency(settings_.mrec), [this, adUnitId, info, filled = network != nullptr] {
    MRec& mrec = mrecs_[adUnitId];
    mrec.loading = false;
    if (!filled) {
      OnMRecAdLoadFailedEvent.Raise(adUnitId, MediationErrorInfo{kNoFill, "No Fill"});
      // The client retries a banner-like ad by itself.
      CallbackQueue::Current().Post(std::max(1.0, settings_.mrec.refreshSeconds), [this, adUnitId] {
        // Checked again after the wait, as CreateMRec() may have started a load or got an ad in
        // the meantime. The wait is at least 1 second, so a refresh setting of 0 cannot cause a
        // retry in every frame.
        if (!mrecs_[adUnitId].loaded && !mrecs_[adUnitId].loading) LoadMRec(adUnitId);
      });
      return;
    }
    mrec.loaded = true;
    mrec.info = info;
    OnMRecAdLoadedEvent.Raise(adUnitId, mrec.info);
    // Read after the event, so a handler that hides or shows the unit is respected. A unit shown
    // before its ad arrived gets its first impression from here.
    if (mrec.shown) mrec.nextImpression = engine::Engine::Current().Time().unscaledTime;
  });
}

void MediationClient::ShowMRec(const std::string& adUnitId) {
  CallRecorder::Current().Record(kClient, "ShowMRec", "unit=" + adUnitId);
  auto it = mrecs_.find(adUnitId);
  // A repeated show returns early and does not restart the impression timer; a unit that was never
  // created is ignored.
  if (it == mrecs_.end() || it->second.shown) return;
  it->second.shown = true;
  if (it->second.loaded) it->second.nextImpression = engine::Engine::Current().Time().unscaledTime;
}

void MediationClient::HideMRec(const std::string& adUnitId) {
  CallRecorder::Current().Record(kClient, "HideMRec", "unit=" + adUnitId);
  auto it = mrecs_.find(adUnitId);
  if (it == mrecs_.end()) return;
  it->second.shown = false;
  // Negative means no impression is planned. Showing the unit again makes one due at once: with a
  // refresh of 10 seconds, shown at 0, hidden at 3 and shown at 4, the next one falls at 4 and not
  // at 10.
  it->second.nextImpression = -1;
}

void MediationClient::UpdateMRecPosition(const std::string& adUnitId, engine::Vector2 position) {
  char args[96];
  std::snprintf(args, sizeof args, " x=%g y=%g", position.x, position.y);
  CallRecorder::Current().Record(kClient, "UpdateMRecPosition", "unit=" + adUnitId + args);
  auto it = mrecs_.find(adUnitId);
  if (it != mrecs_.end()) it->second.position = position;
}

bool MediationClient::IsMRecShown(const std::string& adUnitId) const {
  auto it = mrecs_.find(adUnitId);
  return it != mrecs_.end() && it->second.shown;
}

bool MediationClient::IsMRecLoaded(const std::string& adUnitId) const {
  auto it = mrecs_.find(adUnitId);
  return it != mrecs_.end() && it->second.loaded;
}

engine::Vector2 MediationClient::MRecPosition(const std::string& adUnitId) const {
  auto it = mrecs_.find(adUnitId);
  return it != mrecs_.end() ? it->second.position : engine::Vector2{};
}

// Pixels per density-independent unit, with 160 dpi as 1: 480 dpi gives 3. An unknown dpi of 0
// falls back to 1.
float MediationClient::GetScreenDensity() const {
  const float dpi = engine::Screen::Dpi();
  return dpi > 0 ? dpi / 160.0f : 1.0f;
}

bool MediationClient::MRecContains(const MRec& mrec, engine::Vector2 p) const {
  const float d = GetScreenDensity();
  const float left = mrec.position.x * d;
  // Positions are measured in density-independent units from the top left, while touches have y
  // growing upwards in pixels. At density 3 and height 1920, position (10, 20) has its left edge
  // at 30 and its top at 1860. AddCommands() makes the same conversion, and the two must agree.
  const float top = static_cast<float>(engine::Screen::Height()) - mrec.position.y * d;
  return p.x >= left && p.x <= left + kMRecWidth * d && p.y <= top && p.y >= top - kMRecHeight * d;
}

void MediationClient::Input() {
  if (mrecs_.empty()) return;
  // A frame without a touch (most frames) has nothing to test, so the overlay is not even looked up.
  auto& input = engine::Input::System();
  // While the overlay is busy it handles the touches itself, so they are left for it.
  if (input.Touches().empty() || FullScreenOverlay::Current().IsBusy()) return;
  for (auto& [unit, mrec] : mrecs_) {
    if (!mrec.shown) continue;
    for (const auto& t : input.Touches()) {
      if (t.phase != engine::TouchPhase::Began || !MRecContains(mrec, t.position)) continue;
      // A unit still loading takes the tap without a click event, so the tap does not reach the
      // game beneath it.
      if (mrec.loaded)
        CallbackQueue::Current().Post(0, [this, id = unit] { OnMRecAdClickedEvent.Raise(id, mrecs_[id].info); });
      // The ad view sits above the game: the tap stops there.
      input.CancelTouches();
      return;
    }
  }
}

void MediationClient::Routines() {
  if (mrecs_.empty()) return;
  const double now = engine::Engine::Current().Time().unscaledTime;
  for (auto& [unit, mrec] : mrecs_) {
    // Due when shown, loaded and planned. The small slack accepts a sum of frame times that falls
    // just short of the due time.
    if (!mrec.shown || !mrec.loaded || mrec.nextImpression < 0 || now + 1e-6 < mrec.nextImpression) continue;
    ++counts_.mrecImpressions;
    double revenue = 0;
    for (const auto& n : settings_.networks)
      if (n.name == mrec.info.networkName) revenue = n.mrecRevenue;
    // The amount stays in mrec.info, so later click events carry it too.
    Impression(mrec.info, revenue);
    // Counted from now and not from the missed due time, so a long stall gives one impression
    // instead of a burst. The same loaded ad is counted again; no new network is drawn.
    mrec.nextImpression = now + std::max(1.0, settings_.mrec.refreshSeconds);
    OnMRecAdRevenuePaidEvent.Raise(unit, mrec.info);
  }
}

// One step below the full-screen overlay, which has to cover the MRECs.
int MediationClient::DrawOrder() const { return FullScreenOverlay::kDrawOrder - 1; }

void MediationClient::AddCommands(engine::DrawList& list) {
  const float d = GetScreenDensity();
  const float h = static_cast<float>(engine::Screen::Height());
  for (const auto& [unit, mrec] : mrecs_) {
    if (!mrec.shown) continue;
    const engine::Vector2 size{kMRecWidth * d, kMRecHeight * d};
    // The same conversion as in MRecContains(), but to the centre: half the width to the right of
    // the left edge and half the height below the top.
    const engine::Vector2 center{mrec.position.x * d + size.x * 0.5f, h - mrec.position.y * d - size.y * 0.5f};
    auto rect = [&](engine::Vector2 c, engine::Vector2 s, engine::Color color) {
      engine::DrawCommand& cmd = list.Emplace();
      cmd.kind = engine::DrawKind::Rect;
      cmd.space = engine::DrawSpace::Canvas;
      cmd.center = c;
      cmd.size = s;
      cmd.color = color;
      cmd.source.assign("SdkMRec");
    };
    auto text = [&](engine::Vector2 c, float fontSize, const std::string& s) {
      engine::DrawCommand& cmd = list.Emplace();
      cmd.kind = engine::DrawKind::Text;
      cmd.space = engine::DrawSpace::Canvas;
      cmd.center = c;
      cmd.size = {size.x, fontSize * 1.4f};
      cmd.fontSize = fontSize;
      cmd.color = kMRecText;
      cmd.text.assign(s);
      cmd.source.assign("SdkMRec");
    };
    // Drawn first and 4 units larger, so that 2 units of border show on each side of the
    // background.
    rect(center, {size.x + 4 * d, size.y + 4 * d}, kMRecBorder);
    rect(center, size, kMRecBackground);
    text({center.x, center.y + size.y * 0.18f}, 22 * d, "TEST AD · MREC 300×250");
    // A shown unit has its box drawn before the ad arrives, with a loading text in place of the
    // network.
    label_.assign(mrec.loaded ? "by " + mrec.info.networkName : "loading…");
    text({center.x, center.y - size.y * 0.12f}, 16 * d, label_);
  }
}

}  // namespace sdk
