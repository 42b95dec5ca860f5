// Speed of the balance simulator's unit of work: one headless run of the real game, played through the real input
// path, from a fresh in-memory store.
//   BM_TenMinutes/<rule>   10 simulated minutes at 5 taps a second with the shop visits the rule makes (0 best-value,
//                          1 cheapest, 2 saver, 3 none: taps only, the floor under the others). The time is the frame
//                          loop's own, as the run reports it (not the loading of content); the counter x_real_time is
//                          simulated seconds per wall second. The native ads' pictures are painted once per process:
//                          the first iteration pays for them, every later one (as every run of a --simulate after the
//                          first) does not.
#include <benchmark/benchmark.h>

#include <string>

#include "app/headless/HeadlessRunner.h"
#include "engine/Log.h"

namespace {

void BM_TenMinutes(benchmark::State& state) {
  headless::HeadlessOptions options;
  options.seconds = 600;
  options.tapsPerSecond = 5;
  constexpr headless::BuyRule kRules[] = {headless::BuyRule::BestValue, headless::BuyRule::Cheapest,
                                          headless::BuyRule::Saver, headless::BuyRule::None};
  options.buy = kRules[state.range(0)];
  engine::Log::SetStderrEnabled(false);
  double simulated = 0, wall = 0;
  std::int64_t clicks = 0;
  for (auto _ : state) {
    headless::HeadlessRunner runner(options);
    std::string error;
    if (!runner.Run(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const auto& report = runner.Report();
    state.SetIterationTime(report.wallSeconds);
    simulated += report.simulatedSeconds;
    wall += report.wallSeconds;
    clicks = report.clicks;
  }
  engine::Log::SetStderrEnabled(true);
  state.counters["x_real_time"] = wall > 0 ? simulated / wall : 0;
  state.counters["clicks"] = static_cast<double>(clicks);
}
BENCHMARK(BM_TenMinutes)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
