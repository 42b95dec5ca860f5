// Both revenue paths: impressions through the mediation manager and those AdMob serves directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/Analytics.h"
#include "sdk/Attribution.h"
#include "services/Managers/TrackingRevenueConnector.h"
#include "services/tests/AdsTestWorld.h"

namespace {

// Keeps the parameters in their stored order, so comparing the result checks the order as well as
// the names.
std::vector<std::string> Names(const sdk::AnalyticsEvent& e) {
  std::vector<std::string> out;
  for (const auto& p : e.parameters) out.push_back(p.name);
  return out;
}
// The parameter must exist, as the result of Find is dereferenced. std::get throws if the value is
// not a string, so the type is checked along with the content.
std::string TextOf(const sdk::AnalyticsEvent& e, const char* name) {
  return std::get<std::string>(e.Find(name)->value);
}
// The same for numbers: a value stored as an integer or as text would throw instead of being
// converted.
double NumberOf(const sdk::AnalyticsEvent& e, const char* name) { return std::get<double>(e.Find(name)->value); }

TEST(MaxRevenue, AMediatedImpressionIsReportedWithSixParametersInOrder) {
  adstest::AdsWorld w;
  w.ads->ShowReward(nullptr);
  // A few frames are enough for the ad to appear and pay its impression; the close is not needed.
  w.Step(3);
  const auto& events = sdk::AnalyticsClient::Current().Events();
  // Ends the test here if the count is wrong, because front() on an empty list is undefined.
  ASSERT_EQ(events.size(), 1u);
  const auto& e = events.front();
  EXPECT_EQ(e.name, "ad_impression");
  EXPECT_EQ(Names(e),
            (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
  EXPECT_EQ(TextOf(e, "ad_platform"), "AppLovin");
  EXPECT_EQ(TextOf(e, "ad_source"), "Unity Ads");
  EXPECT_EQ(TextOf(e, "ad_unit_name"), adstest::kRewardedUnit);
  EXPECT_EQ(TextOf(e, "ad_format"), "REWARDED");
  // The mediation's revenue is passed on as it is, without the scaling from micros used on the
  // AdMob path.
  EXPECT_DOUBLE_EQ(NumberOf(e, "value"), 0.02);
  EXPECT_EQ(TextOf(e, "currency"), "USD");
  // The same impression also goes to attribution, where unit and format travel as extra parameters
  // beside the record.
  const auto& records = sdk::AttributionClient::Current().Records();
  ASSERT_EQ(records.size(), 1u);
  const auto& r = records.front();
  EXPECT_EQ(r.record.monetizationNetwork, "Unity Ads");
  EXPECT_EQ(r.record.mediationNetwork, sdk::MediationNetwork::ApplovinMax);
  EXPECT_EQ(r.record.currencyIso4217Code, "USD");
  EXPECT_DOUBLE_EQ(r.record.eventRevenue, 0.02);
  EXPECT_EQ(r.parameters, (sdk::AdRevenueParameters{{"ad_unit", adstest::kRewardedUnit}, {"ad_type", "REWARDED"}}));
}

TEST(MaxRevenue, ImpressionsTheMediationCreditsToGoogleAdMobAreNotReportedOnThisPath) {
  auto s = adstest::AdsWorld::Settings();
  // With this as the single network, the ad that is shown must be credited to it.
  s.networks = {{"Google AdMob", 1, 0.02, 0.001}};
  adstest::AdsWorld w(s);
  int completes = 0;
  w.ads->ShowReward([&] { ++completes; });
  // Waiting for the reward makes sure the impression is well past, so the empty lists below are
  // not just read too early.
  ASSERT_TRUE(w.RunUntil([&] { return completes > 0; }, 10));
  EXPECT_TRUE(sdk::AnalyticsClient::Current().Events().empty());
  EXPECT_TRUE(sdk::AttributionClient::Current().Records().empty());
  EXPECT_EQ(w.mediation.NetworkStats().at(0).impressions, 1) << "the impression itself happened";
}

TEST(AdmobRevenue, ImpressionsAreScaledFromMicrosAndReportedTwiceWithUsd) {
  struct Case {
    const char* what;
    std::int64_t micros;
    AdType type;
    std::string currency;
    double value;
    bool warned;
  };
  // Micros are divided by 1,000,000: 2,500,000 gives 2.5 and 1,200 gives 0.0012. The warning
  // includes 1000 itself, while 999.999999 stays silent. In the euro row the currency is reported
  // as USD and the figure is not converted.
  const std::vector<Case> cases = {
      {"native", 2'500'000, AdType::Native, "USD", 2.5, false},
      {"app open in euros", 1'200, AdType::AppOpen, "EUR", 0.0012, false},
      {"the warning at 1000", 1'000'000'000, AdType::Native, "USD", 1000, true},
      {"just below it", 999'999'999, AdType::Interstitial, "USD", 999.999999, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each row; the checks for exactly one event rely on earlier rows leaving
    // nothing behind.
    testworld::TestWorld world;
    sdk::AdValue value{c.micros, c.currency, sdk::AdValue::Precision::Precise};
    TrackingRevenueConnector::OnAdRevenuePaidEvent(&value, c.type);
    const auto& events = sdk::AnalyticsClient::Current().Events();
    ASSERT_EQ(events.size(), 1u);
    const auto& e = events.front();
    EXPECT_EQ(Names(e), (std::vector<std::string>{"ad_platform", "ad_format", "value", "currency"}));
    // On this path the platform is a fixed text, and there is no source or unit name among the
    // parameters, unlike the six of the mediated path.
    EXPECT_EQ(TextOf(e, "ad_platform"), "Android");
    EXPECT_EQ(TextOf(e, "ad_format"), AdTypeName(c.type));
    EXPECT_DOUBLE_EQ(NumberOf(e, "value"), c.value);
    EXPECT_EQ(TextOf(e, "currency"), "USD");
    const auto& r = sdk::AttributionClient::Current().Records().at(0);
    EXPECT_EQ(r.record.monetizationNetwork, "admob");
    EXPECT_EQ(r.record.mediationNetwork, sdk::MediationNetwork::GoogleAdMob);
    EXPECT_EQ(r.record.currencyIso4217Code, "USD");
    EXPECT_DOUBLE_EQ(r.record.eventRevenue, c.value);
    // Attribution gets the same format name as analytics, but under other parameter names than on
    // the mediated path.
    EXPECT_EQ(r.parameters, (sdk::AdRevenueParameters{{"ad_source", "admob"}, {"ad_format", AdTypeName(c.type)}}));
    // The two literals join into one string, which is compared exactly with the logged line.
    const std::string line =
        "Impression Fail: 1000////////////////// Check "
        "/////////////////////////------------------------------------------";
    const auto errors = world.Log().Texts(engine::LogLevel::Error);
    // One line per report: each report scales the figure itself.
    const std::vector<std::string> expected =
        c.warned ? std::vector<std::string>{line, line} : std::vector<std::string>{};
    EXPECT_EQ(errors, expected);
  }
}

TEST(AdmobRevenue, AnAbsentValueSendsNothing) {
  testworld::TestWorld world;
  // A null value is turned away before either report, so both clients stay empty.
  TrackingRevenueConnector::OnAdRevenuePaidEvent(nullptr, AdType::AppOpen);
  EXPECT_TRUE(sdk::AnalyticsClient::Current().Events().empty());
  EXPECT_TRUE(sdk::AttributionClient::Current().Records().empty());
}

// These names are sent as ad_format in both reports, so changing the spelling here changes the
// reported data. The last check also fixes the numeric value of Native.
TEST(AdType, NamesAreTheLowerCaseNames) {
  EXPECT_STREQ(AdTypeName(AdType::AppOpen), "appopen");
  EXPECT_STREQ(AdTypeName(AdType::Banner), "banner");
  EXPECT_STREQ(AdTypeName(AdType::Interstitial), "interstitial");
  EXPECT_STREQ(AdTypeName(AdType::Native), "native");
  EXPECT_EQ(static_cast<int>(AdType::Native), 3);
}

}  // namespace
