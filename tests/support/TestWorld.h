#pragma once
// The test world: a fresh engine with a manual clock, in-memory preferences and a fixed seed,
// driven frame by frame at a chosen rate. No sleeps, no wall clock.
#include <memory>

#include "engine/DateTime.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace testworld {

struct WorldOptions {
  engine::PrefMap stored;  // what storage holds when the game starts
  engine::DateTime utcNow = engine::DateTime::FromParts(2025, 1, 1, 12, 0, 0);
  std::int64_t utcOffsetSeconds = 0;
  std::uint32_t seed = 1;
  bool captureLog = true;
};

class TestWorld {
 public:
  explicit TestWorld(WorldOptions options = {});
  ~TestWorld();

  engine::Engine& Engine() { return *engine_; }
  // What reached storage (the last Save()).
  engine::MemoryPrefsBackend& Storage() { return *storage_; }
  engine::ManualClock& Clock() { return *clock_; }
  engine::LogCapture& Log() { return *log_; }

  // One frame of `seconds` real time.
  void Step(double seconds = 1.0 / 60.0);
  // Frames at `fps` until `seconds` have passed (the last frame may be shorter).
  void Advance(double seconds, double fps = 60.0);
  void Frames(int count, double fps = 60.0);

  // Ends this run like a killed process (nothing more is saved) and starts a new engine on what storage holds.
  void Restart();

 private:
  void Start(engine::PrefMap stored);

  WorldOptions options_;
  std::unique_ptr<engine::LogCapture> log_;
  std::unique_ptr<engine::Engine> engine_;
  engine::MemoryPrefsBackend* storage_ = nullptr;
  engine::ManualClock* clock_ = nullptr;
};

}  // namespace testworld
