#include <gtest/gtest.h>

#include <string>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "sdk/FullScreenOverlay.h"
#include "sdk/MobileAdsClient.h"
#include "services/Loading/LoadingScene.h"
#include "services/Managers/AdmobAdsManager.h"
#include "services/Managers/RemoteConfig.h"
#include "tests/support/TestWorld.h"

namespace {

// The loading scene with its bar and the AdMob manager, handing over to an empty scene "Game".
struct LoadingWorld {
  // Ads load `interLatency` / `appOpenLatency` seconds after the client is ready (a negative latency: never).
  LoadingWorld(double interLatency, double appOpenLatency, int timeLoading = 5) {
    RemoteConfig::ResetToDefaults();
    sdk::MobileAdsSimulation sim;
    sim.initSeconds = 0.1;
    sim.interstitial = {.fill = interLatency < 0 ? 0.0 : 1.0, .latencySeconds = interLatency < 0 ? 1.0 : interLatency};
    sim.appOpen = {.fill = appOpenLatency < 0 ? 0.0 : 1.0, .latencySeconds = appOpenLatency < 0 ? 1.0 : appOpenLatency};
    sdk::MobileAdsClient::Current().Configure(sim);
    w.Engine().RegisterScene("Game", [] { engine::Node::Create("GameRoot"); });
    w.Engine().RegisterScene("Loading", [this, timeLoading] {
      engine::Node::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
      engine::Node* canvas = engine::Node::Create("Canvas");
      canvas->AddComponent<engine::ui::Canvas>();
      engine::Node* bar = engine::Node::Create("Bar", canvas);
      bar->AddComponent<engine::ui::Rect>();
      image = bar->AddComponent<engine::ui::Image>();
      image->SetFillAmount(0);
      loading = engine::Node::Create("LoadingScene")->AddComponent<LoadingScene>();
      loading->timeLoading = timeLoading;
      loading->nameScene = "Game";
      loading->redGround = image;
    });
    w.Engine().LoadScene("Loading");
  }
  bool InGame() { return w.Engine().ActiveScene().Name() == "Game"; }
  // Frames until the game scene is active; the time it took (negative: not within `limit`).
  double UntilGame(double limit = 20) {
    for (double t = 0; t < limit; t += 1.0 / 60) {
      if (InGame()) return w.Engine().Time().time;
      w.Step();
    }
    return -1;
  }
  testworld::TestWorld w;
  engine::Ref<engine::ui::Image> image;
  engine::Ref<LoadingScene> loading;
};

TEST(LoadingSceneTest, WithNoAdReadyTheBarFillsInTheLoadingTimeAndHandsOver) {
  LoadingWorld l(-1, -1, 5);
  l.w.Advance(0.45);
  EXPECT_EQ(l.image->FillAmount(), 0.0f);  // nothing before the load starts at 0.5 s
  l.w.Advance(0.1);
  EXPECT_GE(l.image->FillAmount(), 0.06f);
  EXPECT_LT(l.image->FillAmount(), 0.08f);
  l.w.Advance(2.5);  // half way: 0.06 + 0.94 x 0.5
  EXPECT_NEAR(l.image->FillAmount(), 0.53f, 0.02f);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  EXPECT_TRUE(engine::Application::NeverSleep());
  const double at = l.UntilGame();
  EXPECT_NEAR(at, 5.5, 0.05);
}

TEST(LoadingSceneTest, AnAdReadyAt3Point1IsSeenAt4AndTheBarHurriesToFullBy6) {
  LoadingWorld l(3.0, -1, 10);  // the interstitial is ready at about 3.1 s
  l.w.Advance(3.95);
  EXPECT_FALSE(l.loading->Hurried());
  const float before = l.image->FillAmount();
  l.w.Advance(0.1);
  EXPECT_TRUE(l.loading->Hurried());
  EXPECT_NEAR(before, 0.06f + 0.94f * 3.45f / 10, 0.02f);
  l.w.Advance(1.0);  // the tween is half way, above the plain fill
  EXPECT_GT(l.image->FillAmount(), 0.06f + 0.94f * 4.5f / 10);
  EXPECT_LT(l.image->FillAmount(), 1.0f);
  EXPECT_FALSE(l.InGame());
  const double at = l.UntilGame();
  EXPECT_NEAR(at, 6.0, 0.05);
}

TEST(LoadingSceneTest, WithTheAppOpenFlagOnlyTheAppOpenAdIsAsked) {
  RemoteConfig::ResetToDefaults();
  {
    LoadingWorld l(-1, 1.0, 10);  // the app-open ad is ready at about 1.1 s, the interstitial never
    RemoteConfig::enable_inter_or_appopen = false;
    const double at = l.UntilGame();
    EXPECT_TRUE(l.w.Log().Contains("App open ad loaded"));
    EXPECT_NEAR(at, 4.0, 0.05);  // seen at 2 s, hurried to 4 s
  }
  LoadingWorld l(-1, 1.0, 10);
  EXPECT_TRUE(RemoteConfig::enable_inter_or_appopen);
  EXPECT_NEAR(l.UntilGame(), 10.5, 0.05);
}

TEST(LoadingSceneTest, AnAdFoundAfterTheBarIsFullHandsOverHarmlessly) {
  LoadingWorld l(0.5, -1, 1);            // the bar is full at 1.5 s, the poll first asks at 2 s
  l.w.Engine().SetAsyncLoadSeconds(60);  // the game scene takes long to load: it is still loading at 2 s
  l.w.Advance(2.1);
  EXPECT_TRUE(l.loading->Hurried());
  EXPECT_NEAR(l.loading->HandOverAt(), 1.5, 0.05);
  EXPECT_EQ(l.image->FillAmount(), 1.0f);
  l.w.Engine().SetAsyncLoadSeconds(0.5);
  EXPECT_GT(l.UntilGame(), 0);
}

}  // namespace
