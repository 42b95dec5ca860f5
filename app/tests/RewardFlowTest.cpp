// The reward on the real game scene: the reward button, the test ad, thirty seconds of taps, the special-skin offer,
// the second ad, the skin and its notice, and the grant surviving a kill.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/scenes/SceneNames.h"
#include "app/tests/GameWorld.h"
#include "engine/Input.h"
#include "framework/DataManager.h"
#include "game/Gameplay/AutoClickController.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/TutorialManager.h"
#include "game/Popup/PopupRewardSkin.h"
#include "game/UIGame/ShowNotification.h"
#include "sdk/CallRecorder.h"
#include "sdk/FullScreenOverlay.h"
#include "sdk/Mediation.h"
#include "services/Managers/MaxAdsManager.h"
#include "services/Managers/RemoteConfig.h"

namespace {

using apptest::GameWorld;
namespace names = app::names;

// Ads that fill after half a second and may be closed after five, from one network.
void SteadyAds() {
  auto s = sdk::MediationClient::Current().Settings();
  s.rewarded = {1, 0.5, 0.5, 0, 5, 0};
  s.networks = {{"AppLovin", 1, 0.02, 0.001}};
  sdk::MediationClient::Current().Configure(s);
}

// A player past the first-purchase tutorial, whose guided steps would hold the taps and the buttons, and whose
// highest score is far above what these runs make, so no new-level popup pauses the taps either.
testworld::WorldOptions PastTutorial() {
  testworld::WorldOptions o;
  o.stored = {{TutorialManager::TUTORIAL_DONE_KEY, std::int32_t{1}}, {"MaxScoreReached", std::string("1000000000000")}};
  return o;
}

struct RewardWorld {
  GameWorld w{apptest::Assets::Game, PastTutorial()};
  // The current engine's, so it holds across a restart.
  static sdk::FullScreenOverlay& Overlay() { return sdk::FullScreenOverlay::Current(); }

  RewardWorld() {
    SteadyAds();
    w.Advance(1.5);  // the ad SDK starts and the first ad loads
  }
  engine::Node* RewardButton() { return w.Find(std::string(names::kHud) + "/" + names::kBtnReward); }
  bool RewardShown() { return RewardButton()->ActiveInHierarchy(); }
  // Waits for the ad, watches it to its close button and presses that, as a player does.
  void WatchAd() {
    for (int i = 0; i < 120 && !Overlay().IsVisible(); ++i) w.Step();
    ASSERT_TRUE(Overlay().IsVisible());
    w.Advance(5.0);
    ASSERT_TRUE(Overlay().CanClose());
    auto& input = engine::Input::System();
    input.FingerDown(0, Overlay().CloseButtonCenter());
    w.Step();
    input.FingerUp(0, Overlay().CloseButtonCenter());
    w.Step();
    ASSERT_FALSE(Overlay().IsVisible());
  }
  std::string StoredRecord() {
    auto stored = w.World().Storage().Stored();
    auto it = stored.find("dataKey");
    return it == stored.end() ? std::string() : std::get<std::string>(it->second);
  }
};

TEST(RewardFlow, AWatchedAdGivesThirtySecondsOfTapsThenTheOfferAndTheSkin) {
  RewardWorld r;
  auto& w = r.w;
  const std::int64_t scoreBefore = GameManager::Instance->score;
  w.ClickButton(r.RewardButton());
  w.Step();
  ASSERT_TRUE(r.Overlay().IsVisible());
  w.Step();
  EXPECT_TRUE(w.FindDrawn("SdkFullScreenAd"));
  const auto texts = w.DrawnTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "by AppLovin"), texts.end());
  EXPECT_NE(r.StoredRecord(), "") << "the ad paused the game, which saved its record";
  // The ad covers the game: a tap on the target does not reach it.
  w.TapTarget();
  EXPECT_EQ(GameManager::Instance->score, scoreBefore);
  EXPECT_TRUE(r.RewardShown()) << "no reward before the ad is closed";

  r.WatchAd();
  EXPECT_FALSE(r.RewardShown());
  EXPECT_TRUE(AutoClickController::Instance->IsAutoClicking());
  EXPECT_TRUE(RemoteConfig::autoClick);
  w.Step();
  EXPECT_NE(w.FindDrawn(names::kTextAutoClick), nullptr);
  EXPECT_EQ(w.FindDrawn(names::kTextAutoClick)->text, "Auto click 30s");

  w.Advance(29.8);
  EXPECT_FALSE(r.RewardShown());
  w.Advance(0.4);
  EXPECT_TRUE(r.RewardShown()) << "the button returns when the tapping ends";
  EXPECT_EQ(AutoClickController::Instance->TapCount(), 300);
  EXPECT_GE(GameManager::Instance->score, scoreBefore + 300);
  EXPECT_FALSE(PopupRewardSkin::Instance);

  // The label reaches 1 at 1.75 + 29 s after the reward: the offer opens and taps pause.
  w.Advance(0.8);
  ASSERT_TRUE(PopupRewardSkin::Instance);
  EXPECT_TRUE(RemoteConfig::showPopupReward);
  EXPECT_FALSE(GameManager::Instance->CanPlay());
  EXPECT_FALSE(PopupRewardSkin::Instance->btnClose->GetNode()->ActiveInHierarchy()) << "held back for 3 s";
  w.Advance(3.1);
  EXPECT_TRUE(PopupRewardSkin::Instance->btnClose->GetNode()->ActiveInHierarchy());

  w.ClickButton(PopupRewardSkin::Instance->btnClaim->GetNode());
  r.WatchAd();
  w.Step();
  auto& pref = Nubrix::Framework::DataManager::Instance()->GetGamePlayPref();
  EXPECT_TRUE(pref.unlockSpecialSkin);
  EXPECT_TRUE(pref.IsUnlocked(PopupRewardSkin::kSpecialSkinIndex));
  EXPECT_FALSE(PopupRewardSkin::Instance) << "closed after the claim";
  w.Advance(0.6);
  const auto* notice = w.FindDrawn(names::kNotificationText);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->text, "You have received a new skin!");
  EXPECT_GT(notice->color.a, 0.9f);
  // Saved at the grant, not at the next pause: a kill right now keeps the skin.
  EXPECT_NE(r.StoredRecord().find("\"unlockSpecialSkin\":true"), std::string::npos) << r.StoredRecord();

  w.Restart();
  auto& again = Nubrix::Framework::DataManager::Instance()->GetGamePlayPref();
  EXPECT_TRUE(again.IsUnlocked(PopupRewardSkin::kSpecialSkinIndex));
  GameManager::Instance->SetSelectedTargetLevelIndex(PopupRewardSkin::kSpecialSkinIndex);
  EXPECT_EQ(GameManager::Instance->GetCurrentTargetLevelIndex(), PopupRewardSkin::kSpecialSkinIndex)
      << "the skin can be worn whatever the score";
  EXPECT_FALSE(RemoteConfig::showPopupReward) << "a new launch starts from the defaults";
}

TEST(RewardFlow, TheOfferComesAtMostOncePerLaunchAndNeverOnceTheSkinIsOwned) {
  RewardWorld r;
  auto& w = r.w;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    w.ClickButton(r.RewardButton());
    r.WatchAd();
    w.Advance(31.0);
    EXPECT_EQ(static_cast<bool>(PopupRewardSkin::Instance), round == 0);
    if (PopupRewardSkin::Instance) {
      w.Advance(3.1);
      w.ClickButton(PopupRewardSkin::Instance->btnClose->GetNode());  // declined
      w.Advance(1);
    }
    w.Advance(3);
  }
  // A new launch with the skin owned: the countdown passes 1 without an offer.
  PopupRewardSkin::GrantSpecialSkin();
  w.Restart();
  SteadyAds();
  w.Advance(1.5);
  w.ClickButton(r.RewardButton());
  r.WatchAd();
  w.Advance(33);
  EXPECT_FALSE(PopupRewardSkin::Instance);
  EXPECT_FALSE(RemoteConfig::showPopupReward);
}

TEST(RewardFlow, WithNoAdLoadedTheButtonDoesNothingAndAPressDuringThePeriodIsIgnored) {
  GameWorld w(apptest::Assets::Game, PastTutorial());
  auto s = sdk::MediationClient::Current().Settings();
  s.rewarded.fillRate = 0;
  sdk::MediationClient::Current().Configure(s);
  w.Advance(1.5);
  engine::Node* button = w.Find(std::string(names::kHud) + "/" + names::kBtnReward);
  w.ClickButton(button);
  w.Advance(10);
  EXPECT_FALSE(sdk::FullScreenOverlay::Current().IsBusy());
  EXPECT_TRUE(button->ActiveInHierarchy());
  EXPECT_FALSE(AutoClickController::Instance->IsAutoClicking());

  // A period already running: the request is not even made.
  MaxAdsManager::Instance()->onComplete = nullptr;
  AutoClickController::Instance->StartAutoClick(5);
  const int shows = sdk::CallRecorder::Current().Count("mediation", "ShowRewardedAd");
  GameManager::Instance->OnRewardAutoClick();
  EXPECT_EQ(sdk::CallRecorder::Current().Count("mediation", "ShowRewardedAd"), shows);
  EXPECT_FALSE(MaxAdsManager::Instance()->onComplete);
}

TEST(RewardFlow, ANoticeShowsFromHalfASecondToThreeAndARepeatRestartsIt) {
  GameWorld w;
  auto* banner = ShowNotification::Instance.Get();
  ASSERT_TRUE(banner);
  auto alpha = [&] { return banner->canvasGroupContent->GetAlpha(); };
  banner->SetTextNotification("first");
  w.Advance(0.52);
  EXPECT_FLOAT_EQ(alpha(), 1);
  banner->SetTextNotification("second");  // at about 0.5 s
  EXPECT_FLOAT_EQ(alpha(), 0) << "replaced at once";
  EXPECT_EQ(banner->text_content->Text(), "second");
  w.Advance(3.0);
  EXPECT_FLOAT_EQ(alpha(), 1) << "the first notice's fade-out does not start any more";
  w.Advance(0.55);
  EXPECT_FLOAT_EQ(alpha(), 0);
}

}  // namespace
