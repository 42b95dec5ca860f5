/*
 * Stands in for the ad client: each request is logged, then answered at once or queued, as the
 * mode says. Queued requests are answered later by index through the service remembered from the
 * latest load, so Fill and Fail return false before a first load. Automatic and manual fills draw
 * on one counter, so each filled ad gets its own number, while failures use none up.
 */
#include "tests/support/ScriptedNativeAds.h"

namespace testworld {

void ScriptedNativeAds::Load(sdk::NativeAdService& service, const std::shared_ptr<sdk::AdLoader>& loader) {
  service_ = &service;
  asked.push_back(loader->AdUnitId());
  switch (mode) {
    case Mode::Hold:
      open.push_back({loader, loader->AdUnitId()});
      break;
    case Mode::Fill:
      service.AnswerLoaded(loader, Assets(made_++), latency);
      break;
    case Mode::Fail:
      service.AnswerFailed(loader, {2, "No fill."}, latency);
      break;
  }
}

bool ScriptedNativeAds::Fill(std::size_t index, float delaySeconds) {
  if (index >= open.size() || !service_) return false;
  // The queue holds weak references. A loader dropped by its owner still leaves the queue here,
  // but nothing is answered and the call returns false. Erasing moves later requests down one
  // index.
  auto loader = open[index].loader.lock();
  open.erase(open.begin() + static_cast<std::ptrdiff_t>(index));
  if (!loader) return false;
  service_->AnswerLoaded(loader, Assets(made_++), delaySeconds);
  return true;
}

bool ScriptedNativeAds::Fail(std::size_t index, float delaySeconds) {
  if (index >= open.size() || !service_) return false;
  auto loader = open[index].loader.lock();
  open.erase(open.begin() + static_cast<std::ptrdiff_t>(index));
  if (!loader) return false;
  service_->AnswerFailed(loader, {2, "No fill."}, delaySeconds);
  return true;
}

sdk::NativeAdAssets ScriptedNativeAds::Assets(int n, std::int64_t valueMicros) {
  auto solid = [](int w, int h, std::uint8_t shade) {
    auto t = std::make_shared<engine::Texture2D>(w, h);
    std::vector<engine::Color32> px(static_cast<std::size_t>(w * h), engine::Color32{shade, 40, 200, 255});
    t->SetPixels32(px);
    t->Apply();
    return std::shared_ptr<const engine::Texture2D>(t);
  };
  sdk::NativeAdAssets a;
  // The shade repeats every ten ads and stays within a byte: 3 and 13 both give 60, 9 gives 180.
  a.icon = solid(8, 8, static_cast<std::uint8_t>(20 * (n % 10)));
  a.adChoicesLogo = solid(4, 4, 255);
  a.images = {solid(16, 9, 128)};
  a.headline = "Headline " + std::to_string(n);
  a.advertiser = "Advertiser " + std::to_string(n);
  a.callToAction = "Install";
  a.valueMicros = valueMicros;
  return a;
}

ScriptedNativeAds& InstallScriptedNativeAds() {
  auto script = std::make_unique<ScriptedNativeAds>();
  ScriptedNativeAds& ref = *script;
  sdk::NativeAdService::Current().SetSource(std::move(script));
  return ref;
}

}  // namespace testworld
