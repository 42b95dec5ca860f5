// --ads: each branch of the mediation can be forced for one run; a bad item is one clear line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/content/AdsOverride.h"

namespace {

// The figures checked below differ from what the keywords set, and the two fill rates differ from
// each other (0.8 rewarded, 0.9 MREC), so a case shows which fields an item touched and which it
// left.
sdk::MediationSimulation Base() {
  sdk::MediationSimulation s;
  s.rewarded = {0.8, 1, 3, 0.05, 5, 0};
  s.mrec = {0.9, 0.5, 1, 0, 0, 30};
  s.networks = {{"AppLovin", 4, 0.01, 0.001}, {"Google AdMob", 3, 0.02, 0.002}};
  return s;
}

TEST(AdsOverride, ItemsApplyLeftToRightOverTheFile) {
  struct Case {
    const char* text;
    double fill, mrecFill, fail, latencyMin, latencyMax, close;
    std::size_t networks;
  };
  // The columns after the text are the expected results. Order shows in 'no-fill,fill=0.25': the
  // first item sets both fills to 0, the second replaces that with 0.25. 'fail' also sets both
  // fills to 1, so an ad loads and can then fail at display.
  const std::vector<Case> cases = {
      {"no-fill", 0, 0, 0.05, 1, 3, 5, 2},
      {"fill", 1, 1, 0, 1, 3, 5, 2},
      {"fail", 1, 1, 1, 1, 3, 5, 2},
      {"slow", 0.8, 0.9, 0.05, 10, 10, 5, 2},
      {"instant", 0.8, 0.9, 0.05, 0, 0, 0, 2},
      {"fill=0.5,latency=3,fail=0.2", 0.5, 0.5, 0.2, 3, 3, 5, 2},
      {"latency=0.5-2,close=1", 0.8, 0.9, 0.05, 0.5, 2, 1, 2},
      {"no-fill,fill=0.25", 0.25, 0.25, 0.05, 1, 3, 5, 2},
      {"network=Google AdMob", 0.8, 0.9, 0.05, 1, 3, 5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    app::AdsOverride o;
    std::string error;
    ASSERT_TRUE(app::ParseAdsOverride(c.text, o, error)) << error;
    // A fresh base for each case, because ApplyAdsOverride changes it in place.
    auto s = Base();
    ASSERT_TRUE(app::ApplyAdsOverride(o, s, error)) << error;
    EXPECT_DOUBLE_EQ(s.rewarded.fillRate, c.fill);
    EXPECT_DOUBLE_EQ(s.mrec.fillRate, c.mrecFill);
    EXPECT_DOUBLE_EQ(s.rewarded.displayFailureRate, c.fail);
    EXPECT_DOUBLE_EQ(s.rewarded.loadLatencyMin, c.latencyMin);
    EXPECT_DOUBLE_EQ(s.rewarded.loadLatencyMax, c.latencyMax);
    EXPECT_DOUBLE_EQ(s.rewarded.closeAfterSeconds, c.close);
    EXPECT_EQ(s.networks.size(), c.networks);
  }
}

TEST(AdsOverride, ABadItemIsOneLineNamingIt) {
  // 'fill,' reports the empty item after the comma, while a wholly empty text has its own message.
  // NaN has a row because it compares false with both ends of a range, so a check for too small or
  // too large alone would let it pass.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"", "--ads: '' is empty"},
      {"nofill", "--ads: 'nofill' is not no-fill, fill, fail, slow, instant or KEY=VALUE"},
      {"fill=2", "--ads: 'fill=2' wants a share from 0 to 1"},
      {"fill=", "--ads: 'fill=' wants a share from 0 to 1"},
      {"fail=nan", "--ads: 'fail=nan' wants a share from 0 to 1"},
      {"latency=3-1", "--ads: 'latency=3-1' wants seconds from 0 to 600, or a range A-B with A <= B"},
      {"latency=-1", "--ads: 'latency=-1' wants seconds from 0 to 600, or a range A-B with A <= B"},
      {"close=601", "--ads: 'close=601' wants seconds from 0 to 600"},
      {"fill,", "--ads: '' is not no-fill, fill, fail, slow, instant or KEY=VALUE"},
      {"speed=2", "--ads: 'speed=2' has an unknown key (fill, latency, fail, close, network)"},
  };
  for (const auto& [text, expected] : cases) {
    app::AdsOverride o;
    std::string error;
    EXPECT_FALSE(app::ParseAdsOverride(text, o, error)) << text;
    EXPECT_EQ(error, std::string(expected) + " (see --help)") << text;
  }
  app::AdsOverride o;
  std::string error;
  // Parsing accepts an unknown network name; the failure comes from ApplyAdsOverride, which has
  // the simulation's list to compare with.
  ASSERT_TRUE(app::ParseAdsOverride("network=Vungle", o, error));
  auto s = Base();
  EXPECT_FALSE(app::ApplyAdsOverride(o, s, error));
  EXPECT_EQ(error, "--ads: network 'Vungle' is not one of the simulation's networks (AppLovin, Google AdMob)");
  EXPECT_EQ(s.networks.size(), 2u) << "nothing changed";
}

}  // namespace
