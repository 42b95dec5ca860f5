/*
 * Takes ad revenue reports, writes them to the JSON lines file when it is open and keeps the
 * latest ones in memory, dropping the oldest at the limit. Unlike analytics events, reports are
 * not checked here.
 */
#include "sdk/Attribution.h"

#include <cstdio>

#include "sdk/CallRecorder.h"

namespace sdk {

const char* MediationNetworkName(MediationNetwork network) {
  switch (network) {
    case MediationNetwork::GoogleAdMob:
      return "GoogleAdMob";
    case MediationNetwork::ApplovinMax:
      return "ApplovinMax";
    // Leaves the switch for the shared return below, which also answers for values outside the
    // enum.
    case MediationNetwork::Custom:
      break;
  }
  return "Custom";
}

const std::string* AttributionRecord::Find(const std::string& name) const {
  for (const auto& [k, v] : parameters)
    if (k == name) return &v;
  return nullptr;
}

AttributionClient& AttributionClient::Current() { return engine::Engine::Current().System<AttributionClient>(); }

void AttributionClient::LogAdRevenue(AdRevenueRecord record, AdRevenueParameters parameters) {
  char revenue[32];
  // Six significant digits for the recorded call, so 0.0123456789 reads 0.0123457; the file and
  // the kept record get the full value.
  std::snprintf(revenue, sizeof revenue, "%.6g", record.eventRevenue);
  CallRecorder::Current().Record("attribution", "LogAdRevenue",
                                 record.monetizationNetwork + " " + MediationNetworkName(record.mediationNetwork) +
                                     " " + record.currencyIso4217Code + " " + revenue);
  auto& engine = engine::Engine::Current();
  ++logged_;
  if (file_.IsOpen()) {
    engine::Json line;
    line["utc"] = engine.GetClock().UtcNow().ToString();
    line["monetizationNetwork"] = record.monetizationNetwork;
    line["mediationNetwork"] = MediationNetworkName(record.mediationNetwork);
    line["currency"] = record.currencyIso4217Code;
    line["revenue"] = record.eventRevenue;
    engine::Json extra = engine::Json::object();
    for (const auto& [k, v] : parameters) extra[k] = v;
    line["additionalParameters"] = std::move(extra);
    file_.Append(line);
  }
  if (records_.size() >= kRecordsKept) records_.pop_front();
  // Both arguments are moved from here, so the file line above has to be built first.
  records_.push_back({std::move(record), std::move(parameters), engine.Time().unscaledTime});
}

}  // namespace sdk
