/*
 * Checks the static functions of Helper and the awaitable WaitForCallback, mostly against fixed
 * answers, and otherwise against counted frequencies or a slower reference loop. Tests that
 * involve nodes, frames or weighted draws build a TestWorld first, and its Advance, Frames and
 * Step calls move routines and tweens forward, so nothing timed happens between those calls.
 * Random results are judged by how often they occur, with margins several standard deviations
 * wide. RoutineHost and CallbackWaiter are small components that own the routines under test and
 * record when and with what value they went on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Texture.h"
#include "engine/ui/Label.h"
#include "framework/helper/Helper.h"
#include "framework/helper/WaitForCallback.h"

using engine::DateTime;
using engine::Node;
using engine::TimeSpan;
using Nubrix::Framework::Helper;
using Nubrix::Framework::WaitForCallback;

namespace {

// Starts routines on a node so that the frame loop drives them.
class RoutineHost : public engine::Component {
 public:
  int resumed = 0;
  // A coroutine stores a reference parameter as a reference, so the wait has to stay alive until
  // the routine has awaited it. The shared instances handed out by Helper fit this; a temporary
  // would not.
  engine::Routine WaitOn(const engine::WaitForSeconds& wait) {
    co_await wait;
    ++resumed;
  }
};

// ---------------------------------------------------------------- waits

TEST(HelperWaitTest, OneSharedInstructionPerDurationAndClock) {
  const engine::WaitForSeconds& half = Helper::Wait(0.5f);
  // Addresses are compared, not values: an equal duration on the same clock must give the very
  // same object, while another clock or another duration must give a different one.
  EXPECT_EQ(&half, &Helper::Wait(0.5f));
  EXPECT_NE(&half, &Helper::WaitRealTime(0.5f));
  EXPECT_EQ(&Helper::WaitRealTime(0.5f), &Helper::WaitRealTime(0.5f));
  EXPECT_NE(&half, &Helper::Wait(0.25f));
  EXPECT_FALSE(half.realtime);
  EXPECT_TRUE(Helper::WaitRealTime(0.5f).realtime);
  EXPECT_FLOAT_EQ(half.seconds, 0.5f);
}

// Two routines share one cached wait; with the game clock stopped only the real-time one goes on.
TEST(HelperWaitTest, SharedWaitsRunOnTheirOwnClock) {
  testworld::TestWorld w;
  auto* scaled = Node::Create("scaled")->AddComponent<RoutineHost>();
  auto* real = Node::Create("real")->AddComponent<RoutineHost>();
  // The game clock is stopped before any routine starts, so the scaled waits collect no time at
  // all in the first part.
  engine::Time::SetTimeScale(0);
  scaled->StartRoutine(scaled->WaitOn(Helper::Wait(0.3f)));
  scaled->StartRoutine(scaled->WaitOn(Helper::Wait(0.3f)));
  real->StartRoutine(real->WaitOn(Helper::WaitRealTime(0.3f)));
  w.Advance(0.25);
  EXPECT_EQ(real->resumed, 0);
  // Real time is now 0.25 + 0.1 = 0.35 s, past the 0.3 s wait, whereas the first check at 0.25 s
  // was still short of it.
  w.Advance(0.1);
  EXPECT_EQ(real->resumed, 1);
  EXPECT_EQ(scaled->resumed, 0);
  engine::Time::SetTimeScale(1);
  // The scaled routines still have their full 0.3 s to wait, because the 0.35 s that passed at
  // scale 0 did not count. Both resume from the one shared wait, hence 2.
  w.Advance(0.35);
  EXPECT_EQ(scaled->resumed, 2);
}

TEST(HelperWaitTest, ADurationThatIsNotANumberGivesTheZeroWait) {
  engine::LogCapture log;
  // NaN is unequal even to itself, so it cannot be matched to an earlier request by comparison. It
  // is logged once and mapped to the instance for 0 seconds.
  const engine::WaitForSeconds& nan = Helper::Wait(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(&nan, &Helper::Wait(0.0f));
  EXPECT_EQ(log.Count("not a number"), 1);
}

// ---------------------------------------------------------------- timer texts

TEST(HelperTimerTest, TextsForEachForm) {
  struct Case {
    int secs;
    const char *timer, *timerChar, *toMinutes, *hourAndMinutes, *toDay;
  };
  // Hours are not wrapped at 24, so 90001 s reads 25:00:01; only the day form splits them into
  // 01d:01h. Parts are cut toward zero and each non-zero part carries its own sign: -3725 is -1 h,
  // -2 min and -5 s. The sign comes on top of the two digits. The plain timer and the first two
  // letter forms drop the hours when they are zero, as for 3599, but the hour-and-minute form
  // keeps them.
  const Case cases[] = {
      {3725, "01:02:05", "01h02m05s", "01h02m", "01h02m", "00d:01h"},
      {59, "00:59", "00m59s", "00m", "00h00m", "00d:00h"},
      {0, "00:00", "00m00s", "00m", "00h00m", "00d:00h"},
      {3600, "01:00:00", "01h00m00s", "01h00m", "01h00m", "00d:01h"},
      {3599, "59:59", "59m59s", "59m", "00h59m", "00d:00h"},
      {-3600, "-01:00:00", "-01h00m00s", "-01h00m", "-01h00m", "00d:-01h"},
      {-3725, "-01:-02:-05", "-01h-02m-05s", "-01h-02m", "-01h-02m", "00d:-01h"},
      {-59, "00:-59", "00m-59s", "00m", "00h00m", "00d:00h"},
      {86400 + 3600 + 1, "25:00:01", "25h00m01s", "25h00m", "25h00m", "01d:01h"},
      {86400 - 1, "23:59:59", "23h59m59s", "23h59m", "23h59m", "00d:23h"},
      {100 * 3600, "100:00:00", "100h00m00s", "100h00m", "100h00m", "04d:04h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secs);
    EXPECT_EQ(Helper::FormatTimer(c.secs), c.timer);
    EXPECT_EQ(Helper::FormatTimerChar(c.secs), c.timerChar);
    EXPECT_EQ(Helper::FormatTimerChar_ToMinutes(c.secs), c.toMinutes);
    EXPECT_EQ(Helper::FormatTimerChar_HourAndMinutes(c.secs), c.hourAndMinutes);
    EXPECT_EQ(Helper::FormatTimer_ToDay(c.secs), c.toDay);
  }
}

// ---------------------------------------------------------------- random

std::map<int, int> Draw(const std::vector<std::pair<float, float>>& rates, int times) {
  // Each pair is a value and its weight, in that order. The tally is keyed by the int that was
  // drawn, and operator[] starts a new key at zero.
  std::map<int, int> counts;
  for (int i = 0; i < times; ++i) ++counts[Helper::RandomSystem(rates)];
  return counts;
}

TEST(HelperRandomTest, RandomSystemPicksByWeight) {
  testworld::TestWorld w;
  auto counts = Draw({{7, 1}, {9, 3}}, 20000);
  // This has to come before the lookups below, since counts[7] would insert a missing key with a
  // count of 0.
  ASSERT_EQ(counts.size(), 2u);
  // Expected 5000 sevens; the standard deviation is about 61.
  EXPECT_NEAR(counts[7], 5000, 400);
  EXPECT_EQ(counts[7] + counts[9], 20000);
}

TEST(HelperRandomTest, RandomSystemWeightEdges) {
  testworld::TestWorld w;
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> rates;
    // A value that is never drawn has no entry here, so comparing whole maps also proves that
    // nothing else came up.
    std::map<int, int> expected;  // of 1000 draws
    int errors;
  };
  const Case cases[] = {
      {"zero weights are never picked", {{1, 0}, {2, 5}, {3, 0}}, {{2, 1000}}, 0},
      {"all weights zero falls back to the first", {{5, 0}, {6, 0}}, {{5, 1000}}, 0},
      {"values truncate toward zero", {{2.9f, 1}, {-2.9f, 0}}, {{2, 1000}}, 0},
      {"a negative weight counts as zero", {{1, -5}, {2, 1}}, {{2, 1000}}, 1},
      {"a weight that is not a number counts as zero",
       {{1, std::numeric_limits<float>::quiet_NaN()}, {2, 1}},
       {{2, 1000}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One world serves all the cases, so errors logged by the previous case must be removed before
    // counting.
    w.Log().Clear();
    std::map<int, int> counts;
    for (int i = 0; i < 1000; ++i) ++counts[Helper::RandomSystem(c.rates)];
    EXPECT_EQ(counts, c.expected);
    // The error is logged on every draw, not once per list: one bad weight over 1000 draws gives
    // 1000 errors.
    EXPECT_EQ(static_cast<int>(w.Log().Texts(engine::LogLevel::Error).size()), c.errors * 1000);
  }
}

TEST(HelperRandomTest, RandomSystemOnAnEmptyListLogsAndGivesZero) {
  testworld::TestWorld w;
  EXPECT_EQ(Helper::RandomSystem({}), 0);
  EXPECT_EQ(w.Log().Count("empty"), 1);
}

TEST(HelperRandomTest, PercentDrawsIncludeTheRate) {
  testworld::TestWorld w;
  // Taking a function pointer lets the same counter serve both the percent and the per-thousand
  // draw.
  auto successes = [](bool (*draw)(int), int rate, int times) {
    int n = 0;
    for (int i = 0; i < times; ++i) n += draw(rate) ? 1 : 0;
    return n;
  };
  // rate 0 succeeds 1 time in 100: 200 expected of 20000 (deviation about 14).
  EXPECT_NEAR(successes(&Helper::RandomResult_100Percent, 0, 20000), 200, 80);
  // rate 50 succeeds 51 times in 100 (deviation about 71).
  EXPECT_NEAR(successes(&Helper::RandomResult_100Percent, 50, 20000), 10200, 400);
  // The rate itself counts as a success, so a rate r wins r + 1 times in 100. That makes 99
  // certain, and only a negative rate such as -1 can never win.
  EXPECT_EQ(successes(&Helper::RandomResult_100Percent, 99, 5000), 5000);
  EXPECT_EQ(successes(&Helper::RandomResult_100Percent, -1, 5000), 0);
  // rate 0 succeeds 1 time in 1000: 100 expected of 100000 (deviation about 10).
  EXPECT_NEAR(successes(&Helper::RandomResult_1000, 0, 100000), 100, 45);
  EXPECT_EQ(successes(&Helper::RandomResult_1000, 999, 5000), 5000);
  // By the same rule 998 wins 999 times in 1000, so 99900 of 100000 are expected, with a deviation
  // of about 10.
  EXPECT_NEAR(successes(&Helper::RandomResult_1000, 998, 100000), 99900, 45);
}

// Every ordering of three is equally likely (a biased swap range would skew or rule some out).
TEST(HelperRandomTest, ShuffleIsAnUnbiasedPermutation) {
  // Shuffle has a seed of its own, set here to a fixed number so that the tallies below do not
  // change from run to run.
  Helper::SeedShuffle(12345);
  std::map<std::array<int, 3>, int> seen;
  for (int i = 0; i < 60000; ++i) {
    std::array<int, 3> list{1, 2, 3};
    Helper::Shuffle(list);
    ++seen[list];
  }
  // Three items have 3! = 6 orders, so each should appear 60000 / 6 = 10000 times. The deviation
  // is about 91, which leaves the margin of 600 more than six deviations wide.
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) EXPECT_NEAR(count, 10000, 600);

  std::vector<int> many(50);
  for (int i = 0; i < 50; ++i) many[static_cast<std::size_t>(i)] = i;
  Helper::Shuffle(many);
  // Sorting a shuffled copy of 0 to 49 must give back 0 to 49, which shows that no element was
  // lost or doubled.
  std::vector<int> sorted = many;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);

  std::vector<int> one{7};
  Helper::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
}

TEST(HelperRandomTest, RandomPositionsLieInTheRingInEveryDirection) {
  testworld::TestWorld w;
  int quadrants[4] = {};
  int below = 0, above = 0;
  for (int i = 0; i < 2000; ++i) {
    // The arguments are the inner and outer radius. The 1e-4 slack below allows for float rounding
    // in the length of a point that lies right on an edge.
    engine::Vector2 p = Helper::GetRandomPos(2, 3);
    EXPECT_GE(p.Magnitude(), 2 - 1e-4f);
    EXPECT_LE(p.Magnitude(), 3 + 1e-4f);
    // A negative x adds 1 and a negative y adds 2, so (-1, 1) lands in slot 1 and (-1, -1) in slot
    // 3.
    ++quadrants[(p.x >= 0 ? 0 : 1) + (p.y >= 0 ? 0 : 2)];
    // With both radii equal to 1 the ring shrinks to the surface of a sphere, so the length must
    // be 1 while the direction varies.
    engine::Vector3 q = Helper::GetRandomPos3D(1, 1);
    EXPECT_NEAR(q.Magnitude(), 1, 1e-4f);
    (q.z < 0 ? below : above)++;
  }
  // Even directions would put about 500 of the 2000 points in each quadrant, with a deviation near
  // 19, and about 1000 on each side of z = 0. The limits fail only if some direction is clearly
  // neglected.
  for (int n : quadrants) EXPECT_GT(n, 350);
  EXPECT_GT(below, 800);
  EXPECT_GT(above, 800);
}

// ---------------------------------------------------------------- text

TEST(HelperTextTest, RemoveSpecialCharacterKeepsLettersDigitsAndDashes) {
  // Each byte outside A-Z, a-z, 0-9 and the dash becomes one dash, and runs are not merged. The
  // length in bytes therefore stays the same: five bytes in for the accented word, five out.
  const std::pair<std::string, std::string> cases[] = {
      {"a b_c", "a-b-c"},    {"AZ-09", "AZ-09"},       {"", ""},
      {"x\ty!{}", "x-y---"}, {"caf\xC3\xA9", "caf--"},  // é is two bytes in UTF-8
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Helper::RemoveSpecialCharacter(in), out) << in;
}

class DoTextTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so the world exists before the node and
  // label are made in it. Keep it first.
  testworld::TestWorld w;
  Node* node = Node::Create("caption");
  engine::ui::Label* label = node->AddComponent<engine::ui::Label>("old");
};

TEST_F(DoTextTest, NothingToTypeChangesNothing) {
  // With no text or no label there is no tween to return, so callers must expect null. The label
  // is not cleared either: it still reads "old" a second later.
  EXPECT_EQ(Helper::DoText(label, "", 0.1f, false), nullptr);
  EXPECT_EQ(Helper::DoText(nullptr, "Hello", 0.1f, false), nullptr);
  w.Advance(1);
  EXPECT_EQ(label->Text(), "old");
}

// 5 characters × 0.2 s = 1 s on real time with the default easing (out-quad): at half time 75% is shown.
TEST_F(DoTextTest, TypesOnRealTimeWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0);
  auto tween = Helper::DoText(label, "Hello", 0.2f, true);
  ASSERT_NE(tween, nullptr);
  // The old text goes as soon as the call is made, before any frame has run.
  EXPECT_EQ(label->Text(), "");
  EXPECT_FLOAT_EQ(tween->Duration(), 1.0f);
  w.Advance(0.5);
  EXPECT_EQ(label->Text(), "Hell");  // 5 × 0.75 = 3.75, rounded
  // The total of 1.05 s goes slightly past the 1 s duration, so the end does not depend on how the
  // frames add up.
  w.Advance(0.55);
  EXPECT_EQ(label->Text(), "Hello");
  EXPECT_FALSE(tween->IsActive());
}

TEST_F(DoTextTest, ScaledTypingWaitsForGameTime) {
  engine::Time::SetTimeScale(0);
  // The returned tween is dropped here and typing still finishes, so a caller need not hold on to
  // it.
  Helper::DoText(label, "Hello", 0.2f, false);
  // Two seconds is twice the full duration, yet with the game clock stopped not one character may
  // appear.
  w.Advance(2);
  EXPECT_EQ(label->Text(), "");
  engine::Time::SetTimeScale(1);
  w.Advance(0.5);
  EXPECT_EQ(label->Text(), "Hell");
  w.Advance(0.55);
  EXPECT_EQ(label->Text(), "Hello");
}

// Each step shows whole characters only, even when they take several bytes.
TEST_F(DoTextTest, NeverCutsAMultiByteCharacter) {
  const std::string text = "h\xC3\xA9llo \xE2\x9C\x93";  // "héllo ✓": 7 characters, 10 bytes
  const std::vector<std::string> prefixes = {
      "", "h", "h\xC3\xA9", "h\xC3\xA9l", "h\xC3\xA9ll", "h\xC3\xA9llo", "h\xC3\xA9llo ", text};
  auto tween = Helper::DoText(label, text, 0.1f, false);
  EXPECT_FLOAT_EQ(tween->Duration(), 0.7f);
  std::vector<std::string> shown;
  // The text is recorded only when it changes, giving the exact sequence of prefixes. Out-quad
  // starts at twice the mean speed, here 20 characters a second, so frames must be shorter than
  // about 0.05 s for no prefix to be skipped.
  for (int i = 0; i < 60; ++i) {
    w.Step();
    if (shown.empty() || shown.back() != label->Text()) shown.push_back(label->Text());
  }
  EXPECT_EQ(shown, prefixes);
}

TEST_F(DoTextTest, TheTweenEndsWithItsLabel) {
  auto tween = Helper::DoText(label, "Hello", 0.2f, false);
  w.Advance(0.2);
  engine::Destroy(node);
  // Only 0.4 s of the 1 s duration has passed, so the tween can be inactive only because its label
  // is gone, not because it finished.
  w.Advance(0.2);
  EXPECT_FALSE(tween->IsActive());
}

// ---------------------------------------------------------------- time

TEST(HelperTimeTest, SecondsBetweenTimesDropFractions) {
  const DateTime start = DateTime::FromParts(2025, 3, 1, 10, 0, 0);
  // The gap is 86400 + 7200 + 180 + 4 = 93784 s plus 0.7 s. The fraction is cut toward zero in
  // both directions; rounding down would give -93785 for the reversed call.
  const DateTime later = start + TimeSpan{TimeSpan::FromParts(1, 2, 3, 4).ticks + engine::kTicksPerSecond * 7 / 10};
  EXPECT_EQ(Helper::GetSecondFromTime(start, later), 93784);
  EXPECT_EQ(Helper::GetSecondFromTime(later, start), -93784);
  // A hundred years of 365 days is 3153600000 s, more than an int holds, so the result stops at
  // the limit instead of wrapping. The std::int64_t factor keeps the product itself from
  // overflowing.
  EXPECT_EQ(Helper::GetSecondFromTimeSpan(TimeSpan::FromSeconds(std::int64_t{100} * 365 * 86400)),
            std::numeric_limits<int>::max());
  EXPECT_EQ(Helper::GetSecondFromTimeSpan(TimeSpan::FromSeconds(-std::int64_t{100} * 365 * 86400)),
            std::numeric_limits<int>::min());
}

TEST(HelperTimeTest, SpansFromSecondsHaveTheUsualParts) {
  const TimeSpan span = Helper::GetTimeSpanFromSecond(93784);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 2);
  EXPECT_EQ(span.Minutes(), 3);
  EXPECT_EQ(span.Seconds(), 4);
  // Going to a span and back must return the same number, also for negative values and at both
  // ends of int.
  for (int s : {0, 59, 86399, 86400, -93784, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
    EXPECT_EQ(Helper::GetSecondFromTimeSpan(Helper::GetTimeSpanFromSecond(s)), s) << s;
}

TEST(HelperTimeTest, StartDayInWeekStepsBackAndWraps) {
  // Day 3 is two steps after day 1, so weekday 1 goes back to 0 and then wraps to 6. For day 1 and
  // below there are no steps and the weekday is returned as given.
  EXPECT_EQ(Helper::GetStartDayInWeek(3, 1), 6);
  EXPECT_EQ(Helper::GetStartDayInWeek(1, 4), 4);
  EXPECT_EQ(Helper::GetStartDayInWeek(-5, 4), 4);
  // Against stepping back one day at a time, weekdays out of range included.
  for (int day = -2; day <= 40; ++day) {
    for (int weekday = -3; weekday <= 10; ++weekday) {
      // The reference wraps only when a step falls below 0. A weekday out of range is thus left
      // alone until then: 10 on day 1 stays 10, and -3 on day 2 becomes 6.
      int expected = weekday;
      for (int i = 0; i < day - 1; ++i) {
        --expected;
        if (expected < 0) expected = 6;
      }
      ASSERT_EQ(Helper::GetStartDayInWeek(day, weekday), expected) << day << " " << weekday;
    }
  }
  // 2147483646 steps back is a whole number of weeks.
  EXPECT_EQ(Helper::GetStartDayInWeek(std::numeric_limits<int>::max(), 3), 3);
}

TEST(HelperTimeTest, RestOfTheDayCountsToMidnight) {
  EXPECT_EQ(Helper::GetTheRestOfTheDay(DateTime::FromParts(2025, 6, 30, 23, 59, 30)), 30);
  // Midnight belongs to the day it begins, so a full 86400 s remain, not 0.
  EXPECT_EQ(Helper::GetTheRestOfTheDay(DateTime::FromParts(2025, 6, 30, 0, 0, 0)), 86400);
  EXPECT_EQ(Helper::GetTheRestOfTheDay(DateTime::FromParts(2025, 6, 30, 12, 0, 1)), 43199);
}

// ---------------------------------------------------------------- numbers

TEST(HelperNumberTest, SplitNumber2GivesBase100Digits) {
  // The parts come most significant first and are plain numbers without padding, so 100 gives 1
  // and 0. Zero and negative numbers give an empty list.
  const std::pair<int, std::list<int>> cases[] = {
      {100, {1, 0}}, {0, {}}, {-5, {}}, {12345, {1, 23, 45}}, {99, {99}}, {2147483647, {21, 47, 48, 36, 47}},
  };
  for (const auto& [number, digits] : cases) EXPECT_EQ(Helper::SplitNumber2(number), digits) << number;
}

TEST(HelperNumberTest, SplitNumber2RefillsOneSharedList) {
  // The returned reference points to a list that the next call overwrites, so a caller who needs
  // the result for longer has to copy it.
  const std::list<int>& first = Helper::SplitNumber2(12345);
  const std::list<int>& second = Helper::SplitNumber2(7);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first, std::list<int>{7});
}

TEST(HelperNumberTest, GemDetailSplitsTheDigits) {
  int type = -1, status = -1, right = -1, bottom = -1;
  // The thousands, hundreds, tens and units go to the four outputs in that order. The second call
  // must overwrite 2, 4, 1 with zeros, not leave them from before.
  Helper::GemDetail(2415, type, status, right, bottom);
  EXPECT_EQ((std::array{type, status, right, bottom}), (std::array{2, 4, 1, 5}));
  Helper::GemDetail(7, type, status, right, bottom);
  EXPECT_EQ((std::array{type, status, right, bottom}), (std::array{0, 0, 0, 7}));
}

// ---------------------------------------------------------------- scene and graphics

TEST(HelperSceneTest, QuaternionLooksFromAToB) {
  // The direction is (3, 4, 0) with length 5, which normalizes to (0.6, 0.8, 0). Equal points have
  // no direction and give the identity.
  const engine::Quaternion q = Helper::GetQuaternionFromDirection({1, 1, 1}, {4, 5, 1});
  const engine::Vector3 forward = q * engine::Vector3::Forward();
  EXPECT_NEAR(forward.x, 0.6f, 1e-5f);
  EXPECT_NEAR(forward.y, 0.8f, 1e-5f);
  EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
  const engine::Quaternion ahead = Helper::GetQuaternionFromDirection({0, 0, 0}, {0, 0, 5});
  EXPECT_NEAR(ahead.w, 1, 1e-6f);
  EXPECT_EQ(Helper::GetQuaternionFromDirection({2, 2, 2}, {2, 2, 2}), engine::Quaternion::Identity());
}

TEST(HelperSceneTest, AllTransformsAreDescendantsDepthFirst) {
  testworld::TestWorld w;
  Node* root = Node::Create("root");
  Node* a = Node::Create("A", root);
  Node* a1 = Node::Create("A1", a);
  Node* a1a = Node::Create("A1a", a1);
  Node* a2 = Node::Create("A2", a);
  Node* b = Node::Create("B", root);
  b->SetActive(false);  // inactive nodes are still descendants
  // The root itself is left out, and the whole branch under A comes before its sibling B.
  EXPECT_EQ(Helper::GetAllTransforms(root), (std::vector<Node*>{a, a1, a1a, a2, b}));
  EXPECT_EQ(Helper::GetAllTransforms(a1a), std::vector<Node*>{});
  EXPECT_EQ(Helper::GetAllTransforms(nullptr), std::vector<Node*>{});
}

TEST(HelperTextureTest, ReadableCopyHasTheSourcePixels) {
  engine::LogCapture log;
  engine::Texture2D source(3, 2);
  std::vector<engine::Color32> pixels;
  // Red and blue both depend on the index, so swapped or flipped pixels would show. The largest
  // red is 5 × 40 = 200, which fits in a byte.
  for (std::uint8_t i = 0; i < 6; ++i) pixels.push_back({static_cast<std::uint8_t>(i * 40), 7, i, 255});
  ASSERT_TRUE(source.SetPixels32(pixels));
  source.Apply(true);
  ASSERT_FALSE(source.IsReadable());

  // Another target is made active first, to prove that the helper puts back whatever was active
  // and releases its temporary one.
  engine::RenderTexture screen(8, 8);
  engine::RenderTexture::SetActive(&screen);
  engine::Texture2D copy = Helper::GetTextureReadable(source);
  EXPECT_TRUE(copy.IsReadable());
  EXPECT_EQ(copy.Width(), 3);
  EXPECT_EQ(copy.Height(), 2);
  EXPECT_EQ(copy.GetPixels32(), pixels);
  EXPECT_EQ(copy.UploadedPixels(), pixels);
  // Pixels are stored row by row, so (2, 1) in a texture 3 wide is index 1 × 3 + 2 = 5.
  EXPECT_EQ(copy.GetPixel(2, 1), pixels[5]);
  EXPECT_EQ(engine::RenderTexture::Active(), &screen);
  EXPECT_EQ(engine::RenderTexture::TemporariesInUse(), 0);
  EXPECT_TRUE(log.Lines().empty());
  // The active target is shared state and points to a local object, so it is reset before that
  // object is destroyed.
  engine::RenderTexture::SetActive(nullptr);
}

TEST(HelperTextureTest, ToTexture2DIsABlankTextureOfTheSameSize) {
  engine::RenderTexture target(5, 4, 24);
  engine::Texture2D blank = Helper::ToTexture2D(target);
  EXPECT_EQ(blank.Width(), 5);
  EXPECT_EQ(blank.Height(), 4);
  EXPECT_EQ(blank.Format(), engine::TextureFormat::RGBA32);
  EXPECT_EQ(blank.MipmapCount(), 1);
  // Only the size is taken over: all 5 × 4 = 20 pixels hold the default colour.
  EXPECT_EQ(blank.GetPixels32(), std::vector<engine::Color32>(20));
}

// ---------------------------------------------------------------- WaitForCallback

class CallbackWaiter : public engine::Component {
 public:
  std::function<void(int)> completion;
  // By default the operation just stores its completion, so the test decides when to call it. It
  // captures this and writes to the member above.
  std::function<void(std::function<void(int)>)> operation = [this](std::function<void(int)> done) {
    completion = std::move(done);
  };
  bool resumed = false;
  int viaAwait = 0;
  int viaResult = 0;

  engine::Routine Run() {
    WaitForCallback<int> wait(operation);
    viaAwait = co_await wait;
    viaResult = wait.Result();
    resumed = true;
  }
};

class WaitForCallbackTest : public ::testing::Test {
 protected:
  testworld::TestWorld w;
  CallbackWaiter* waiter = Node::Create("waiter")->AddComponent<CallbackWaiter>();
};

TEST_F(WaitForCallbackTest, ResumesAtTheFirstCheckAfterCompletion) {
  waiter->StartRoutine(waiter->Run());
  // This must stop the test on failure, because calling an empty std::function below would throw.
  ASSERT_TRUE(waiter->completion) << "the operation is called at once";
  w.Frames(10);
  EXPECT_FALSE(waiter->resumed);
  waiter->completion(42);
  EXPECT_FALSE(waiter->resumed) << "the routine goes on in the frame loop, not inside the completion";
  w.Step();
  EXPECT_TRUE(waiter->resumed);
  EXPECT_EQ(waiter->viaAwait, 42);
  EXPECT_EQ(waiter->viaResult, 42);
}

TEST_F(WaitForCallbackTest, ACompletionCalledAtOnceEndsTheWaitNextFrame) {
  // Run reads the operation when it starts, so it has to be replaced before StartRoutine.
  waiter->operation = [](std::function<void(int)> done) { done(5); };
  waiter->StartRoutine(waiter->Run());
  EXPECT_FALSE(waiter->resumed);
  w.Step();
  EXPECT_TRUE(waiter->resumed);
  EXPECT_EQ(waiter->viaResult, 5);
}

TEST_F(WaitForCallbackTest, LateAndRepeatedCompletionsAreHarmless) {
  waiter->StartRoutine(waiter->Run());
  waiter->completion(1);
  waiter->completion(2);
  EXPECT_EQ(w.Log().Count("called again"), 1);
  w.Step();
  // The first completion wins; the second is only logged and does not replace the value.
  EXPECT_EQ(waiter->viaResult, 1);
  // The wait lived in the finished routine; its completion may still be called by whoever kept it.
  waiter->completion(3);
  // Once the routine has ended, a further call does nothing, not even log, so the count stays at
  // 1.
  EXPECT_EQ(w.Log().Count("called again"), 1);
}

TEST_F(WaitForCallbackTest, NoOperationEndsTheWaitWithAnError) {
  waiter->operation = nullptr;
  waiter->StartRoutine(waiter->Run());
  w.Step();
  // A missing operation must not leave the routine waiting forever: it goes on with the value 0
  // and one log line.
  EXPECT_TRUE(waiter->resumed);
  EXPECT_EQ(waiter->viaResult, 0);
  EXPECT_EQ(w.Log().Count("no operation"), 1);
}

}  // namespace
