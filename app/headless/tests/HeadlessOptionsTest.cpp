// The headless command line: every switch in both spellings, what carries over from the window's switches, and
// every fault reported as one line with exit status 2 before anything runs.
#include "app/headless/HeadlessOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/HeadlessRunner.h"

namespace headless {
namespace {

TEST(HeadlessOptionsTest, ReadsEverySwitch) {
  HeadlessOptions o;
  std::string error;
  ASSERT_TRUE(ParseHeadlessOptions({"--seconds", "600", "--taps-per-second=12.5", "--seed", "4294967295", "--buy",
                                    "none", "--open=skins", "--screenshot", "shot.PNG", "--report=r.json", "--data-dir",
                                    "/tmp/d", "--assets", "/a", "--size", "720x1280", "--start-from=/s"},
                                   o, error))
      << error;
  EXPECT_DOUBLE_EQ(o.seconds, 600);
  EXPECT_DOUBLE_EQ(o.tapsPerSecond, 12.5);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.buy, BuyRule::None);
  EXPECT_EQ(o.open, OpenScreen::Skins);
  EXPECT_EQ(o.screenshot, "shot.PNG");
  EXPECT_EQ(o.report, "r.json");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.assetDir, "/a");
  EXPECT_EQ(o.startFrom, "/s");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_FALSE(o.help);

  HeadlessOptions d;
  ASSERT_TRUE(ParseHeadlessOptions({}, d, error));
  EXPECT_DOUBLE_EQ(d.seconds, 60);
  EXPECT_DOUBLE_EQ(d.tapsPerSecond, 5);
  EXPECT_EQ(d.seed, 1u);
  EXPECT_EQ(d.buy, BuyRule::Cheapest);
  EXPECT_EQ(d.open, OpenScreen::None);
  EXPECT_TRUE(d.dataDir.empty());  // a fresh store in memory
}

TEST(HeadlessOptionsTest, KeepsWhatItIsNotGiven) {
  HeadlessOptions o;
  o.dataDir = "from-the-window";
  o.width = 300;
  std::string error;
  ASSERT_TRUE(ParseHeadlessOptions({"--seconds", "5", "--taps-per-second", "0", "--seed", "0"}, o, error));
  EXPECT_EQ(o.dataDir, "from-the-window");
  EXPECT_EQ(o.width, 300);
  EXPECT_DOUBLE_EQ(o.tapsPerSecond, 0);
  EXPECT_EQ(o.seed, 0u);
}

TEST(HeadlessOptionsTest, HelpNamesEverySwitch) {
  HeadlessOptions o;
  std::string error;
  ASSERT_TRUE(ParseHeadlessOptions({"--help"}, o, error));
  EXPECT_TRUE(o.help);
  const std::string usage = HeadlessUsage();
  for (const char* flag : {"--seconds", "--taps-per-second", "--seed", "--buy", "--open", "--screenshot", "--report",
                           "--data-dir", "--start-from", "--assets", "--size", "--help"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunHeadless({"--help"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), usage);
}

// Every bad line: exit status 2, exactly one line on stderr that names the problem, nothing on stdout (so no run).
TEST(HeadlessOptionsTest, FaultsAreOneLineAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  const Case cases[] = {
      {{"--seconds"}, "--seconds needs a value"},
      {{"--seconds="}, "--seconds needs a value"},
      {{"--seconds", "0"}, "'0'"},
      {{"--seconds", "-5"}, "'-5'"},
      {{"--seconds", "ten"}, "'ten'"},
      {{"--seconds", "nan"}, "'nan'"},
      {{"--seconds", "inf"}, "'inf'"},
      {{"--seconds", "1e7"}, "'1e7'"},
      {{"--seconds", "5s"}, "'5s'"},
      {{"--taps-per-second", "31"}, "from 0 to 30"},
      {{"--taps-per-second", "-1"}, "'-1'"},
      {{"--seed", "-1"}, "'-1'"},
      {{"--seed", "4294967296"}, "'4294967296'"},
      {{"--seed", "1.5"}, "'1.5'"},
      {{"--buy", "all"}, "cheapest or none"},
      {{"--buy"}, "--buy needs a value"},
      {{"--open", "ads"}, "shop, skins or settings"},
      {{"--screenshot", "shot.jpg"}, "ending in .png"},
      {{"--screenshot", ".png"}, "ending in .png"},
      {{"--screenshot", "/no/such/folder/shot.png"}, "'/no/such/folder' does not exist"},
      {{"--report", "/no/such/folder/r.json"}, "'/no/such/folder' does not exist"},
      {{"--report", "/tmp"}, "is a folder"},
      {{"--data-dir", "/dev/null"}, "is not a folder"},
      {{"--start-from", "/tmp"}, "no save file"},
      {{"--start-from", "/tmp", "--data-dir", "/tmp"}, "exclude each other"},
      {{"--size", "10x10"}, "WIDTHxHEIGHT"},
      {{"--size", "540"}, "WIDTHxHEIGHT"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--frames", "10"}, "unknown option '--frames'"},
      {{"stray"}, "unknown option 'stray'"},
  };
  for (const Case& k : cases) {
    std::string joined;
    for (const auto& a : k.args) joined += a + " ";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = RunHeadless(k.args);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2) << joined;
    EXPECT_TRUE(out.empty()) << joined << "printed: " << out;
    ASSERT_FALSE(err.empty()) << joined;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << joined << "not one line: " << err;
    EXPECT_NE(err.find(k.mentions), std::string::npos) << joined << "said: " << err;
  }
}

}  // namespace
}  // namespace headless
