// The mediation manager and the ads facade over the mediation stand-in, through the real frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "services/tests/AdsTestWorld.h"

namespace {

using adstest::AdsWorld;

// Gives the recorded time of each rewarded load request in call order, the first load included.
// The difference between two neighbours is therefore one retry wait, and the length is the number
// of loads so far.
std::vector<double> LoadTimes() {
  std::vector<double> out;
  for (const auto& c : sdk::CallRecorder::Current().Find("mediation", "LoadRewardedAd")) out.push_back(c.realTime);
  return out;
}

TEST(MaxAdsManager, StartsTheSdksThenKeepsARewardedAdLoaded) {
  AdsWorld w;
  const auto calls = sdk::CallRecorder::Current().Names("mediation");
  // Stops the test before the three index reads below if fewer calls were recorded.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "InitializeSdk");
  EXPECT_EQ(calls[1], "LoadRewardedAd");
  EXPECT_EQ(calls[2], "CreateMRec");
  // The MREC is created at the origin; its real place is set later through UpdateRectPosition.
  EXPECT_EQ(sdk::CallRecorder::Current().Find("mediation", "CreateMRec")[0].args, "unit=fedcba9876543210 x=0 y=0");
  EXPECT_TRUE(w.mediation.IsRewardedAdReady(adstest::kRewardedUnit));
  EXPECT_FALSE(w.max->adsIsShowing);
  w.Advance(0.1);
  EXPECT_TRUE(w.world.Log().Contains("Initialize the Facebook SDK"));
  EXPECT_EQ(sdk::CallRecorder::Current().Names("social"),
            (std::vector<std::string>{"Init", "ActivateApp", "SetAutoLogAppEventsEnabled"}));
}

TEST(MaxAdsManager, ASocialSdkThatFailsOnlyLogsAndAHiddenGameStandsStill) {
  // With false the start is left to the test's own frames, so the social client can still be set
  // to fail before the manager calls it.
  AdsWorld w(AdsWorld::Settings(), false);
  sdk::SocialClient::Current().Configure({false, 0});
  w.Advance(0.2);
  EXPECT_TRUE(w.world.Log().Contains("Failed to Initialize the Facebook SDK"));
  EXPECT_TRUE(w.mediation.IsRewardedAdReady(adstest::kRewardedUnit)) << "ads are unaffected";
  // The argument tells whether the game is visible: false stops scaled time at 0, true brings it
  // back to 1.
  sdk::SocialClient::Current().SimulateHideGame(false);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  sdk::SocialClient::Current().SimulateHideGame(true);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST(MaxAdsManager, FailedLoadsBackOffTwoFourUpToSixtyFourAndASuccessResetsTheSequence) {
  auto s = AdsWorld::Settings();
  // A fill rate of 0 makes every load fail, so the retry sequence runs without a success in
  // between.
  s.rewarded.fillRate = 0;
  AdsWorld w(s);
  // The waits add up to 190 s, and the extra second takes in the frames lost between an answer and
  // the next request. That gives eight loads: the first one and seven retries. A ninth would need
  // another 64 s.
  w.Advance(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
  auto times = LoadTimes();
  ASSERT_EQ(times.size(), 8u);
  const double frame = 1.0 / 60;
  const std::vector<double> expected = {2, 4, 8, 16, 32, 64, 64};
  // Each gap holds the wait plus about one frame, because timers and answers are only noticed on
  // frame boundaries. The tolerance of 2.5 frames is about 0.04 s, far less than the distance
  // between two steps of the sequence.
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(times[i + 1] - times[i], expected[i] + frame, 2.5 * frame) << "retry " << i + 1;
  // The eighth load has failed too and has been counted, while its retry is still waiting.
  EXPECT_EQ(w.max->retryAttemptRewarded, 8);  // unbounded counter, capped delay

  // The next load fills: the counter resets, and after one more failure the wait is 2 s again.
  s.rewarded.fillRate = 1;
  w.SetSettings(s);
  // The pending retry may be up to 64 s away, so the limit of 70 s covers the longest wait.
  ASSERT_TRUE(w.RunUntil([&] { return w.mediation.IsRewardedAdReady(adstest::kRewardedUnit); }, 70));
  EXPECT_EQ(w.max->retryAttemptRewarded, 0);
  // The ad already loaded can still be shown. It is the reload after its close that fails, which
  // takes the counter from 0 to 1.
  s.rewarded.fillRate = 0;
  w.SetSettings(s);
  w.ads->ShowReward(nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return w.max->retryAttemptRewarded == 1; }));
  const double failedAt = w.world.Engine().Time().unscaledTime;
  const std::size_t before = LoadTimes().size();
  // 2.1 s is just over the first wait of 2 s and well short of the second of 4 s, so exactly one
  // more load is expected. Without the reset the wait would be far longer and no load would appear
  // here.
  w.Advance(2.1);
  ASSERT_EQ(LoadTimes().size(), before + 1);
  EXPECT_NEAR(LoadTimes().back() - failedAt, 2, 2.5 * frame);
}

TEST(MaxAdsManager, TheRewardRunsAtTheEndOfTheFrameOfTheCloseAndTheFlagFallsFiveSecondsLater) {
  AdsWorld w;
  // The -1 start value makes the frame comparison below fail if the close is never delivered,
  // since completeFrame is set by the reward itself.
  std::int64_t hiddenFrame = -1, completeFrame = -1;
  int completes = 0;
  bool completedInsideHidden = false;
  // Added after the manager's own handler, so it runs just after it in the same delivery.
  w.mediation.OnRewardedAdHiddenEvent.Add(nullptr, [&](const std::string&, const sdk::MediationAdInfo&) {
    hiddenFrame = engine::Time::FrameCount();
    // If the manager ran the reward directly in its own close handler, completes would already be
    // 1 at this point.
    completedInsideHidden = completes > 0;
  });
  w.ads->ShowReward([&] {
    ++completes;
    completeFrame = engine::Time::FrameCount();
  });
  EXPECT_TRUE(w.max->adsIsShowing) << "raised by the show itself";
  ASSERT_TRUE(w.RunUntil([&] { return completes > 0; }, 10));
  EXPECT_EQ(completes, 1);
  // Together with the next check this pins the moment: the same frame as the close, but after its
  // delivery has finished.
  EXPECT_EQ(completeFrame, hiddenFrame);
  EXPECT_FALSE(completedInsideHidden);
  // The stored continuation is emptied once it has run, so a later close cannot pay it again.
  EXPECT_FALSE(w.max->onComplete);
  // A new load starts at once after the close.
  EXPECT_EQ(sdk::CallRecorder::Current().Count("mediation", "LoadRewardedAd"), 2);
  // 4.9 s and then 0.2 s more bracket the 5 s delay from both sides.
  w.Advance(4.9);
  EXPECT_TRUE(w.max->adsIsShowing) << "an app-open ad right after the close would still be held back";
  w.Advance(0.2);
  EXPECT_FALSE(w.max->adsIsShowing);
  w.Advance(5);
  EXPECT_EQ(completes, 1) << "at most once per request";
}

TEST(MaxAdsManager, ADisplayFailureRunsTheFailureOnceReloadsAndLowersTheFlagFiveSecondsLater) {
  auto s = AdsWorld::Settings();
  // Loads still succeed here; it is each attempt to show the ad that fails.
  s.rewarded.displayFailureRate = 1;
  AdsWorld w(s);
  int completes = 0, fails = 0;
  // Calls the manager directly because this test needs to pass a failure continuation as well.
  w.max->ShowRewardedAds([&] { ++completes; }, [&] { ++fails; });
  EXPECT_TRUE(w.max->adsIsShowing);
  w.Step(2);
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(sdk::CallRecorder::Current().Count("mediation", "LoadRewardedAd"), 2) << "a new load at once";
  EXPECT_TRUE(w.max->onComplete) << "the continuations stay stored";
  EXPECT_FALSE(w.overlay.IsBusy());
  w.Advance(4.9);
  EXPECT_TRUE(w.max->adsIsShowing);
  w.Advance(0.2);
  EXPECT_FALSE(w.max->adsIsShowing) << "lowered as after a close, so app-open ads are not blocked for the launch";
  // The completion is still stored and another ad is being loaded, so the extra 10 s show that
  // neither leads to a late reward.
  w.Advance(10);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(fails, 1);
}

TEST(MaxAdsManager, TwoRequestsBeforeACloseRunOnlyTheSecondCallersReward) {
  AdsWorld w;
  std::vector<std::string> got;
  w.ads->ShowReward([&] { got.push_back("first"); });
  // Two frames bring the first ad up, so the second request arrives while it is showing.
  w.Step(2);
  ASSERT_TRUE(w.overlay.IsVisible());
  w.ads->ShowReward([&] { got.push_back("second"); });  // no ad ready: only the continuations change
  // Waits for the close as well as for a reward; the further second would reveal a late call of
  // the first continuation.
  ASSERT_TRUE(w.RunUntil([&] { return !w.overlay.IsBusy() && !got.empty(); }, 10));
  w.Advance(1);
  EXPECT_EQ(got, (std::vector<std::string>{"second"}));
}

TEST(MaxAdsManager, ARequestWithNoAdLoadedIsDroppedAndALaterOneWorks) {
  auto s = AdsWorld::Settings();
  // Equal bounds fix the latency at 3 s, so no ad is ready when the first request is made.
  s.rewarded.loadLatencyMin = s.rewarded.loadLatencyMax = 3;
  AdsWorld w(s);
  int completes = 0;
  // The two requests add different amounts, so the sum tells which of them ran: 10 is the later
  // one alone, 11 would be both and 1 the dropped one alone.
  w.ads->ShowReward([&] { completes += 1; });
  EXPECT_FALSE(w.max->adsIsShowing);
  EXPECT_EQ(sdk::CallRecorder::Current().Count("mediation", "ShowRewardedAd"), 0);
  w.Advance(3);
  EXPECT_EQ(completes, 0) << "the dropped request never completes, not even once an ad has loaded";
  ASSERT_TRUE(w.mediation.IsRewardedAdReady(adstest::kRewardedUnit));
  w.ads->ShowReward([&] { completes += 10; });
  ASSERT_TRUE(w.RunUntil([&] { return completes > 0; }, 10));
  EXPECT_EQ(completes, 10);
}

TEST(MaxAdsManager, ACloseWithoutAContinuationStillReloadsAndLowersTheFlag) {
  AdsWorld w;
  // Both continuations are empty, so the close path must not call them blindly and must still do
  // its other work.
  w.max->ShowRewardedAds(nullptr, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return !w.overlay.IsBusy(); }, 10));
  w.Step(2);
  EXPECT_EQ(sdk::CallRecorder::Current().Count("mediation", "LoadRewardedAd"), 2);
  w.Advance(5.1);
  EXPECT_FALSE(w.max->adsIsShowing);
}

TEST(MaxAdsManager, AnswersForADestroyedManagerReachNobody) {
  auto s = AdsWorld::Settings();
  s.rewarded.fillRate = 0;
  // A latency of exactly 1 s keeps the answer under way until after the manager has been
  // destroyed.
  s.rewarded.loadLatencyMin = s.rewarded.loadLatencyMax = 1;
  AdsWorld w(s, false);
  w.Step(2);  // started, initialised; the first load is on its way
  engine::Destroy(w.max->GetNode());
  w.Step();
  // Two events stand in for the manager's subscriptions. A handler left behind would be called on
  // a destroyed object when the failure arrives.
  EXPECT_EQ(w.mediation.OnRewardedAdLoadFailedEvent.HandlerCount(), 0);
  EXPECT_EQ(w.mediation.OnMRecAdRevenuePaidEvent.HandlerCount(), 0);
  // 10 s covers the 1 s load and the 2 s first retry wait, so a surviving retry would raise the
  // count to 2.
  w.Advance(10);  // the failure arrives; no retry is scheduled by anybody
  EXPECT_EQ(sdk::CallRecorder::Current().Count("mediation", "LoadRewardedAd"), 1);
}

TEST(AdsManager, TestModeGrantsAtOnceEveryTimeAndShowsNoMrec) {
  auto s = AdsWorld::Settings();
  // With nothing ever loaded, the rewards below cannot come from a real ad.
  s.rewarded.fillRate = 0;
  AdsWorld w(s);
  w.ads->isTest = true;
  int completes = 0;
  w.ads->ShowReward([&] { ++completes; });
  w.ads->ShowReward([&] { ++completes; });
  w.ads->ShowReward(nullptr);
  // Read without running a frame: in test mode the reward is called inside ShowReward. The request
  // with nullptr adds nothing and must not crash.
  EXPECT_EQ(completes, 2);
  w.ads->ShowMrec();
  EXPECT_EQ(sdk::CallRecorder::Current().Count("mediation", "ShowRewardedAd"), 0);
  EXPECT_EQ(sdk::CallRecorder::Current().Count("mediation", "ShowMRec"), 0);
  // The flag is read at each call, so the same ShowMrec now reaches the mediation.
  w.ads->isTest = false;
  w.ads->ShowMrec();
  EXPECT_TRUE(w.mediation.IsMRecShown(adstest::kMRecUnit));
}

TEST(MaxAdsManager, TheMrecIsShownMovedAndHiddenAndPaysItsImpressions) {
  AdsWorld w;
  w.ads->ShowMrec();
  w.max->UpdateRectPosition({20, 100});
  w.Step();
  EXPECT_TRUE(w.mediation.IsMRecShown(adstest::kMRecUnit));
  EXPECT_EQ(w.mediation.MRecPosition(adstest::kMRecUnit), (engine::Vector2{20, 100}));
  // Showing the MREC has paid one impression, which reaches analytics as one event.
  EXPECT_EQ(sdk::AnalyticsClient::Current().Events().size(), 1u);
  w.Advance(30.1);
  EXPECT_EQ(sdk::AnalyticsClient::Current().Events().size(), 2u) << "a refresh is a new impression";
  w.max->HideMRec();
  // 60 s would be long enough for further refreshes, so the unchanged count shows that a hidden
  // MREC earns nothing.
  w.Advance(60);
  EXPECT_EQ(sdk::AnalyticsClient::Current().Events().size(), 2u);
}

// Counts the fingers that came down and reached the game's own frame.
struct TouchCounter : engine::Component {
  // Points to a counter owned by the test and must be set before the first finger comes down.
  int* began = nullptr;
  void OnUpdate() override {
    for (const auto& t : engine::Input::Touches())
      if (t.phase == engine::TouchPhase::Began) ++*began;
  }
};

TEST(MaxAdsManager, ATapOnTheShownMrecClicksItAndStopsThere) {
  struct Case {
    const char* what;
    bool shown;
    bool inside;
    bool fullScreenAdUp;
    int clicks;
    int reachedGame;  // -1: not checked (the full-screen ad takes every finger itself)
  };
  const Case cases[] = {
      {"inside the shown MREC", true, true, false, 1, 0},
      {"beside the shown MREC", true, false, false, 0, 1},
      {"where a hidden MREC was", false, true, false, 0, 1},
      {"while a full-screen ad is up", true, true, true, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdsWorld w;
    int clicks = 0, began = 0;
    w.mediation.OnMRecAdClickedEvent.Add(nullptr, [&](const std::string&, const sdk::MediationAdInfo&) { ++clicks; });
    engine::Node::Create("game")->AddComponent<TouchCounter>()->began = &began;
    w.ads->ShowMrec();
    w.max->UpdateRectPosition({20, 100});
    w.Step();
    if (!c.shown) {
      w.max->HideMRec();
      w.Step();
    }
    if (c.fullScreenAdUp) {
      // An overlay with default content is enough to stand for a full-screen ad in front of the
      // MREC.
      ASSERT_TRUE(w.overlay.Show({}));
      w.Step();
    }
    // MREC positions are in density-independent units from the top left, while touches are in
    // pixels from the bottom, hence the factor d and the subtraction from h. For a 300 x 250 MREC
    // at (20, 100) the centre is (170, 225). The outside point lies at 360, 10 units below the
    // bottom edge at 350.
    const float d = w.mediation.GetScreenDensity();
    const float h = static_cast<float>(engine::Screen::Height());
    const engine::Vector2 inside{(20 + 150) * d, h - (100 + 125) * d};
    const engine::Vector2 at = c.inside ? inside : engine::Vector2{inside.x, h - (100 + 260) * d};
    engine::Input::System().FingerDown(0, at);
    // A frame between down and up lets the game see the Began phase before the finger is lifted.
    w.Step();
    engine::Input::System().FingerUp(0, at);
    w.Step(2);
    EXPECT_EQ(clicks, c.clicks);
    if (c.reachedGame >= 0) {
      EXPECT_EQ(began, c.reachedGame);
    }
  }
}

}  // namespace
