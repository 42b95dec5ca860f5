// Preference store costs: a score write on every tap must stay an in-memory update; a flush is a real
// atomic file replacement.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/FilePrefsBackend.h"
#include "engine/Prefs.h"

namespace {
namespace fs = std::filesystem;

// Score texts as the game writes them: the extremes of the 64-bit range and ordinary values in between.
constexpr std::array<std::string_view, 4> kScoreTexts = {"-9223372036854775807", "9223372036854775807", "42",
                                                         "1234567890123"};

void BM_SetStringScore(benchmark::State& state) {
  engine::PrefStore store(std::make_unique<engine::MemoryPrefsBackend>());
  store.SetString("TotalScore", "0");
  std::size_t i = 0;
  for (auto _ : state) {
    store.SetString("TotalScore", kScoreTexts[i++ & 3]);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(store.FindString("TotalScore"));
}
BENCHMARK(BM_SetStringScore);

// The pair a tap writes: "TotalScore" then "MaxScoreReached".
void BM_SetStringScorePair(benchmark::State& state) {
  engine::PrefStore store(std::make_unique<engine::MemoryPrefsBackend>());
  std::size_t i = 0;
  for (auto _ : state) {
    store.SetString("TotalScore", kScoreTexts[i & 3]);
    store.SetString("MaxScoreReached", kScoreTexts[(i + 1) & 3]);
    ++i;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SetStringScorePair);

class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    path_ =
        fs::temp_directory_path() / ("tapgame-prefs-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A flush of a store shaped like the game's: score texts, shop levels, volumes and a JSON record.
void BM_SaveFiftyKeysToFile(benchmark::State& state) {
  TempFolder folder;
  engine::PrefStore store(std::make_unique<engine::FilePrefsBackend>(folder.Path()));
  store.SetString("TotalScore", "9223372036854775807");
  store.SetString("MaxScoreReached", "9223372036854775807");
  store.SetString("ScorePerClick", "1500");
  store.SetString("ScorePerSecond", "320");
  store.SetInt("SELECTED_TARGET_INDEX", 3);
  store.SetInt("TUTORIAL_DONE", 1);
  store.SetFloat("BGM_VOLUME", 0.7f);
  store.SetFloat("SFX_VOLUME", 0.55f);
  store.SetString("dataKey", R"({"dayPrefs":{"day":12,"lastDay":"2024-05-01"},"gamePlayPref":{"skins":[1,4,9]}})");
  for (int id = 0; store.Values().size() < 50; ++id) store.SetInt("SHOP_ITEM_LEVEL_" + std::to_string(id), id % 7);

  std::int32_t level = 0;
  for (auto _ : state) {
    store.SetInt("SHOP_ITEM_LEVEL_0", ++level);
    if (!store.Save()) {
      state.SkipWithError("save failed");
      break;
    }
  }
  state.counters["keys"] = static_cast<double>(store.Values().size());
}
BENCHMARK(BM_SaveFiftyKeysToFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
