// Cost of the tweens the shop keeps alive, in engine frames of an otherwise empty scene:
//   BM_LoopingTweensFrame/N  N endless yoyo pulses (InOutSine), as the shop's buttons and pictures have, a third of
//                            them through TweenAnimation components; one frame.
//   BM_ButtonPunch           a button's click: its running scale tween killed, a new unscaled OutBounce one made,
//                            and the frame that moves it (allocs: per click, once warm).
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/TweenAnimation.h"

namespace {

namespace tw = engine::tween;
constexpr double kFrame = 1.0 / 60;

void BM_LoopingTweensFrame(benchmark::State& state) {
  engine::EngineOptions o;
  o.seed = 1;
  engine::Engine e(std::move(o));
  engine::Node* root = engine::Node::Create("root");
  for (int i = 0; i < state.range(0); ++i) {
    engine::Node* n = engine::Node::Create("pulse" + std::to_string(i), root);
    if (i % 3 == 0) {
      auto* anim = n->AddComponent<engine::TweenAnimation>();
      anim->endValue = {1.1f, 1.1f, 1.1f};
      anim->duration = 0.6f;
      anim->ease = tw::Ease::InOutSine;
      anim->loops = -1;
      anim->loopType = tw::LoopType::Yoyo;
    } else {
      tw::ScaleTo(n, 1.05f, 0.8f)->SetLoops(-1, tw::LoopType::Yoyo).SetEase(tw::Ease::InOutSine);
    }
  }
  for (int i = 0; i < 3; ++i) e.Tick(kFrame);
  const std::uint64_t allocsBefore = bench::Allocations();
  for (auto _ : state) e.Tick(kFrame);
  state.counters["allocs"] =
      static_cast<double>(bench::Allocations() - allocsBefore) / static_cast<double>(state.iterations());
  state.counters["tweens"] = e.Tweens().ActiveCount();
}
BENCHMARK(BM_LoopingTweensFrame)->Arg(5)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_ButtonPunch(benchmark::State& state) {
  engine::EngineOptions o;
  o.seed = 1;
  engine::Engine e(std::move(o));
  engine::Node* button = engine::Node::Create("button");
  tw::TweenPtr punch;
  auto click = [&] {
    if (punch) punch->Kill();
    punch = tw::ScaleTo(button, 1.0f, 0.2f);
    punch->SetEase(tw::Ease::OutBounce).SetUpdate(true);
    e.Tick(kFrame);
  };
  for (int i = 0; i < 10; ++i) click();
  const std::uint64_t allocsBefore = bench::Allocations();
  for (auto _ : state) click();
  state.counters["allocs"] =
      static_cast<double>(bench::Allocations() - allocsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ButtonPunch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
