// The mobile ads client's native ads: answers come later, ads are counted, impressions follow what is on screen.
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"
#include "sdk/AdLoader.h"
#include "sdk/NativeAdService.h"
#include "sdk/NativeAdSimulation.h"
#include "tests/support/ScriptedNativeAds.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiHelpers.h"

namespace {

// A loader with the results its callbacks bring. The callbacks capture this, so an object must
// stay where it was built. It also holds the loader, and its end lets the loader go.
struct Loaded {
  std::shared_ptr<sdk::AdLoader> loader;
  std::shared_ptr<sdk::NativeAd> ad;
  int failed = 0;
  int clicked = 0;
  explicit Loaded(const std::string& unit) : loader(sdk::AdLoader::Builder(unit).ForNativeAd().Build()) {
    loader->OnNativeAdLoaded = [this](std::shared_ptr<sdk::NativeAd> a) { ad = std::move(a); };
    loader->OnAdFailedToLoad = [this](const sdk::LoadAdError&) { ++failed; };
    loader->OnNativeAdClicked = [this] { ++clicked; };
  }
};

TEST(NativeAdService, AnswersArriveInALaterFrameAndAreCounted) {
  testworld::TestWorld world;
  auto& script = testworld::InstallScriptedNativeAds();
  script.mode = testworld::ScriptedNativeAds::Mode::Fill;
  script.latency = 0.5f;
  Loaded l("ca-app-pub-1111111111111111/1000000000");
  l.loader->LoadAd({});
  EXPECT_FALSE(l.ad) << "never inside the call";
  world.Advance(0.45);
  EXPECT_FALSE(l.ad);
  world.Advance(0.1);
  ASSERT_TRUE(l.ad);
  EXPECT_FALSE(l.ad->GetHeadlineText().empty());
  ASSERT_NE(l.ad->GetIconTexture(), nullptr);
  auto& counters = sdk::NativeAdService::Current().Counters();
  EXPECT_EQ(counters.loaded, 1);
  EXPECT_EQ(counters.Live(), 1);
  // Destroy gives up the pictures and ends the ad's life in the counts, though the test still
  // holds the object.
  l.ad->Destroy();
  EXPECT_EQ(l.ad->GetIconTexture(), nullptr);
  EXPECT_EQ(counters.Live(), 0);
  EXPECT_EQ(counters.leaked, 0);
  // An ad let go without Destroy is a leak, and counted as one.
  l.loader->LoadAd({});
  // The new ad takes the place of the destroyed one in l.ad. Letting that first one go adds no
  // leak, so the count below reaches 1 and not 2.
  world.Advance(0.6);
  l.ad.reset();
  EXPECT_EQ(counters.leaked, 1);
  EXPECT_EQ(counters.Live(), 0);
}

// The request outlives its loader: it is still open in the script when the block ends and l
// releases the loader. Fill then reports false, and nothing is counted as loaded.
TEST(NativeAdService, AnAnswerForALoaderNobodyHoldsReachesNobody) {
  testworld::TestWorld world;
  auto& script = testworld::InstallScriptedNativeAds();
  {
    Loaded l("ca-app-pub-1111111111111111/1000000000");
    l.loader->LoadAd({});
    ASSERT_EQ(script.open.size(), 1u);
  }
  EXPECT_FALSE(script.Fill());
  world.Advance(1);
  EXPECT_EQ(sdk::NativeAdService::Current().Counters().loaded, 0);
}

// The simulated network's ads carry their advertiser's pictures, painted when first asked for and shared by its
// ads; a simulation replaced while answers are on their way leaves those answers whole.
TEST(NativeAdService, SimulatedAnswersCarryTheAdvertisersPicturesSharedByItsAds) {
  testworld::TestWorld world;
  sdk::NativeAdSimulationSettings settings;
  // With equal bounds Uniform returns the minimum without a draw, so both answers take exactly 0.2
  // s.
  settings.latencyMin = settings.latencyMax = 0.2;
  // A single advertiser makes sure that both ads come from the same one, which the shared pictures
  // below depend on.
  settings.advertisers = {{"Acme", "Savings that grow", "Open", {}, 1000}};
  sdk::NativeAdSimulation::Install(settings);
  Loaded a("ca-app-pub-1111111111111111/1000000000"), b("ca-app-pub-1111111111111111/1000000000");
  a.loader->LoadAd({});
  b.loader->LoadAd({});
  // Replaces the source while both answers are still waiting. They must arrive with painters that
  // work without the first simulation.
  sdk::NativeAdSimulation::Install(settings);
  world.Advance(0.3);
  ASSERT_TRUE(a.ad && b.ad);
  ASSERT_NE(a.ad->GetIconTexture(), nullptr);
  EXPECT_EQ(a.ad->GetIconTexture()->Width(), sdk::kNativeAdIconSize);
  // Compares pointers: both ads give the same texture object, not two equal pictures.
  EXPECT_EQ(a.ad->GetIconTexture(), b.ad->GetIconTexture());
  ASSERT_EQ(a.ad->GetImageTextures().size(), 1u);
  EXPECT_EQ(a.ad->GetImageTextures()[0], b.ad->GetImageTextures()[0]);
  EXPECT_NE(a.ad->GetAdChoicesLogoTexture(), nullptr);
  EXPECT_EQ(a.ad->GetImageTextures().size(), 1u) << "painted once, not once per look";
  a.ad->Destroy();
  b.ad->Destroy();
  // An ad destroyed before anyone looked at it has no pictures left to paint.
  Loaded c("ca-app-pub-1111111111111111/1000000000");
  c.loader->LoadAd({});
  world.Advance(0.3);
  ASSERT_TRUE(c.ad);
  c.ad->Destroy();
  EXPECT_EQ(c.ad->GetIconTexture(), nullptr);
  EXPECT_EQ(c.ad->GetAdChoicesLogoTexture(), nullptr);
  EXPECT_TRUE(c.ad->GetImageTextures().empty());
}

// Two ways to fail: l asks for a native ad with no source installed, and the other loader was
// built without ForNativeAd. Failures keep the rule of later answers, so neither count moves
// before the step.
TEST(NativeAdService, WithoutASourceOrForAnotherFormatTheLoadFails) {
  testworld::TestWorld world;
  Loaded l("ca-app-pub-1111111111111111/1000000000");
  l.loader->LoadAd({});
  auto other = sdk::AdLoader::Builder("x").Build();
  int otherFailed = 0;
  other->OnAdFailedToLoad = [&](const sdk::LoadAdError&) { ++otherFailed; };
  other->LoadAd({});
  EXPECT_EQ(l.failed, 0);
  world.Step();
  EXPECT_EQ(l.failed, 1);
  EXPECT_EQ(otherFailed, 1);
}

// Follows one ad from hidden widget to impression to click. The time on screen is bracketed: 0.9 s
// is too short and 1.1 s is enough, while the 3 s spent hidden count for nothing.
TEST(NativeAdService, ImpressionAfterARegisteredWidgetWasOnScreenAndClicksReachTheLoader) {
  testworld::TestWorld world;
  auto& script = testworld::InstallScriptedNativeAds();
  script.mode = testworld::ScriptedNativeAds::Mode::Fill;
  Loaded l("ca-app-pub-1111111111111111/1000000000");
  l.loader->LoadAd({});
  world.Step();
  ASSERT_TRUE(l.ad);

  engine::Node* canvas = engine::Node::Create("Canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  engine::Node* headline = engine::Node::Create("Headline", canvas);
  headline->AddComponent<engine::ui::Rect>(engine::Vector2{0.5f, 0.5f}, engine::Vector2{}, engine::Vector2{400, 80});
  headline->AddComponent<engine::ui::Label>("Headline");
  // Hidden before it is registered, so no visible time can build up before the first check.
  headline->SetActive(false);
  std::vector<std::int64_t> paid;
  l.ad->OnPaidEvent.Add(nullptr, [&](const sdk::AdValueEventArgs& e) { paid.push_back(e.adValue.Value); });
  // Registering succeeds for an inactive node as well.
  ASSERT_TRUE(l.ad->RegisterHeadlineTextGameObject(headline));
  world.Advance(3);
  EXPECT_TRUE(paid.empty()) << "not on screen, no impression";
  headline->SetActive(true);
  world.Advance(0.9);
  EXPECT_TRUE(paid.empty());
  world.Advance(0.2);
  ASSERT_EQ(paid.size(), 1u);
  // The value is in millionths of the currency unit, so this is 2.5 units.
  EXPECT_EQ(paid[0], 2'500'000);
  world.Advance(5);
  EXPECT_EQ(paid.size(), 1u) << "one impression per ad";
  EXPECT_EQ(sdk::NativeAdService::Current().Counters().impressions, 1);

  // The click goes through the registered node, and the loader's callback, not the ad's, reports
  // it.
  testworld::ClickNode(world, headline);
  world.Step();
  EXPECT_EQ(l.clicked, 1);
  // The headline stays active in its place, so the second click differs from the first only in
  // that the ad is destroyed.
  l.ad->Destroy();
  testworld::ClickNode(world, headline);
  world.Step();
  EXPECT_EQ(l.clicked, 1) << "a destroyed ad takes no clicks";
}

}  // namespace
