#pragma once
// A stopwatch for timing a stretch of code by hand while profiling.
#include <chrono>

namespace Nubrix::Framework {

class CodeSpeed {
 public:
  using Clock = std::chrono::steady_clock;
  using NowFunction = Clock::time_point (*)();

  CodeSpeed() = delete;

  // Resets and starts the stopwatch.
  static void StartCode();
  // Both stop the stopwatch and return the time from StartCode to the first stop since (zero if never started).
  static Clock::duration EndCode();
  static double EndCodeToMilisecond();

  // Replaces the clock (tests pass a manual one); nullptr restores the steady clock.
  static void SetClock(NowFunction now);
};

}  // namespace Nubrix::Framework
