// The simulator's own parts: its command line, the runs it plans (each one a headless command a person can type
// again), the median and spread across seeds, and reading a run's series.
#include "app/simulator/Simulator.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace simulator {
namespace {

namespace fs = std::filesystem;

// Each case gives the values in no particular order with the spread they must yield. In {7, nan,
// 1} the NaN is dropped first, which leaves two values and a median of (1 + 7) / 2 = 4.
TEST(SimulatorTest, MedianAndSpreadAcrossSeeds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::vector<double> values;
    double median, min, max;
  };
  const Case cases[] = {
      {{5}, 5, 5, 5},
      {{3, 1, 2}, 2, 1, 3},
      {{4, 1, 3, 2}, 2.5, 1, 4},  // an even count: the mean of the middle two
      {{7, nan, 1}, 4, 1, 7},     // a seed that never got there does not count
      {{}, 0, 0, 0},
  };
  for (const Case& k : cases) {
    const Spread s = SpreadOf(k.values);
    EXPECT_DOUBLE_EQ(s.median, k.median);
    EXPECT_DOUBLE_EQ(s.min, k.min);
    EXPECT_DOUBLE_EQ(s.max, k.max);
  }
}

// The cases sit at the edges of rounding: 11.96 carries into the whole part, -0.04 must lose its
// sign along with its digits, and 1234567.25 lies exactly between two tenths and goes up to ,3.
TEST(SimulatorTest, ReportNumbersRoundToTenths) {
  const std::pair<double, const char*> cases[] = {
      {11.9, "11,9"},  // below the whole number it rounds to: still eleven
      {11.96, "12"},  {12.04, "12"},  {1234567.25, "1.234.567,3"}, {0, "0"},
      {-0.04, "0"},   {-2.5, "-2,5"}, {769088.5, "769.088,5"},     {std::numeric_limits<double>::quiet_NaN(), "-"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(ReportNumber(v), text) << v;
}

// Follows a command line through parsing and planning to the printed command, so it breaks if any
// of the three changes what a run looks like.
TEST(SimulatorTest, PlansOneHeadlessRunPerPlayerSeedAndContent) {
  SimulatorOptions o;
  std::string error;
  // The process id keeps test processes that run at the same time out of each other's folders.
  fs::path dir = fs::temp_directory_path() / ("tapgame-sim-test-" + std::to_string(::getpid()));
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  // One file per folder, and a different one in each, is enough for --compare to accept them.
  std::ofstream((dir / "a" / "shop.json").string()) << "{}";
  std::ofstream((dir / "b" / "levels.json").string()) << "{}";
  ASSERT_TRUE(ParseSimulatorOptions({"--hours", "0.5", "--players", "saver,cheapest,saver", "--seeds", "3", "--compare",
                                     (dir / "a").string(), (dir / "b").string(), "--taps-per-second", "5"},
                                    o, error))
      << error;
  const std::vector<RunSpec> runs = PlanRuns(o);
  ASSERT_EQ(runs.size(), 2u * 2u * 3u);  // two catalogues x two players (saver once) x three seeds
  // The first and last names pin the order: content set first, then player as first typed (saver
  // before cheapest), then seed. The a and b are the folders' last names.
  EXPECT_EQ(runs.front().name, "a_saver_seed1");
  EXPECT_EQ(runs.back().name, "b_cheapest_seed3");
  // Half an hour becomes 1800 seconds, and a single tap rate prints as one number, not as a range.
  EXPECT_EQ(CommandLine("tapgame", runs.front()),
            "tapgame --headless --seconds 1800.000 --player saver --seed 1 --taps-per-second 5.000 --content " +
                (dir / "a").string());

  SimulatorOptions d;
  ASSERT_TRUE(ParseSimulatorOptions({"--sessions", "10x6m"}, d, error)) << error;
  const std::vector<RunSpec> sessions = PlanRuns(d);
  ASSERT_EQ(sessions.size(), 3u * 4u);  // the default players and seeds
  // The total of one hour is split back into ten sessions of 360 seconds. The game's own content
  // has an empty folder, so no --content appears.
  EXPECT_EQ(CommandLine("tapgame", sessions.front()),
            "tapgame --headless --sessions 10x360s --player best-value --seed 1 --taps-per-second 4.000..6.000");
  EXPECT_DOUBLE_EQ(d.hours, 1);
  fs::remove_all(dir);
}

// Each bad line must fail with a message that holds the given fragment, which lets the rest of the
// wording change freely.
TEST(SimulatorTest, BadLinesAreOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // The folder count of --compare is checked before the folders themselves, so what /tmp holds
  // does not matter. The limit on hours is about 277.8, which puts 300 outside it.
  const Case cases[] = {
      {{"--hours", "0"}, "'0'"},
      {{"--hours", "300"}, "'300'"},
      {{"--players", "best-value,smart"}, "'best-value,smart'"},
      {{"--players", ""}, "--players needs a value"},
      {{"--players", "saver,"}, "'saver,'"},
      {{"--seeds", "0"}, "from 1 to 1000"},
      {{"--jobs", "x"}, "from 1 to 1024"},
      {{"--content", "/no/such/folder"}, "holds none of"},
      {{"--compare", "/tmp"}, "--compare needs two content folders"},
      {{"--hours", "1", "--sessions", "2x1m"}, "exclude each other"},
      {{"--taps-per-second", "9..3"}, "LOW..HIGH"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
  };
  for (const Case& k : cases) {
    SimulatorOptions o;
    std::string error;
    EXPECT_FALSE(ParseSimulatorOptions(k.args, o, error)) << k.args[0];
    EXPECT_NE(error.find(k.mentions), std::string::npos) << k.args[0] << ": " << error;
    // The command promises a single line per error, so a line break inside the message is a
    // failure too.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(SimulatorTest, ReadsASeriesAndRefusesARaggedOne) {
  const fs::path file = fs::temp_directory_path() / ("tapgame-series-" + std::to_string(::getpid()) + ".csv");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // read. The third column's name has spaces and must survive whole.
  std::ofstream(file.string()) << "time,score,bought 1 Strong Finger\n0.000,0,0\n1.000,12,1\n";
  Series s;
  std::string error;
  ASSERT_TRUE(ReadSeries(file.string(), s, error)) << error;
  ASSERT_EQ(s.rows.size(), 2u);
  EXPECT_EQ(s.Column("bought 1 Strong Finger"), 2);
  EXPECT_EQ(s.Column("missing"), -1);
  EXPECT_DOUBLE_EQ(s.rows[1][1], 12);

  // The same file is cut to nothing and rewritten with a second row that is one field short; the
  // message must give both counts.
  std::ofstream(file.string(), std::ios::trunc) << "time,score\n0.000,0\n1.000\n";
  EXPECT_FALSE(ReadSeries(file.string(), s, error));
  EXPECT_NE(error.find("a row of 1 fields under a header of 2"), std::string::npos) << error;
  fs::remove(file);
}

}  // namespace
}  // namespace simulator
