#pragma once
// A native ad source for tests: loads wait until the test answers them (or are answered at once by a mode), and
// each answer arrives in the next frame, as the real client's do.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/NativeAdService.h"

namespace testworld {

class ScriptedNativeAds : public sdk::NativeAdSource {
 public:
  enum class Mode { Hold, Fill, Fail };
  Mode mode = Mode::Hold;
  float latency = 0;  // real seconds before an automatic answer

  struct Request {
    std::weak_ptr<sdk::AdLoader> loader;
    std::string adUnitId;
  };
  // Loads not answered yet, oldest first.
  std::vector<Request> open;
  // Every unit identifier asked for, in order.
  std::vector<std::string> asked;

  void Load(sdk::NativeAdService& service, const std::shared_ptr<sdk::AdLoader>& loader) override;
  // Answers the open load at `index` with an ad (or a failure); false when there is none.
  bool Fill(std::size_t index = 0, float delaySeconds = 0);
  bool Fail(std::size_t index = 0, float delaySeconds = 0);

  // Assets of a made-up ad with small real textures; `n` tells ads apart.
  static sdk::NativeAdAssets Assets(int n, std::int64_t valueMicros = 2'500'000);

 private:
  sdk::NativeAdService* service_ = nullptr;
  int made_ = 0;
};

// Installs a fresh script as the current engine's native ad source.
ScriptedNativeAds& InstallScriptedNativeAds();

}  // namespace testworld
