// Eight simulated hours of the real game's native ads: the open-game popup, the settings screen opened every
// minute with a native block in the MREC's place, and the native banner switched off and on every minute (each
// enable after an impression refreshes it). Reports the most native ads alive at once, and resident memory at
// 10 minutes and at 8 hours. One iteration; run it alone: ./build/bench/NativeAdsSoakBench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/SilentAudio.h"
#include "app/scenes/GameScene.h"
#include "app/scenes/SceneNames.h"
#include "engine/Audio.h"
#include "engine/DrawSystem.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "game/Managers/TutorialManager.h"
#include "game/Popup/PopupNative.h"
#include "game/Popup/PopupSetting.h"
#include "native-ads/Views/BannerNativeAds.h"
#include "sdk/NativeAdService.h"
#include "services/Managers/RemoteConfig.h"

namespace {

// The soak loop counts on 60 steps to a simulated second: its test f % 60 is tied to this value,
// so change both together.
constexpr double kFrame = 1.0 / 60;

// The second number in statm is the resident set in pages, so it is scaled by the page size: 25600
// pages of 4096 bytes give 100 MiB. If the read fails, the result is 0, not an error.
double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Only the first root with the HUD's name is searched, in whichever scene holds it. The result is
// null when there is no such root, which is why each use of the node below checks it first.
engine::Node* FindBanner(engine::Engine& engine) {
  for (auto& scene : engine.Scenes())
    for (auto& root : scene->Roots())
      if (root->GetName() == app::names::kHud) return root->Find(app::names::kBannerNativeAds);
  return nullptr;
}

void BM_EightHoursOfNativeAds(benchmark::State& state) {
  for (auto _ : state) {
    engine::PrefMap start;
    // The store lives in memory and starts with the tutorial already done, so each run begins from
    // the same state and leaves nothing on disk.
    start[TutorialManager::TUTORIAL_DONE_KEY] = std::int32_t{1};
    engine::EngineOptions o;
    o.prefsBackend = std::make_unique<engine::MemoryPrefsBackend>(std::move(start));
    o.seed = 1;
    engine::Engine engine(std::move(o));
    engine.System<engine::AudioSystem>().SetBackend(std::make_unique<SilentAudio>());
    engine.System<engine::DrawSystem>().SetListEnabled(false);
    std::string error;
    if (!app::RegisterGame(engine, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    // Both switches are set before StartGame, so the scene already finds them when it starts.
    RemoteConfig::enable_banner_or_native = true;
    RemoteConfig::enable_mrec_or_native = false;
    app::StartGame(engine);
    engine.Tick(kFrame);
    engine::Node* bannerNode = FindBanner(engine);
    if (auto* banner = bannerNode ? bannerNode->GetComponent<Orvane::Google::NativeAds::BannerNativeAds>() : nullptr)
      banner->refreshTimeAfterImpression = 30;

    const auto& counters = sdk::NativeAdService::Current().Counters();
    // This comes to 1,728,000 frames. They run as fast as the machine allows, since time advances
    // only by the step passed to Tick.
    const std::int64_t frames = static_cast<std::int64_t>(8 * 3600 / kFrame);
    double at10 = 0;
    for (std::int64_t f = 0; f < frames; ++f) {
      const double t = static_cast<double>(f) * kFrame;
      const std::int64_t second = static_cast<std::int64_t>(t);
      // True on one frame in 60, so an action tied to a second happens once and not on all 60
      // frames of it.
      const bool onSecond = f % 60 == 0;
      // The popup is closed only once its exit button is active, so an ad that holds the button
      // back is left open and tried again a second later.
      if (onSecond && PopupNative::Instance && PopupNative::Instance->buttonExit &&
          PopupNative::Instance->buttonExit->GetNode()->ActiveSelf())
        PopupNative::Instance->ButtonClose();
      // Each simulated minute has the same timetable: settings open at second 10 and close at 40,
      // then the banner goes off at 50 and on at 55. At f = 600, for example, t is 10 and the
      // settings screen opens, ahead of that frame's Tick.
      if (onSecond && second % 60 == 10) PopupSetting::Show();
      if (onSecond && second % 60 == 40 && PopupSetting::Instance) PopupSetting::Instance->ButtonClose();
      if (onSecond && second % 60 == 50 && bannerNode) bannerNode->SetActive(false);
      if (onSecond && second % 60 == 55 && bannerNode) bannerNode->SetActive(true);
      engine.Tick(kFrame);
      // Reached once, at f = 36,000, when start-up memory is already in the figure; growth from
      // here to the end is what the two readings compare.
      if (f == static_cast<std::int64_t>(600 / kFrame)) at10 = ResidentMiB();
    }
    // Taken while the engine is still in scope, so the game's live objects count towards it.
    const double at8h = ResidentMiB();
    state.counters["maxLiveAds"] = static_cast<double>(counters.maxLive);
    state.counters["liveAtEnd"] = static_cast<double>(counters.Live());
    state.counters["adsLoaded"] = static_cast<double>(counters.loaded);
    state.counters["adsDestroyed"] = static_cast<double>(counters.destroyed);
    state.counters["leaked"] = static_cast<double>(counters.leaked);
    state.counters["impressions"] = static_cast<double>(counters.impressions);
    state.counters["rssMiB@10min"] = at10;
    state.counters["rssMiB@8h"] = at8h;
  }
}
BENCHMARK(BM_EightHoursOfNativeAds)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
