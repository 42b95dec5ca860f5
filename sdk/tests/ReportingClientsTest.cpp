// The analytics client's limits, the attribution and social clients, and the JSON-lines files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "sdk/Analytics.h"
#include "sdk/Attribution.h"
#include "sdk/CallRecorder.h"
#include "sdk/Social.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own for each test, removed with its contents at the end. Tests declare it before
// the world, so the world is gone before the folder is deleted.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tapgame-sdk-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters, so it needs the string's own
    // buffer. On failure path_ stays empty and the destructor removes nothing.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    // With an error code remove_all reports a failed removal there instead of throwing a
    // filesystem error out of the destructor.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  fs::path File(const std::string& name) const { return fs::path(path_) / name; }

 private:
  std::string path_;
};

// Reads a file of JSON lines, one value per line in file order. A file that cannot be opened gives
// an empty list, which the callers' size checks catch.
std::vector<engine::Json> ReadLines(const fs::path& file) {
  std::vector<engine::Json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(engine::Json::parse(line));
  return out;
}

using P = sdk::AnalyticsParameter;

// Each case sits at or just past a limit: names of 40 and 41 characters, texts of 100 and 101, and
// more than 25 parameters.
TEST(Analytics, DropsWhatTheServiceDropsWithOneWarningEach) {
  struct Case {
    const char* what;
    std::string name;
    std::vector<P> params;
    bool kept;
    std::size_t paramsKept;
  };
  const std::string n40(40, 'a'), n41(41, 'a');
  std::vector<P> many;
  // 27 parameters are two more than are kept, so that case expects two warnings.
  for (int i = 0; i < 27; ++i) many.push_back(P::Integer("p" + std::to_string(i), i));
  const std::vector<Case> cases = {
      {"plain", "ad_impression", {P::Text("ad_platform", "AppLovin"), P::Number("value", 0.5)}, true, 2},
      {"empty name", "", {}, false, 0},
      {"name of 40", n40, {}, true, 0},
      {"name of 41", n41, {}, false, 0},
      {"bad character", "ad-impression", {}, false, 0},
      {"long parameter name", "e", {P::Text(n41, "x"), P::Text(n40, "x")}, true, 1},
      {"text of 100 and 101", "e", {P::Text("a", std::string(100, 'x')), P::Text("b", std::string(101, 'x'))}, true, 1},
      {"past the 25th", "e", many, true, 25},
  };
  for (const auto& c : cases) {
    // A new world for each case, so events, warnings and recorded calls start from nothing.
    testworld::TestWorld world;
    auto& analytics = sdk::AnalyticsClient::Current();
    analytics.LogEvent(c.name, c.params);
    ASSERT_EQ(analytics.Events().size(), c.kept ? 1u : 0u) << c.what;
    // A kept event warns once for each parameter it loses, a dropped one once for the whole event.
    // The parameter case with names of 41 and 40 characters gives 2 - 1 = 1.
    const int dropped = c.kept ? static_cast<int>(c.params.size() - c.paramsKept) : 1;
    EXPECT_EQ(static_cast<int>(world.Log().Texts(engine::LogLevel::Warning).size()), dropped) << c.what;
    if (c.kept) {
      EXPECT_EQ(analytics.Events().front().parameters.size(), c.paramsKept) << c.what;
    }
    // The call is recorded even when the event is dropped.
    EXPECT_EQ(sdk::CallRecorder::Current().Count("analytics", "LogEvent"), 1) << c.what;
  }
}

TEST(Analytics, KeptParametersStayInOrderAndGoToTheFileAsOneLineEach) {
  TempFolder dir;
  {
    testworld::TestWorld world;
    auto& analytics = sdk::AnalyticsClient::Current();
    analytics.SetOutputFile(dir.File("analytics.jsonl"));
    analytics.LogEvent("ad_impression", {P::Text("ad_platform", "AppLovin"), P::Text("ad_source", "Unity Ads"),
                                         P::Number("value", 0.012), P::Text("currency", "USD")});
    analytics.LogEvent("level_up", {P::Integer("level", 3)});
    // A dropped event must leave no line, so three calls give two lines.
    analytics.LogEvent("bad name!", {});
  }
  // Read only after the inner block has ended the world and the client that writes the file.
  auto lines = ReadLines(dir.File("analytics.jsonl"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "ad_impression");
  // Compared as text, so the order of the parameters counts, and a number written as a quoted
  // string would fail.
  EXPECT_EQ(lines[0]["params"].dump(),
            R"({"ad_platform":"AppLovin","ad_source":"Unity Ads","value":0.012,"currency":"USD"})");
  EXPECT_EQ(lines[1]["params"]["level"], 3);
  // Only the presence of the time is checked, since its value differs from run to run.
  EXPECT_TRUE(lines[0].contains("utc"));
}

TEST(Analytics, AFileThatCannotBeOpenedIsOneWarningAndNoFailure) {
  TempFolder dir;
  testworld::TestWorld world;
  auto& analytics = sdk::AnalyticsClient::Current();
  // The folders in this path are never made, so opening the file fails.
  analytics.SetOutputFile(dir.File("missing/folder/analytics.jsonl"));
  analytics.LogEvent("e", {});
  // The second event shows that the warning is not repeated, while both events are still kept in
  // memory.
  analytics.LogEvent("e", {});
  EXPECT_EQ(analytics.Events().size(), 2u);
  EXPECT_EQ(world.Log().Count("cannot open"), 1);
}

// The extra parameters must keep their order in the file, and the network is written by name, not
// as a number.
TEST(Attribution, RecordsKeepTheirParametersInOrderAndGoToTheFile) {
  TempFolder dir;
  {
    testworld::TestWorld world;
    auto& attribution = sdk::AttributionClient::Current();
    attribution.SetOutputFile(dir.File("attribution.jsonl"));
    attribution.LogAdRevenue({"admob", sdk::MediationNetwork::GoogleAdMob, "USD", 2.5},
                             {{"ad_source", "admob"}, {"ad_format", "native"}});
    ASSERT_EQ(attribution.Records().size(), 1u);
    EXPECT_EQ(*attribution.Records().front().Find("ad_format"), "native");
  }
  auto lines = ReadLines(dir.File("attribution.jsonl"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["mediationNetwork"], "GoogleAdMob");
  EXPECT_EQ(lines[0]["revenue"], 2.5);
  EXPECT_EQ(lines[0]["additionalParameters"].dump(), R"({"ad_source":"admob","ad_format":"native"})");
}

// Runs the same steps for a successful and a failed initialise; the 0.25 s advance passes the
// delay of 0.2 s.
TEST(Social, InitialisesLaterAsSimulated) {
  for (bool succeeds : {true, false}) {
    testworld::TestWorld world;
    auto& social = sdk::SocialClient::Current();
    social.Configure({succeeds, 0.2});
    int done = 0;
    social.Init([&] { ++done; }, nullptr);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(social.IsInitialized());
    world.Advance(0.25);
    // The callback comes after a failure too, so it says only that the attempt is over. Whether it
    // worked has to be read from IsInitialized.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(social.IsInitialized(), succeeds);
    social.ActivateApp();
    // After a failed initialise the activation is recorded but not counted.
    EXPECT_EQ(social.ActivationCount(), succeeds ? 1 : 0);
    EXPECT_EQ(sdk::CallRecorder::Current().Names("social"), (std::vector<std::string>{"Init", "ActivateApp"}));
  }
}

}  // namespace
