#pragma once
// The ad mediation client: initialise and its initialised event; rewarded load / is-ready / show with the
// rewarded events; MREC create / show / hide / move with its events, drawn as a labelled 300×250 rectangle at its
// place; the screen density. Outcomes follow the "mediation" section of the simulation (MediationSimulation.h).
//
// | call                 | answers (each in a later frame)                                                   |
// |----------------------|------------------------------------------------------------------------------------|
// | InitializeSdk        | initialised, after initLatencySeconds                                             |
// | LoadRewardedAd       | loaded (filled, network drawn by weight) or load failed (code 204), after the load  |
// |                      | latency; a load while one is on its way is ignored                                |
// | ShowRewardedAd       | not ready, or failing (displayFailureRate), or another ad up: failed to display.  |
// |                      | Otherwise the full-screen test ad: displayed and revenue paid when it is up;      |
// |                      | reward received, then hidden, when the player closes it. The ad is used up.        |
// | CreateMRec           | loaded or load failed (retried by the client every refreshSeconds)               |
// | ShowMRec             | while shown and loaded: revenue paid at once, then every refreshSeconds           |
// | a tap on a shown MREC| clicked (the tap does not reach the game)                                        |
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/DrawSystem.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "sdk/MediationSimulation.h"
#include "sdk/SdkEvent.h"

namespace sdk {

struct MediationAdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;  // "REWARDED", "MREC"
  std::string networkName;
  std::string placement;
  double revenue = 0;  // currency units of this impression (0 before it is shown)
  std::string revenuePrecision = "estimated";
};

struct MediationErrorInfo {
  int code = 0;
  std::string message;
};

struct MediationReward {
  std::string label = "coins";
  int amount = 1;
};

// What one network earned in this run (both formats).
struct MediationNetworkStats {
  std::string network;
  std::int64_t impressions = 0;
  double revenue = 0;
};

class MediationClient : public engine::EngineSystem, public engine::DrawContributor {
 public:
  static constexpr int kNoFill = 204;
  static constexpr int kNotReady = -24;
  static constexpr int kDisplayFailed = -23;
  static constexpr float kMRecWidth = 300;  // density-independent units
  static constexpr float kMRecHeight = 250;

  using UnitEvent = SdkEvent<const std::string&, const MediationAdInfo&>;
  using ErrorEvent = SdkEvent<const std::string&, const MediationErrorInfo&>;

  static MediationClient& Current();
  void Configure(const MediationSimulation& settings);
  const MediationSimulation& Settings() const { return settings_; }

  // --- initialisation
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }
  SdkEvent<> OnSdkInitializedEvent;

  // --- rewarded
  void LoadRewardedAd(const std::string& adUnitId);
  bool IsRewardedAdReady(const std::string& adUnitId) const;
  void ShowRewardedAd(const std::string& adUnitId);
  UnitEvent OnRewardedAdLoadedEvent;
  ErrorEvent OnRewardedAdLoadFailedEvent;
  UnitEvent OnRewardedAdDisplayedEvent;
  SdkEvent<const std::string&, const MediationErrorInfo&, const MediationAdInfo&> OnRewardedAdFailedToDisplayEvent;
  UnitEvent OnRewardedAdClickedEvent;
  UnitEvent OnRewardedAdHiddenEvent;
  SdkEvent<const std::string&, const MediationReward&, const MediationAdInfo&> OnRewardedAdReceivedRewardEvent;
  UnitEvent OnRewardedAdRevenuePaidEvent;

  // --- MREC; positions in density-independent units from the screen's top-left to the MREC's top-left
  void CreateMRec(const std::string& adUnitId, engine::Vector2 position);
  void ShowMRec(const std::string& adUnitId);
  void HideMRec(const std::string& adUnitId);
  void UpdateMRecPosition(const std::string& adUnitId, engine::Vector2 position);
  bool IsMRecShown(const std::string& adUnitId) const;
  bool IsMRecLoaded(const std::string& adUnitId) const;
  engine::Vector2 MRecPosition(const std::string& adUnitId) const;
  UnitEvent OnMRecAdLoadedEvent;
  ErrorEvent OnMRecAdLoadFailedEvent;
  UnitEvent OnMRecAdClickedEvent;
  UnitEvent OnMRecAdRevenuePaidEvent;
  UnitEvent OnMRecAdExpandedEvent;
  UnitEvent OnMRecAdCollapsedEvent;

  // Screen pixels per density-independent unit.
  float GetScreenDensity() const;

  // --- what happened, for reports
  struct Counts {
    std::int64_t rewardedLoads = 0, rewardedFilled = 0, rewardedNoFill = 0;
    std::int64_t rewardedShows = 0, rewardedDisplayed = 0, rewardedDisplayFailed = 0, rewardedClosed = 0;
    std::int64_t mrecImpressions = 0;
  };
  const Counts& GetCounts() const { return counts_; }
  // One entry per network that served an impression, in order of the first one.
  const std::vector<MediationNetworkStats>& NetworkStats() const { return stats_; }

  void Input() override;
  int Order() const override { return -80; }  // after the touches are made, before the full-screen ad (-75)
  void Routines() override;
  void AddCommands(engine::DrawList& list) override;
  int DrawOrder() const override;

 private:
  struct Rewarded {
    bool loading = false;
    bool ready = false;
    MediationAdInfo info;
  };
  struct MRec {
    engine::Vector2 position{};
    bool shown = false;
    bool loading = false;
    bool loaded = false;
    double nextImpression = -1;  // real time of the next paid refresh while shown
    MediationAdInfo info;
  };

  const MediationNetworkSettings* DrawNetwork();
  void Impression(MediationAdInfo& info, double revenue);
  void LoadMRec(const std::string& adUnitId);
  void Ensure();
  bool MRecContains(const MRec& mrec, engine::Vector2 screenPoint) const;

  MediationSimulation settings_;
  bool initialized_ = false;
  bool initializing_ = false;
  bool registered_ = false;
  std::map<std::string, Rewarded> rewarded_;
  std::map<std::string, MRec> mrecs_;
  Counts counts_;
  std::vector<MediationNetworkStats> stats_;
  std::string label_;
};

}  // namespace sdk
