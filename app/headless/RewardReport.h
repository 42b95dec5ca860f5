#pragma once
// The rewarded-ads part of the headless report: what the player asked for, what the ads did, what the reward gave,
// and the impressions and revenue per network.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace headless {

struct NetworkRevenue {
  std::string network;
  std::int64_t impressions = 0;
  double revenue = 0;
};

struct RewardReport {
  bool rewards = true;      // the player used the reward button
  std::string ads;          // --ads as given (empty: the content's simulation)
  int requested = 0;        // presses of the reward button and of the offer's claim button
  std::int64_t shown = 0;   // rewarded ads displayed
  std::int64_t failed = 0;  // rewarded ads that failed to display
  std::int64_t noFill = 0;  // rewarded loads that found no ad
  std::int64_t closed = 0;  // rewarded ads watched to their close
  std::int64_t autoClickTaps = 0;
  double specialSkinAt = -1;  // simulated seconds; negative: not granted in this run
  bool specialSkinBefore = false;
  std::int64_t reported = 0;  // "ad_impression" events of the mediation path (ad_platform "AppLovin") accepted
  std::vector<NetworkRevenue> networks;
};

// Reads the ad stand-in's and the game's counters at the end of a run (the current engine's).
void CollectRewards(RewardReport& report, int requested);
// Whether the special skin is owned now (read each frame to see when it was granted).
bool SpecialSkinOwned();
std::string RewardText(const RewardReport& report);
engine::Json RewardJson(const RewardReport& report);

}  // namespace headless
