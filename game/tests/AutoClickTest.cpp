// The auto-click reward's tapping: counts, timing, and ticks skipped while play is paused.
#include <gtest/gtest.h>

#include "game/Gameplay/AutoClickController.h"
#include "game/tests/GameScene.h"

namespace {

// Members are built in declaration order: the world must exist before the scene and the
// controller's node, and it is destroyed last.
struct AutoClick : ::testing::Test {
  testworld::TestWorld world;
  gametest::GameScene scene{world};
  AutoClickController* controller = engine::Node::Create("AutoClick")->AddComponent<AutoClickController>();

  void Run(double seconds) { world.Advance(seconds, 60); }
};

// Taps fall at 0, 0.1, 0.2 and so on, so 30 s holds 300 of them, the last near 29.9.
TEST(AutoClickTaps, ThirtySecondsMakeThreeHundredTapsAndFiveMakeFiftyOne) {
  struct Case {
    std::int32_t seconds;
    std::int64_t taps;
  };
  // The timer is a float sum of 0.1 steps: fifty of them stay just below 5, so a 51st tap comes.
  for (const Case c : {Case{30, 300}, Case{5, 51}}) {
    SCOPED_TRACE(c.seconds);
    // A fresh world for each case, so that score and tap count start from zero again.
    testworld::TestWorld w;
    gametest::GameScene s{w};
    auto* auto_ = engine::Node::Create("AutoClick")->AddComponent<AutoClickController>();
    w.Step();
    auto_->StartAutoClick(c.seconds);
    EXPECT_TRUE(auto_->IsAutoClicking()) << "running when StartAutoClick returns";
    EXPECT_EQ(auto_->TapCount(), 1) << "the first tap at once";
    EXPECT_EQ(s.game->score, 1);
    w.Advance(c.seconds - 0.05, 60);
    EXPECT_TRUE(auto_->IsAutoClicking());
    // Runs 0.45 s past the nominal end, which leaves room for the extra 0.1 s step of the 5 s
    // case.
    w.Advance(0.5, 60);
    EXPECT_FALSE(auto_->IsAutoClicking());
    EXPECT_EQ(auto_->TapCount(), c.taps);
    // Every tap took the finger's path: scored and stepped the slider.
    EXPECT_GE(s.game->score, c.taps);
    EXPECT_GT(s.slider->CurrentMultiplier(), 1);
  }
}

TEST_F(AutoClick, ADurationOfZeroOrLessIsTheHudsRewardLengthAndASecondStartDoesNothing) {
  world.Step();
  controller->StartAutoClick(-1);  // the HUD's 3 s
  controller->StartAutoClick(100);
  Run(2.9);
  EXPECT_TRUE(controller->IsAutoClicking());
  // Reaches 3.2 s, past the 31st tap's step, which ends near 3.1 s.
  Run(0.3);
  EXPECT_FALSE(controller->IsAutoClicking());
  EXPECT_EQ(controller->TapCount(), 31) << "3 s, not 100 s; the float sum of 0.1 steps gives the 31st";
}

TEST_F(AutoClick, TicksWhilePlayIsPausedAreSkippedAndThePeriodStillEndsOnTime) {
  world.Step();
  controller->StartAutoClick(3);
  Run(1.0);
  const auto before = controller->TapCount();
  scene.game->SetGameplayEnabled(false);
  Run(1.0);
  EXPECT_EQ(controller->TapCount(), before) << "no taps while a screen pauses play";
  scene.game->SetGameplayEnabled(true);
  Run(1.2);
  // Had the pause stopped the timer, only 2.2 of the 3 s would have passed and tapping would still
  // be on.
  EXPECT_FALSE(controller->IsAutoClicking());
  // About 10 taps before the pause and 10 after it; the margin of 1 absorbs ticks that fall on a
  // boundary.
  EXPECT_NEAR(static_cast<double>(controller->TapCount()), 20, 1);
}

TEST_F(AutoClick, WithTheTargetsCollidersOffTheTicksPassWithoutTaps) {
  world.Step();
  scene.game->SetTouchClickEnabled(false);
  controller->StartAutoClick(1);
  Run(1.2);
  // Counts taps that land, not ticks: even the immediate first tap is missing here.
  EXPECT_EQ(controller->TapCount(), 0);
  EXPECT_EQ(scene.game->score, 0);
}

}  // namespace
