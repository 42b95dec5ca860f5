// The native ads manager's cache, realtime requests, give-back, expiry and unit lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "native-ads/tests/NativeAdsWorld.h"

namespace nativeads_test {
namespace {

using State = NativeAdsLoader_Realtime::NativeAdsLoaderState;

// Every answer a caller received, in order (nullptr for "nothing").
struct Answers {
  std::vector<NativeAdsInfoPtr> got;
  OrvaneNativeAdsManager::OnCompleteType Callback() {
    // The callback captures this, so an Answers object must stay in place while a request can
    // still answer it.
    return [this](NativeAdsInfoPtr e) { got.push_back(std::move(e)); };
  }
};

TEST(NativeAdsManager, EmptyCacheGoesRealtimeWithoutTimeOutAndAFailureAnswersNothing) {
  NativeAdsWorld w;
  Answers a;
  // Nothing is cached at set-up, so the request goes out at once instead of being served.
  w.manager->RequestNativeAdsByUnit(0, a.Callback());
  ASSERT_EQ(w.ads.open.size(), 1u);
  EXPECT_EQ(w.ads.open[0].adUnitId, kUnit0);
  EXPECT_TRUE(w.world.Log().Contains("Load Ads Realtime"));
  w.world.Advance(10);  // no time-out in cache-first mode
  EXPECT_TRUE(a.got.empty());
  w.ads.Fail();
  w.world.Step();
  // A failure still answers, exactly once and with a null entry, so the caller is not left
  // waiting.
  ASSERT_EQ(a.got.size(), 1u);
  EXPECT_EQ(a.got[0], nullptr);
  EXPECT_TRUE(w.world.Log().Contains("Callback:Failed"));
}

TEST(NativeAdsManager, EmptyCacheRealtimeAdReachesTheCallerThroughTheCache) {
  NativeAdsWorld w;
  Answers a;
  w.manager->RequestNativeAdsByUnit(1, a.Callback());
  w.ads.Fill();
  w.world.Step();
  ASSERT_EQ(a.got.size(), 1u);
  ASSERT_TRUE(a.got[0] && a.got[0]->nativeAd);
  // Serial numbers start at 0, so the first loaded ad carries 0 although it belongs to unit 1.
  EXPECT_EQ(a.got[0]->nativeAdsID, 0);
  // Fills are counted when a view shows the ad, not when the cache hands it over.
  EXPECT_EQ(a.got[0]->countTimesFillToUI, 0);
  // The take emptied the cache of unit 1, so it asks for the next ad at once.
  ASSERT_EQ(w.ads.open.size(), 1u);
  EXPECT_EQ(w.ads.open[0].adUnitId, kUnit1);
  // The live ad is the caller's; the follow-up request is still open and has loaded nothing.
  EXPECT_EQ(w.Counters().Live(), 1);
}

TEST(NativeAdsManager, EmptyChecksRunOnRealTimeFromSetUpAndTheTakeRestartsThem) {
  NativeAdsWorld w;
  engine::Time::SetTimeScale(0);  // game time stopped: the cache still counts
  w.world.Advance(19.9);
  EXPECT_TRUE(w.ads.asked.empty()) << "no request at set-up";
  // 19.9 + 0.2 = 20.1 s crosses the default interval of 20 s.
  w.world.Advance(0.2);
  ASSERT_EQ(w.ads.open.size(), 2u) << "one cache request per unit after 20 s";
  w.ads.Fill(0);
  // Answered requests leave the open list, so index 0 now means the second one, for unit 1.
  w.ads.Fail(0);
  w.world.Step();
  ASSERT_EQ(w.Cache(0).lstNativeAdInfo.size(), 1u);

  w.world.Advance(5);
  Answers a;
  w.manager->RequestNativeAdsByUnit(0, a.Callback());
  ASSERT_EQ(a.got.size(), 1u) << "a cached entry is handed over at once";
  ASSERT_EQ(w.ads.open.size(), 1u) << "the take that empties the cache requests at once";
  w.ads.Fail();
  w.world.Step();
  // Failed: the next try comes when the empty-check timer, restarted at the take, runs out 20 s after it.
  auto askedForUnit0 = [&] { return std::count(w.ads.asked.begin(), w.ads.asked.end(), kUnit0); };
  const auto asked = askedForUnit0();
  // The take came at about 25 s. A timer still running from the first check at 20 s would fire at
  // about 40 s, inside this wait that ends near 45 s, so silence here proves the restart.
  w.world.Advance(19.8);
  EXPECT_EQ(askedForUnit0(), asked);
  w.world.Advance(0.3);
  EXPECT_EQ(askedForUnit0(), asked + 1);
  // Hands the taken ad back, so the test does not end with an ad outside the cache.
  w.manager->CheckAddToCacheOrDestroyOldNativeAds(0, a.got[0]);
}

TEST(NativeAdsManager, NewestFirstAndAGivenBackEntryIsHandedOutNext) {
  NativeAdsWorld w;
  w.FillCache(0, 3);  // serials 0, 1, 2
  Answers a;
  w.manager->RequestNativeAdsByUnit(0, a.Callback());
  ASSERT_EQ(a.got.size(), 1u);
  EXPECT_EQ(a.got[0]->nativeAdsID, 2);
  // The logged count is what remains after the take: 3 - 1 = 2.
  EXPECT_TRUE(w.world.Log().Contains("Get: + 0 id=2 _ Count=2"));

  a.got[0]->SetTimesFillToUI();  // shown once, no impression: it may go back
  w.manager->CheckAddToCacheOrDestroyOldNativeAds(0, a.got[0]);
  EXPECT_TRUE(w.world.Log().Contains("Add To Cache"));
  w.manager->RequestNativeAdsByUnit(0, a.Callback());
  w.manager->RequestNativeAdsByUnit(0, a.Callback());
  // Three takes empty the cache again: the returned entry comes first, then the older ones from
  // new to old.
  w.manager->RequestNativeAdsByUnit(0, a.Callback());
  ASSERT_EQ(a.got.size(), 4u);
  EXPECT_EQ(a.got[1]->nativeAdsID, 2);
  EXPECT_EQ(a.got[1]->countTimesFillToUI, 1) << "given back unchanged";
  EXPECT_EQ(a.got[2]->nativeAdsID, 1);
  EXPECT_EQ(a.got[3]->nativeAdsID, 0);
  // All three ads are with the caller and none was destroyed; the request sent when the cache ran
  // empty is still unanswered.
  EXPECT_EQ(w.Counters().Live(), 3);
}

TEST(NativeAdsManager, GiveBackKeepsOnlyUnusedEntries) {
  struct Case {
    bool impression;
    int fills;
    bool backInCache;
  };
  // An entry may go back with no impression and fewer than two fills. One fill returns to the
  // cache, two do not, and an impression rules it out even at zero fills.
  for (Case c : {Case{false, 0, true}, Case{false, 1, true}, Case{false, 2, false}, Case{true, 0, false},
                 Case{true, 1, false}}) {
    NativeAdsWorld w;
    w.FillCache(1, 1);
    Answers a;
    w.manager->RequestNativeAdsByUnit(1, a.Callback());
    ASSERT_EQ(a.got.size(), 1u);
    NativeAdsInfoPtr e = a.got[0];
    if (c.impression) e->SetRecordImpression();
    for (int i = 0; i < c.fills; ++i) e->SetTimesFillToUI();
    EXPECT_EQ(e->Old(), !c.backInCache);
    w.manager->CheckAddToCacheOrDestroyOldNativeAds(1, e);
    // The take left this cache empty and its refill request is unanswered, so an entry found here
    // can only be the one given back.
    EXPECT_EQ(w.Cache(1).lstNativeAdInfo.size(), c.backInCache ? 1u : 0u) << c.impression << c.fills;
    EXPECT_EQ(e->nativeAd->IsDestroyed(), !c.backInCache);
    EXPECT_EQ(w.world.Log().Contains("Destroy Old Native Ads"), !c.backInCache);
  }
}

TEST(NativeAdsManager, TwoRequestsWhileOneIsInFlightAnswerOnlyTheSecondCaller) {
  NativeAdsWorld w;
  Answers first, second;
  w.manager->RequestNativeAdsByUnit(0, first.Callback());
  // The loader already has a request in flight, so this call sends none; its callback takes the
  // place of the first caller's.
  w.manager->RequestNativeAdsByUnit(0, second.Callback());
  EXPECT_TRUE(w.world.Log().Contains("Requesting"));
  ASSERT_EQ(w.ads.open.size(), 1u) << "one request in flight per loader";
  w.ads.Fill();
  w.world.Step();
  EXPECT_TRUE(first.got.empty());
  ASSERT_EQ(second.got.size(), 1u);
  EXPECT_TRUE(second.got[0]);
}

TEST(NativeAdsManager, RealtimeFirstTimeOutAnswersTwice) {
  auto realtime = [](OrvaneNativeAdsSettings& s) { s.activeRequestRealTime = true; };

  {  // the ad comes after 1 s, the time-out 2 s later answers again with what the cache holds (nothing)
    NativeAdsWorld w(NativeAdsWorld::With(realtime));
    Answers a;
    w.manager->RequestNativeAdsByUnit(0, a.Callback());
    w.world.Advance(1);
    w.ads.Fill();
    w.world.Step();
    ASSERT_EQ(a.got.size(), 1u);
    EXPECT_TRUE(a.got[0]);
    // 1 s before the fill and 1.9 s here make about 2.9 s, still under the default time-out of 3;
    // the next 0.2 s crosses it.
    w.world.Advance(1.9);
    EXPECT_EQ(a.got.size(), 1u);
    w.world.Advance(0.2);
    ASSERT_EQ(a.got.size(), 2u);
    // An ad that arrived in time does not cancel the time-out, so callers must accept a second
    // answer, and that one may be null.
    EXPECT_EQ(a.got[1], nullptr);
  }
  {  // the time-out comes first: a cached entry now, the late ad later to the same caller
    NativeAdsWorld w(NativeAdsWorld::With(realtime));
    w.FillCache(0, 1);
    Answers a;
    w.manager->RequestNativeAdsByUnit(0, a.Callback());
    ASSERT_EQ(w.ads.open.size(), 1u);
    w.world.Advance(3.1);
    // The time-out hands out the cached entry but leaves the realtime request open, which is why a
    // second answer can follow.
    ASSERT_EQ(a.got.size(), 1u);
    ASSERT_TRUE(a.got[0]);
    EXPECT_EQ(a.got[0]->nativeAdsID, 0);
    // The take emptied the cache: a cache request joined the realtime one still in flight.
    ASSERT_EQ(w.ads.open.size(), 2u);
    w.ads.Fill(0);  // the realtime one
    w.world.Step();
    ASSERT_EQ(a.got.size(), 2u);
    ASSERT_TRUE(a.got[1]);
    // The cached ad took serial 0, so the late realtime ad is number 1.
    EXPECT_EQ(a.got[1]->nativeAdsID, 1);
  }
  {  // -1: never a time-out
    NativeAdsWorld w(NativeAdsWorld::With([](OrvaneNativeAdsSettings& s) {
      s.activeRequestRealTime = true;
      s.requestTimeOut = -1;
    }));
    Answers a;
    w.manager->RequestNativeAdsByUnit(0, a.Callback());
    w.world.Advance(60);
    EXPECT_TRUE(a.got.empty());
  }
}

TEST(NativeAdsManager, TimeOutCountsGameTime) {
  NativeAdsWorld w(NativeAdsWorld::With([](OrvaneNativeAdsSettings& s) { s.activeRequestRealTime = true; }));
  Answers a;
  w.manager->RequestNativeAdsByUnit(0, a.Callback());
  engine::Time::SetTimeScale(0.5f);
  // At half speed 5.9 s of real time are 2.95 s of game time, short of 3; the next 0.2 s brings it
  // to 3.05.
  w.world.Advance(5.9);
  EXPECT_TRUE(a.got.empty());
  w.world.Advance(0.2);
  EXPECT_EQ(a.got.size(), 1u);
}

TEST(NativeAdsManager, ExpiryByTheWholeAge) {
  struct Case {
    int minutes;
    bool removed;
  };
  // 1 h 10 min has a minute part of 10, but it is 70 minutes old: stale.
  for (Case c : {Case{29, false}, Case{31, true}, Case{70, true}, Case{91, true}, Case{120, true}}) {
    NativeAdsWorld w;
    w.FillCache(0, 2);
    auto& cache = w.Cache(0).lstNativeAdInfo;
    const engine::DateTime now = engine::Time::Now();
    // Dating the entries back, rather than running the clock, leaves just one expiry pass in the
    // wait below. 120 minutes are 2 h 0 min, so a minute part alone would read 0 there.
    for (auto& e : cache) e->dateTime = now + engine::TimeSpan::FromSeconds(-60LL * c.minutes);
    cache[0]->SetShowing(true);  // an entry a view holds is never expired
    // The pass may drop the entry from the list, so the ad is kept here for the check afterwards.
    auto ad = cache[1]->nativeAd;
    w.world.Advance(30.5);  // one expiry pass (30 s of real time after set-up)
    // The shown entry stays even at 120 minutes, so a stale age brings the count from 2 down to 1,
    // not to 0.
    EXPECT_EQ(cache.size(), c.removed ? 1u : 2u) << c.minutes << " min";
    EXPECT_EQ(ad->IsDestroyed(), c.removed) << c.minutes << " min";
  }
}

TEST(NativeAdsManager, TestModeUsesTheTrimmedTestUnitForEveryRequest) {
  NativeAdsWorld w(NativeAdsWorld::With([](OrvaneNativeAdsSettings& s) { s.isTest = true; }));
  // Set after the manager is up and with white space around it, so the id has to be read and
  // trimmed when a request is made.
  w.manager->nativeAdsTestID = "  ca-app-pub-3940256099942544/2247696110 \n";
  w.manager->RequestNativeAdsByUnit(1, {});
  // The call above went through the realtime loader; this one goes through the cache, so both
  // paths are covered.
  w.Cache(0).RequestAdsAddToCache();
  ASSERT_EQ(w.ads.asked.size(), 2u);
  EXPECT_EQ(w.ads.asked[0], "ca-app-pub-3940256099942544/2247696110");
  EXPECT_EQ(w.ads.asked[1], "ca-app-pub-3940256099942544/2247696110");
}

TEST(NativeAdsManager, AUnitPastTheListIsServedByUnitZero) {
  NativeAdsWorld w;
  Answers a;
  w.manager->RequestNativeAdsByUnit(5, a.Callback());
  EXPECT_TRUE(w.world.Log().Contains("Cant find AdsLoader Cache: 5"));
  EXPECT_TRUE(w.world.Log().Contains("Cant find AdsLoader RealTime: 5"));
  // One request for index 5 logs three lines: the cache lookup, the realtime lookup and the unit
  // identifier each miss.
  EXPECT_TRUE(w.world.Log().Contains("out of position Native Ads: 5"));
  ASSERT_EQ(w.ads.open.size(), 1u);
  EXPECT_EQ(w.ads.open[0].adUnitId, kUnit0);
  w.ads.Fill();
  w.world.Step();
  ASSERT_EQ(a.got.size(), 1u);
  EXPECT_TRUE(a.got[0]);
}

TEST(NativeAdsManager, LibraryLinesOnlyWithIsLogButLookupFaultsAlways) {
  NativeAdsWorld w(NativeAdsWorld::With([](OrvaneNativeAdsSettings& s) { s.isLog = false; }));
  // An empty callback is accepted: the request runs and nobody is told.
  w.manager->RequestNativeAdsByUnit(5, {});
  EXPECT_FALSE(w.world.Log().Contains("Load Ads Realtime"));
  EXPECT_FALSE(w.world.Log().Contains("out of position Native Ads"));
  EXPECT_TRUE(w.world.Log().Contains("Cant find AdsLoader Cache: 5"));
}

TEST(NativeAdsManager, MissingSettingsLeaveTheLibraryIdle) {
  NativeAdsWorld w(nullptr);
  EXPECT_TRUE(w.world.Log().Contains("Cant find Assets OrvaneNativeAdsSetting in Resources/OrvaneNativeAdsSetting"));
  Answers a;
  w.manager->RequestNativeAdsByUnit(0, a.Callback());
  // The answer comes within the call, without a frame, since there is no loader to wait for.
  ASSERT_EQ(a.got.size(), 1u);
  EXPECT_EQ(a.got[0], nullptr);
  // 120 s would hold six empty-cache checks at the default 20 s, yet no request goes out.
  w.world.Advance(120);
  EXPECT_TRUE(w.ads.asked.empty());
  EXPECT_EQ(w.manager->GetNativeAdsIDByID(0), "");
  EXPECT_EQ(w.manager->GetNativeAdsLoader_Cache(0), nullptr);
}

TEST(NativeAdsManager, KeepsTheFirstManagerAcrossScenes) {
  NativeAdsWorld w;
  // A Ref reads as false once its component is destroyed, which the check below relies on; a raw
  // pointer would dangle.
  engine::Ref<OrvaneNativeAdsManager> second = engine::Node::Create("Another")->AddComponent<OrvaneNativeAdsManager>();
  w.world.Step();
  EXPECT_EQ(OrvaneNativeAdsManager::Instance.Get(), w.manager);
  EXPECT_FALSE(second) << "the newcomer removed itself";
  // Living in the persistent scene lets the manager outlast scene changes.
  EXPECT_EQ(w.manager->GetNode()->GetScene(), &w.world.Engine().PersistentScene());
}

TEST(NativeAdsManager, ClicksRaiseBothCallbacksForEveryUnit) {
  NativeAdsWorld w;
  int banner = 0, normal = 0;
  w.manager->OnClickBanner = [&] { ++banner; };
  w.manager->OnClickNativeNormal = [&] { ++normal; };
  w.manager->OnNativeAdClicked(0);
  w.manager->OnNativeAdClicked(1);
  // Each click raises both callbacks whatever its unit index, so two clicks bring both counters to
  // 2.
  EXPECT_EQ(banner, 2);
  EXPECT_EQ(normal, 2);
}

}  // namespace
}  // namespace nativeads_test
