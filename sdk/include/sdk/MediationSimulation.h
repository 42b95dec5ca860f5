#pragma once
// What the mediation stand-in simulates: section "mediation" of assets/data/sdk_simulation.json.
#include <string>
#include <vector>

namespace sdk {

struct MediationNetworkSettings {
  std::string name;               // as the mediation reports it, e.g. "AppLovin", "Google AdMob"
  double weight = 1;              // share of the impressions this network serves, against the others' weights
  double rewardedRevenue = 0.01;  // currency units per rewarded impression
  double mrecRevenue = 0.001;     // currency units per MREC impression
};

struct MediationFormatSettings {
  double fillRate = 1;        // share of loads that fill
  double loadLatencyMin = 1;  // real seconds from a load request to its answer: uniform in [min, max]
  double loadLatencyMax = 1;
  double displayFailureRate = 0;  // share of shows that fail to display (full-screen formats)
  double closeAfterSeconds = 5;   // seconds an ad runs before it can be closed (full-screen formats)
  double refreshSeconds = 30;     // a shown banner-like ad's refresh: a new impression each time (MREC)
};

struct MediationSimulation {
  double initLatencySeconds = 0.5;
  MediationFormatSettings rewarded{0.9, 1, 3, 0.05, 5, 0};
  MediationFormatSettings mrec{0.95, 0.5, 1.5, 0, 0, 30};
  std::vector<MediationNetworkSettings> networks{{"AppLovin", 1, 0.01, 0.001}};
};

}  // namespace sdk
