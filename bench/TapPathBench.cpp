// Cost of what a tap and a game frame touch: the world-point hit test against the clickable targets, world
// placement through a parent chain, and one frame of a game-sized scene (a HUD of about 20 UI elements, 10 world
// sprites with colliders and 30 floating score texts that live half a second each).
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"

#include <string>

#include "engine/Camera.h"
#include "engine/DrawSystem.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Physics2D.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"

namespace {

namespace ui = engine::ui;
using engine::Node;
using engine::Vector2;
using engine::Vector3;

// The targets are put on this layer and the hit test's mask is built from it, so the two must stay
// the same.
constexpr int kClickableLayer = 8;

// A score text that rises, fades and removes itself.
class FloatingText : public engine::Component {
 public:
  // In seconds. It also divides the age in the fade, so it must not be zero.
  float life = 0.5f;

 protected:
  // The Rect and the Label are used without a check, so both must be on the same node. Over the
  // default life the text climbs 60 units; at an age of 0.25 its alpha is 1 - 0.25 / 0.5 = 0.5.
  void OnUpdate() override {
    age_ += engine::Time::DeltaTime();
    auto* rect = GetComponent<ui::Rect>();
    auto* label = GetComponent<ui::Label>();
    rect->anchoredPosition.y += 120 * engine::Time::DeltaTime();
    label->SetAlpha(1 - age_ / life);
    // Removal at the end of the life is what bounds the scene: at 60 frames a second a text lasts
    // about 30 frames, so the number alive levels off.
    if (age_ >= life) engine::Destroy(GetNode());
  }

 private:
  float age_ = 0;
};

// Spawns one floating text per frame under `parent`.
class TextSpawner : public engine::Component {
 public:
  // Set by whoever adds the component, before the first update, so that the texts land under the
  // canvas and are laid out there.
  Node* parent = nullptr;

 protected:
  // The running count varies both place and text: number 8 stands at x = 40 (8 % 7 = 1) and reads
  // "+1008". The columns repeat after 7 texts and the numbers after 500.
  void OnUpdate() override {
    Node* n = Node::Create("ScoreText", parent);
    n->AddComponent<ui::Rect>(Vector2{0.5f, 0.5f}, Vector2{static_cast<float>(count_ % 7) * 40, 0}, Vector2{300, 80});
    n->AddComponent<ui::Label>("+" + std::to_string(1000 + count_ % 500));
    n->AddComponent<FloatingText>();
    ++count_;
  }

 private:
  int count_ = 0;
};

void BuildWorld() {
  // The sizes and screen points in these benchmarks are written for this resolution, such as the
  // hit test's (540, 1152).
  engine::Screen::SetSize(1080, 1920);
  Node* cam = Node::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  Node* world = Node::Create("World");
  Node* targets = Node::Create("Targets", world);
  // The parent's offset adds to each target's own position, so the stack of three, at local (0,
  // 0), stands at world height 1 and the row of seven at 3.5.
  targets->SetLocalPosition({0, 1, 0});
  for (int i = 0; i < 10; ++i) {
    Node* t = Node::Create("Target" + std::to_string(i), targets);
    t->SetLayer(kClickableLayer);
    // Three of them overlap at the middle, so the top-most rule is exercised.
    t->SetLocalPosition({i < 3 ? 0.0f : -2.0f + 0.45f * static_cast<float>(i), i < 3 ? 0.0f : 2.5f, 0});
    t->SetLocalScale({1.2f, 1.2f, 1});
    auto* r = t->AddComponent<engine::SpriteRenderer>(engine::Sprite::FromAsset("sprites/target_1.svg", 200, 200));
    // The stack draws above the row, but its three members share order 1, so the sorting order
    // alone does not choose between them.
    r->sortingOrder = i < 3 ? 1 : 0;
    t->AddComponent<engine::CircleCollider2D>()->radius = 1;
  }
}

// Builds a canvas with two layers: the HUD, with its six labels, four buttons and a slider, and
// after it the effects layer that takes the floating texts. The HUD stays the same size; only the
// effects layer gains and loses nodes from frame to frame.
void BuildHud() {
  Node* canvas = Node::Create("Canvas");
  canvas->AddComponent<ui::Canvas>();
  canvas->AddComponent<ui::CanvasScaler>();
  Node* hud = Node::Create("HUD", canvas);
  hud->AddComponent<ui::Rect>()->Stretch();
  for (int i = 0; i < 6; ++i) {
    Node* label = Node::Create("Stat" + std::to_string(i), hud);
    label->AddComponent<ui::Rect>(Vector2{0, 1}, Vector2{200, -60.0f - 70.0f * i}, Vector2{380, 60});
    // These labels only show text, so they are kept out of pointer hit tests.
    label->AddComponent<ui::Label>("12.345.678")->raycastTarget = false;
  }
  for (int i = 0; i < 4; ++i) {
    Node* button = Node::Create("Button" + std::to_string(i), hud);
    button->AddComponent<ui::Rect>(Vector2{1, 0}, Vector2{-120, 120.0f + 160.0f * i}, Vector2{200, 140});
    button->AddComponent<ui::Image>(engine::Sprite::FromAsset("sprites/button.svg", 200, 140));
    button->AddComponent<ui::Button>();
    Node* caption = Node::Create("Caption", button);
    caption->AddComponent<ui::Label>("UPGRADE");
    Node* badge = Node::Create("Badge", button);
    badge->AddComponent<ui::Rect>(Vector2{1, 1}, Vector2{}, Vector2{40, 40});
    badge->AddComponent<ui::Image>();
  }
  Node* slider = Node::Create("Power", hud);
  slider->AddComponent<ui::Rect>(Vector2{0.5f, 0}, Vector2{0, 80}, Vector2{800, 40});
  slider->AddComponent<ui::Image>();
  Node* fill = Node::Create("Fill", slider);
  fill->AddComponent<ui::Rect>()->Stretch();
  fill->AddComponent<ui::Image>()->SetFillAmount(0.4f);
  Node* effects = Node::Create("Effects", canvas);
  effects->AddComponent<ui::Rect>()->Stretch();
  // The floating texts pass over the HUD, and this keeps them from catching pointer hits meant for
  // the buttons beneath.
  effects->AddComponent<ui::CanvasGroup>()->SetBlocksRaycasts(false);
  // The spawner sits on the canvas, not on the layer it fills.
  canvas->AddComponent<TextSpawner>()->parent = effects;
}

// A fixed seed keeps random choices the same from run to run.
engine::EngineOptions Options() {
  engine::EngineOptions o;
  o.seed = 1;
  return o;
}

void BM_GameSceneFrame(benchmark::State& state) {
  engine::Engine e(Options());
  BuildWorld();
  BuildHud();
  for (int i = 0; i < 60; ++i) e.Tick(1.0 / 60);  // fill up to the steady 30 texts
  // Read after the warm-up, so building the scene and filling it with texts stay out of the
  // per-frame figure.
  const std::uint64_t allocsBefore = bench::Allocations();
  for (auto _ : state) e.Tick(1.0 / 60);
  state.counters["allocs"] =
      static_cast<double>(bench::Allocations() - allocsBefore) / static_cast<double>(state.iterations());
  // The size of the draw list left by the last frame, not an average over the run.
  state.counters["commands"] = static_cast<double>(e.System<engine::DrawSystem>().List().Commands().size());
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

// What a tap costs in the world: the screen point to the world, then the top-most clickable collider there.
void BM_WorldPointHit(benchmark::State& state) {
  engine::Engine e(Options());
  BuildWorld();
  // One frame runs before the first query, so start-up work is not part of the measured loop.
  e.Tick(1.0 / 60);
  engine::Camera* cam = engine::Camera::Main();
  // The point (540, 1152) is centred across the screen and 192 pixels above its middle; the other
  // is near a corner, to time a query that finds nothing.
  const Vector2 screen = state.range(0) != 0 ? Vector2{540, 1152} : Vector2{20, 20};  // on the stack / on nothing
  const int mask = engine::LayerMask::GetMask(kClickableLayer);
  const std::uint64_t allocsBefore = bench::Allocations();
  for (auto _ : state) {
    // The conversion is inside the loop because a tap pays for it as well; only x and y go on to
    // the 2D query.
    Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    benchmark::DoNotOptimize(engine::Physics2D::OverlapPoint(w.XY(), mask));
  }
  state.counters["allocs"] =
      static_cast<double>(bench::Allocations() - allocsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorldPointHit)->Arg(1)->Arg(0)->ArgName("onTargets");

// After the loop n is the deepest of six nested nodes under the root. Each level moves, turns by
// 15 degrees (90 in all) and scales unevenly, so no step of the chain is a plain offset.
void BM_NodePosition(benchmark::State& state) {
  engine::Engine e(Options());
  Node* n = Node::Create("root");
  for (int i = 0; i < 6; ++i) {
    n = Node::Create("n" + std::to_string(i), n);
    n->SetLocalPosition({1, 2, 0});
    n->SetLocalRotation(15);
    n->SetLocalScale({1.1f, 0.9f, 1});
  }
  const std::uint64_t allocsBefore = bench::Allocations();
  for (auto _ : state) benchmark::DoNotOptimize(n->Position());
  state.counters["allocs"] =
      static_cast<double>(bench::Allocations() - allocsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NodePosition);

}  // namespace

BENCHMARK_MAIN();
