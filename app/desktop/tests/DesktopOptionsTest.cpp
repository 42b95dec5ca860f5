// The desktop command line: each switch, both spellings of a value, and faults named in one line.
#include "app/desktop/DesktopOptions.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

TEST(DesktopOptionsTest, ReadsEverySwitch) {
  DesktopOptions o;
  std::string error;
  // Both spellings are mixed in one line: --frames, --data-dir and --size take the next argument,
  // while --screenshot and --assets carry their value after the equals sign.
  ASSERT_TRUE(ParseDesktopOptions({"--frames", "30", "--screenshot=out.png", "--data-dir", "/tmp/d", "--size",
                                   "720x1280", "--assets=/a", "--print-startup"},
                                  o, error))
      << error;
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.assetDir, "/a");
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_TRUE(o.printStartup);
  EXPECT_FALSE(o.headless);

  // The options object is the one filled above, so this also holds the parser to resetting it:
  // width must go from 720 back to 540 and frames from 30 back to -1, the value for no limit
  // given.
  ASSERT_TRUE(ParseDesktopOptions({}, o, error));
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
  EXPECT_EQ(o.frames, -1);
}

TEST(DesktopOptionsTest, HeadlessTakesTheRestOfTheLine) {
  DesktopOptions o;
  std::string error;
  // The unknown --whatever would be a fault before --headless. After it, arguments are kept unread
  // and in order for the headless runner, while --data-dir in front is still read here.
  ASSERT_TRUE(ParseDesktopOptions({"--data-dir", "d", "--headless", "--seconds", "5", "--whatever"}, o, error));
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.headlessArgs, (std::vector<std::string>{"--seconds", "5", "--whatever"}));
}

TEST(DesktopOptionsTest, TheStartUpServicesOptionsCarryOverToAHeadlessRun) {
  DesktopOptions o;
  std::string error;
  ASSERT_TRUE(
      ParseDesktopOptions({"--consent-region", "eea", "--remote", "time_auto_inter=60", "--headless"}, o, error))
      << error;
  // These switches stand before --headless, so they land in startup, which main copies into the
  // headless defaults. A remote value is split at its equals sign and stays text, hence "60" and
  // not a number.
  EXPECT_EQ(o.startup.eea, true);
  ASSERT_EQ(o.startup.remote.size(), 1u);
  EXPECT_EQ(o.startup.remote[0].second, "60");
}

TEST(DesktopOptionsTest, TheLastOfARepeatedSwitchWins) {
  DesktopOptions o;
  std::string error;
  ASSERT_TRUE(ParseDesktopOptions({"--frames", "3", "--frames=7"}, o, error)) << error;
  EXPECT_EQ(o.frames, 7);
}

TEST(DesktopOptionsTest, HelpNamesEverySwitch) {
  DesktopOptions o;
  std::string error;
  // Asking for help counts as a successful parse, which lets main print the usage and return 0
  // where a fault returns 2.
  ASSERT_TRUE(ParseDesktopOptions({"-h"}, o, error));
  EXPECT_TRUE(o.help);
  const std::string usage = DesktopUsage();
  for (const char* flag :
       {"--size", "--frames", "--screenshot", "--print-startup", "--data-dir", "--assets", "--headless", "--help"})
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

TEST(DesktopOptionsTest, FaultsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Each fragment must appear somewhere in the message, so the wording around it may change. The
  // values probe the edges: 0 and -3 are refused as frame counts, 12x must not be read as 12, and
  // 10x10 is well formed but still refused for its numbers.
  const Case cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "'0'"},
      {{"--frames", "-3"}, "'-3'"},
      {{"--frames", "12x"}, "'12x'"},
      {{"--frames="}, "--frames needs a value"},
      {{"--size", "540"}, "WIDTHxHEIGHT"},
      {{"--size", "10x10"}, "'10x10'"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--data-dir="}, "--data-dir needs a value"},
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"stray"}, "unknown option 'stray'"},
      {{"--print-startup=yes"}, "--print-startup takes no value"},
      {{"--app-open", "fill=1.5"}, "a share from 0 to 1"},
      {{"--consent-region", "mars"}, "eea or other"},
      {{"--consent", "accept"}, "unknown option '--consent'"},     // in the window a person answers the form
      {{"--data-dir", "--headless"}, "--data-dir needs a value"},  // --headless always starts the headless line
  };
  for (const Case& k : cases) {
    // Fresh for each case, so a message left by an earlier one cannot satisfy the search.
    DesktopOptions o;
    std::string error;
    EXPECT_FALSE(ParseDesktopOptions(k.args, o, error)) << k.args[0];
    EXPECT_NE(error.find(k.mentions), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace desktop
