// The start-up stand-ins on their own: the mobile ads client's app state and ad events, the remote config
// client's stored values and cache, the consent platform's table.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/FilePrefsBackend.h"
#include "sdk/ConsentPlatform.h"
#include "sdk/FullScreenOverlay.h"
#include "sdk/MobileAdsClient.h"
#include "sdk/RemoteConfigClient.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Losing focus adds no state, and the repeated pause adds no second Background, so five notices
// end in just two reports.
TEST(MobileAdsClientTest, AppStateFollowsPauseNoticesAndIsToldOnlyOnChangesInALaterFrame) {
  testworld::TestWorld w;
  auto& client = sdk::MobileAdsClient::Current();
  std::vector<sdk::AppState> told;
  client.AppStateChanged.Add(nullptr, [&](sdk::AppState s) { told.push_back(s); });
  w.Engine().SendAppFocus(false);  // another window in front: not leaving the app
  w.Engine().SendAppPause(true);
  w.Engine().SendAppPause(true);
  EXPECT_TRUE(told.empty());  // never inside the call
  // Each change gets a frame of its own, so the list must hold both, in order.
  w.Step();
  w.Engine().SendAppPause(false);
  w.Engine().SendAppFocus(true);
  w.Step();
  EXPECT_EQ(told, (std::vector<sdk::AppState>{sdk::AppState::Background, sdk::AppState::Foreground}));
}

TEST(MobileAdsClientTest, AShownAdCoversTheGameAndADestroyedAdsEventsReachNobody) {
  testworld::TestWorld w;
  auto& client = sdk::MobileAdsClient::Current();
  sdk::MobileAdsSimulation sim;
  // With no delay for initialisation or loading, one Step is enough for each of them to complete.
  sim.initSeconds = 0;
  sim.appOpen.latencySeconds = 0;
  sim.appOpen.revenueMicros = 1234;
  client.Configure(sim);
  // Initialisation has to finish before the load below, because a request made earlier is answered
  // with an error.
  client.Initialize(nullptr);
  w.Step();
  std::shared_ptr<sdk::AppOpenAd> ad;
  client.LoadAppOpenAd("unit", {}, [&](std::shared_ptr<sdk::AppOpenAd> a, std::optional<sdk::LoadAdError>) { ad = a; });
  w.Step();
  // Stops the test here when no ad came, since the lines below dereference it.
  ASSERT_TRUE(ad && ad->CanShowAd());
  std::vector<std::string> events;
  ad->OnAdPaid.Add(nullptr, [&](sdk::AdValue v) { events.push_back("paid " + std::to_string(v.Value)); });
  ad->OnAdFullScreenContentClosed.Add(nullptr, [&] { events.push_back("closed"); });
  ad->Show();
  EXPECT_FALSE(ad->CanShowAd());  // an ad shows once
  w.Advance(0.1);
  EXPECT_TRUE(sdk::FullScreenOverlay::Current().IsVisible());
  EXPECT_EQ(client.CurrentAppState(), sdk::AppState::Background);
  // The paid event carries the simulated 1234 unchanged, and no close event may have come while
  // the ad is still up.
  EXPECT_EQ(events, std::vector<std::string>{"paid 1234"});
  client.ClickShowing();
  // Destroyed while still on screen: the overlay stays up and has to be closed separately, which
  // is how the test gets a close that the destroyed ad must not report.
  ad->Destroy();
  w.Advance(5);
  ASSERT_TRUE(sdk::FullScreenOverlay::Current().Close());
  w.Advance(0.1);
  EXPECT_EQ(events, std::vector<std::string>{"paid 1234"});  // no close event for the destroyed ad
  EXPECT_EQ(client.CurrentAppState(), sdk::AppState::Foreground);
}

// Initialize is not called here, so the request has to be answered with an error rather than left
// without an answer.
TEST(MobileAdsClientTest, RequestsBeforeInitialisationFail) {
  testworld::TestWorld w;
  std::optional<sdk::LoadAdError> error;
  sdk::MobileAdsClient::Current().LoadInterstitialAd(
      "unit", {}, [&](std::shared_ptr<sdk::InterstitialAd>, std::optional<sdk::LoadAdError> e) { error = e; });
  w.Advance(5);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, 0);
}

// Owns a fresh folder for one test and deletes it with its contents on destruction. It has to
// outlive each world whose storage writes into it.
class StartupTempFolder {
 public:
  StartupTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tapgame-startup-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in the string itself, so it needs the
    // mutable buffer. On failure the path stays empty.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~StartupTempFolder() {
    // With an error code, remove_all reports a failure there instead of throwing a filesystem
    // error out of a destructor.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Each world acts as a separate launch, and only the folder carries values from one to the next.
// The first round stores "45", the second "50", and the last world reads what is left after the
// damage.
TEST(RemoteConfigClientTest, ActivatedValuesReachTheDataFolderAndADamagedFileFallsBackToTheLastGoodCopy) {
  StartupTempFolder folder;
  sdk::RemoteConfigSimulation sim;
  sim.serverValues = {{"camp_time_inter", "45"}};
  for (const char* second : {"50", "60"}) {
    testworld::TestWorld w;
    auto& client = sdk::RemoteConfigClient::Current();
    client.SetStorage(std::make_unique<engine::FilePrefsBackend>(folder.Path(), "remote_config.txt"));
    client.Configure(sim);
    // Activation starts from the fetch's completion, so it works on the values that were just
    // fetched.
    client.FetchAsync(0, [&] { client.ActivateAsync(nullptr); });
    w.Advance(2);
    EXPECT_EQ(client.GetValue("camp_time_inter").StringValue(), sim.serverValues["camp_time_inter"]);
    // Changes the server only after this round's check: "50" is what the second round fetches,
    // while "60" is set after the last fetch and never reaches the folder.
    sim.serverValues["camp_time_inter"] = second;
  }
  // Two saves: the file holds "50", its previous copy "45". Damage the file.
  std::ofstream(folder.Path() / "remote_config.txt", std::ios::trunc) << "tapgame-prefs 1 999 00000000\ngarbage";
  testworld::TestWorld w;
  auto& client = sdk::RemoteConfigClient::Current();
  client.SetStorage(std::make_unique<engine::FilePrefsBackend>(folder.Path(), "remote_config.txt"));
  EXPECT_EQ(client.GetValue("camp_time_inter").StringValue(), "45");
  // Falling back to the previous copy must leave exactly one warning in the log.
  EXPECT_EQ(w.Log().Texts(engine::LogLevel::Warning).size(), 1u);
  // An unknown key reports StaticValue, the source by which FirebaseManager::ReadKeys recognises
  // that there is no value and leaves its flag alone.
  EXPECT_EQ(client.GetValue("missing").source, sdk::ValueSource::StaticValue);
}

TEST(RemoteConfigClientTest, AYoungFetchIsServedFromTheCacheUnlessTheExpirationIsZero) {
  testworld::TestWorld w;
  auto& client = sdk::RemoteConfigClient::Current();
  client.FetchAsync(0, nullptr);
  w.Advance(1);
  // The stored fetch is about one second old, well inside the 60 seconds allowed, so the count
  // stays at 1. The zero expiration further down forces a second real fetch.
  client.FetchAsync(60, nullptr);
  w.Advance(1);
  EXPECT_EQ(client.FetchCount(), 1);
  client.FetchAsync(0, nullptr);
  w.Advance(1);
  EXPECT_EQ(client.FetchCount(), 2);
  EXPECT_EQ(client.GetLastFetchStatus(), sdk::LastFetchStatus::Success);
}

TEST(ConsentPlatformTest, StatusAndCanRequestAdsFollowRegionAnswerAndForm) {
  struct Case {
    bool eea, answered, formRequired;
    sdk::ConsentStatus status;
    bool canRequest;
  };
  // Row by row: in the region without an answer, a required form blocks ads; without a required
  // form nothing blocks them; a stored answer gives Obtained; outside the region the form setting
  // makes no difference.
  const Case cases[] = {
      {true, false, true, sdk::ConsentStatus::Required, false},
      {true, false, false, sdk::ConsentStatus::NotRequired, true},
      {true, true, true, sdk::ConsentStatus::Obtained, true},
      {false, false, true, sdk::ConsentStatus::NotRequired, true},
  };
  for (const auto& c : cases) {
    testworld::TestWorld w;
    auto& platform = sdk::ConsentPlatform::Current();
    sdk::ConsentSimulation sim;
    sim.eea = c.eea;
    sim.formRequired = c.formRequired;
    platform.Configure(sim);
    engine::PrefMap stored;
    // The stored answer is a refusal, yet it still counts as an answer: the status becomes
    // Obtained and ads may be requested.
    if (c.answered) stored.emplace(sdk::ConsentPlatform::kAnswerKey, std::string("do-not-consent"));
    platform.SetStorage(std::make_unique<engine::MemoryPrefsBackend>(stored));
    EXPECT_EQ(platform.CanRequestAds(), c.answered);  // before the update: only a stored answer counts
    platform.Update({}, nullptr);
    w.Advance(1);
    EXPECT_EQ(platform.GetConsentStatus(), c.status);
    EXPECT_EQ(platform.CanRequestAds(), c.canRequest);
  }
}

}  // namespace
