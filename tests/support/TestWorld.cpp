/*
 * Builds an engine over storage and a clock that the test can still reach, and moves clock and
 * engine together in each step. The engine's options take ownership of both, so the raw pointers
 * are good only until the engine is destroyed.
 */
#include "tests/support/TestWorld.h"

namespace testworld {

TestWorld::TestWorld(WorldOptions options) : options_(std::move(options)) {
  if (options_.captureLog) log_ = std::make_unique<engine::LogCapture>();
  Start(options_.stored);
}

TestWorld::~TestWorld() { engine_.reset(); }

void TestWorld::Start(engine::PrefMap stored) {
  engine::EngineOptions o;
  auto storage = std::make_unique<engine::MemoryPrefsBackend>(std::move(stored));
  storage_ = storage.get();
  auto clock = std::make_unique<engine::ManualClock>(options_.utcNow, options_.utcOffsetSeconds);
  clock_ = clock.get();
  o.prefsBackend = std::move(storage);
  o.clock = std::move(clock);
  o.seed = options_.seed;
  engine_ = std::make_unique<engine::Engine>(std::move(o));
}

void TestWorld::Step(double seconds) {
  clock_->AdvanceSeconds(seconds);
  engine_->Tick(seconds);
}

void TestWorld::Advance(double seconds, double fps) {
  const double frame = 1.0 / fps;
  double left = seconds;
  // Repeated subtraction leaves a rounding remainder, and the tolerance keeps it from becoming an
  // extra, nearly empty frame.
  while (left > 1e-9) {
    double dt = left < frame ? left : frame;
    Step(dt);
    left -= dt;
  }
}

void TestWorld::Frames(int count, double fps) {
  for (int i = 0; i < count; ++i) Step(1.0 / fps);
}

void TestWorld::Restart() {
  // Copy storage and time first: both objects go away with the engine.
  engine::PrefMap stored = storage_->Stored();
  engine::DateTime now = clock_->UtcNow();
  engine_.reset();
  options_.utcNow = now;
  Start(std::move(stored));
}

}  // namespace testworld
