#include <gtest/gtest.h>

#include <functional>

#include "framework/DataManager.h"
#include "app/tests/SceneFixture.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/Popup/PopupManager.h"
#include "game/Managers/GameManager.h"
#include "game/Popup/PopupNewSkin.h"
#include "game/Popup/PopupSetting.h"
#include "game/Popup/PopupShop.h"
#include "game/Popup/PopupSkin.h"
#include "app/scenes/SceneNames.h"

using scenetest::Content;
using scenetest::GameScene;
using scenetest::UnlockSounds;

namespace {

Content ThreeLevels() {
  Content o;
  o.levels = {0, 1000, 5000};
  return o;
}

engine::PrefMap StoredEarning(std::int64_t score, std::int64_t perSecond = 0) {
  return {{"TotalScore", std::to_string(score)},
          {"MaxScoreReached", std::to_string(score)},
          {"ScorePerSecond", std::to_string(perSecond)}};
}

const std::vector<std::int32_t>& Unlocked() {
  return Nubrix::Framework::DataManager::Instance()->GetGamePlayPref().unlockedSkins;
}

TEST(NewSkinTest, ATapReachingALevelOpensThePopupWhichRecordsTheSkin) {
  testworld::TestWorld w({.stored = StoredEarning(999)});
  GameScene s(w, ThreeLevels());
  w.Step();
  s.Tap();
  ASSERT_TRUE(PopupNewSkin::Instance);
  EXPECT_EQ(PopupNewSkin::Instance->unlockedIndex, 1);
  EXPECT_EQ(PopupNewSkin::Instance->imgSkin->sprite.Path(), "sprites/lvl1_x1.svg");
  EXPECT_TRUE(PopupNewSkin::Instance->imgSkin->GetNode()->ActiveSelf());
  EXPECT_EQ(Unlocked(), std::vector<std::int32_t>{1});
  EXPECT_EQ(UnlockSounds(s), 2);  // the level's, and the popup's as it opens
  // The target keeps the skin the player wears.
  EXPECT_EQ(s.targetRenderer->GetSprite().Path(), "sprites/lvl0_x1.svg");

  s.Tap();
  EXPECT_EQ(s.game->score, 1000);
  s.Settle();
  s.Click(PopupNewSkin::Instance->btnClose.Get());
  EXPECT_FALSE(PopupNewSkin::Instance);
  s.Tap();
  EXPECT_EQ(s.game->score, 1001);
}

// An index outside the list still opens the popup, but shows no picture and records nothing.
TEST(NewSkinTest, AnIndexOutsideTheListOpensWithoutPictureOrRecord) {
  for (std::int32_t index : {-1, 3, 99}) {
    SCOPED_TRACE(index);
    testworld::TestWorld w;
    GameScene s(w, ThreeLevels());
    w.Step();
    PopupNewSkin::Show(index);
    ASSERT_TRUE(PopupNewSkin::Instance);
    EXPECT_TRUE(PopupNewSkin::Instance->GetNode()->ActiveSelf());
    EXPECT_TRUE(PopupNewSkin::Instance->imgSkin->sprite.IsEmpty());
    EXPECT_TRUE(Unlocked().empty());
    EXPECT_EQ(UnlockSounds(s), 1);
  }
}

TEST(NewSkinTest, WithoutAPopupServiceALevelIsReachedQuietly) {
  testworld::TestWorld w({.stored = StoredEarning(999)});
  Content o;
  o.levels = {0, 1000};
  GameScene s(w, o);
  // The game always has its screens; a scene that lost them must still reach the level without a fault.
  engine::Destroy(s.service->GetNode());
  w.Step();
  s.Tap();
  EXPECT_EQ(s.game->currentTargetLevelIndex, 1);
  EXPECT_FALSE(PopupNewSkin::Instance);
  EXPECT_TRUE(w.Log().Texts(engine::LogLevel::Error).empty());
  s.Tap();
  EXPECT_EQ(s.game->score, 1001);
}

// A level reached by income while the shop is open stacks the new-skin popup on it; closing that one must not
// let taps score under the shop that is still open.
TEST(GameScreensTest, ClosingAScreenOverAnotherKeepsTapsOffUntilTheLastCloses) {
  testworld::TestWorld w({.stored = StoredEarning(990, 10)});
  GameScene s(w, ThreeLevels());
  w.Step();
  PopupShop::Show();
  w.Advance(1.0);
  ASSERT_TRUE(PopupNewSkin::Instance);
  ASSERT_TRUE(PopupShop::Instance);
  EXPECT_EQ(PopupNewSkin::Instance->GetNode()->SiblingIndex(), s.service->GetNode()->ChildCount() - 1);
  s.Settle();
  s.Click(PopupNewSkin::Instance->btnClose.Get());
  w.Advance(1.0);
  const std::int64_t before = s.game->score;
  s.Tap();
  EXPECT_EQ(s.game->score, before);
  EXPECT_FALSE(s.game->CanPlay());

  s.Click(PopupShop::Instance->btnClose.Get());
  EXPECT_TRUE(s.game->CanPlay());
}

// Taps follow what the popup service has open, however a screen was closed.
TEST(GameScreensTest, AScreenClosedAtOnceGivesTapsBackToo) {
  testworld::TestWorld w;
  GameScene s(w, ThreeLevels());
  w.Step();
  PopupSetting::Show();
  PopupSkin::Show();
  PopupSkin::HidePopup();
  EXPECT_FALSE(s.game->CanPlay());  // the settings are still open
  PopupSetting::HidePopup();
  s.Tap();
  EXPECT_EQ(s.game->score, 1);
}

TEST(GameScreensTest, EveryScreenStopsTapsWhileOpenAndGivesThemBack) {
  struct Case {
    const char* name;
    std::function<void()> show;
    std::function<engine::ui::Button*()> close;
  };
  const std::vector<Case> cases = {
      {"shop", [] { PopupShop::Show(); }, [] { return PopupShop::Instance->btnClose.Get(); }},
      {"gallery", [] { PopupSkin::Show(); }, [] { return PopupSkin::Instance->btnClose.Get(); }},
      {"settings", [] { PopupSetting::Show(); }, [] { return PopupSetting::Instance->btnClose.Get(); }},
      {"new skin", [] { PopupNewSkin::Show(1); }, [] { return PopupNewSkin::Instance->btnClose.Get(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testworld::TestWorld w;
    GameScene s(w, ThreeLevels());
    w.Step();
    int closed = 0;
    c.show();
    if (PopupShop::Instance) PopupShop::Instance->onClose = [&closed] { ++closed; };
    if (PopupSkin::Instance) PopupSkin::Instance->onClose = [&closed] { ++closed; };
    if (PopupSetting::Instance) PopupSetting::Instance->onClose = [&closed] { ++closed; };
    if (PopupNewSkin::Instance) PopupNewSkin::Instance->onClose = [&closed] { ++closed; };
    s.Tap();
    EXPECT_EQ(s.game->score, 0);
    s.Settle();
    s.Click(c.close());
    EXPECT_EQ(closed, 1);
    s.Tap();
    EXPECT_EQ(s.game->score, 1);
  }
}

}  // namespace
