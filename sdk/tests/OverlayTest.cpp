// The full-screen test ad: shown above everything, takes the fingers, pauses the game, closes after its countdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DrawSystem.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "sdk/FullScreenOverlay.h"
#include "tests/support/TestWorld.h"

namespace {

// Writes down the notices the game gets and whether a finger reached it.
struct Listener : engine::Component {
  std::vector<std::string>* log = nullptr;
  void OnUpdate() override {
    for (const auto& t : engine::Input::Touches())
      if (t.phase == engine::TouchPhase::Began) log->push_back("touch");
  }
  void OnAppPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
  void OnAppFocus(bool focused) override { log->push_back(focused ? "focus" : "unfocus"); }
};

struct OverlayFixture : ::testing::Test {
  testworld::TestWorld world;
  std::vector<std::string> log;
  sdk::FullScreenOverlay& overlay = sdk::FullScreenOverlay::Current();

  OverlayFixture() { engine::Node::Create("listener")->AddComponent<Listener>()->log = &log; }
  void Tap(engine::Vector2 at) {
    engine::Input::System().FingerDown(0, at);
    world.Step(0.05);
    engine::Input::System().FingerUp(0, at);
    world.Step(0.05);
  }
  sdk::FullScreenAd Ad() {
    sdk::FullScreenAd ad;
    ad.format = "Rewarded video";
    ad.network = "AppLovin";
    ad.closeAfterSeconds = 3;
    ad.onDisplayed = [this] { log.push_back("displayed"); };
    ad.onClosed = [this] { log.push_back("closed"); };
    return ad;
  }
  bool Shows(const std::string& text) { return engine::Draw::Current().FindText(text) != nullptr; }
};

TEST_F(OverlayFixture, ShowsAboveEverythingCountsDownAndClosesOnItsButton) {
  ASSERT_TRUE(overlay.Show(Ad()));
  EXPECT_FALSE(overlay.Show(Ad())) << "one ad at a time";
  EXPECT_TRUE(log.empty()) << "the display comes later, not inside Show";
  world.Step(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"unfocus", "pause", "displayed"}));
  world.Step(0.1);
  EXPECT_TRUE(Shows("TEST AD"));
  EXPECT_TRUE(Shows("by AppLovin"));
  EXPECT_TRUE(Shows("Close in 3 s"));
  EXPECT_EQ(engine::Draw::Current().Commands().back().source, "SdkFullScreenAd") << "drawn last, on top";
  // A finger on the close button before the countdown ends does nothing and never reaches the game.
  Tap(overlay.CloseButtonCenter());
  EXPECT_TRUE(overlay.IsVisible());
  world.Advance(3.0, 20);
  EXPECT_TRUE(overlay.CanClose());
  EXPECT_TRUE(Shows("X"));
  log.clear();
  Tap({10, 10});  // elsewhere on the ad: swallowed
  EXPECT_TRUE(overlay.IsVisible());
  Tap(overlay.CloseButtonCenter());
  EXPECT_EQ(log, (std::vector<std::string>{"resume", "focus", "closed"}));
  EXPECT_FALSE(overlay.IsBusy());
  world.Step();
  EXPECT_FALSE(Shows("TEST AD"));
  Tap({10, 10});
  EXPECT_EQ(log.back(), "touch") << "fingers reach the game again";
}

TEST_F(OverlayFixture, AutoCloseEndsTheAdOnceItMayBeClosedOnRealTime) {
  overlay.SetAutoClose(true);
  overlay.Show(Ad());
  engine::Time::SetTimeScale(0);  // the game's own clock plays no part
  world.Advance(0.1, 10);         // displayed: the countdown starts
  world.Advance(2.9, 10);
  EXPECT_TRUE(overlay.IsVisible());
  world.Advance(0.2, 10);  // closed at 3 s, the closed callback a frame later
  EXPECT_FALSE(overlay.IsBusy());
  EXPECT_EQ(log.back(), "closed");
}

TEST_F(OverlayFixture, AClosedHandlerMayShowTheNextAdAtOnce) {
  overlay.SetAutoClose(true);
  auto first = Ad();
  first.onClosed = [this] { log.push_back(overlay.Show(Ad()) ? "next shown" : "refused"); };
  overlay.Show(std::move(first));
  world.Advance(3.5, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"unfocus", "pause", "displayed", "resume", "focus", "next shown", "unfocus",
                                           "pause", "displayed"}));
}

}  // namespace
