/*
 * Times one stretch of code at a time with a single stopwatch shared by the whole program.
 * StartCode stamps the clock, and the first EndCode after it freezes the difference, which later
 * calls return again.
 */
#include "framework/helper/CodeSpeed.h"

namespace Nubrix::Framework {
namespace {

struct Stopwatch {
  CodeSpeed::NowFunction now = &CodeSpeed::Clock::now;
  bool running = false;
  CodeSpeed::Clock::time_point startedAt{};
  CodeSpeed::Clock::duration elapsed{};
};

// Built on the first call, so even code running during static initialisation gets a ready
// stopwatch.
Stopwatch& Watch() {
  static Stopwatch watch;
  return watch;
}

}  // namespace

void CodeSpeed::StartCode() {
  Stopwatch& watch = Watch();
  watch.elapsed = {};
  watch.startedAt = watch.now();
  watch.running = true;
}

CodeSpeed::Clock::duration CodeSpeed::EndCode() {
  Stopwatch& watch = Watch();
  if (watch.running) {
    watch.elapsed = watch.now() - watch.startedAt;
    // Stopping here keeps a second EndCode from measuring again.
    watch.running = false;
  }
  return watch.elapsed;
}

double CodeSpeed::EndCodeToMilisecond() { return std::chrono::duration<double, std::milli>(EndCode()).count(); }

void CodeSpeed::SetClock(NowFunction now) { Watch().now = now != nullptr ? now : &Clock::now; }

}  // namespace Nubrix::Framework
