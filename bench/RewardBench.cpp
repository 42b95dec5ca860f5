// Cost of the reward while it runs, on the real game scene (the game's own content, a fresh engine with an
// in-memory store past every level unlock and the tutorial done, so no popup stops the taps):
//   BM_AutoClickFrame      one frame during an auto-click period: 10 automatic taps a second at ×4, each with its
//                          feedback (squash, burst, floating text), the draw list built as a window builds it. The
//                          counters split allocations between frames with a tap and frames without one.
//   BM_RewardedHours       a headless player with rewards on for 8 simulated hours (one iteration): resident memory
//                          after 10 minutes and at the end, and what the ads did meanwhile. /8/1 also shops (the
//                          player's list of purchases grows with every one); /8/0 only taps and watches ads.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "bench/SilentAudio.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/headless/AutoPlayer.h"
#include "app/scenes/GameScene.h"
#include "engine/Audio.h"
#include "engine/DrawSystem.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "game/Gameplay/AutoClickController.h"
#include "game/Gameplay/PowerSliderController.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/TutorialManager.h"
#include "sdk/FullScreenOverlay.h"
#include "sdk/Mediation.h"

namespace {

constexpr double kFrame = 1.0 / 60;

engine::EngineOptions Options(bool pastLevels) {
  engine::PrefMap start;
  if (pastLevels) start["MaxScoreReached"] = std::string("2000000000000000");
  start[TutorialManager::TUTORIAL_DONE_KEY] = std::int32_t{1};
  engine::EngineOptions o;
  o.prefsBackend = std::make_unique<engine::MemoryPrefsBackend>(std::move(start));
  o.seed = 1;
  return o;
}

bool StartGame(engine::Engine& engine, benchmark::State& state) {
  engine.System<engine::AudioSystem>().SetBackend(std::make_unique<SilentAudio>());
  std::string error;
  if (!app::RegisterGame(engine, &error) || !app::StartGame(engine)) {
    state.SkipWithError(error.empty() ? "the game scene did not start" : error.c_str());
    return false;
  }
  for (int i = 0; i < 3; ++i) engine.Tick(kFrame);
  return true;
}

// Resident memory of this process in KiB (Linux), or -1.
double ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
  return -1;
}

void BM_AutoClickFrame(benchmark::State& state) {
  engine::Engine engine(Options(true));
  if (!StartGame(engine, state)) return;
  auto* autoClick = AutoClickController::Instance.Get();
  autoClick->StartAutoClick(3600);
  // Into the steady state: the bar full at ×4, effects expiring as new ones come.
  for (int i = 0; i < 10 * 60; ++i) engine.Tick(kFrame);
  if (PowerSliderController::Instance->CurrentMultiplier() != 4) state.SkipWithError("not at x4");
  std::uint64_t tapFrames = 0, idleFrames = 0, tapAllocs = 0, idleAllocs = 0;
  for (auto _ : state) {
    const auto taps = autoClick->TapCount();
    const auto before = bench::Allocations();
    engine.Tick(kFrame);
    const auto made = bench::Allocations() - before;
    if (autoClick->TapCount() != taps) {
      ++tapFrames, tapAllocs += made;
    } else {
      ++idleFrames, idleAllocs += made;
    }
  }
  if (!autoClick->IsAutoClicking()) state.SkipWithError("the period ended");
  state.counters["allocsPerTapFrame"] = tapFrames ? static_cast<double>(tapAllocs) / static_cast<double>(tapFrames) : 0;
  state.counters["allocsPerFrameWithoutTap"] =
      idleFrames ? static_cast<double>(idleAllocs) / static_cast<double>(idleFrames) : 0;
  state.counters["tapsPerSecond"] =
      static_cast<double>(tapFrames) / (static_cast<double>(tapFrames + idleFrames) * kFrame);
}
BENCHMARK(BM_AutoClickFrame)->Unit(benchmark::kMicrosecond);

void BM_RewardedHours(benchmark::State& state) {
  const double hours = static_cast<double>(state.range(0));
  for (auto _ : state) {
    engine::Engine engine(Options(false));
    if (!StartGame(engine, state)) return;
    sdk::FullScreenOverlay::Current().SetAutoClose(true);
    engine.System<engine::DrawSystem>().SetListEnabled(false);
    headless::AutoPlayer::Settings play;
    play.rewards = true;
    play.buy = headless::BuyRule::Cheapest;
    // With the shop: the game's first item, bought whenever affordable; without: only the tutorial's purchase.
    if (state.range(1)) play.catalogue = {{1, "Strong Finger", {75, 1, false}}};
    headless::AutoPlayer player(play);
    const auto frames = static_cast<std::int64_t>(hours * 3600 * 60);
    double at10Minutes = -1;
    for (std::int64_t f = 0; f < frames; ++f) {
      const double now = static_cast<double>(f) * kFrame;
      player.BeforeFrame(engine, now, kFrame);
      engine.Tick(kFrame);
      player.AfterFrame(now + kFrame);
      if (f + 1 == 10 * 60 * 60) at10Minutes = ResidentKiB();
    }
    const double atEnd = ResidentKiB();
    state.counters["rssKiBAt10min"] = at10Minutes;
    state.counters["rssKiBAtEnd"] = atEnd;
    state.counters["rssGrowthPercent"] = at10Minutes > 0 ? 100.0 * (atEnd - at10Minutes) / at10Minutes : 0;
    state.counters["rewardedShown"] =
        static_cast<double>(sdk::MediationClient::Current().GetCounts().rewardedDisplayed);
    state.counters["autoClickTaps"] = static_cast<double>(AutoClickController::Instance->TapCount());
  }
}
BENCHMARK(BM_RewardedHours)->Args({8, 1})->Args({8, 0})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
