/*
 * Checks what happens when a new level is reached, by tap, by income or by showing the popup
 * directly: the popup opens, the skin is recorded in the saved gameplay data and a sound plays. It
 * also checks that taps score nothing while any screen is open and score again once the last one
 * closes. Each case builds a fresh TestWorld and scene and steps once before acting. Where a popup
 * button is clicked, Settle runs first so that the growing panel has come to rest.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/DataManager.h"
#include "game/tests/ScreensScene.h"

using gametest::Levels;
using gametest::ScreensOptions;
using gametest::ScreensScene;

namespace {

// Valid indexes are 0 to 2, with the thresholds far enough apart that a single tap crosses at most
// one.
ScreensOptions ThreeLevels() {
  ScreensOptions o;
  o.scene.levels = Levels({0, 1000, 5000});
  return o;
}

// Saved values as text. The highest score equals the total, so Stored(999) describes a player one
// point short of a level at 1000 who has never been beyond it.
engine::PrefMap Stored(std::int64_t score, std::int64_t perSecond = 0) {
  return {{"TotalScore", std::to_string(score)},
          {"MaxScoreReached", std::to_string(score)},
          {"ScorePerSecond", std::to_string(perSecond)}};
}

// Returns a reference into the live preferences, so each call sees what the game has recorded so
// far.
const std::vector<std::int32_t>& Unlocked() {
  return Nubrix::Framework::DataManager::Instance()->GetGamePlayPref().unlockedSkins;
}

// The comparison adds 1 for a matching clip and 0 otherwise, so other effects on the same source
// are not counted.
int UnlockSounds(ScreensScene& s) {
  int n = 0;
  for (auto& c : s.game.Audio().CallsOf(engine::RecordingAudioBackend::Kind::OneShot, s.game.sfx->Id()))
    n += c.clip == "unlock";
  return n;
}

// The stored 999 plus one tap gives exactly 1000, which shows that a threshold counts as reached
// on equality.
TEST(NewSkinTest, ATapReachingALevelOpensThePopupWhichRecordsTheSkin) {
  testworld::TestWorld w({.stored = Stored(999)});
  ScreensScene s(w, ThreeLevels());
  w.Step();
  s.game.Tap();
  ASSERT_TRUE(PopupNewSkin::Instance);
  EXPECT_EQ(PopupNewSkin::Instance->unlockedIndex, 1);
  EXPECT_EQ(PopupNewSkin::Instance->imgSkin->sprite.Path(), "sprites/lvl1_x1.svg");
  EXPECT_TRUE(PopupNewSkin::Instance->imgSkin->GetNode()->ActiveSelf());
  EXPECT_EQ(Unlocked(), std::vector<std::int32_t>{1});
  EXPECT_EQ(UnlockSounds(s), 2);  // the level's, and the popup's as it opens
  // The target keeps the skin the player wears.
  EXPECT_EQ(s.game.targetRenderer->GetSprite().Path(), "sprites/lvl0_x1.svg");

  // The popup is open, so this tap must leave the score at 1000; the one after closing brings it
  // to 1001.
  s.game.Tap();
  EXPECT_EQ(s.game.game->score, 1000);
  s.Settle();
  s.Click(PopupNewSkin::Instance->btnClose.Get());
  EXPECT_FALSE(PopupNewSkin::Instance);
  s.game.Tap();
  EXPECT_EQ(s.game.game->score, 1001);
}

// An index outside the list still opens the popup, but shows no picture and records nothing.
TEST(NewSkinTest, AnIndexOutsideTheListOpensWithoutPictureOrRecord) {
  // One below the list, the first index past its end, and one far outside. Each gets its own world
  // so that records and sounds start from nothing.
  for (std::int32_t index : {-1, 3, 99}) {
    SCOPED_TRACE(index);
    testworld::TestWorld w;
    ScreensScene s(w, ThreeLevels());
    w.Step();
    PopupNewSkin::Show(index);
    ASSERT_TRUE(PopupNewSkin::Instance);
    EXPECT_TRUE(PopupNewSkin::Instance->GetNode()->ActiveSelf());
    EXPECT_TRUE(PopupNewSkin::Instance->imgSkin->sprite.IsEmpty());
    EXPECT_TRUE(Unlocked().empty());
    // Only the popup's own sound: no level was reached, so the second one heard in the test above
    // is absent.
    EXPECT_EQ(UnlockSounds(s), 1);
  }
}

// Uses GameScene alone, which creates no popup manager. The second tap reaching 1001 proves that
// the failed opening does not leave taps switched off.
TEST(NewSkinTest, WithoutAPopupServiceALevelIsReachedQuietly) {
  testworld::TestWorld w({.stored = Stored(999)});
  gametest::SceneOptions o;
  o.levels = Levels({0, 1000});
  gametest::GameScene s(w, o);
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
  // 990 plus 10 per second reaches 1000 after one second, with the shop open and no tap involved.
  testworld::TestWorld w({.stored = Stored(990, 10)});
  ScreensScene s(w, ThreeLevels());
  w.Step();
  PopupShop::Show();
  w.Advance(1.0);
  ASSERT_TRUE(PopupNewSkin::Instance);
  ASSERT_TRUE(PopupShop::Instance);
  // The last child of the service's node, so it lies above the shop.
  EXPECT_EQ(PopupNewSkin::Instance->GetNode()->SiblingIndex(), s.service->GetNode()->ChildCount() - 1);
  s.Settle();
  s.Click(PopupNewSkin::Instance->btnClose.Get());
  w.Advance(1.0);
  // Income keeps running behind the shop, so the score is read right before the tap instead of
  // being compared with a fixed number.
  const std::int64_t before = s.game.game->score;
  s.game.Tap();
  EXPECT_EQ(s.game.game->score, before);
  EXPECT_FALSE(s.game.game->CanPlay());

  s.Click(PopupShop::Instance->btnClose.Get());
  EXPECT_TRUE(s.game.game->CanPlay());
}

// Taps follow what the popup service has open, however a screen was closed.
TEST(GameScreensTest, AScreenClosedAtOnceGivesTapsBackToo) {
  testworld::TestWorld w;
  ScreensScene s(w, ThreeLevels());
  w.Step();
  PopupSetting::Show();
  PopupSkin::Show();
  // Hidden directly, without a click on the close button or a wait, while the settings opened
  // before it stay up.
  PopupSkin::HidePopup();
  EXPECT_FALSE(s.game.game->CanPlay());  // the settings are still open
  PopupSetting::HidePopup();
  s.game.Tap();
  EXPECT_EQ(s.game.game->score, 1);
}

// The close functions dereference Instance, so they may only be called after the matching show.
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
    ScreensScene s(w, ThreeLevels());
    w.Step();
    int closed = 0;
    c.show();
    // Only the screen just shown has an Instance, so one of these four lines takes effect. The
    // counter then shows that onClose fires exactly once.
    if (PopupShop::Instance) PopupShop::Instance->onClose = [&closed] { ++closed; };
    if (PopupSkin::Instance) PopupSkin::Instance->onClose = [&closed] { ++closed; };
    if (PopupSetting::Instance) PopupSetting::Instance->onClose = [&closed] { ++closed; };
    if (PopupNewSkin::Instance) PopupNewSkin::Instance->onClose = [&closed] { ++closed; };
    s.game.Tap();
    EXPECT_EQ(s.game.game->score, 0);
    s.Settle();
    s.Click(c.close());
    EXPECT_EQ(closed, 1);
    s.game.Tap();
    EXPECT_EQ(s.game.game->score, 1);
  }
}

}  // namespace
