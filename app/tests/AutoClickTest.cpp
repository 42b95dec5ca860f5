// The auto-click reward's tapping on the game scene: counts, timing, and ticks skipped while play is paused.
#include <gtest/gtest.h>

#include "app/tests/SceneFixture.h"
#include "game/Gameplay/AutoClickController.h"
#include "game/Gameplay/PowerSliderController.h"
#include "game/Managers/GameManager.h"

namespace {

using scenetest::GameScene;

// One level, reached at the start: no new-level popup pauses the taps; `seconds` of auto-click per reward.
scenetest::Content OneLevel(std::int32_t seconds = 30) {
  scenetest::Content c;
  c.levels = {0};
  c.timeAutoClick = seconds;
  return c;
}

TEST(AutoClickTest, ThirtySecondsMakeThreeHundredTapsAndFiveMakeFiftyOne) {
  struct Case {
    std::int32_t seconds;
    std::int64_t taps;
  };
  // The timer is a float sum of 0.1 steps: fifty of them stay just below 5, so a 51st tap comes.
  for (const Case c : {Case{30, 300}, Case{5, 51}}) {
    SCOPED_TRACE(c.seconds);
    testworld::TestWorld w;
    GameScene s(w, OneLevel());
    w.Step();
    auto* autoClick = AutoClickController::Instance.Get();
    ASSERT_TRUE(autoClick);
    autoClick->StartAutoClick(c.seconds);
    EXPECT_TRUE(autoClick->IsAutoClicking()) << "running when StartAutoClick returns";
    EXPECT_EQ(autoClick->TapCount(), 1) << "the first tap at once";
    EXPECT_EQ(s.game->score, 1);
    w.Advance(c.seconds - 0.05, 60);
    EXPECT_TRUE(autoClick->IsAutoClicking());
    w.Advance(0.5, 60);
    EXPECT_FALSE(autoClick->IsAutoClicking());
    EXPECT_EQ(autoClick->TapCount(), c.taps);
    // Every tap took the finger's path: it scored and stepped the slider.
    EXPECT_GE(s.game->score, c.taps);
    EXPECT_GT(s.slider->CurrentMultiplier(), 1);
  }
}

TEST(AutoClickTest, ADurationOfZeroOrLessIsTheHudsRewardLengthAndASecondStartDoesNothing) {
  testworld::TestWorld w;
  GameScene s(w, OneLevel(3));
  w.Step();
  auto* autoClick = AutoClickController::Instance.Get();
  autoClick->StartAutoClick(-1);
  autoClick->StartAutoClick(100);
  w.Advance(2.9, 60);
  EXPECT_TRUE(autoClick->IsAutoClicking());
  w.Advance(0.3, 60);
  EXPECT_FALSE(autoClick->IsAutoClicking());
  EXPECT_EQ(autoClick->TapCount(), 31) << "3 s, not 100 s; the float sum of 0.1 steps gives a 31st";
}

TEST(AutoClickTest, TicksWhilePlayIsPausedAreSkippedAndThePeriodStillEndsOnTime) {
  testworld::TestWorld w;
  GameScene s(w, OneLevel());
  w.Step();
  auto* autoClick = AutoClickController::Instance.Get();
  autoClick->StartAutoClick(3);
  w.Advance(1.0, 60);
  const auto before = autoClick->TapCount();
  s.game->SetGameplayEnabled(false);
  w.Advance(1.0, 60);
  EXPECT_EQ(autoClick->TapCount(), before) << "no taps while play is paused";
  s.game->SetGameplayEnabled(true);
  w.Advance(1.2, 60);
  EXPECT_FALSE(autoClick->IsAutoClicking());
  EXPECT_NEAR(static_cast<double>(autoClick->TapCount()), 20, 1);
}

TEST(AutoClickTest, WithTheTargetsCollidersOffTheTicksPassWithoutTaps) {
  testworld::TestWorld w;
  GameScene s(w, OneLevel());
  w.Step();
  s.game->SetTouchClickEnabled(false);
  AutoClickController::Instance->StartAutoClick(1);
  w.Advance(1.2, 60);
  EXPECT_EQ(AutoClickController::Instance->TapCount(), 0);
  EXPECT_EQ(s.game->score, 0);
}

}  // namespace
