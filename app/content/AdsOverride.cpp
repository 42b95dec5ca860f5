/*
 * Turns a comma list of ad rules into optional settings and lays them over the mediation
 * simulation. ParseAdsOverride checks the text without touching the client; ApplyAdsOverride then
 * changes just the settings that were given and leaves the others as configured. A network name
 * can be checked only in that second step, because the list of networks belongs to the simulation.
 * ApplyAdsRules runs both steps.
 */
#include "app/content/AdsOverride.h"

#include <cmath>
#include <vector>

#include "engine/FloatText.h"
#include "sdk/Mediation.h"

namespace app {
namespace {

constexpr double kMaxSeconds = 600;

// On false `out` may already hold a refused number, such as 700 for a limit of 600, so callers use
// it only after true.
bool Number(std::string_view text, double min, double max, double& out) {
  if (text.empty()) return false;
  // The browser toolchain's library has no double from_chars.
  return engine::ParseDoubleText(text, out) && std::isfinite(out) && out >= min && out <= max;
}

// Empty parts are kept: "fill," gives "fill" and "", and ParseAdsOverride then refuses the empty
// item. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(by, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

bool ParseAdsOverride(std::string_view text, AdsOverride& out, std::string& error) {
  // Built aside and moved to `out` at the end, so a faulty item leaves `out` unchanged.
  AdsOverride o;
  o.text = std::string(text);
  auto bad = [&](std::string_view item, const std::string& why) {
    error = "--ads: '" + std::string(item) + "' " + why + " (see --help)";
    return false;
  };
  if (text.empty()) return bad(text, "is empty");
  for (std::string_view item : Split(text, ',')) {
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      if (item == "no-fill") {
        o.fill = 0;
      } else if (item == "fill") {
        // Later items overwrite earlier ones: "fill,fail=0.3" ends with fail at 0.3, while
        // "fail=0.3,fill" ends with fail at 0.
        o.fill = 1, o.fail = 0;
      } else if (item == "fail") {
        o.fill = 1, o.fail = 1;
      } else if (item == "slow") {
        o.latencyMin = o.latencyMax = 10;
      } else if (item == "instant") {
        o.latencyMin = o.latencyMax = 0, o.close = 0;
      } else {
        return bad(item, "is not no-fill, fill, fail, slow, instant or KEY=VALUE");
      }
      continue;
    }
    const std::string_view key = item.substr(0, eq), value = item.substr(eq + 1);
    double v = 0;
    if (key == "fill" || key == "fail") {
      if (!Number(value, 0, 1, v)) return bad(item, "wants a share from 0 to 1");
      (key == "fill" ? o.fill : o.fail) = v;
    } else if (key == "close") {
      if (!Number(value, 0, kMaxSeconds, v)) return bad(item, "wants seconds from 0 to 600");
      o.close = v;
    } else if (key == "latency") {
      // "5" gives one part and lo = hi = 5, and "2-8" gives two. "8-2" is refused by lo > hi, and
      // "-5" because its first part is empty.
      const auto range = Split(value, '-');
      double lo = 0, hi = 0;
      if (range.size() == 1 && Number(value, 0, kMaxSeconds, lo)) {
        hi = lo;
      } else if (range.size() != 2 || !Number(range[0], 0, kMaxSeconds, lo) || !Number(range[1], 0, kMaxSeconds, hi) ||
                 lo > hi) {
        return bad(item, "wants seconds from 0 to 600, or a range A-B with A <= B");
      }
      o.latencyMin = lo, o.latencyMax = hi;
    } else if (key == "network") {
      if (value.empty()) return bad(item, "wants a network name");
      o.network = std::string(value);
    } else {
      return bad(item, "has an unknown key (fill, latency, fail, close, network)");
    }
  }
  out = std::move(o);
  return true;
}

bool ApplyAdsOverride(const AdsOverride& change, sdk::MediationSimulation& s, std::string& error) {
  if (change.network) {
    std::vector<sdk::MediationNetworkSettings> chosen;
    std::string names;
    for (const auto& n : s.networks) {
      if (n.name == *change.network) chosen.push_back(n);
      names += (names.empty() ? "" : ", ") + n.name;
    }
    if (chosen.empty()) {
      error = "--ads: network '" + *change.network + "' is not one of the simulation's networks (" + names + ")";
      return false;
    }
    // Replaces whatever weight the network had, 0 included, now that the other networks are
    // dropped.
    chosen.front().weight = 1;
    s.networks = std::move(chosen);
  }
  // Fill and latency change both formats; the failure rate and closing delay below change the
  // rewarded one alone. The parser sets latencyMin and latencyMax as a pair, so the range cannot
  // end up reversed.
  for (sdk::MediationFormatSettings* f : {&s.rewarded, &s.mrec}) {
    if (change.fill) f->fillRate = *change.fill;
    if (change.latencyMin) f->loadLatencyMin = *change.latencyMin;
    if (change.latencyMax) f->loadLatencyMax = *change.latencyMax;
  }
  if (change.fail) s.rewarded.displayFailureRate = *change.fail;
  if (change.close) s.rewarded.closeAfterSeconds = *change.close;
  return true;
}

bool ApplyAdsOverride(const AdsOverride& change, std::string& error) {
  if (change.Empty()) return true;
  // Works on a copy, so an unknown network leaves the client's settings as they were.
  sdk::MediationSimulation s = sdk::MediationClient::Current().Settings();
  if (!ApplyAdsOverride(change, s, error)) return false;
  sdk::MediationClient::Current().Configure(s);
  return true;
}

std::string AdsRulesError(std::string_view rules) {
  AdsOverride parsed;
  std::string error;
  // The result can be ignored: `error` is written only on a fault and stays empty otherwise. Empty
  // rules are a fault here, while ApplyAdsRules takes them as no change.
  ParseAdsOverride(rules, parsed, error);
  return error;
}

bool ApplyAdsRules(std::string_view rules, std::string& error) {
  if (rules.empty()) return true;
  AdsOverride ads;
  return ParseAdsOverride(rules, ads, error) && ApplyAdsOverride(ads, error);
}

}  // namespace app
