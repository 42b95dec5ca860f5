/*
 * Checks how scores kept as decimal text and the JSON game record are loaded, saved and recovered
 * when damaged. Each test fills the storage through TestWorld options or the prefs, lets LoadLong
 * or DataManager read it, and then compares values, log lines and stored text. Restart stands for
 * a new run of the game: what was saved comes back, while unsaved changes to the record are lost.
 * DataManager::Instance() is therefore fetched again after every restart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "framework/DataManager.h"
#include "framework/DataPrefs/LongPrefs.h"
#include "tests/support/TestWorld.h"

using engine::DateTime;
using Nubrix::Framework::DataManager;
using Nubrix::Framework::DayPrefs;
using Nubrix::Framework::GameData;

namespace {

TEST(LongPrefsTest, ReadsDecimalTextAndFallsBackToTheDefault) {
  testworld::TestWorld w;
  struct Case {
    const char* stored;
    std::int64_t expected;
  };
  // A default that no stored text parses to, so a wrong parse cannot pass for the fallback.
  constexpr std::int64_t kDefault = 99;
  // Blanks around the number and a single sign are accepted, but the whole text must be a number.
  // A value one past the 64-bit maximum gives the default and is not clamped to the limit.
  for (Case c :
       {Case{"42", 42}, Case{" 42", 42}, Case{"42 ", 42}, Case{"-17", -17}, Case{"+5", 5}, Case{"12a", kDefault},
        Case{"", kDefault}, Case{"abc", kDefault}, Case{"9223372036854775808", kDefault}, Case{"--1", kDefault},
        Case{"+-5", kDefault}, Case{"-+5", kDefault}, Case{"++5", kDefault}, Case{"+", kDefault}, Case{"- 5", kDefault},
        Case{"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        Case{"-9223372036854775808", std::numeric_limits<std::int64_t>::min()}}) {
    engine::Prefs::SetString("TotalScore", c.stored);
    EXPECT_EQ(Nubrix::Framework::LoadLong("TotalScore", kDefault), c.expected) << '"' << c.stored << '"';
  }
  EXPECT_EQ(Nubrix::Framework::LoadLong("Absent", 9), 9);
  engine::Prefs::SetInt("IntKey", 3);  // another kind under the key reads as the default
  EXPECT_EQ(Nubrix::Framework::LoadLong("IntKey", 9), 9);
}

// The caller's default is used, but an unreadable score is kept where the next save cannot overwrite it.
TEST(LongPrefsTest, AnUnreadableScoreIsKeptUnderItsDamagedKeyWithOneWarning) {
  // The first literal is split because a hex escape takes in all the hex digits that follow, so 34
  // would otherwise become part of it.
  for (const std::string& bad : {std::string("12\xff"
                                             "34"),
                                 std::string("99999999999999999999"), std::string("12a")}) {
    SCOPED_TRACE(bad);
    testworld::TestWorld w({.stored = {{"TotalScore", bad}}});
    EXPECT_EQ(Nubrix::Framework::LoadLong("TotalScore", 0), 0);
    EXPECT_EQ(engine::Prefs::GetString("TotalScore.damaged"), bad);
    EXPECT_EQ(w.Log().Texts(engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(w.Log().Count("\"TotalScore.damaged\""), 1);
    // Saving a new score replaces the bad text under the main key. After the restart both must be
    // there: the new score 5 and the untouched copy of the old text.
    Nubrix::Framework::SaveLong("TotalScore", 5);
    engine::Prefs::Save();
    w.Restart();
    EXPECT_EQ(engine::Prefs::GetString("TotalScore.damaged"), bad);
    EXPECT_EQ(Nubrix::Framework::LoadLong("TotalScore", 0), 5);
  }
  // Counterpart to the loop: readable text with a blank and a key that is absent are both normal,
  // so there is no copy and no log line.
  testworld::TestWorld w({.stored = {{"TotalScore", std::string(" 42")}}});
  EXPECT_EQ(Nubrix::Framework::LoadLong("TotalScore", 0), 42);
  EXPECT_EQ(Nubrix::Framework::LoadLong("MaxScoreReached", 0), 0);
  EXPECT_FALSE(engine::Prefs::HasKey("TotalScore.damaged"));
  EXPECT_TRUE(w.Log().Lines().empty());
}

TEST(LongPrefsTest, ExtremeAndNegativeScoresSurviveARestart) {
  testworld::TestWorld w;
  // The largest 64-bit value has 19 digits, more than a double can hold exactly, so any detour
  // through floating point would show here.
  Nubrix::Framework::SaveLong("MaxScoreReached", std::numeric_limits<std::int64_t>::max());
  Nubrix::Framework::SaveLong("TotalScore", -1500);
  EXPECT_EQ(engine::Prefs::GetString("TotalScore"), "-1500");
  engine::Prefs::Save();
  w.Restart();
  EXPECT_EQ(Nubrix::Framework::LoadLong("MaxScoreReached", 0), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Nubrix::Framework::LoadLong("TotalScore", 0), -1500);
}

TEST(GameRecordTest, MomentEncodingMatchesTheStoredForm) {
  // The stored number is the tick count minus 2^63: 638712864000000000 - 9223372036854775808 =
  // -8584659172854775808. Existing records depend on this form.
  EXPECT_EQ(DayPrefs::EncodeMoment(DateTime::FromParts(2025, 1, 1).ticks), -8584659172854775808LL);
  engine::ManualClock clock(DateTime::FromParts(2025, 1, 1), 2 * 3600);
  // The encoded moment is UTC, and decoding adds the clock's offset of two hours.
  EXPECT_EQ(DayPrefs::DecodeToLocal(-8584659172854775808LL, clock).ToString(), "2025-01-01 02:00:00");
}

TEST(GameRecordTest, FirstTripToTheBackgroundStoresAFreshRecordInItsExactForm) {
  testworld::WorldOptions o;
  // The clock is fixed because the moment of the first start becomes part of the exact text
  // compared below.
  o.utcNow = DateTime::FromParts(2025, 1, 1);
  testworld::TestWorld w(o);
  DataManager* dm = DataManager::Instance();
  EXPECT_TRUE(dm->isNextDay);
  // Loading alone writes nothing; the fresh record reaches storage only with the pause that
  // follows.
  EXPECT_TRUE(w.Storage().Stored().empty());
  w.Engine().SendAppPause(true);
  // Key names, their order and the empty defaults are all part of the expected text, so renaming
  // or moving a field fails here. The day counter is still 0 although isNextDay is true on a first
  // start.
  EXPECT_EQ(std::get<std::string>(w.Storage().Stored().at("dataKey")),
            "{\"DayPrefs\":{\"firstTimeOpenApp\":-8584659172854775808,\"day\":0,\"dayToString\":\"\","
            "\"firstOpenApp\":true},\"GamePlayPref\":{\"unlockedSkins\":[],\"unlockSpecialSkin\":false}}");
}

TEST(GameRecordTest, SaveTriggersAreLossOfFocusPauseAndQuitOnly) {
  testworld::TestWorld w;
  DataManager* dm = DataManager::Instance();
  int saves = 0;
  dm->OnSave = [&] { ++saves; };
  // Coming back from a pause and gaining focus must not save; only the three opposite events below
  // do.
  w.Engine().SendAppPause(false);
  w.Engine().SendAppFocus(true);
  EXPECT_EQ(saves, 0);
  w.Engine().SendAppFocus(false);
  w.Engine().SendAppPause(true);
  w.Engine().SendAppQuit();
  EXPECT_EQ(saves, 3);
  // OnSave ran three times and the storage was written three times, so each trigger causes exactly
  // one write.
  EXPECT_EQ(w.Storage().SaveCount(), 3);
}

// Local date of the last stamp, local date of this start → whether the counter moves.
TEST(GameRecordTest, DayCounterMovesAtMostOncePerLoad) {
  struct Case {
    DateTime last, start;
    bool newDay;
  };
  // An earlier month counts as a new day only when the day of the month is greater: 20 May to 25
  // April moves the counter, 20 May to 10 April does not.
  const Case cases[] = {
      {DateTime::FromParts(2025, 3, 30, 10), DateTime::FromParts(2025, 3, 31, 9), true},
      {DateTime::FromParts(2025, 3, 31, 8), DateTime::FromParts(2025, 3, 31, 23), false},
      {DateTime::FromParts(2024, 12, 31, 22), DateTime::FromParts(2025, 1, 1, 1), true},
      {DateTime::FromParts(2025, 5, 20), DateTime::FromParts(2025, 4, 25),
       true},  // clock set back: day of month greater
      {DateTime::FromParts(2025, 5, 1), DateTime::FromParts(2025, 5, 11), true},  // ten days away: still +1
      {DateTime::FromParts(2025, 5, 20), DateTime::FromParts(2025, 4, 10), false},
  };
  for (const Case& c : cases) {
    testworld::WorldOptions o;
    o.utcOffsetSeconds = 3600;
    // The cases are in local time, one hour ahead of UTC, so the hour is taken off here and for
    // the stamp below. Midnight on 25 April is still 24 April in UTC, so comparing UTC dates would
    // use the wrong day.
    o.utcNow = DateTime::FromTicks(c.start.ticks - 3600 * engine::kTicksPerSecond);
    DayPrefs last;
    last.firstTimeOpenApp = DayPrefs::EncodeMoment(c.last.ticks - 3600 * engine::kTicksPerSecond);
    // Starting from 4 makes a step to 5 distinct from a counter that was reset.
    last.day = 4;
    last.firstOpenApp = true;
    GameData record;
    record.dayPrefs = last;
    record.gamePlayPref.emplace();
    o.stored["dataKey"] = record.ToJsonText();
    testworld::TestWorld w(o);
    DataManager* dm = DataManager::Instance();
    EXPECT_EQ(dm->GetDayPrefs().day, c.newDay ? 5 : 4) << c.last.ToString() << " -> " << c.start.ToString();
    EXPECT_EQ(dm->isNextDay, c.newDay);
    auto stamp = DayPrefs::DecodeToLocal(dm->GetDayPrefs().firstTimeOpenApp, w.Engine().GetClock());
    // The stamp moves together with the counter. If the day does not count as new, the old stamp
    // stays as the base for the next start.
    EXPECT_EQ(stamp, c.newDay ? c.start : c.last);
  }
}

TEST(GameRecordTest, UnlocksLiveInMemoryUntilASave) {
  testworld::TestWorld w;
  auto& pref = DataManager::Instance()->GetGamePlayPref();
  pref.SetUnlockSkinIntoList(11);
  // Unlocking the same skin twice must leave a single entry.
  pref.SetUnlockSkinIntoList(11);
  pref.SetUnlockSpecialSkin();
  EXPECT_EQ(pref.unlockedSkins, (std::vector<std::int32_t>{11}));
  w.Restart();  // killed before going to the background
  EXPECT_FALSE(DataManager::Instance()->GetGamePlayPref().unlockSpecialSkin);
  DataManager::Instance()->GetGamePlayPref().SetUnlockSkinIntoList(3);
  w.Engine().SendAppFocus(false);
  w.Restart();
  // Only 3 is left, since 11 was never saved before the first restart.
  EXPECT_EQ(DataManager::Instance()->GetGamePlayPref().unlockedSkins, (std::vector<std::int32_t>{3}));
}

TEST(GameRecordTest, MissingPartsAreMadeFreshAndUnknownKeysIgnored) {
  testworld::WorldOptions o;
  // There is no DayPrefs part, so that one is made fresh while the skins are kept. Unknown keys,
  // nested or at the top, do not make the record unreadable.
  o.stored["dataKey"] = std::string(R"({"GamePlayPref":{"unlockedSkins":[2,5],"future":1},"Other":{}})");
  testworld::TestWorld w(o);
  DataManager* dm = DataManager::Instance();
  EXPECT_EQ(dm->GetGamePlayPref().unlockedSkins, (std::vector<std::int32_t>{2, 5}));
  EXPECT_EQ(dm->GetDayPrefs().day, 0);
  EXPECT_TRUE(dm->GetDayPrefs().firstOpenApp);
  EXPECT_EQ(w.Log().Count("unreadable"), 0);
}

TEST(GameRecordTest, UnreadableRecordStartsFreshWarnsOnceAndKeepsTheText) {
  for (std::string bad :
       {std::string("{\"DayPrefs\":{\"day\":"), std::string("[1,2]"), std::string(R"({"DayPrefs":{"day":"seven"}})"),
        std::string("\x01garbage"),
        // Numbers no field can hold: converting them was undefined (found by fuzzing).
        std::string(R"({"DayPrefs":{"firstTimeOpenApp":58584659728154795808}})"),
        std::string(R"({"DayPrefs":{"day":3000000000}})"), std::string(R"({"GamePlayPref":{"unlockedSkins":[1e300]}})"),
        std::string(R"({"GamePlayPref":{"unlockedSkins":{"a":1}}})")}) {
    testworld::WorldOptions o;
    o.stored["dataKey"] = bad;
    testworld::TestWorld w(o);
    // The first Instance() call in each world loads the record, so the checks on values and log
    // lines come after it.
    DataManager* dm = DataManager::Instance();
    EXPECT_EQ(dm->GetDayPrefs().day, 0);
    // One bad field discards the whole record: even when only DayPrefs is wrong, both parts start
    // from their defaults.
    EXPECT_TRUE(dm->GetGamePlayPref().unlockedSkins.empty());
    EXPECT_EQ(w.Log().Count("unreadable"), 1) << bad;
    EXPECT_EQ(engine::Prefs::GetString(DataManager::kDamagedKey), bad);
    // This save overwrites the main key with the fresh record, so the original text survives only
    // if it has its own key.
    w.Engine().SendAppPause(true);
    EXPECT_EQ(std::get<std::string>(w.Storage().Stored().at(DataManager::kDamagedKey)), bad);
  }
}

}  // namespace
