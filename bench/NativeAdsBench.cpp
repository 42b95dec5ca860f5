// The native ads library's costs: the manager's per-frame work (all timers of two units, none due), one fill
// of a native view with a loaded ad, and painting one advertiser's pictures (each when a view first asks for it,
// in that frame: the open-game popup's first look at its ad pays for the icon).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocCounter.h"
#include "engine/AssetRegistry.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"
#include "native-ads/Scripts/OrvaneNativeAdsManager.h"
#include "native-ads/Views/UINativeAds.h"
#include "sdk/NativeAdArt.h"
#include "sdk/NativeAdService.h"

namespace {

using namespace Orvane::Google::NativeAds;

// Answers every load at once with the same advertiser's textures (as drawn by the simulation).
class InstantAds : public sdk::NativeAdSource {
 public:
  void Load(sdk::NativeAdService& service, const std::shared_ptr<sdk::AdLoader>& loader) override {
    if (!icon_) {
      icon_ = sdk::DrawNativeAdIcon({});
      choices_ = sdk::DrawNativeAdChoicesLogo();
    }
    sdk::NativeAdAssets a;
    a.icon = icon_;
    a.adChoicesLogo = choices_;
    a.headline = "Savings that grow while you sleep";
    a.advertiser = "Pebble Bank";
    a.callToAction = "Open account";
    a.valueMicros = 4200;
    service.AnswerLoaded(loader, std::move(a));
  }

 private:
  std::shared_ptr<const engine::Texture2D> icon_, choices_;
};

struct World {
  engine::Engine engine;
  OrvaneNativeAdsManager* manager = nullptr;
  World() {
    sdk::NativeAdService::Current().SetSource(std::make_unique<InstantAds>());
    auto settings = std::make_shared<OrvaneNativeAdsSettings>();
    settings->lstNativeAdsID = {"ca-app-pub-1111111111111111/1000000000", "ca-app-pub-1111111111111111/2000000000"};
    engine::AssetRegistry::Register<OrvaneNativeAdsSettings>(OrvaneNativeAdsSettings::kAssetName, settings);
    manager = engine::Node::Create("NativeAds")->AddComponent<OrvaneNativeAdsManager>();
  }
};

void BM_ManagerFrame(benchmark::State& state) {
  World w;
  w.engine.Tick(1.0 / 60);
  const auto before = bench::Allocations();
  std::int64_t frames = 0;
  for (auto _ : state) {
    // The manager's own per-frame step: two cache loaders (two timers each) and two realtime loaders.
    w.manager->UpdateTimers();
    ++frames;
    // Keep the periodic checks from coming due: the figure is the idle frame.
    if (frames % 1000 == 0)
      for (auto& loader : w.manager->lstNativeAdsLoader_Cache) {
        loader->slowUpdate_CheckAdsOutOfDate.ResetTime();
        loader->slowUpdate_CheckEmptyAndRequestAdsAddToCache.ResetTime();
      }
    benchmark::ClobberMemory();
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_ManagerFrame);

void BM_ViewFill(benchmark::State& state) {
  World w;
  engine::Node* canvas = engine::Node::Create("Canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  engine::Node* root = engine::Node::Create("View", canvas);
  root->SetActive(false);
  auto* view = root->AddComponent<UINativeAds>();
  auto part = [&](const char* name) {
    engine::Node* n = engine::Node::Create(name, root);
    n->AddComponent<engine::ui::Rect>();
    return n;
  };
  view->imgAdsIcon = part("Icon")->AddComponent<engine::ui::Image>();
  view->imgAdsChoise = part("AdChoices")->AddComponent<engine::ui::Image>();
  view->txtHeadline = part("Headline")->AddComponent<engine::ui::Label>();
  view->txtAdsAdvertiser = part("Advertiser")->AddComponent<engine::ui::Label>();
  view->txtCallToAction = part("CallToAction")->AddComponent<engine::ui::Label>();
  root->SetActive(true);
  w.engine.Tick(1.0 / 60);  // the ad arrives and fills the view
  if (!view->HoldsAd()) state.SkipWithError("no ad arrived");
  for (auto _ : state) {
    view->UpdateUI_NativeAds();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ViewFill)->Unit(benchmark::kMicrosecond);

}  // namespace

// An advertiser's pictures as the simulation paints them when a view first asks (the first time in the process:
// later asks share the pictures already painted). The game's views show the icon; the demo's test view also
// shows the wide image.
void BM_PaintAdvertiserIcon(benchmark::State& state) {
  sdk::NativeAdBrand brand;
  brand.emblem = static_cast<sdk::NativeAdEmblem>(state.range(0));
  for (auto _ : state) {
    auto icon = sdk::PaintNativeAdIcon(brand);
    benchmark::DoNotOptimize(icon);
  }
}
BENCHMARK(BM_PaintAdvertiserIcon)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_PaintAdvertiserImage(benchmark::State& state) {
  sdk::NativeAdBrand brand;
  brand.emblem = sdk::NativeAdEmblem::Star;
  for (auto _ : state) {
    auto image = sdk::PaintNativeAdImage(brand);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_PaintAdvertiserImage)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
