#pragma once
// The simulated ad network behind the native ad loaders: whether a load fills, how long it takes, and which of a
// small set of made-up advertisers answers (with real textures, drawn when first looked at: see sdk/NativeAdArt.h).
// Random draws come from the "native" stream of sdk::Simulation, so a run repeats with its seed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/NativeAdArt.h"
#include "sdk/NativeAdService.h"

namespace sdk {

struct NativeAdAdvertiser {
  std::string advertiser;
  std::string headline;
  std::string callToAction;
  NativeAdBrand brand;
  std::int64_t valueMicros = 0;  // what one impression pays, in micro-units of USD
};

struct NativeAdSimulationSettings {
  double fillRate = 1.0;  // chance that a load brings an ad
  double latencyMin = 0.3;
  double latencyMax = 1.2;  // real seconds from the load to its answer
  float impressionSeconds = 1.0f;
  std::vector<NativeAdAdvertiser> advertisers;  // at least one; taken in turn, from a random start
};

class NativeAdSimulation : public NativeAdSource {
 public:
  // Installs a simulation with these settings as the current engine's native ad source.
  static NativeAdSimulation& Install(NativeAdSimulationSettings settings);

  explicit NativeAdSimulation(NativeAdSimulationSettings settings);
  void Load(NativeAdService& service, const std::shared_ptr<AdLoader>& loader) override;
  const NativeAdSimulationSettings& Settings() const { return settings_; }

 private:
  NativeAdSimulationSettings settings_;
  std::size_t next_ = 0;
  bool started_ = false;
};

}  // namespace sdk
