#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/TestWorld.h"
#include "engine/DateTime.h"
#include "engine/Prefs.h"
#include "engine/Random.h"

namespace {

TEST(DateTimeTest, TicksAndCalendarPartsAgree) {
  // 2025-01-01 00:00:00 is 638712864000000000 ticks after 0001-01-01.
  EXPECT_EQ(engine::DateTime::FromParts(2025, 1, 1).ticks, 638712864000000000LL);
  struct Case {
    int y, m, d, h, mi, s, dow;
  };
  for (Case c : {Case{1, 1, 1, 0, 0, 0, 1}, Case{2024, 2, 29, 23, 59, 30, 4}, Case{2025, 3, 31, 8, 5, 1, 1},
                 Case{1970, 1, 1, 0, 0, 0, 4}, Case{9999, 12, 31, 23, 59, 59, 5}}) {
    auto t = engine::DateTime::FromParts(c.y, c.m, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.m);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.Hour(), c.h);
    EXPECT_EQ(t.Minute(), c.mi);
    EXPECT_EQ(t.Second(), c.s);
    EXPECT_EQ(t.DayOfWeek(), c.dow) << t.ToString();
  }
}

TEST(DateTimeTest, ManualClockGivesLocalTimeThroughItsOffset) {
  engine::ManualClock clock(engine::DateTime::FromParts(2025, 1, 1, 23, 30), 3600);
  EXPECT_EQ(clock.LocalNow().ToString(), "2025-01-02 00:30:00");
  clock.SetLocal(engine::DateTime::FromParts(2025, 6, 1, 10, 0));
  EXPECT_EQ(clock.UtcNow().ToString(), "2025-06-01 09:00:00");
}

TEST(TimeScaleTest, ScaledDeltaFollowsTheScaleWithoutClamping) {
  testworld::TestWorld w;
  engine::Time::SetTimeScale(2);
  w.Step(2.5);
  EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 5.0f);
  EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 2.5f);
  EXPECT_DOUBLE_EQ(engine::Time::TimeSinceStart(), 5.0);
  EXPECT_EQ(engine::Time::FrameCount(), 1);
}

TEST(PrefStoreTest, KindsAreSeparateAndOnlySaveReachesStorage) {
  testworld::TestWorld w;
  auto& p = w.Engine().GetPrefs();
  EXPECT_EQ(p.GetInt("a", 7), 7);
  p.SetInt("a", 3);
  p.SetString("s", "hello");
  p.SetFloat("f", 0.25f);
  EXPECT_EQ(p.GetInt("a"), 3);
  EXPECT_FLOAT_EQ(p.GetFloat("a", -1), -1);  // an int read as a float gives the default
  EXPECT_EQ(p.GetString("a", "d"), "d");
  EXPECT_TRUE(p.HasKey("s"));
  EXPECT_FALSE(p.HasKey("S"));  // case matters
  EXPECT_TRUE(w.Storage().Stored().empty());
  EXPECT_TRUE(p.Save());
  EXPECT_EQ(std::get<std::string>(w.Storage().Stored().at("s")), "hello");
  p.SetString("a", "now text");  // a key changes kind on write
  EXPECT_EQ(p.GetInt("a", 9), 9);
  w.Restart();
  EXPECT_EQ(w.Engine().GetPrefs().GetInt("a"), 3);  // the unsaved write was lost with the process
}

// A key that remembers its place must see every change made by name, write where a read by name finds it, keep
// the store's unsaved state honest, and never read a place in a store that is gone.
TEST(PrefStoreTest, KeptKeysAgreeWithLookupsByName) {
  auto first = std::make_unique<engine::PrefStore>(std::make_unique<engine::MemoryPrefsBackend>());
  const engine::PrefKey level("SHOP_ITEM_LEVEL_3"), score("TotalScore");
  EXPECT_EQ(first->GetInt(level, -1), -1);  // absent: remembered as absent ...
  first->SetInt("other", 1);                // ... until any key is added, even another one
  EXPECT_EQ(first->GetInt(level, -1), -1);
  first->SetInt("SHOP_ITEM_LEVEL_3", 4);  // added by name after it was read as absent
  EXPECT_EQ(first->GetInt(level, -1), 4);
  first->SetInt(level, 5);
  EXPECT_EQ(first->GetInt("SHOP_ITEM_LEVEL_3"), 5);
  first->SetString("SHOP_ITEM_LEVEL_3", "text");  // a change of kind by name is seen through the kept place
  EXPECT_EQ(first->GetInt(level, -1), -1);
  first->SetInt(level, 6);
  EXPECT_TRUE(first->Save());
  first->SetString(score, "120");  // first write through a key never used adds it, and marks the store unsaved
  EXPECT_TRUE(first->HasUnsavedChanges());
  EXPECT_TRUE(first->Save());
  first->SetString(score, "130");  // a write through a kept place marks it unsaved too
  EXPECT_TRUE(first->HasUnsavedChanges());
  EXPECT_EQ(first->GetString("TotalScore"), "130");

  // A store made after the first is gone (possibly at the same address) is looked up afresh.
  first.reset();
  engine::PrefMap stored;
  stored["TotalScore"] = std::string("9");
  auto second = std::make_unique<engine::PrefStore>(std::make_unique<engine::MemoryPrefsBackend>(stored));
  EXPECT_EQ(second->GetInt(level, -1), -1);
  EXPECT_EQ(*second->FindString("TotalScore"), "9");
  second->SetString(score, "10");
  EXPECT_EQ(second->GetString("TotalScore"), "10");
}

TEST(RandomTest, SeededSourcesRepeatAndRangesHoldTheirEnds) {
  engine::RandomSource a(42), b(42);
  for (int i = 0; i < 100; ++i) {
    float x = a.Range(-2.0f, 3.0f);
    EXPECT_EQ(x, b.Range(-2.0f, 3.0f));
    EXPECT_GE(x, -2.0f);
    EXPECT_LE(x, 3.0f);
    int k = a.Range(0, 10);
    b.Range(0, 10);
    EXPECT_GE(k, 0);
    EXPECT_LT(k, 10);
    EXPECT_LE(a.InsideUnitCircle().SqrMagnitude(), 1.0f);
    b.InsideUnitCircle();
  }
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
