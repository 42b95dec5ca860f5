// The process's start read from the kernel's record of it.
#include "app/desktop/ProcessStart.h"

#include <gtest/gtest.h>

#include <chrono>

namespace desktop {
namespace {

TEST(ProcessStartTest, TheStartFieldOfAStatLine) {
  struct Case {
    const char* name;
    const char* line;
    long long ticks;
  };
  const Case cases[] = {
      {"plain", "4242 (tapgame) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 154563 99 100", 154563},
      {"a name with spaces and parentheses",
       "7 (a (b) c) R 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 900 99", 900},
      {"the last field", "7 (x) R 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 31", 31},
      {"cut before it", "7 (x) R 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18", -1},
      {"not a number", "7 (x) R 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 12ab 5", -1},
      {"negative", "7 (x) R 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 -4 5", -1},
      {"no name", "7 x R 1 2 3", -1},
      {"empty", "", -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(StartTicksFromStat(k.line), k.ticks);
  }
}

TEST(ProcessStartTest, StartsNoLaterThanNowAndNotLongBefore) {
  const auto now = std::chrono::steady_clock::now();
  const auto start = ProcessStart(now);
  // This test program started moments ago, before `now` (without the kernel's record the answer is `now`).
#ifdef __linux__
  EXPECT_LT(start, now);
#else
  EXPECT_EQ(start, now);
#endif
  EXPECT_LT(now - start, std::chrono::minutes(1));
}

}  // namespace
}  // namespace desktop
