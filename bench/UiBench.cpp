// Cost of the UI per frame: a shop-sized canvas (30 cards of 10 elements) drawn each frame, with and without a
// finger held on it (the pointer is hit-tested every frame while down).
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"

#include <string>

#include "engine/DrawSystem.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"

namespace {

namespace ui = engine::ui;
using engine::Node;
using engine::Vector2;

// Works on the current engine through static calls, so both benchmarks construct their Engine
// before calling it.
void BuildShop() {
  engine::Screen::SetSize(1080, 1920);
  Node* canvas = Node::Create("Canvas");
  canvas->AddComponent<ui::Canvas>();
  canvas->AddComponent<ui::CanvasScaler>();
  Node* popup = Node::Create("PopupShop", canvas);
  popup->AddComponent<ui::Rect>()->Stretch();
  popup->AddComponent<ui::Image>();
  popup->AddComponent<ui::CanvasGroup>()->SetAlpha(0.9f);
  for (int i = 0; i < 30; ++i) {
    Node* card = Node::Create("Card" + std::to_string(i), popup);
    // Offsets step by 60 for a height of 55, which leaves 5 between neighbours; card 29 sits at
    // -1740.
    card->AddComponent<ui::Rect>(Vector2{0.5f, 1}, Vector2{0, -60.0f * i}, Vector2{900, 55});
    card->AddComponent<ui::Image>();
    for (const char* name : {"Icon", "Name", "Desc", "Cost", "Level", "Shadow"}) {
      Node* n = Node::Create(name, card);
      n->AddComponent<ui::Rect>(Vector2{0.5f, 0.5f}, Vector2{}, Vector2{100, 40});
      if (name[0] == 'I' || name[0] == 'S')
        n->AddComponent<ui::Image>();
      else
        n->AddComponent<ui::Label>("1.234.567")->raycastTarget = false;
    }
    Node* buy = Node::Create("Buy", card);
    buy->AddComponent<ui::Rect>(Vector2{1, 0.5f}, Vector2{-80, 0}, Vector2{140, 50});
    buy->AddComponent<ui::Image>();
    buy->AddComponent<ui::Button>();
    Node* caption = Node::Create("Caption", buy);
    // Unlike the card's other labels, this one keeps the default raycastTarget.
    caption->AddComponent<ui::Label>("BUY");
  }
}

void BM_UiFrame(benchmark::State& state) {
  engine::EngineOptions o;
  o.seed = 1;
  engine::Engine e(std::move(o));
  BuildShop();
  const bool fingerDown = state.range(0) != 0;
  // Pressed before the warm-up tick and never released, so the finger is still down in every
  // measured frame.
  if (fingerDown) engine::Input::System().FingerDown(0, {540, 10});  // near the bottom: a deep search
  // First-frame work, such as growing the draw list's reusable buffers, happens here and stays out
  // of the time and the allocation count.
  e.Tick(1.0 / 60);
  const std::uint64_t allocsBefore = bench::Allocations();
  for (auto _ : state) e.Tick(1.0 / 60);
  // An average per frame: 50 allocations over 100 iterations give 0.5.
  state.counters["allocs"] =
      static_cast<double>(bench::Allocations() - allocsBefore) / static_cast<double>(state.iterations());
  // Read from the last frame's list alone, not averaged.
  state.counters["commands"] = static_cast<double>(e.System<engine::DrawSystem>().List().Commands().size());
}
BENCHMARK(BM_UiFrame)->Arg(0)->Arg(1)->ArgName("fingerDown")->Unit(benchmark::kMicrosecond);

void BM_UiRaycast(benchmark::State& state) {
  engine::EngineOptions o;
  o.seed = 1;
  engine::Engine e(std::move(o));
  BuildShop();
  // The only tick here, so the loop repeats one search over an unchanging scene.
  e.Tick(1.0 / 60);
  auto& events = ui::EventSystem::Current();
  const std::uint64_t allocsBefore = bench::Allocations();
  // Same point as the held finger in BM_UiFrame; DoNotOptimize keeps the unused result from being
  // compiled away.
  for (auto _ : state) benchmark::DoNotOptimize(events.Raycast({540, 10}));
  state.counters["allocs"] =
      static_cast<double>(bench::Allocations() - allocsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
