// The ad placements of the game scene: the open-game native popup and the native banner.
#include <gtest/gtest.h>

#include "app/scenes/SceneNames.h"
#include "app/tests/GameWorld.h"
#include "game/Managers/GameManager.h"
#include "game/Popup/PopupNative.h"
#include "game/Popup/PopupSetting.h"
#include "sdk/Mediation.h"
#include "services/Managers/KeysID.h"
#include "native-ads/Scripts/OrvaneNativeAdsManager.h"
#include "native-ads/Views/UINativeAds.h"
#include "sdk/NativeAdService.h"
#include "services/Managers/RemoteConfig.h"

namespace {

using apptest::GameWorld;

// "HUD/<child>".
std::string HudPath(const char* child) {
  std::string path = app::names::kHud;
  path += '/';
  path += child;
  return path;
}

TEST(NativeAdPlacementsTest, TheOpenGamePopupCountsDownWithTapsOffThenTheExitRestoresThem) {
  GameWorld w(apptest::Assets::Game, {}, true);
  PopupNative* popup = PopupNative::Instance.Get();
  ASSERT_TRUE(popup) << "opened when the game scene starts";
  EXPECT_FALSE(RemoteConfig::openGame) << "once per launch";
  EXPECT_FALSE(popup->buttonExit->GetNode()->ActiveSelf());
  EXPECT_EQ(popup->textButton->Text(), "3");
  // Its native block asks for unit 0, the popup's own.
  auto* block = popup->GetNode()->GetComponentInChildren<Orvane::Google::NativeAds::UINativeAds>();
  ASSERT_TRUE(block);
  EXPECT_EQ(block->id, 0);

  // Opened in the first frame; the label reads 3, 2 and 1 for a second of game time each.
  const double opened = engine::Time::TimeSinceStart();
  w.TapTarget();
  EXPECT_EQ(GameManager::Instance->score, 0) << "taps on the target are off";
  auto at = [&](double t) { w.Advance(opened + t - engine::Time::TimeSinceStart()); };
  at(0.9);
  EXPECT_EQ(popup->textButton->Text(), "3");
  at(1.1);
  EXPECT_EQ(popup->textButton->Text(), "2");
  at(2.1);
  EXPECT_EQ(popup->textButton->Text(), "1");
  at(2.9);
  EXPECT_FALSE(popup->buttonExit->GetNode()->ActiveSelf());
  at(3.1);
  EXPECT_TRUE(popup->buttonExit->GetNode()->ActiveSelf()) << "3 seconds after it opened";
  EXPECT_FALSE(popup->textButton->GetNode()->ActiveSelf());
  EXPECT_TRUE(block->HoldsAd()) << "the simulated network filled it meanwhile";

  w.ClickButton(popup->buttonExit->GetNode());
  EXPECT_FALSE(PopupNative::Instance);
  EXPECT_EQ(RemoteConfig::idNative, 1) << "native views enabled from now on ask for unit 1";
  w.Advance(1.0);  // the close animation
  w.TapTarget();
  EXPECT_GT(GameManager::Instance->score, 0);
}

TEST(NativeAdPlacementsTest, TheSettingsScreenShowsTheMrecAtItsPlaceAndThePopupHidesIt) {
  GameWorld w;
  w.Advance(1);  // the mediation client initialises and makes the MREC
  auto& mediation = sdk::MediationClient::Current();
  const std::string unit = MaxKeys::mRecID;
  w.ClickButton(w.Find(HudPath(app::names::kBtnSetting)));
  w.Advance(1);
  ASSERT_TRUE(PopupSetting::Instance);
  EXPECT_TRUE(mediation.IsMRecShown(unit));
  // Its top edge on the place's top edge: 40 canvas units above the centre of the 960-pixel-high screen.
  const float d = mediation.GetScreenDensity();
  EXPECT_NEAR(mediation.MRecPosition(unit).y * d, 480 - 40 * 0.5f, 0.01f);

  PopupNative::Show();  // the open-game popup over it hides the MREC ...
  w.Step();
  EXPECT_FALSE(mediation.IsMRecShown(unit));
  w.Advance(3.5);
  w.ClickButton(PopupNative::Instance->buttonExit->GetNode());
  w.Advance(1);
  EXPECT_FALSE(mediation.IsMRecShown(unit)) << "... and does not bring it back";
  w.ClickButton(PopupSetting::Instance->btnClose->GetNode());
  w.Advance(1);
  w.ClickButton(w.Find(HudPath(app::names::kBtnSetting)));
  w.Advance(1);
  EXPECT_TRUE(mediation.IsMRecShown(unit)) << "the placement enabled again shows it";
}

TEST(NativeAdPlacementsTest, WithTheMrecFlagOffTheSettingsScreenShowsANativeBlock) {
  GameWorld w;
  RemoteConfig::enable_mrec_or_native = false;
  RemoteConfig::idNative = 1;
  w.Advance(1);
  w.ClickButton(w.Find(HudPath(app::names::kBtnSetting)));
  w.Advance(3);
  ASSERT_TRUE(PopupSetting::Instance);
  auto* block = PopupSetting::Instance->GetNode()->GetComponentInChildren<Orvane::Google::NativeAds::UINativeAds>();
  ASSERT_TRUE(block) << "switched on in the MREC's place";
  EXPECT_EQ(block->id, 1);
  EXPECT_TRUE(block->HoldsAd());
  EXPECT_FALSE(sdk::MediationClient::Current().IsMRecShown(MaxKeys::mRecID));
}

TEST(NativeAdPlacementsTest, TheBannerIsOffUnlessTheRemoteFlagIsOn) {
  GameWorld w;
  engine::Node* banner = w.Find(HudPath(app::names::kBannerNativeAds));
  ASSERT_TRUE(banner);
  EXPECT_FALSE(banner->ActiveSelf()) << "enable_banner_or_native is false by default";
  // Switched off before its first frame, it never asked for an ad.
  EXPECT_EQ(sdk::NativeAdService::Current().Counters().loadCalls, 0);
}

}  // namespace
