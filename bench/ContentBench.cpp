// Content parsing stays linear in the file's size: an object with many fields and a long list of levels (each over
// the 1 MiB a content file may hold, so the parse alone is measured). Before, both were quadratic: 200,000 fields
// took 55 s to refuse and 100,000 levels 8.4 s.
#include <benchmark/benchmark.h>

#include <string>

#include "app/content/ContentReader.h"

namespace {

std::string ManyFields(int n) {
  std::string text = "{";
  for (int i = 0; i < n; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  return text + "}";
}

std::string ManyLevels(int n) {
  std::string text = "{\"artSize\":[512,512],\"pixelsPerUnit\":100,\"levels\":[";
  for (int i = 0; i < n; ++i)
    text += std::string(i ? "," : "") + "{\"level\":" + std::to_string(i + 1) +
            ",\"unlockScore\":" + std::to_string(i * 10) +
            ",\"artX1\":\"sprites/a.svg\",\"artX2\":\"sprites/b.svg\",\"artX4\":\"sprites/c.svg\",\"clickSprites\":[]}";
  return text + "]}";
}

void Parse(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    app::ContentContext context("bench.json");
    auto json = app::ParseContentJson(text, context);
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_ObjectWithManyFields(benchmark::State& state) { Parse(state, ManyFields(static_cast<int>(state.range(0)))); }
void BM_ManyLevels(benchmark::State& state) { Parse(state, ManyLevels(static_cast<int>(state.range(0)))); }

BENCHMARK(BM_ObjectWithManyFields)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyLevels)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
