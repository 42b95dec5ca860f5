#pragma once
// --ads: the mediation simulation changed for one run, so a person testing ad flows can force each branch (no fill
// and the back-off, a display failure, slow loads, the network whose impressions are not reported ...).
//
// A comma-separated list, applied left to right over sdk_simulation.json:
//   no-fill          every load fails (fill=0)
//   fill             every load fills and every display works (fill=1,fail=0)
//   fail             every load fills and every display fails (fill=1,fail=1)
//   slow             loads take 10 s (latency=10)
//   instant          loads answer in the next frame and ads may be closed at once (latency=0,close=0)
//   fill=F           share of loads that fill, 0..1
//   latency=S        load latency in seconds, 0..600; latency=A-B draws it from A..B
//   fail=F           share of displays that fail, 0..1
//   close=S          seconds before an ad may be closed, 0..600
//   network=NAME     every impression comes from NAME, one of the file's networks ("Google AdMob" ...)
#include <optional>
#include <string>
#include <string_view>

#include "sdk/MediationSimulation.h"

namespace app {

struct AdsOverride {
  std::optional<double> fill, fail, latencyMin, latencyMax, close;
  std::optional<std::string> network;
  std::string text;  // as given, for reports

  bool Empty() const { return text.empty(); }
};

// False with one line in `error` naming the faulty item.
bool ParseAdsOverride(std::string_view text, AdsOverride& out, std::string& error);
// False with one line in `error` when the network is not one of the simulation's.
bool ApplyAdsOverride(const AdsOverride& change, sdk::MediationSimulation& simulation, std::string& error);
// Applies it to the current engine's mediation client.
bool ApplyAdsOverride(const AdsOverride& change, std::string& error);

// What the front ends' --ads option says and checks.
inline constexpr const char* kAdsRulesHelp =
    "force the ad simulation for this run, a comma list: no-fill, fill, fail, slow,\n"
    "instant, fill=F, latency=S or A-B, fail=F, close=S, network=NAME (see README)";
// The one line that says what is wrong with `rules`, or nothing.
std::string AdsRulesError(std::string_view rules);
// Parses `rules` and applies them to the current engine's mediation client; empty rules change nothing.
bool ApplyAdsRules(std::string_view rules, std::string& error);

}  // namespace app
