// Cost of one engine frame with a busy scene: 1,000 updating components, 200 waiting routines and 200 tweens.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0;

 protected:
  void OnUpdate() override { angle += engine::Time::DeltaTime(); }
};

class Waiter : public engine::Component {
 public:
  engine::Routine Loop() {
    // Never finishes, so the routine count stays level during the run; at 60 frames a second each
    // one wakes about every 30 frames.
    for (;;) co_await engine::Wait(0.5f);
  }
};

void BM_FrameBusyScene(benchmark::State& state) {
  engine::EngineOptions o;
  o.seed = 1;
  engine::Engine e(std::move(o));
  engine::Node* root = engine::Node::Create("root");
  for (int i = 0; i < 1000; ++i) {
    engine::Node* n = engine::Node::Create("n", root);
    n->AddComponent<Spinner>();
    // Nodes 0 to 199 carry a routine and a looping tween besides their Spinner, so the scene needs
    // no extra nodes for them.
    if (i < 200) {
      auto* w = n->AddComponent<Waiter>();
      w->StartRoutine(w->Loop());
      engine::tween::ScaleTo(n, 2.0f, 1.0f)->SetLoops(-1, engine::tween::LoopType::Yoyo);
    }
  }
  // One frame runs before the count is taken, which keeps setup and first-frame allocations out of
  // the figure.
  e.Tick(1.0 / 60);
  const std::uint64_t allocsBefore = bench::Allocations();
  for (auto _ : state) e.Tick(1.0 / 60);
  // An average per frame: 120 allocations over 60 iterations read as 2.
  state.counters["allocs"] =
      static_cast<double>(bench::Allocations() - allocsBefore) / static_cast<double>(state.iterations());
  state.counters["routines"] = e.RunningRoutineCount();
  state.counters["tweens"] = e.Tweens().ActiveCount();
}
BENCHMARK(BM_FrameBusyScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
