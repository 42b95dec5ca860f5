// Section "mediation" of sdk_simulation.json: the ad mediation stand-in's fill, latency, failures, networks and the
// time an ad runs before it can be closed.
#include "app/content/SdkSimulation.h"
#include "sdk/Mediation.h"

namespace app {
namespace {
// An ad that may only be closed after ten minutes, or a latency of hours, is a typing error, not a test case.
constexpr float kMaxSimSeconds = 600;
constexpr float kMaxRevenue = 1000000;
}  // namespace

void ReadMediationSection(const engine::Json& section, const std::string& path, ContentContext& context,
                          SdkSimulationContent& out) {
  sdk::MediationSimulation& m = out.mediation;
  ObjectReader r(context, path, &section, {"initLatencySeconds", "rewarded", "mrec", "networks"});
  m.initLatencySeconds = r.Float("initLatencySeconds", 0, kMaxSimSeconds);

  ObjectReader rewarded =
      r.Object("rewarded", {"fillRate", "loadLatencySeconds", "displayFailureRate", "closeAfterSeconds"});
  m.rewarded.fillRate = rewarded.Float("fillRate", 0, 1);
  const engine::Vector2 latency = rewarded.Range("loadLatencySeconds", 0, kMaxSimSeconds);
  m.rewarded.loadLatencyMin = latency.x;
  m.rewarded.loadLatencyMax = latency.y;
  m.rewarded.displayFailureRate = rewarded.Float("displayFailureRate", 0, 1);
  m.rewarded.closeAfterSeconds = rewarded.Float("closeAfterSeconds", 0, kMaxSimSeconds);

  ObjectReader mrec = r.Object("mrec", {"fillRate", "loadLatencySeconds", "refreshSeconds"});
  m.mrec.fillRate = mrec.Float("fillRate", 0, 1);
  const engine::Vector2 mrecLatency = mrec.Range("loadLatencySeconds", 0, kMaxSimSeconds);
  m.mrec.loadLatencyMin = mrecLatency.x;
  m.mrec.loadLatencyMax = mrecLatency.y;
  // Below a second a shown MREC would pay an impression every frame or two.
  m.mrec.refreshSeconds = mrec.Float("refreshSeconds", 1, 3600);

  m.networks.clear();
  const auto networks = r.Array("networks", 1);
  double weights = 0;
  for (std::size_t i = 0; i < networks.size() && r.Ok(); ++i) {
    ObjectReader n(context, r.PathOf("networks") + "[" + std::to_string(i) + "]", networks[i],
                   {"name", "weight", "rewardedRevenue", "mrecRevenue"});
    sdk::MediationNetworkSettings network;
    network.name = n.Text("name", true);
    if (n.Ok() && network.name.size() > 60) context.Fail(n.PathOf("name"), "must be at most 60 characters");
    for (const auto& other : m.networks)
      if (n.Ok() && other.name == network.name) context.Fail(n.PathOf("name"), "names a network given before");
    network.weight = n.Float("weight", 0, 1000000);
    // Checked as numbers, then taken at full precision: 0.009 is reported as 0.009, not as its nearest float.
    n.Float("rewardedRevenue", 0, kMaxRevenue);
    n.Float("mrecRevenue", 0, kMaxRevenue);
    if (n.Ok()) {
      network.rewardedRevenue = networks[i]->at("rewardedRevenue").get<double>();
      network.mrecRevenue = networks[i]->at("mrecRevenue").get<double>();
    }
    weights += network.weight;
    m.networks.push_back(std::move(network));
  }
  if (r.Ok() && !(weights > 0)) context.Fail(r.PathOf("networks"), "must give at least one network a weight above 0");
}

void ApplyMediationSection(const SdkSimulationContent& content) {
  sdk::MediationClient::Current().Configure(content.mediation);
}

}  // namespace app
