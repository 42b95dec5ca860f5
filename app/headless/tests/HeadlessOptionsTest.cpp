// The headless command line: every switch in both spellings, what carries over from the window's switches, and
// every fault reported as one line with exit status 2 before anything runs.
#include "app/headless/HeadlessOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/headless/HeadlessRunner.h"

namespace headless {
namespace {

// Mixes the two spellings, a value as its own argument and a value after the equals sign, then
// parses an empty command line to pin the defaults. ASSERT_TRUE ends the test at a refused line
// and prints the error, since the field checks after it would say nothing.
TEST(HeadlessOptionsTest, ReadsEverySwitch) {
  HeadlessOptions o;
  std::string error;
  ASSERT_TRUE(ParseHeadlessOptions({"--seconds",
                                    "600",
                                    "--taps-per-second=12.5",
                                    "--seed",
                                    "4294967295",
                                    "--buy",
                                    "none",
                                    "--open=skins",
                                    "--screenshot",
                                    "shot.PNG",
                                    "--report=r.json",
                                    "--data-dir",
                                    "/tmp/d",
                                    "--assets",
                                    "/a",
                                    "--size",
                                    "720x1280",
                                    "--start-from=/s",
                                    "--series",
                                    "s.csv",
                                    "--content=/c"},
                                   o, error))
      << error;
  EXPECT_DOUBLE_EQ(o.seconds, 600);
  EXPECT_DOUBLE_EQ(o.tapsPerSecond, 12.5);
  // The largest 32-bit unsigned value has to arrive without narrowing; the fault table below
  // refuses 4294967296, so the two together fix the upper edge.
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.buy, BuyRule::None);
  EXPECT_EQ(o.open, OpenScreen::Skins);
  // An upper-case ending is accepted and the name stays as typed.
  EXPECT_EQ(o.screenshot, "shot.PNG");
  EXPECT_EQ(o.report, "r.json");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.assetDir, "/a");
  EXPECT_EQ(o.startFrom, "/s");
  EXPECT_EQ(o.series, "s.csv");
  EXPECT_EQ(o.contentDir, "/c");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_FALSE(o.help);

  // A second object, because options that are not given keep whatever the field already holds;
  // reusing the first would hide the defaults.
  HeadlessOptions d;
  ASSERT_TRUE(ParseHeadlessOptions({}, d, error));
  EXPECT_DOUBLE_EQ(d.seconds, 60);
  EXPECT_DOUBLE_EQ(d.tapsPerSecond, 5);
  EXPECT_EQ(d.seed, 1u);
  EXPECT_EQ(d.buy, BuyRule::BestValue);
  EXPECT_EQ(d.sessions, 1);
  EXPECT_LT(d.tapsPerSecondMax, d.tapsPerSecond);  // a fixed rate
  EXPECT_EQ(d.open, OpenScreen::None);
  EXPECT_TRUE(d.dataDir.empty());  // a fresh store in memory
}

// The start-up services' options: each read into the run's overrides (the remote texts kept as given, even empty
// or malformed ones, since those are what a person wants to try), and full-screen rules over the file's values.
TEST(HeadlessOptionsTest, ReadsTheStartUpServicesOptions) {
  HeadlessOptions o;
  std::string error;
  ASSERT_TRUE(ParseHeadlessOptions({"--app-open", "no-fill", "--interstitial=fill=0.5,latency=9,click=1", "--remote",
                                    "camp_time_inter=", "--remote=enable_inter_or_appopen=maybe", "--remote-fail",
                                    "fetch", "--consent-region", "eea", "--consent-form", "not-required",
                                    "--consent-error", "form", "--consent", "decline", "--background-every", "30"},
                                   o, error))
      << error;
  EXPECT_EQ(o.startup.appOpen, "no-fill");
  using Pair = std::pair<std::string, std::string>;
  // Repeated --remote options add up in the order given, each split at its equals sign:
  // "camp_time_inter=" becomes that key with an empty text.
  EXPECT_EQ(o.startup.remote, (std::vector<Pair>{{"camp_time_inter", ""}, {"enable_inter_or_appopen", "maybe"}}));
  EXPECT_TRUE(o.startup.fetchFails);
  // Asking for the fetch failure must not switch on the dependencies failure; the form and update
  // errors below are kept apart in the same way.
  EXPECT_FALSE(o.startup.dependenciesFail);
  EXPECT_EQ(o.startup.eea, true);
  EXPECT_EQ(o.startup.formRequired, false);
  EXPECT_TRUE(o.startup.formError);
  EXPECT_FALSE(o.startup.updateError);
  EXPECT_EQ(o.startup.consentAnswer, sdk::ConsentAnswer::DoNotConsent);
  EXPECT_DOUBLE_EQ(o.backgroundEvery, 30);

  sdk::MobileAdFormatSimulation format;
  // A marker value that the rules do not mention: if the parser reset the whole format instead of
  // changing the named fields, 77 would be lost.
  format.revenueMicros = 77;
  // The command line hands the rules over as text, and they take effect only here, on an existing
  // format. An empty return means no fault; otherwise the return is the message.
  EXPECT_EQ(app::ParseFullScreenRules("--interstitial", o.startup.interstitial, format), "");
  EXPECT_DOUBLE_EQ(format.fill, 0.5);
  EXPECT_DOUBLE_EQ(format.latencySeconds, 9);
  EXPECT_DOUBLE_EQ(format.clickRate, 1);
  EXPECT_EQ(format.revenueMicros, 77);  // not named: as before
  // Rules with a fault changes nothing, not even its good parts.
  EXPECT_NE(app::ParseFullScreenRules("--interstitial", "fill=0.1,close=x", format), "");
  EXPECT_DOUBLE_EQ(format.fill, 0.5);
}

// Checks the options that share fields: --player and --buy both set the buy rule, a tap range
// fills a low and a high rate, and --sessions sets the total time as well as the number of
// sessions.
TEST(HeadlessOptionsTest, ReadsPlayersTapRangesAndSessions) {
  struct Case {
    std::vector<std::string> args;
    BuyRule buy;
    // A high of -1 marks a fixed rate, and seconds is the total over all sessions, not the length
    // of one.
    double low, high, seconds;
    int sessions;
  };
  // Lengths multiply out to the total: 10x6m is 10 times 360, so 3600 s; 3x1.5h is 3 times 5400,
  // so 16200 s; 2x30 has no unit and counts as seconds, so 60 s.
  const Case cases[] = {
      {{"--player", "saver"}, BuyRule::Saver, 5, -1, 60, 1},
      {{"--buy=best-value"}, BuyRule::BestValue, 5, -1, 60, 1},
      {{"--player", "cheapest", "--taps-per-second", "4..8"}, BuyRule::Cheapest, 4, 8, 60, 1},
      {{"--taps-per-second", "6..6"}, BuyRule::BestValue, 6, -1, 60, 1},  // an empty range is a fixed rate
      {{"--sessions", "10x6m"}, BuyRule::BestValue, 5, -1, 3600, 10},
      {{"--sessions", "3x1.5h"}, BuyRule::BestValue, 5, -1, 16200, 3},
      {{"--sessions", "2x30"}, BuyRule::BestValue, 5, -1, 60, 2},
      {{"--sessions", "4x20s", "--player", "none"}, BuyRule::None, 5, -1, 80, 4},
  };
  for (const Case& k : cases) {
    // Fresh options for each case, so that a value set by one cannot make the next one pass.
    HeadlessOptions o;
    std::string error;
    ASSERT_TRUE(ParseHeadlessOptions(k.args, o, error)) << k.args[0] << ": " << error;
    EXPECT_EQ(o.buy, k.buy) << k.args[0];
    EXPECT_DOUBLE_EQ(o.tapsPerSecond, k.low) << k.args[0];
    EXPECT_DOUBLE_EQ(o.tapsPerSecondMax, k.high) << k.args[0];
    EXPECT_DOUBLE_EQ(o.seconds, k.seconds) << k.args[0];
    EXPECT_EQ(o.sessions, k.sessions) << k.args[0];
  }
}

// Parsing writes just the fields whose switches are given, so a caller may fill in others
// beforehand. Zero is a real value for both the tap rate and the seed and must not be taken for an
// absent one.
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
  // This list is kept by hand: a new switch is checked against the usage text only after it is
  // added here.
  for (const char* flag :
       {"--seconds", "--taps-per-second", "--sessions", "--seed", "--player", "--buy", "--open", "--screenshot",
        "--report", "--series", "--content", "--data-dir", "--start-from", "--assets", "--size", "--help"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
  testing::internal::CaptureStdout();
  // Goes through the entry point as well: help ends with status 0 and prints the usage text and
  // nothing else, so no run's report follows it.
  EXPECT_EQ(RunHeadless({"--help"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), usage);
}

// Every bad line: exit status 2, exactly one line on stderr that names the problem, nothing on stdout (so no run).
TEST(HeadlessOptionsTest, FaultsAreOneLineAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Each text must appear somewhere in the error line, so the wording around it may change. The
  // path cases lean on the machine: /tmp must exist without a save file in it, /dev/null must not
  // be a folder, and /no/such/folder must be absent. Giving --start-from and --data-dir together
  // has to report the exclusion, although /tmp alone would fail for its lack of a save.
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
      {{"--buy", "all"}, "best-value, cheapest, saver or none"},
      {{"--player", "smart"}, "best-value, cheapest, saver or none"},
      {{"--taps-per-second", "8..4"}, "LOW..HIGH"},
      {{"--taps-per-second", "4..31"}, "LOW..HIGH"},
      {{"--taps-per-second", "4.."}, "LOW..HIGH"},
      {{"--sessions", "10"}, "COUNTxLENGTH"},
      {{"--sessions", "0x6m"}, "COUNTxLENGTH"},
      {{"--sessions", "10x0"}, "COUNTxLENGTH"},
      {{"--sessions", "10x6d"}, "COUNTxLENGTH"},
      {{"--sessions", "1000x1000h"}, "COUNTxLENGTH"},
      {{"--sessions", "2x1m", "--seconds", "5"}, "exclude each other"},
      {{"--series", "/no/such/folder/s.csv"}, "'/no/such/folder' does not exist"},
      {{"--content", "/tmp/no-such-content-folder"}, "holds none of"},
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
      {{"--app-open", "fill=2"}, "fill wants a share from 0 to 1, not '2'"},
      {{"--app-open", "sometimes"}, "no-fill or fill="},
      {{"--app-open", "fill=0.5,"}, "no-fill or fill="},
      {{"--interstitial", "latency=-1"}, "latency wants seconds from 0 to 600"},
      {{"--interstitial", "revenue=1.5"}, "whole micro-units"},
      {{"--remote", "=5"}, "KEY=TEXT"},
      {{"--remote", "camp_time_inter"}, "KEY=TEXT"},
      {{"--remote-fail", "all"}, "fetch or dependencies"},
      {{"--consent-region", "us"}, "eea or other"},
      {{"--consent-form", "maybe"}, "required or not-required"},
      {{"--consent-error", "network"}, "update or form"},
      {{"--consent", "yes"}, "accept or decline"},
      {{"--background-every", "0"}, "above 0"},
      {{"--background-every", "soon"}, "'soon'"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--frames", "10"}, "unknown option '--frames'"},
      {{"stray"}, "unknown option 'stray'"},
  };
  for (const Case& k : cases) {
    std::string joined;
    for (const auto& a : k.args) joined += a + " ";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Uses the entry point rather than the parser, because the exit status and the printed line
    // are part of what is promised.
    const int status = RunHeadless(k.args);
    // Both captures end before the first check, since the test framework prints its failures to
    // stdout and they would be swallowed.
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2) << joined;
    EXPECT_TRUE(out.empty()) << joined << "printed: " << out;
    // An empty text would pass the newline check below: find gives npos, and size() - 1 wraps
    // round to the same value.
    ASSERT_FALSE(err.empty()) << joined;
    // The first newline must also be the last character, which rules out both a second line and a
    // missing line end.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << joined << "not one line: " << err;
    EXPECT_NE(err.find(k.mentions), std::string::npos) << joined << "said: " << err;
  }
}

}  // namespace
}  // namespace headless
