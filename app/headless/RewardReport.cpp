/*
 * Gathers the rewarded-ad and auto-click counters into a RewardReport and renders that report as
 * text for people or as JSON. CollectRewards fills the request count, the ad counters, the
 * auto-click taps and the networks; the other fields, such as the skin's grant time and the
 * reported impressions, keep what the caller put there. Both renderers just read the report, so
 * they have to come after it is complete.
 */
#include "app/headless/RewardReport.h"

#include <cstdio>

#include "framework/DataManager.h"
#include "game/Gameplay/AutoClickController.h"
#include "sdk/Analytics.h"
#include "sdk/Mediation.h"

namespace headless {

bool SpecialSkinOwned() {
  auto* data = Nubrix::Framework::DataManager::Instance();
  // Counts as not owned while the data manager or its game-play preferences do not exist yet, so
  // it can be asked at any frame.
  return data && data->Data().gamePlayPref && data->Data().gamePlayPref->unlockSpecialSkin;
}

void CollectRewards(RewardReport& r, int requested) {
  r.requested = requested;
  auto& mediation = sdk::MediationClient::Current();
  const auto& c = mediation.GetCounts();
  r.shown = c.rewardedDisplayed;
  r.failed = c.rewardedDisplayFailed;
  r.noFill = c.rewardedNoFill;
  r.closed = c.rewardedClosed;
  r.autoClickTaps = AutoClickController::Instance ? AutoClickController::Instance->TapCount() : 0;
  // Cleared first because the loop appends; collecting twice into one report would otherwise list
  // each network twice.
  r.networks.clear();
  for (const auto& n : mediation.NetworkStats()) r.networks.push_back({n.network, n.impressions, n.revenue});
}

std::string RewardText(const RewardReport& r) {
  char line[320];
  std::string out;
  std::snprintf(line, sizeof line,
                "rewarded ads (%s%s%s): %d requested, %lld shown, %lld failed to display, %lld loads without fill; "
                "%lld auto-click taps\n",
                r.rewards ? "rewards on" : "rewards off", r.ads.empty() ? "" : ", --ads ", r.ads.c_str(), r.requested,
                static_cast<long long>(r.shown), static_cast<long long>(r.failed), static_cast<long long>(r.noFill),
                static_cast<long long>(r.autoClickTaps));
  out += line;
  // Earlier ownership wins over a grant time, so a skin carried in by the save is not presented as
  // this run's reward.
  if (r.specialSkinBefore)
    out += "special skin: owned before this run\n";
  else if (r.specialSkinAt >= 0) {
    std::snprintf(line, sizeof line, "special skin: granted at %.1f s\n", r.specialSkinAt);
    out += line;
  } else {
    out += "special skin: not granted\n";
  }
  double total = 0;
  std::int64_t impressions = 0;
  std::string per;
  for (const auto& n : r.networks) {
    // The separator goes in front of each entry but the first, so the list needs no trimming at
    // its end.
    std::snprintf(line, sizeof line, "%s%s %lld for %.4f USD", per.empty() ? "" : "; ", n.network.c_str(),
                  static_cast<long long>(n.impressions), n.revenue);
    per += line;
    total += n.revenue;
    impressions += n.impressions;
  }
  std::snprintf(line, sizeof line, "ad revenue: %lld impressions, %.4f USD (%lld reported to analytics)%s%s\n",
                static_cast<long long>(impressions), total, static_cast<long long>(r.reported), per.empty() ? "" : ": ",
                per.c_str());
  out += line;
  return out;
}

engine::Json RewardJson(const RewardReport& r) {
  engine::Json j;
  j["rewards"] = r.rewards;
  j["ads"] = r.ads.empty() ? engine::Json(nullptr) : engine::Json(r.ads);
  j["requested"] = r.requested;
  j["shown"] = r.shown;
  j["failedToDisplay"] = r.failed;
  j["loadsWithoutFill"] = r.noFill;
  j["closed"] = r.closed;
  j["autoClickTaps"] = r.autoClickTaps;
  // Zero is a valid time; a negative one means not granted and becomes null, so readers of the
  // JSON need not know the marker.
  j["specialSkinGrantedAt"] = r.specialSkinAt >= 0 ? engine::Json(r.specialSkinAt) : engine::Json(nullptr);
  j["specialSkinOwnedBefore"] = r.specialSkinBefore;
  j["impressionsReported"] = r.reported;
  j["networks"] = engine::Json::array();
  for (const auto& n : r.networks)
    j["networks"].push_back({{"network", n.network}, {"impressions", n.impressions}, {"revenue", n.revenue}});
  return j;
}

}  // namespace headless
