/*
 * Answers native ad requests from a list of made-up advertisers, drawing latency and fill from the
 * seeded "native" stream so that a run repeats with its seed. Install hands the simulation to the
 * service as its source. Load then settles each answer at once and gives it to the service with a
 * delay.
 */
#include "sdk/NativeAdSimulation.h"

#include <algorithm>

#include "engine/Engine.h"
#include "sdk/Simulation.h"

namespace sdk {

NativeAdSimulation& NativeAdSimulation::Install(NativeAdSimulationSettings settings) {
  auto simulation = std::make_unique<NativeAdSimulation>(std::move(settings));
  // Taken before the move below: the object stays at its heap address when its owner changes, so
  // the reference still holds.
  NativeAdSimulation& ref = *simulation;
  NativeAdService& service = NativeAdService::Current();
  service.impressionSeconds = ref.settings_.impressionSeconds;
  service.SetSource(std::move(simulation));
  return ref;
}

NativeAdSimulation::NativeAdSimulation(NativeAdSimulationSettings settings) : settings_(std::move(settings)) {}

void NativeAdSimulation::Load(NativeAdService& service, const std::shared_ptr<AdLoader>& loader) {
  Simulation& random = Simulation::Current();
  // Latency is drawn before the fill, so a failed answer waits as well. Swapping the two draws
  // would change the results for a given seed.
  const float latency = static_cast<float>(random.Uniform("native", settings_.latencyMin, settings_.latencyMax));
  const bool fills = random.Chance("native", settings_.fillRate);
  if (!fills || settings_.advertisers.empty()) {
    service.AnswerFailed(loader, {3, "Request Error: No ad to show."}, latency);
    return;
  }
  // The first filled request picks a random start and later ones go round the list. With 3
  // advertisers and a start of 2, the indexes are 2, 0, 1.
  if (!started_) {
    next_ = static_cast<std::size_t>(random.Uniform("native", 0, static_cast<double>(settings_.advertisers.size())));
    started_ = true;
  }
  const std::size_t index = next_ % settings_.advertisers.size();
  next_ = index + 1;
  const NativeAdAdvertiser& who = settings_.advertisers[index];
  NativeAdAssets assets;
  assets.headline = who.headline;
  assets.advertiser = who.advertiser;
  assets.callToAction = who.callToAction;
  assets.valueMicros = who.valueMicros;
  // The pictures are painted when a view first asks for them (once per process for each advertiser).
  const NativeAdBrand brand = who.brand;
  // The brand is captured by value, so painting needs neither this simulation nor its settings.
  assets.paintIcon = [brand] { return DrawNativeAdIcon(brand); };
  assets.paintAdChoicesLogo = [] { return DrawNativeAdChoicesLogo(); };
  assets.paintImages = {[brand] { return DrawNativeAdImage(brand); }};
  service.AnswerLoaded(loader, std::move(assets), latency);
}

}  // namespace sdk
