// Cost of the real game: the assembled scene "Game" from the game's own content, on a fresh engine with an
// in-memory store that starts past every level unlock and with the tutorial done (so no popup ever stops the taps).
//
// A tap, two ways:
//   BM_TapThroughFrames  finger down, frame, finger up, frame: the whole tap as the game gets it (input step, hit
//                        test, score, slider, HUD, stored keys, squash, the effect and floating text it spawns, and
//                        those effects living on in later frames). Minus BM_TwoIdleFrames (the same two frames
//                        without a finger) it is the tap's share of the frames.
//   BM_TouchToStoredScore the steps from a touch to the stored score alone, as InputController and ClickableObject
//                        take them: screen point to world point, the 2D hit test on the clickable layer, the
//                        IClickable on the hit, then GameManager::OnClick (score, slider step, HUD label, both score
//                        keys written to the store). The feedback (squash and spawned effects) is left out: it
//                        shows the tap, it does not carry it to the score.
//   BM_TouchToStoredScoreWithFeedback  the same with the feedback ClickableObject plays.
//   BM_WarmTapAllocations the whole tap through its frames once warm (the effects of earlier taps alive and
//                        expiring), with the ad services switched off and a storage that keeps nothing (they
//                        refresh ads and write the game record on timers of their own). A warm tap allocates
//                        nothing: the same frames of an untapped game must allocate as often (the ad stand-in
//                        still retries its banner on a timer), and more is reported as an error with the count.
// A frame:
//   BM_BusyGameFrame     one frame while the power bar drains, per-second income pays and 30 tap effects (burst
//                        and floating text) are alive; new effects are spawned outside the timing.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "bench/SilentAudio.h"

#include <memory>
#include <string>

#include "game/Gameplay/IClickable.h"
#include "game/Gameplay/PowerSliderController.h"
#include "game/Gameplay/TargetController.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/TutorialManager.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/DrawSystem.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Physics2D.h"
#include "engine/Prefs.h"
#include "engine/ui/Image.h"
#include "app/scenes/GameScene.h"
#include "app/scenes/SceneNames.h"
#include "services/Managers/RemoteConfig.h"

namespace {

constexpr double kFrame = 1.0 / 60;
// Taps before a tap counts as warm: several seconds of play, longer than any tap effect lives.
constexpr int kWarmTaps = 300;

// Storage that takes the store's writes and keeps nothing.
class DiscardingStorage : public engine::PrefsBackend {
 public:
  explicit DiscardingStorage(engine::PrefMap start) : start_(std::move(start)) {}
  engine::PrefMap Load() override { return start_; }
  bool Save(const engine::PrefMap&) override { return true; }

 private:
  engine::PrefMap start_;
};

enum class Storage { Memory, Discarding };

// The game scene, loaded and through its first frames.
class Game {
 public:
  explicit Game(Storage storage = Storage::Memory) : engine_(Options(storage)) {
    engine_.System<engine::AudioSystem>().SetBackend(std::make_unique<SilentAudio>());
    std::string error;
    ok_ = app::RegisterGame(engine_, &error);
    RemoteConfig::openGame = false;  // no open-game ad popup: its countdown switches taps off
    ok_ = ok_ && app::StartGame(engine_);
    error_ = error.empty() ? "the game scene did not start" : error;
    for (int i = 0; i < 3 && ok_; ++i) engine_.Tick(kFrame);
    ok_ = ok_ && GameManager::Instance && TargetController::Instance && engine::Camera::Main() &&
          GameManager::Instance->CanPlay();
  }

  bool Ok(benchmark::State& state) const {
    if (!ok_) state.SkipWithError(error_.c_str());
    return ok_;
  }
  engine::Engine& Engine() { return engine_; }
  engine::Vector2 TargetScreenPoint() const {
    return engine::Camera::Main()->WorldToScreenPoint(TargetController::Instance->GetNode()->Position()).XY();
  }
  // Switches off the persistent roots of the ad services (their refreshes run on timers of their own).
  void SwitchOffAdServices() {
    for (const char* name : {app::names::kAdsService, app::names::kMaxAdsService, app::names::kAdmobAdsManager,
                             app::names::kNativeAdsManager})
      for (auto& root : engine_.PersistentScene().Roots())
        if (root->GetName() == name) root->SetActive(false);
  }
  int LiveTexts() {
    int n = 0;
    for (auto& scene : engine_.Scenes())
      for (auto& root : scene->Roots())
        if (root->GetName() == app::names::kHud)
          if (engine::Node* texts = root->Find(app::names::kFloatingTexts))
            for (auto& child : texts->Children()) n += child->IsDestroying() ? 0 : 1;
    return n;
  }

 private:
  static engine::EngineOptions Options(Storage storage) {
    engine::PrefMap start;
    start["MaxScoreReached"] = std::string("2000000000000000");  // past the last unlock: no new-skin popup
    start[TutorialManager::TUTORIAL_DONE_KEY] = std::int32_t{1};
    start[GameManager::SELECTED_TARGET_KEY] = std::int32_t{0};  // the animated first target
    engine::EngineOptions o;
    if (storage == Storage::Memory)
      o.prefsBackend = std::make_unique<engine::MemoryPrefsBackend>(std::move(start));
    else
      o.prefsBackend = std::make_unique<DiscardingStorage>(std::move(start));
    o.seed = 1;
    return o;
  }

  engine::Engine engine_;
  bool ok_ = false;
  std::string error_;
};

void Allocs(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}

void BM_TapThroughFrames(benchmark::State& state) {
  Game game;
  if (!game.Ok(state)) return;
  auto& input = game.Engine().System<engine::InputSystem>();
  const engine::Vector2 at = game.TargetScreenPoint();
  const std::int64_t scoreBefore = GameManager::Instance->score;
  const std::uint64_t allocsBefore = bench::Allocations();
  for (auto _ : state) {
    input.FingerDown(0, at);
    game.Engine().Tick(kFrame);
    input.FingerUp(0, at);
    game.Engine().Tick(kFrame);
  }
  Allocs(state, allocsBefore);
  const double scored = static_cast<double>(GameManager::Instance->score - scoreBefore);
  state.counters["scorePerTap"] = scored / static_cast<double>(state.iterations());
  if (scored < static_cast<double>(state.iterations())) state.SkipWithError("taps did not score");
}
BENCHMARK(BM_TapThroughFrames)->Unit(benchmark::kMicrosecond);

void BM_WarmTapAllocations(benchmark::State& state) {
  std::uint64_t tapAllocs = 0;
  {
    Game game(Storage::Discarding);
    if (!game.Ok(state)) return;
    game.SwitchOffAdServices();
    auto& input = game.Engine().System<engine::InputSystem>();
    const engine::Vector2 at = game.TargetScreenPoint();
    auto tap = [&] {
      input.FingerDown(0, at);
      game.Engine().Tick(kFrame);
      input.FingerUp(0, at);
      game.Engine().Tick(kFrame);
    };
    for (int i = 0; i < kWarmTaps; ++i) tap();
    const std::int64_t scoreBefore = GameManager::Instance->score;
    const std::uint64_t allocsBefore = bench::Allocations();
    for (auto _ : state) tap();
    tapAllocs = bench::Allocations() - allocsBefore;
    Allocs(state, allocsBefore);
    state.counters["liveTexts"] = game.LiveTexts();
    if (GameManager::Instance->score - scoreBefore < state.iterations()) state.SkipWithError("taps did not score");
  }
  // The same frames of the same game, not tapped: the ad stand-in's own retries still run on their timers.
  Game idle(Storage::Discarding);
  if (!idle.Ok(state)) return;
  idle.SwitchOffAdServices();
  for (int i = 0; i < 2 * kWarmTaps; ++i) idle.Engine().Tick(kFrame);
  const std::uint64_t idleBefore = bench::Allocations();
  for (benchmark::IterationCount i = 0; i < 2 * state.iterations(); ++i) idle.Engine().Tick(kFrame);
  const std::uint64_t idleAllocs = bench::Allocations() - idleBefore;
  state.counters["untappedAllocs"] = static_cast<double>(idleAllocs) / static_cast<double>(state.iterations());
  if (tapAllocs > idleAllocs)
    state.SkipWithError(
        ("warm taps allocated " + std::to_string(tapAllocs - idleAllocs) + " times more than untapped frames").c_str());
}
BENCHMARK(BM_WarmTapAllocations)->Unit(benchmark::kMicrosecond);

void BM_TwoIdleFrames(benchmark::State& state) {
  Game game;
  if (!game.Ok(state)) return;
  const std::uint64_t allocsBefore = bench::Allocations();
  for (auto _ : state) {
    game.Engine().Tick(kFrame);
    game.Engine().Tick(kFrame);
  }
  Allocs(state, allocsBefore);
}
BENCHMARK(BM_TwoIdleFrames)->Unit(benchmark::kMicrosecond);

void BM_TouchToStoredScore(benchmark::State& state) {
  Game game;
  if (!game.Ok(state)) return;
  const engine::Vector2 screen = game.TargetScreenPoint();
  engine::Camera* camera = engine::Camera::Main();
  const engine::LayerMask clickable = engine::LayerMask::GetMask(TargetController::Instance->GetNode()->Layer());
  GameManager* manager = GameManager::Instance.Get();
  const std::int64_t scoreBefore = manager->score;
  const std::uint64_t allocsBefore = bench::Allocations();
  for (auto _ : state) {
    const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast({world.x, world.y}, engine::Vector2::Zero(), 0, clickable);
    auto* target = hit ? hit.collider->GetNode()->GetComponent<IClickable>() : nullptr;
    benchmark::DoNotOptimize(target);
    if (target) manager->OnClick();
  }
  Allocs(state, allocsBefore);
  const auto stored = engine::Prefs::GetString("TotalScore");
  if (stored != std::to_string(manager->score) || manager->score - scoreBefore < state.iterations())
    state.SkipWithError("the taps did not reach the stored score");
}
BENCHMARK(BM_TouchToStoredScore);

// The same plus the tap's feedback as ClickableObject plays it (squash, its reset scheduled, a burst and a floating
// text made from their templates). The effects are let expire between batches, outside the timing.
void BM_TouchToStoredScoreWithFeedback(benchmark::State& state) {
  Game game;
  if (!game.Ok(state)) return;
  const engine::Vector2 screen = game.TargetScreenPoint();
  engine::Camera* camera = engine::Camera::Main();
  const engine::LayerMask clickable = engine::LayerMask::GetMask(TargetController::Instance->GetNode()->Layer());
  const std::uint64_t allocsBefore = bench::Allocations();
  int batch = 0;
  for (auto _ : state) {
    const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast({world.x, world.y}, engine::Vector2::Zero(), 0, clickable);
    if (auto* target = hit ? hit.collider->GetNode()->GetComponent<IClickable>() : nullptr)
      target->OnClicked({world.x, world.y});
    if (++batch == 30) {
      state.PauseTiming();
      for (int i = 0; i < 60; ++i) game.Engine().Tick(kFrame);  // the effects expire
      batch = 0;
      state.ResumeTiming();
    }
  }
  Allocs(state, allocsBefore);  // includes the batches' frames (which allocate nothing when idle)
}
BENCHMARK(BM_TouchToStoredScoreWithFeedback)->Unit(benchmark::kMicrosecond);

void BM_BusyGameFrame(benchmark::State& state) {
  Game game;
  if (!game.Ok(state)) return;
  GameManager::Instance->AddEnergyPerSecond(10);  // income every second
  PowerSliderController* slider = PowerSliderController::Instance.Get();
  auto* clickable = TargetController::Instance->GetNode()->GetComponent<IClickable>();
  const engine::Vector2 point = TargetController::Instance->GetNode()->Position().XY();
  auto keepUp = [&] {
    while (game.LiveTexts() < 30) clickable->OnClicked(point);  // each tap: a burst and a floating text
    if (slider->fillImage->FillAmount() < 0.5f)
      for (int i = 0; i < 10; ++i) slider->AddByClick();
  };
  for (int i = 0; i < 120; ++i) {  // into the steady state: effects expiring as new ones come
    keepUp();
    game.Engine().Tick(kFrame);
  }
  const std::uint64_t allocsBefore = bench::Allocations();
  for (auto _ : state) {
    state.PauseTiming();
    keepUp();
    state.ResumeTiming();
    game.Engine().Tick(kFrame);
  }
  Allocs(state, allocsBefore);  // includes the spawned effects
  state.counters["liveTexts"] = game.LiveTexts();
  state.counters["fill"] = slider->fillImage->FillAmount();
  state.counters["commands"] = static_cast<double>(game.Engine().System<engine::DrawSystem>().List().Commands().size());
}
BENCHMARK(BM_BusyGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
