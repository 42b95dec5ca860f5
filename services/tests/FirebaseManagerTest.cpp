/*
 * Checks how remote text becomes RemoteConfig flags, and what one launch leaves behind for the
 * next. The first two tests call the conversion functions directly. The others build a
 * RemoteLaunch, advance the test world and then read the flags, the log and the recorded SDK
 * calls. The flags are process-wide statics, so each launch resets them before its manager exists.
 * Stored values pass from one launch to another only as a PrefMap handed to the constructor.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/Node.h"
#include "sdk/CallRecorder.h"
#include "sdk/RemoteConfigClient.h"
#include "services/Managers/FirebaseManager.h"
#include "services/Managers/RemoteConfig.h"
#include "tests/support/TestWorld.h"

namespace {

using RemoteValues = std::map<std::string, std::string>;

// The whole text must be one number, though surrounding spaces, a single sign and an exponent are
// accepted. Range is judged after truncation: 2147483647.9 still fits as 2147483647, while
// 3000000000 does not fit an int and gives no value. No value is distinct from 0, which "0.99"
// yields.
TEST(RemoteValueTest, IntegersAreDecimalNumbersTruncatedTowardZero) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"30", 30},
      {"45.9", 45},
      {"-2.5", -2},
      {"0.99", 0},
      {" 12 ", 12},
      {"+7", 7},
      {"1e3", 1000},
      {"-0", 0},
      {".5", 0},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1,5", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"3000000000", std::nullopt},
      {"2147483647.9", 2147483647},
      {"++1", std::nullopt},
      {"+-1", std::nullopt},
      {"-+1", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(FirebaseManager::ToInt(text), expected) << '"' << text << '"';
}

// Unlike the integers, booleans are matched without trimming, so " yes" gives no value. Digits
// other than 1 and 0 are not taken as true either, as "2" shows.
TEST(RemoteValueTest, BooleansFollowTheTwoPatternsInAnyCase) {
  const std::pair<const char*, std::optional<bool>> cases[] = {
      {"yes", true},
      {"off", false},
      {"", false},
      {"maybe", std::nullopt},
      {"TRUE", true},
      {"T", true},
      {"On", true},
      {"1", true},
      {"0", false},
      {"N", false},
      {"no", false},
      {"2", std::nullopt},
      {" yes", std::nullopt},
      {"yes ", std::nullopt},
      {"truee", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(FirebaseManager::ToBool(text), expected) << '"' << text << '"';
}

// By default the server has no values, the fetch succeeds and the dependencies are available; each
// test changes only what it is about.
sdk::RemoteConfigSimulation RemoteServer(RemoteValues values = {}, bool fetchFails = false, bool dependencies = true) {
  sdk::RemoteConfigSimulation s;
  s.serverValues = std::move(values);
  s.fetchFails = fetchFails;
  s.dependenciesAvailable = dependencies;
  return s;
}

// Sets up one launch without running a frame, so a test can still change flags or attach callbacks
// before the manager starts. The client gets its settings and storage first, because the manager
// must find both in place when it starts.
struct RemoteLaunch {
  explicit RemoteLaunch(testworld::TestWorld& w, sdk::RemoteConfigSimulation sim = {}, engine::PrefMap stored = {})
      : world(w) {
    RemoteConfig::ResetToDefaults();
    auto& client = sdk::RemoteConfigClient::Current();
    client.Configure(sim);
    auto backend = std::make_unique<engine::MemoryPrefsBackend>(std::move(stored));
    // The client takes ownership of the backend on the next line; this raw pointer only lets tests
    // look inside it and must not be used once the client lets the backend go.
    storage = backend.get();
    client.SetStorage(std::move(backend));
    manager = engine::Node::Create("FirebaseManager")->AddComponent<FirebaseManager>();
  }
  testworld::TestWorld& world;
  engine::MemoryPrefsBackend* storage = nullptr;
  FirebaseManager* manager = nullptr;
};

// Stores each value as text, the only kind the remote values are read from; a test that needs
// another kind adds it to the map itself.
engine::PrefMap StoredRemote(const RemoteValues& values) {
  engine::PrefMap m;
  for (const auto& [k, v] : values) m.emplace(k, v);
  return m;
}

// The two flags are set to the opposite of their defaults after construction, so only the
// manager's own start, run by the first step, can explain their return. With the dependencies
// unavailable no fetch is attempted, and the other settings stay at their defaults.
TEST(FirebaseManagerTest, TheOncePerLaunchFlagsAreResetAtStartEvenWhenTheServicesFail) {
  testworld::TestWorld w;
  RemoteLaunch launch(w, RemoteServer({}, false, false));
  RemoteConfig::openGame = false;
  RemoteConfig::showPopupReward = true;
  w.Step();
  EXPECT_TRUE(RemoteConfig::openGame);
  EXPECT_FALSE(RemoteConfig::showPopupReward);
  w.Advance(3);
  EXPECT_EQ(launch.manager->dependencyStatus, sdk::DependencyStatus::UnavailableOther);
  EXPECT_EQ(w.Log().Texts(engine::LogLevel::Error), std::vector<std::string>{"fail init firebase"});
  EXPECT_EQ(sdk::CallRecorder::Current().Count("remoteConfig", "FetchAsync"), 0);
  EXPECT_EQ(RemoteConfig::camp_time_inter, 30);
}

// Two worlds stand for two launches. The first fetches and activates the server's values but still
// runs on the defaults; the second starts from what the first stored.
TEST(FirebaseManagerTest, AFirstLaunchKeepsTheDefaultsAndTheNextLaunchReadsWhatWasActivated) {
  const RemoteValues server = {{"camp_time_inter", "45"},           {"time_auto_inter", "120"},
                               {"enable_banner_or_native", "yes"},  {"enable_inter_or_appopen", "off"},
                               {"enable_banner_admob_or_max", "0"}, {"enable_mrec_or_native", "false"},
                               {"camp_time_inter_reward", "90"}};
  engine::PrefMap kept;
  {
    testworld::TestWorld w;
    RemoteLaunch launch(w, RemoteServer(server));
    int completions = 0;
    // Attached before the first frame, so the completion cannot be missed.
    launch.manager->OnFetchRemoteComplete = [&] { ++completions; };
    w.Advance(3);
    // The reads ran before this launch's activation: nothing was active, every flag kept its default.
    EXPECT_TRUE(launch.manager->FetchCompleted());
    EXPECT_EQ(RemoteConfig::camp_time_inter, 30);
    EXPECT_TRUE(RemoteConfig::enable_inter_or_appopen);
    EXPECT_TRUE(RemoteConfig::enable_mrec_or_native);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(w.Log().Texts(engine::LogLevel::Warning).empty());
    EXPECT_EQ(sdk::CallRecorder::Current().Find("remoteConfig", "FetchAsync").at(0).args, "cacheExpiration=0.000000");
    // Copied inside the block, while this launch's backend is still there to be read.
    kept = launch.storage->Stored();
  }
  testworld::TestWorld w;
  // This server has no values and its fetch fails, so the 45 and the other changed flags can only
  // come from the kept storage.
  RemoteLaunch launch(w, RemoteServer({}, true), kept);
  w.Advance(3);
  EXPECT_EQ(RemoteConfig::camp_time_inter, 45);
  EXPECT_EQ(RemoteConfig::time_auto_inter, 120);
  EXPECT_TRUE(RemoteConfig::enable_banner_or_native);
  EXPECT_FALSE(RemoteConfig::enable_inter_or_appopen);
  EXPECT_FALSE(RemoteConfig::enable_banner_admob_or_max);
  EXPECT_FALSE(RemoteConfig::enable_mrec_or_native);
  EXPECT_EQ(RemoteConfig::camp_time_inter_reward, 90);
  // A failed fetch activates nothing, so what was kept stays.
  EXPECT_EQ(sdk::CallRecorder::Current().Count("remoteConfig", "ActivateAsync"), 0);
  EXPECT_EQ(launch.storage->Stored(), kept);
}

// Readable, unreadable and missing keys are mixed in one launch: "45.9" is read as 45, "soon"
// leaves time_auto_inter at 100, and later keys are still applied. Each unreadable value gives one
// warning that names the key and quotes the text; a missing key gives none.
TEST(FirebaseManagerTest, AValueThatCannotBeReadSkipsOnlyItsOwnKey) {
  testworld::TestWorld w;
  RemoteLaunch launch(w, {},
                      StoredRemote({{"camp_time_inter", "45.9"},
                                    {"time_auto_inter", "soon"},
                                    {"enable_banner_or_native", "maybe"},
                                    {"enable_inter_or_appopen", "off"},
                                    {"enable_banner_admob_or_max", ""},
                                    {"camp_time_inter_reward", "-2.5"}}));
  w.Advance(3);
  EXPECT_EQ(RemoteConfig::camp_time_inter, 45);
  EXPECT_EQ(RemoteConfig::time_auto_inter, 100);
  EXPECT_FALSE(RemoteConfig::enable_banner_or_native);
  EXPECT_FALSE(RemoteConfig::enable_inter_or_appopen);
  EXPECT_FALSE(RemoteConfig::enable_banner_admob_or_max);  // empty text reads false
  EXPECT_TRUE(RemoteConfig::enable_mrec_or_native);        // no value at all: kept
  EXPECT_EQ(RemoteConfig::camp_time_inter_reward, -2);
  const auto warnings = w.Log().Texts(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("'time_auto_inter'"), std::string::npos);
  EXPECT_NE(warnings[0].find("\"soon\""), std::string::npos);
  EXPECT_NE(warnings[1].find("'enable_banner_or_native'"), std::string::npos);
  EXPECT_NE(warnings[1].find("\"maybe\""), std::string::npos);
}

// The integer 7 is dropped, not converted, so time_auto_inter keeps 100 while the text "50" beside
// it is applied. The fetch fails on purpose, so no activation can replace the stored values.
TEST(FirebaseManagerTest, AStoredValueOfTheWrongKindIsLeftOutWithOneWarning) {
  testworld::TestWorld w;
  engine::PrefMap stored = StoredRemote({{"camp_time_inter", "50"}});
  stored.emplace("time_auto_inter", std::int32_t{7});
  RemoteLaunch launch(w, RemoteServer({}, true), stored);
  // Checked before any frame runs: the warning comes while the launch is being set up, not when
  // the flags are read.
  EXPECT_EQ(w.Log().Count("'time_auto_inter' is not text"), 1);
  w.Advance(3);
  EXPECT_EQ(RemoteConfig::camp_time_inter, 50);
  EXPECT_EQ(RemoteConfig::time_auto_inter, 100);
}

}  // namespace
