// The native ad views: what they fetch and when, what they fill and register, impressions, refresh, give-back.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Engine.h"
#include "native-ads/Views/BannerNativeAds.h"
#include "native-ads/Views/BannerNativeManager.h"
#include "native-ads/Views/NativeAdsUnitTest.h"
#include "native-ads/Views/UINativeAds.h"
#include "native-ads/tests/NativeAdsWorld.h"
#include "sdk/Analytics.h"
#include "services/Managers/RemoteConfig.h"

namespace nativeads_test {
namespace {

using Mode = testworld::ScriptedNativeAds::Mode;

// Cache requests and realtime requests land in the same list, so the count covers both.
int Asked(const NativeAdsWorld& w, const std::string& unit) {
  return static_cast<int>(std::count(w.ads.asked.begin(), w.ads.asked.end(), unit));
}

// RemoteConfig's values are static and would outlast a test that changes them; resetting on both
// sides keeps the tests independent of their order.
struct ViewsTest : ::testing::Test {
  void SetUp() override { RemoteConfig::ResetToDefaults(); }
  void TearDown() override { RemoteConfig::ResetToDefaults(); }
};

TEST_F(ViewsTest, BannerFetchesUnitOneOnceAtItsFirstFrame) {
  NativeAdsWorld w;
  auto* banner = w.MakeView<BannerNativeAds>();
  EXPECT_TRUE(w.ads.asked.empty()) << "nothing before its first frame";
  w.world.Step();
  ASSERT_EQ(w.ads.asked.size(), 1u);
  EXPECT_EQ(w.ads.asked[0], kUnit1);
  w.ads.Fill();
  w.world.Step();
  ASSERT_TRUE(banner->HoldsAd());
  banner->GetNode()->SetActive(false);
  banner->GetNode()->SetActive(true);
  w.world.Advance(1);
  // Request one is the banner's own from OnStart, request two follows when the take empties the
  // cache. Switching the node off and on adds none, because OnStart does not run again.
  EXPECT_EQ(Asked(w, kUnit1), 2) << "only the cache's own request after the take; no second fetch";
}

TEST_F(ViewsTest, UiViewFetchesOnEveryEnableWithTheUnitOfThatMoment) {
  NativeAdsWorld w;
  w.ads.mode = Mode::Fill;
  auto* view = w.MakeView<UINativeAds>();
  // MakeView already enables the view, so the fetch has set the id before the first frame.
  EXPECT_EQ(view->id, 0);
  w.world.Step();
  ASSERT_TRUE(view->HoldsAd());
  // The shown ad is untouched by this change; the value is read at the next enable.
  RemoteConfig::idNative = 1;
  view->GetNode()->SetActive(false);
  view->GetNode()->SetActive(true);
  EXPECT_EQ(view->id, 1);
  w.world.Step();
  // A lower bound is enough here, because unit 1's cache may also ask once its ad is taken.
  EXPECT_GE(Asked(w, kUnit1), 1);
}

TEST_F(ViewsTest, FillShowsTheAssetsAndRegistersTheWidgets) {
  NativeAdsWorld w;
  w.ads.mode = Mode::Fill;
  auto* ui = w.MakeView<UINativeAds>();
  auto* banner = w.MakeView<BannerNativeAds>();
  // The banner fetches only at its first frame, so a few frames are needed before both views have
  // their answers.
  w.world.Frames(3);
  auto* test = w.MakeView<NativeAdsUnitTest>();
  // No frame passes between this fetch and the checks, so the ad has to come at once from unit 0's
  // cache, which was refilled after the block's take.
  test->Fetch(0);
  for (NativeAdsUnitBase* v : {static_cast<NativeAdsUnitBase*>(ui), static_cast<NativeAdsUnitBase*>(banner),
                               static_cast<NativeAdsUnitBase*>(test)}) {
    ASSERT_TRUE(v->HoldsAd());
    EXPECT_EQ(v->nativeAdsInfo->countTimesFillToUI, 1);
    EXPECT_TRUE(v->nativeAdsInfo->showing);
  }
  auto& ad = *ui->nativeAdsInfo->nativeAd;
  EXPECT_EQ(ui->txtHeadline->Text(), ad.GetHeadlineText());
  EXPECT_EQ(ui->txtAdsAdvertiser->Text(), ad.GetAdvertiserText());
  EXPECT_EQ(ui->txtCallToAction->Text(), ad.GetCallToActionText());
  ASSERT_TRUE(ui->imgAdsIcon->sprite);
  // The sprite covers the full width of the texture, so the two widths must agree.
  EXPECT_EQ(ui->imgAdsIcon->sprite.Rect().width, static_cast<float>(ad.GetIconTexture()->Width()));
  EXPECT_TRUE(ui->imgAdsChoise->sprite);
  EXPECT_FALSE(ui->imgAdsLogo->sprite) << "the block leaves imgAdsLogo alone";
  EXPECT_EQ(ui->nativeAdsInfo->nativeAd->RegisteredNodes().size(), 5u);
  EXPECT_EQ(banner->nativeAdsInfo->nativeAd->RegisteredNodes().size(), 4u) << "no call to action on the banner";
  EXPECT_TRUE(test->imgAdsLogo->sprite) << "the test view shows the first image";
  EXPECT_EQ(test->nativeAdsInfo->nativeAd->RegisteredNodes().size(), 5u);
}

TEST_F(ViewsTest, ANewAdReplacesTheOldOneWhichIsDestroyedAndAFailureKeepsIt) {
  NativeAdsWorld w;
  w.ads.mode = Mode::Fill;
  auto* view = w.MakeView<UINativeAds>();
  w.world.Step();
  ASSERT_TRUE(view->HoldsAd());
  // Keeping the entry here lets the test inspect it after the view has replaced it.
  auto first = view->nativeAdsInfo;
  view->Fetch(0);  // served from the cache the take refilled
  w.world.Step();
  ASSERT_TRUE(view->HoldsAd());
  EXPECT_NE(view->nativeAdsInfo, first);
  // The old ad had one fill and no impression, a state in which a destroyed view would give it
  // back. Replacing it on a living view destroys it all the same.
  EXPECT_TRUE(first->nativeAd->IsDestroyed());
  EXPECT_EQ(w.manager->CachedCount() + 1, w.Counters().Live()) << "the old one did not go back";

  auto shown = view->nativeAdsInfo;
  w.ads.mode = Mode::Fail;
  for (auto& e : w.Cache(0).lstNativeAdInfo) e->DestroyNativeAds();  // nothing cached: the fetch goes out and fails
  w.Cache(0).lstNativeAdInfo.clear();
  view->Fetch(0);
  // The failed request answers with a null entry, which must not clear the ad on screen.
  w.world.Frames(2);
  EXPECT_EQ(view->nativeAdsInfo, shown);
  EXPECT_FALSE(shown->nativeAd->IsDestroyed());
}

TEST_F(ViewsTest, AnUnusedEntryGoesToTheNextViewAndIsDestroyedAfterItsSecondFill) {
  NativeAdsWorld w;
  w.ads.mode = Mode::Fill;
  auto* first = w.MakeView<UINativeAds>();
  w.world.Step();
  ASSERT_TRUE(first->HoldsAd());
  auto entry = first->nativeAdsInfo;
  w.world.Step();
  // Drop the cache's own refill, so the given-back entry is the newest.
  for (auto& e : w.Cache(0).lstNativeAdInfo) e->DestroyNativeAds();
  w.Cache(0).lstNativeAdInfo.clear();
  engine::Destroy(first->GetNode());
  w.world.Step();
  // With one fill and less than a second on screen, the entry has no impression and can still be
  // used, so the destroyed view returns it.
  EXPECT_FALSE(entry->showing);
  EXPECT_FALSE(entry->nativeAd->IsDestroyed());
  ASSERT_EQ(w.Cache(0).lstNativeAdInfo.size(), 1u);

  auto* second = w.MakeView<UINativeAds>();
  // The new view gets the entry inside MakeView, without a frame in between, because a cached
  // entry is handed over directly.
  ASSERT_EQ(second->nativeAdsInfo, entry);
  // The count travels with the entry: one fill from each view makes 2, the number at which a
  // give-back destroys the ad instead of caching it.
  EXPECT_EQ(entry->countTimesFillToUI, 2);
  engine::Destroy(second->GetNode());
  w.world.Step();
  EXPECT_TRUE(entry->nativeAd->IsDestroyed());
  EXPECT_TRUE(w.world.Log().Contains("Destroy Old Native Ads"));
}

TEST_F(ViewsTest, AViewGoneBeforeItsAnswerGivesTheAdBack) {
  NativeAdsWorld w;
  // No mode is set in this world, so the request stays open until Fill answers it, which leaves
  // time to destroy the view first.
  auto* view = w.MakeView<UINativeAds>();
  ASSERT_EQ(w.ads.open.size(), 1u);
  engine::Destroy(view->GetNode());
  w.world.Step();
  w.ads.Fill();
  w.world.Step();
  // The late ad finds no view to show it, yet it is neither lost nor destroyed: one live ad, and
  // that one is in the cache.
  EXPECT_EQ(w.Counters().Live(), 1);
  EXPECT_EQ(w.Cache(0).lstNativeAdInfo.size(), 1u) << "kept for the next view";
}

TEST_F(ViewsTest, ImpressionRefreshAfterThirtySecondsOfGameTime) {
  NativeAdsWorld w;
  w.ads.mode = Mode::Fill;
  // Created inactive, so that the refresh time is in place before the first enable.
  auto* banner = w.MakeView<BannerNativeAds>(false);
  banner->refreshTimeAfterImpression = 30;
  banner->GetNode()->SetActive(true);
  w.world.Advance(1.2);  // loaded in the second frame, on screen for 1 s: the impression
  ASSERT_TRUE(banner->HoldsAd());
  ASSERT_TRUE(banner->nativeAdsInfo->recordImpression);
  // The entry's flag notes the impression itself; the view's own flag needs a refresh time as well
  // and is what a later enable looks at.
  ASSERT_TRUE(banner->isRecordImpression);
  EXPECT_TRUE(w.world.Log().Contains("NativeAds: Impresstion1"));
  auto shown = banner->nativeAdsInfo;

  // Enabled again 10 s later: the check is logged and the ad stays.
  banner->GetNode()->SetActive(false);
  w.world.Advance(10);
  const auto asked = w.ads.asked.size();
  const int cached = w.manager->CachedCount();
  banner->GetNode()->SetActive(true);
  // The impression came about 1 s into the test and this enable is at about 11.2 s, so the logged
  // age is slightly above 10 s; the check stops at the dot.
  EXPECT_TRUE(w.world.Log().Contains("Check Refresh Ads: 10."));
  EXPECT_TRUE(banner->isRecordImpression);
  EXPECT_EQ(w.manager->CachedCount(), cached);
  EXPECT_EQ(w.ads.asked.size(), asked);

  // Enabled again 31 s after the impression: logged, then a new ad.
  banner->GetNode()->SetActive(false);
  // 10 s and 21 s off screen add up to 31 s, just past the refresh time of 30.
  w.world.Advance(21);
  // The first check line also contains the refresh time, so an uncleared log would let the "/30"
  // check below pass without a new line.
  w.world.Log().Clear();
  banner->GetNode()->SetActive(true);
  EXPECT_TRUE(w.world.Log().Contains("Check Refresh Ads: 31."));
  EXPECT_TRUE(w.world.Log().Contains("/30"));
  // The flag falls as soon as the refresh starts, before the new ad has arrived, so the next
  // impression counts afresh.
  EXPECT_FALSE(banner->isRecordImpression);
  w.world.Frames(2);
  ASSERT_TRUE(banner->HoldsAd());
  EXPECT_NE(banner->nativeAdsInfo, shown);
  EXPECT_TRUE(shown->nativeAd->IsDestroyed());
}

TEST_F(ViewsTest, AUiViewWithARefreshDueFetchesTwiceAndKeepsTheLastAnswer) {
  NativeAdsWorld w;
  w.ads.mode = Mode::Fill;
  auto* view = w.MakeView<UINativeAds>(false);
  view->refreshTimeAfterImpression = 30;
  view->GetNode()->SetActive(true);
  w.world.Advance(1.5);
  ASSERT_TRUE(view->isRecordImpression);
  // The refill after the take supplies the ad that the refresh below receives at once.
  ASSERT_EQ(w.Cache(0).lstNativeAdInfo.size(), 1u);
  view->GetNode()->SetActive(false);
  w.world.Advance(31);
  // A different unit for the second fetch makes the two answers distinguishable.
  RemoteConfig::idNative = 1;
  for (auto& e : w.Cache(1).lstNativeAdInfo) e->DestroyNativeAds();  // unit 1 has to go realtime
  w.Cache(1).lstNativeAdInfo.clear();
  // Two fetches start inside this call: the base class's refresh for the old unit 0, then the
  // block's own for unit 1.
  view->GetNode()->SetActive(true);
  // The refresh of unit 0 is served from its cache at once; unit 1's cache is empty, so its ad comes later.
  ASSERT_TRUE(view->HoldsAd());
  auto fromRefresh = view->nativeAdsInfo;
  // The id already names the later fetch while the ad on screen still belongs to unit 0.
  EXPECT_EQ(view->id, 1);
  w.world.Frames(2);
  ASSERT_TRUE(view->HoldsAd());
  EXPECT_NE(view->nativeAdsInfo, fromRefresh);
  EXPECT_TRUE(fromRefresh->nativeAd->IsDestroyed());
}

TEST_F(ViewsTest, WithoutARefreshTimeImpressionsNeverCauseAFetchOrTheCheckLine) {
  NativeAdsWorld w;
  w.ads.mode = Mode::Fill;
  auto* view = w.MakeView<BannerNativeAds>();
  w.world.Advance(1.5);
  ASSERT_TRUE(view->HoldsAd());
  ASSERT_TRUE(view->nativeAdsInfo->recordImpression);
  // The entry has its impression, but a view without a refresh time does not note it, so even 100
  // s later there is nothing to check.
  EXPECT_FALSE(view->isRecordImpression);
  view->GetNode()->SetActive(false);
  w.world.Advance(100);
  view->GetNode()->SetActive(true);
  EXPECT_FALSE(w.world.Log().Contains("Check Refresh Ads"));
}

TEST_F(ViewsTest, StatusLightsInTestModeAndHiddenOtherwise) {
  {
    NativeAdsWorld w(NativeAdsWorld::With([](OrvaneNativeAdsSettings& s) { s.isTest = true; }));
    w.ads.mode = Mode::Fill;
    auto* view = w.MakeView<UINativeAds>();
    auto* status = view->OrvaneNativeAdsStatus.Get();
    EXPECT_TRUE(status->GetNode()->ActiveSelf());
    EXPECT_EQ(status->impressionNotice->color, OrvaneNativeAdsStatus::kOff);
    EXPECT_EQ(status->ClickNotice->color, OrvaneNativeAdsStatus::kOff);
    // 1.5 s is enough for the impression, which needs the ad on screen for 1 s.
    w.world.Advance(1.5);
    EXPECT_EQ(status->impressionNotice->color, OrvaneNativeAdsStatus::kOn);
    EXPECT_EQ(status->ClickNotice->color, OrvaneNativeAdsStatus::kOff) << "the click light never turns green";
  }
  {
    // A scope of its own ends the first world before this one is built, so two managers never
    // meet.
    NativeAdsWorld w;
    auto* view = w.MakeView<UINativeAds>();
    EXPECT_FALSE(view->OrvaneNativeAdsStatus->GetNode()->ActiveSelf());
  }
}

TEST_F(ViewsTest, BannerManagerHidesTheBannerUnlessTheRemoteFlagIsOn) {
  for (bool flag : {false, true}) {
    NativeAdsWorld w;
    // The manager reads the flag in its OnStart, so it has to be set before the step below.
    RemoteConfig::enable_banner_or_native = flag;
    auto* banner = w.MakeView<BannerNativeAds>();
    auto* manager = engine::Node::Create("BannerManager")->AddComponent<BannerNativeManager>();
    // An unset reference is skipped by the manager, so the banner must be assigned before the
    // first frame. With the flag true the node is left as it is, not switched on.
    manager->bannerNative = banner->GetNode();
    w.world.Step();
    EXPECT_EQ(banner->GetNode()->ActiveSelf(), flag);
  }
}

TEST_F(ViewsTest, PaidImpressionsOfTheBlockAndTheBannerAreReportedAsNative) {
  NativeAdsWorld w;
  w.ads.mode = Mode::Fill;  // every scripted ad pays 2,500,000 micro-units
  auto* test = w.MakeView<NativeAdsUnitTest>();
  test->Fetch(0);
  w.world.Advance(1.5);
  ASSERT_TRUE(test->nativeAdsInfo->recordImpression);
  // NativeAdsUnitTest does not override the revenue hook, so its paid impression sends no event.
  EXPECT_TRUE(sdk::AnalyticsClient::Current().Events().empty()) << "the test view reports nothing";

  w.MakeView<UINativeAds>();
  w.MakeView<BannerNativeAds>();
  w.world.Advance(1.5);
  const auto& events = sdk::AnalyticsClient::Current().Events();
  // The test view had its impression earlier, so these two events belong to the block and the
  // banner, one each.
  ASSERT_EQ(events.size(), 2u);
  for (const auto& e : events) {
    EXPECT_EQ(e.name, "ad_impression");
    ASSERT_TRUE(e.Find("ad_format"));
    EXPECT_EQ(std::get<std::string>(e.Find("ad_format")->value), "native");
    EXPECT_EQ(std::get<std::string>(e.Find("ad_platform")->value), "Android");
    // The report is in whole currency units: 2,500,000 / 1,000,000 = 2.5.
    EXPECT_DOUBLE_EQ(std::get<double>(e.Find("value")->value), 2.5);
  }
}

TEST_F(ViewsTest, EveryLoadedAdIsDestroyedOrStillHeld) {
  NativeAdsWorld w;
  w.ads.mode = Mode::Fill;
  auto* a = w.MakeView<UINativeAds>();
  auto* b = w.MakeView<BannerNativeAds>();
  // Each round enables the block again and so fetches again, which keeps ads moving between
  // loader, cache and view.
  for (int i = 0; i < 20; ++i) {
    a->GetNode()->SetActive(false);
    a->GetNode()->SetActive(true);
    w.world.Advance(0.7);
  }
  engine::Destroy(b->GetNode());
  w.world.Advance(2);
  // After the banner is gone, an ad can live only in the cache or on the block; a live count above
  // this sum means an ad nobody owns.
  int held = w.manager->CachedCount() + (a->HoldsAd() ? 1 : 0);
  EXPECT_EQ(w.Counters().Live(), held);
  EXPECT_EQ(w.Counters().leaked, 0);
}

}  // namespace
}  // namespace nativeads_test
