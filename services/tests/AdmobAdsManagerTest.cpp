#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "sdk/Analytics.h"
#include "sdk/CallRecorder.h"
#include "sdk/FullScreenOverlay.h"
#include "sdk/MobileAdsClient.h"
#include "sdk/Social.h"
#include "services/Managers/AdmobAdsManager.h"
#include "services/Managers/MaxAdsManager.h"
#include "tests/support/TestWorld.h"

namespace {

sdk::MobileAdsSimulation AdmobSim(double appOpenFill = 1.0, double interFill = 1.0) {
  sdk::MobileAdsSimulation s;
  s.initSeconds = 0.2;
  s.appOpen = {.fill = appOpenFill, .latencySeconds = 1.0, .revenueMicros = 2'500'000, .closeAfterSeconds = 2};
  s.interstitial = {.fill = interFill, .latencySeconds = 1.0};
  return s;
}

struct AdmobWorld {
  explicit AdmobWorld(sdk::MobileAdsSimulation sim = AdmobSim()) {
    sdk::MobileAdsClient::Current().Configure(sim);
    sdk::FullScreenOverlay::Current().SetAutoClose(false);
    manager = engine::Node::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
  }
  // The player leaves the game and comes back, as a minimise and restore tell it.
  void LeaveAndReturn() {
    w.Engine().SendAppFocus(false);
    w.Engine().SendAppPause(true);
    w.Step();
    w.Engine().SendAppPause(false);
    w.Engine().SendAppFocus(true);
    w.Advance(0.1);
  }
  int Requests() const { return sdk::MobileAdsClient::Current().GetCounts().appOpenRequests; }
  testworld::TestWorld w;
  AdmobAdsManager* manager = nullptr;
};

TEST(AdmobAdsManagerTest, InitialisationLoadsTheAppOpenAdAndTheInterstitial) {
  AdmobWorld a;
  a.w.Advance(2);
  EXPECT_TRUE(a.manager->HasAppOpenAd());
  EXPECT_TRUE(a.manager->IsAdAvailable());
  EXPECT_TRUE(a.manager->HasInterNoVideo());
  EXPECT_FALSE(a.manager->isLoading_Inter);
  EXPECT_EQ(a.w.Log().Count("Loading the app open ad."), 1);
  EXPECT_EQ(a.w.Log().Count("App open ad loaded with response : "), 1);
}

TEST(AdmobAdsManagerTest, AReturnToTheGameShowsTheAdOnlyOnceArmed) {
  AdmobWorld a;
  a.w.Advance(2);
  a.LeaveAndReturn();
  EXPECT_FALSE(a.manager->isShowingAd);
  EXPECT_FALSE(sdk::FullScreenOverlay::Current().IsBusy());
  a.manager->SetActiveForeground();
  a.LeaveAndReturn();
  EXPECT_TRUE(a.manager->isShowingAd);
  EXPECT_TRUE(sdk::FullScreenOverlay::Current().IsVisible());
  EXPECT_EQ(sdk::FullScreenOverlay::Current().Ad().format, "App open");
  // A second return while it is up shows nothing more.
  a.LeaveAndReturn();
  EXPECT_EQ(a.manager->AppOpenShownCount(), 1);
  a.w.Advance(2.5);
  ASSERT_TRUE(sdk::FullScreenOverlay::Current().Close());
  a.w.Advance(0.2);
  EXPECT_FALSE(a.manager->isShowingAd);
  EXPECT_FALSE(a.manager->HasAppOpenAd());  // dropped on close, the next one is on its way
  a.w.Advance(1.2);
  EXPECT_TRUE(a.manager->HasAppOpenAd());
  EXPECT_EQ(a.Requests(), 2);
}

TEST(AdmobAdsManagerTest, ThePaidEventIsReportedAndAClickIsASocialAppEvent) {
  AdmobWorld a;
  a.w.Advance(2);
  a.manager->SetActiveForeground();
  a.LeaveAndReturn();
  sdk::MobileAdsClient::Current().ClickShowing();
  a.w.Advance(0.2);
  const auto& events = sdk::AnalyticsClient::Current().Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "ad_impression");
  EXPECT_EQ(sdk::CallRecorder::Current().Count("social", "LogAppEvent"), 1);
  EXPECT_EQ(sdk::CallRecorder::Current().Find("social", "LogAppEvent").at(0).args,
            "EVENT_NAME_AD_CLICK Ad Type=OPEN_ADS_DEFAULT");
}

TEST(AdmobAdsManagerTest, AnAdHeldForFourHoursByTheLocalClockIsNeitherShownNorReplaced) {
  AdmobWorld a;
  a.w.Advance(2);
  a.manager->SetActiveForeground();
  a.w.Clock().AdvanceSeconds(4 * 3600);  // the device clock moves on while the game waits in the background
  a.LeaveAndReturn();
  EXPECT_FALSE(a.manager->isShowingAd);
  EXPECT_TRUE(a.manager->HasAppOpenAd());
  EXPECT_FALSE(a.manager->IsAdAvailable());
  EXPECT_EQ(a.Requests(), 1);
  // Setting the clock back makes the same ad available again.
  a.w.Clock().AdvanceSeconds(-2 * 3600);
  a.LeaveAndReturn();
  EXPECT_TRUE(a.manager->isShowingAd);
}

TEST(AdmobAdsManagerTest, NoAppOpenAdWhileARewardedAdHoldsTheScreenOrJustAfter) {
  AdmobWorld a;
  MaxAdsManager* max = MaxAdsManager::Instance();  // started with the others: its own start lowers the flag
  a.w.Advance(2);
  a.manager->SetActiveForeground();
  max->adsIsShowing = true;  // raised at a rewarded show, lowered 5 s after its close
  a.LeaveAndReturn();
  EXPECT_FALSE(a.manager->isShowingAd);
  max->adsIsShowing = false;
  a.LeaveAndReturn();
  EXPECT_TRUE(a.manager->isShowingAd);
}

TEST(AdmobAdsManagerTest, AFailedAppOpenLoadIsAskedAgainWithAGrowingPauseResetBySuccess) {
  AdmobWorld a(AdmobSim(0.0));
  double now = 0;
  auto advanceTo = [&](double t) {
    a.w.Advance(t - now);
    now = t;
  };
  // Init answers at 0.2 s and the first request goes out; every answer comes 1 s after its request, and the next
  // request follows after 2, 4 ... 64, 64 s. Checked half a second either side of each request.
  double request = 0.2;
  advanceTo(request + 1.5);
  ASSERT_EQ(a.Requests(), 1);
  EXPECT_EQ(a.w.Log().Count("app open ad failed to load an ad with error : "), 1);
  const double pauses[] = {2, 4, 8, 16, 32, 64, 64};
  int expected = 1;
  for (double pause : pauses) {
    request += 1.0 + pause;
    advanceTo(request - 0.5);
    EXPECT_EQ(a.Requests(), expected) << pause;
    advanceTo(request + 0.5);
    EXPECT_EQ(a.Requests(), ++expected) << pause;
  }
  sdk::MobileAdsClient::Current().Configure(AdmobSim(1.0));
  advanceTo(request + 1.0 + 64 + 1.5);
  EXPECT_TRUE(a.manager->HasAppOpenAd());
  EXPECT_EQ(a.manager->retryAttemptAppOpen, 0);
}

TEST(AdmobAdsManagerTest, AFailedInterstitialLoadIsAskedAgainAtOnce) {
  AdmobWorld a(AdmobSim(1.0, 0.0));
  a.w.Advance(5.3);  // requests at about 0.2, 1.2, 2.2, 3.2, 4.2, 5.2 s
  EXPECT_EQ(sdk::MobileAdsClient::Current().GetCounts().interstitialRequests, 6);
  EXPECT_TRUE(a.manager->isLoading_Inter);
  EXPECT_FALSE(a.manager->HasInterNoVideo());
}

TEST(AdmobAdsManagerTest, AnswersForADestroyedManagerReachNobody) {
  AdmobWorld a;
  a.w.Advance(0.5);  // loads are on their way
  engine::Destroy(a.manager->GetNode());
  a.w.Advance(3);
  EXPECT_EQ(sdk::MobileAdsClient::Current().AppStateChanged.HandlerCount(), 0);
  a.LeaveAndReturn();
  EXPECT_FALSE(sdk::FullScreenOverlay::Current().IsBusy());
}

}  // namespace
