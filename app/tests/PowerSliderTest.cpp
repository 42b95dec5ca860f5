/*
 * Checks how the power bar's fill sets the score multiplier, the pulsing label and the target's
 * click sprite. Taps raise the fill and the drain lowers it over time; the controller turns the
 * fill into a multiplier through fixed thresholds, and the label and sprite follow. Tests that
 * count taps set the drain to 0 so that elapsed frames cannot change the fill, while the drain
 * test sets a full bar directly and advances the clock across the thresholds.
 */
#include <gtest/gtest.h>

#include "app/tests/SceneFixture.h"

#include <cmath>

#include "engine/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/Gameplay/PowerSliderController.h"
#include "game/Managers/GameManager.h"

using scenetest::Content;
using scenetest::GameScene;

namespace {

// A tap adds 0.05, so 12 taps give 0.6, where ×2 begins, and 18 give 0.9, where ×4 begins.
TEST(PowerSliderTest, WithoutDrainThe12thTapReachesX2AndThe18thX4) {
  testworld::TestWorld w;
  Content o;
  o.decreaseSpeed = 0;
  GameScene s(w, o);
  w.Step();
  std::vector<int> multipliers;
  for (int i = 0; i < 25; ++i) {
    s.Tap();
    multipliers.push_back(s.Multiplier());
  }
  for (int i = 0; i < 25; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(multipliers[static_cast<std::size_t>(i)], i + 1 < 12 ? 1 : (i + 1 < 18 ? 2 : 4));
  }
  EXPECT_EQ(s.Fill(), 1.0f);  // taps at a full bar leave it full
  EXPECT_EQ(s.multiplierText->Text(), "x4");
  // A tap scores at the multiplier in force before it: 12 taps at ×1, six at ×2, then ×4.
  EXPECT_EQ(s.game->GetTotalScore(), 12 + 6 * 2 + 7 * 4);
}

TEST(PowerSliderTest, TheTablesUseTheFloatThresholdsAsComputed) {
  EXPECT_EQ(PowerSliderController::MultiplierForFill(0.6f), 2);
  // nextafter gives the closest float below the threshold, which pins the boundary as inclusive:
  // 0.6f itself is ×2, its neighbour still ×1.
  EXPECT_EQ(PowerSliderController::MultiplierForFill(std::nextafter(0.6f, 0.0f)), 1);
  EXPECT_EQ(PowerSliderController::MultiplierForFill(0.9f), 4);
  EXPECT_EQ(PowerSliderController::MultiplierForFill(std::nextafter(0.9f, 0.0f)), 2);
  struct Case {
    float fill;
    int state;
    int multiplier;
  };
  for (Case c :
       {Case{0, 0, 1}, Case{0.149f, 0, 1}, Case{0.15f, 1, 1}, Case{0.3f, 2, 1}, Case{0.45f, 3, 1}, Case{0.599f, 3, 1},
        Case{0.6f, 4, 2}, Case{0.7f, 5, 2}, Case{0.8f, 6, 2}, Case{0.9f, 7, 4}, Case{1, 7, 4}}) {
    // Starting from -1, which no case expects, proves that both outputs are written, even where
    // the result is state 0.
    std::int32_t state = -1, multiplier = -1;
    PowerSliderController::ClickStateForFill(c.fill, state, multiplier);
    EXPECT_EQ(state, c.state) << c.fill;
    EXPECT_EQ(multiplier, c.multiplier) << c.fill;
    EXPECT_EQ(multiplier, PowerSliderController::MultiplierForFill(c.fill)) << c.fill;
  }
}

TEST(PowerSliderTest, AFullBarDrainsThroughX2ToX1AndThenStops) {
  testworld::TestWorld w;
  GameScene s(w);
  w.Step();
  s.fill->SetFillAmount(1);
  w.Step();
  ASSERT_EQ(s.Multiplier(), 4);
  // The bar loses about 0.1 a second: 1 to 0.9 takes 1 s, and one frame has already passed, so
  // 0.98 s stops just short of the change. From there 0.9 to 0.6 takes 3 s and 0.6 to 0 another 6
  // s.
  w.Advance(0.98);
  EXPECT_EQ(s.Multiplier(), 4);
  w.Advance(0.05);
  EXPECT_EQ(s.Multiplier(), 2);
  w.Advance(2.9);
  EXPECT_EQ(s.Multiplier(), 2);
  w.Advance(0.1);
  EXPECT_EQ(s.Multiplier(), 1);
  w.Advance(6.1);
  // The last advance outlasts the remaining fill, so exactly 0 shows that the drain stops at the
  // bottom.
  EXPECT_EQ(s.Fill(), 0.0f);
  EXPECT_EQ(s.multiplierText->Text(), "x1");
}

TEST(PowerSliderTest, TheLabelPulsesAtX2AndX4AndRestsAtX1) {
  testworld::TestWorld w;
  Content o;
  o.decreaseSpeed = 0;
  GameScene s(w, o);
  w.Step();
  engine::Node* label = s.multiplierText->GetNode();
  for (int i = 0; i < 12; ++i) s.Tap();
  w.Advance(0.6);
  EXPECT_NEAR(label->LocalScale().x, 1.1f, 0.02f);  // top of the ×2 swing
  w.Advance(0.6);
  EXPECT_NEAR(label->LocalScale().x, 1.0f, 0.02f);  // and back (yoyo)
  for (int i = 0; i < 6; ++i) s.Tap();
  ASSERT_EQ(s.Multiplier(), 4);
  w.Advance(0.4);
  EXPECT_NEAR(label->LocalScale().x, 1.3f, 0.03f);
  // Leaving ×4 takes a fill below 0.6, and the drain is switched on again before the frame that
  // has to notice it.
  s.fill->SetFillAmount(0.1f);
  s.slider->decreaseSpeed = 0.1f;
  w.Step();
  EXPECT_EQ(s.Multiplier(), 1);
  w.Advance(0.5);
  // Compared exactly, unlike the swings above: the scale has to be reset to one, not left wherever
  // the pulse stopped.
  EXPECT_EQ(label->LocalScale(), engine::Vector3::One());
}

TEST(PowerSliderTest, TheAnimatedLevelFollowsTheFillWithItsClickSprites) {
  testworld::TestWorld w;
  Content o;
  // With a single level no score reached by tapping can switch the target to another level's
  // sprites.
  o.levels = {0};
  o.decreaseSpeed = 0;
  o.edit = [](engine::Json& levels, engine::Json&, engine::Json&) {
    // One sprite for each click state 0 to 7, numbered alike, so the path shown reveals the state:
    // fill 0.3 is state 2, 0.6 state 4 and 0.9 state 7.
    for (int i = 0; i < 8; ++i)
      levels["levels"][0]["clickSprites"].push_back("sprites/click" + std::to_string(i) + ".svg");
  };
  GameScene s(w, o);
  auto frame = [](int i) { return "sprites/click" + std::to_string(i) + ".svg"; };
  w.Step();
  EXPECT_EQ(s.targetRenderer->GetSprite().Path(), frame(0));
  for (int i = 0; i < 6; ++i) s.Tap();  // fill 0.3
  EXPECT_EQ(s.targetRenderer->GetSprite().Path(), frame(2));
  for (int i = 0; i < 6; ++i) s.Tap();  // 0.6: ×2; the next update after the change picks the frame again
  EXPECT_EQ(s.Multiplier(), 2);
  EXPECT_EQ(s.targetRenderer->GetSprite().Path(), frame(4));
  for (int i = 0; i < 6; ++i) s.Tap();  // 0.9: ×4
  EXPECT_EQ(s.Multiplier(), 4);
  EXPECT_EQ(s.targetRenderer->GetSprite().Path(), frame(7));
}

}  // namespace
