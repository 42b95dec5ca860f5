/*
 * Checks the stopwatch against a hand-driven clock, so elapsed times are exact and no test sleeps:
 * each case starts the watch, advances manualNow and compares the reading after a stop.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "framework/helper/CodeSpeed.h"

using Nubrix::Framework::CodeSpeed;
using namespace std::chrono_literals;

namespace {

// Carries over from case to case; only differences between start and stop are checked.
CodeSpeed::Clock::time_point manualNow{};
CodeSpeed::Clock::time_point ManualClock() { return manualNow; }

class CodeSpeedTest : public ::testing::Test {
 protected:
  void SetUp() override { CodeSpeed::SetClock(&ManualClock); }
  void TearDown() override { CodeSpeed::SetClock(nullptr); }
};

TEST_F(CodeSpeedTest, MeasuresFromStartToTheFirstStop) {
  CodeSpeed::StartCode();
  manualNow += 1500us;
  EXPECT_DOUBLE_EQ(CodeSpeed::EndCodeToMilisecond(), 1.5);
  manualNow += 1s;
  EXPECT_EQ(CodeSpeed::EndCode(), 1500us) << "a stopped watch keeps its reading";
}

TEST_F(CodeSpeedTest, StartingAgainResetsTheReading) {
  CodeSpeed::StartCode();
  manualNow += 5ms;
  CodeSpeed::EndCode();
  CodeSpeed::StartCode();
  manualNow += 2ms;
  EXPECT_EQ(CodeSpeed::EndCode(), 2ms);
}

}  // namespace
