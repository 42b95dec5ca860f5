/*
 * Drives the tap target with simulated fingers and checks what a press does to the score, the
 * squash scale, the spawned effects and the multiplier. Each test builds its own world, puts a
 * scene on it and steps one frame before the first touch. The tests move the world's clock
 * themselves, so the timed checks can sit just before and just after the moment they probe.
 */
#include <gtest/gtest.h>

#include "app/tests/SceneFixture.h"
#include "engine/Input.h"
#include "engine/Engine.h"
#include "engine/ui/Label.h"
#include "game/Gameplay/ClickableObject.h"
#include "game/Gameplay/PowerSliderController.h"
#include "game/Managers/GameManager.h"

using scenetest::Content;
using scenetest::GameScene;

namespace {

engine::Vector3 Uniform(float s) { return {s, s, s}; }

bool HasRoot(testworld::TestWorld& w, const std::string& name) {
  // A root already marked for destruction counts as gone, even while the scene still lists it.
  for (auto& root : w.Engine().ActiveScene().Roots())
    if (root->GetName() == name && !root->IsDestroying()) return true;
  return false;
}

TEST(TapInputTest, AFingerHeldDownScoresOnceAndASecondFingerIsIgnored) {
  testworld::TestWorld w;
  GameScene s(w);
  w.Step();
  s.FingerDown();
  // The point comes from the press, not from the finger being down, so 30 held frames add nothing
  // more.
  w.Frames(30);
  EXPECT_EQ(s.game->GetTotalScore(), 1);
  engine::Input::System().FingerDown(1, s.TargetScreenPoint());
  w.Frames(5);
  EXPECT_EQ(s.game->GetTotalScore(), 1);
}

TEST(TapInputTest, TapsOffTheTargetOrOnSwitchedOffCollidersScoreNothing) {
  testworld::TestWorld w;
  GameScene s(w);
  w.Step();
  engine::Input::System().FingerDown(0, {2, 2});  // a corner of the screen
  w.Step();
  engine::Input::System().FingerUp(0, {2, 2});
  w.Step();
  EXPECT_EQ(s.game->GetTotalScore(), 0);

  s.game->SetTouchClickEnabled(false);
  s.Tap();
  EXPECT_EQ(s.game->GetTotalScore(), 0);
  s.game->SetTouchClickEnabled(true);
  s.Tap();
  EXPECT_EQ(s.game->GetTotalScore(), 1);
}

TEST(TapInputTest, WhilePlayIsPausedATapScoresNothingButIncomeGoesOn) {
  testworld::TestWorld w;
  GameScene s(w);
  w.Step();
  s.game->AddEnergyPerSecond(5);
  s.game->SetGameplayEnabled(false);
  s.Tap();
  EXPECT_EQ(s.game->GetTotalScore(), 0);
  EXPECT_EQ(s.Fill(), 0.0f);
  EXPECT_FLOAT_EQ(s.target->LocalScale().x, ClickableObject::kRestScale);  // no feedback either
  // Just over one second, so the total holds one second's income of 5 and not yet a second one.
  w.Advance(1.05);
  EXPECT_EQ(s.game->GetTotalScore(), 5);
}

TEST(TapInputTest, QuickTapsSquashAgainAndOneResetRestoresTheRestScale) {
  testworld::TestWorld w;
  GameScene s(w);
  w.Step();
  s.target->SetLocalScale(Uniform(0.5f));  // whatever it was, the reset goes to the rest scale
  s.FingerDown();
  w.Step(0.01);
  // Each press multiplies the scale it finds by 0.75: 0.5 becomes 0.375 here and 0.28125 after the
  // second press.
  EXPECT_FLOAT_EQ(s.target->LocalScale().x, 0.5f * 0.75f);
  s.FingerUp();
  w.Step(0.01);
  s.FingerDown();
  w.Step(0.01);  // second tap 0.02 s after the first
  EXPECT_FLOAT_EQ(s.target->LocalScale().y, 0.5f * 0.75f * 0.75f);
  w.Step(0.03);  // 0.03 s after the second tap: the first reset was cancelled
  EXPECT_FLOAT_EQ(s.target->LocalScale().z, 0.5f * 0.75f * 0.75f);
  // Now 0.06 s after the second press, its own reset has run.
  w.Step(0.03);
  EXPECT_EQ(s.target->LocalScale(), Uniform(0.35f));
}

TEST(TapInputTest, EffectsLiveByTheirParticlesAndTheTextShowsTheNextTapsWorth) {
  struct Case {
    const char* name;
    bool particles;
    double life;
  };
  // With particles the life is the duration, plus the upper end of the lifetime range, plus 0.1:
  // 2.8 s. Taking the lower end, 0.4, would give 2.0 s and fail the check that the effect is still
  // there.
  for (Case c : {Case{"plain", false, 2.0}, Case{"particles", true, 1.5 + 1.2 + 0.1}}) {
    SCOPED_TRACE(c.name);
    testworld::TestWorld w;
    Content o;
    o.edit = [](engine::Json&, engine::Json& scene, engine::Json&) {
      scene["tapEffect"]["duration"] = 1.5;
      scene["tapEffect"]["lifetime"] = {0.4, 1.2};
    };
    GameScene s(w, o);
    if (!c.particles) {
      // The game's tap effect always has particles; an effect without them lives a fixed time.
      engine::Resources::RegisterTemplate(
          "Test/PlainFx", [](engine::Node* parent) { return engine::Node::Create("ClickCfx", parent); });
      // Must be set before the tap, which spawns the effect. The replacement's root is also named
      // ClickCfx, so HasRoot finds either kind.
      s.target->GetComponent<ClickableObject>()->clickCfxPrefab = "Test/PlainFx";
    }
    w.Step();
    s.Tap(0.01);
    ASSERT_TRUE(HasRoot(w, "ClickCfx"));
    ASSERT_EQ(s.textParent->ChildCount(), 1);
    EXPECT_EQ(s.textParent->GetChild(0)->GetComponentInChildren<engine::ui::Label>()->Text(), "+1");
    w.Advance(0.7);
    EXPECT_EQ(s.textParent->ChildCount(), 0);
    // Stops about 0.05 s short of the expected end, near 1.95 s or 2.75 s after the tap; the 0.1 s
    // that follows crosses it.
    w.Advance(c.life - 0.7 - 0.05, 100);
    EXPECT_TRUE(HasRoot(w, "ClickCfx"));
    w.Advance(0.1, 100);
    EXPECT_FALSE(HasRoot(w, "ClickCfx"));
  }
}

TEST(TapInputTest, TheTapThatReachesX2ScoresX1ButShowsTheX2Value) {
  testworld::TestWorld w({.stored = {{"ScorePerClick", std::string("1500")}}});
  Content o;
  // Without drain the bar keeps what each tap adds, which makes the twelfth tap the one that
  // reaches x2.
  o.decreaseSpeed = 0;
  o.levels = {0};  // no level to unlock: a new-skin screen would stop the taps
  GameScene s(w, o);
  w.Step();
  for (int i = 0; i < 11; ++i) s.Tap();
  EXPECT_EQ(s.Multiplier(), 1);
  s.FingerDown();
  w.Step();
  // All twelve taps score at x1, 18000 in total, while the text of the last one already uses the
  // raised multiplier: 1500 * 2 = 3000.
  EXPECT_EQ(s.game->GetTotalScore(), 12 * 1500);
  EXPECT_EQ(s.Multiplier(), 2);
  engine::Node* newest = s.textParent->GetChild(s.textParent->ChildCount() - 1);
  EXPECT_EQ(newest->GetComponent<engine::ui::Label>()->Text(), "+3.000");
}

}  // namespace
