/*
 * Checks the HUD's dotted number format, the reward button's rest and pulse, and the auto-click
 * countdown. The format checks call static functions and need no scene; the others build a world
 * and a scene, then move time by hand around each deadline. The countdown test also goes through
 * RemoteConfig::autoClick, a static flag that it raises itself and that the end of the countdown
 * clears.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/tests/SceneFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/Managers/UIManager.h"
#include "game/UIGame/ButtonAutoClick.h"
#include "game/UIGame/TextAutoClick.h"
#include "services/Managers/RemoteConfig.h"
#include "engine/Animator.h"

using scenetest::Content;
using scenetest::GameScene;

namespace {

TEST(UIManagerTest, FormatWithDotsGroupsDigitsInThrees) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  // The sign takes no part in the grouping, so -999 gets no dot. The int64 minimum is listed
  // because its magnitude does not fit in an int64, so simply negating the value would overflow.
  for (Case c : {Case{0, "0"}, Case{7, "7"}, Case{999, "999"}, Case{1000, "1.000"}, Case{1234567, "1.234.567"},
                 Case{-1500, "-1.500"}, Case{-999, "-999"}, Case{100000, "100.000"},
                 Case{std::numeric_limits<std::int64_t>::max(), "9.223.372.036.854.775.807"},
                 Case{std::numeric_limits<std::int64_t>::min(), "-9.223.372.036.854.775.808"}})
    EXPECT_EQ(UIManager::FormatWithDots(c.value), c.text) << c.value;
  // The appending form keeps what the text holds already.
  std::string line = "  SPC: + ";
  UIManager::AppendWithDots(line, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(line, "  SPC: + -9.223.372.036.854.775.808");
  line.clear();
  UIManager::AppendWithDots(line, 0);
  EXPECT_EQ(line, "0");
}

// The reward button's animator as the HUD builds it (on the button's face).
engine::Animator* RewardAnimator(GameScene& s) {
  return s.hud->btnAutoClick->GetNode()->GetComponentInChildren<engine::Animator>(true);
}

TEST(UIManagerTest, ShowingTheRewardButtonRestsItsAnimationForFiveSeconds) {
  testworld::TestWorld w;
  GameScene s(w);
  engine::Node* button = s.hud->btnAutoClick->GetNode();
  engine::Animator* anim = RewardAnimator(s);
  ASSERT_TRUE(anim);
  w.Step();

  s.hud->HideButtonAutoClick();
  EXPECT_FALSE(button->ActiveSelf());
  s.hud->HideButtonAutoClick();  // hiding again only re-applies
  EXPECT_FALSE(button->ActiveSelf());
  s.hud->SetRewardButtonVisible(true);
  EXPECT_TRUE(button->ActiveSelf());
  EXPECT_FALSE(anim->Enabled());
  w.Advance(3);
  s.hud->SetRewardButtonVisible(true);  // showing again restarts the rest
  // This is 7.9 s after the first showing but only 4.9 s after the second, so the animator is
  // still off only if the second showing restarted the five seconds. The next 0.2 s passes the new
  // deadline.
  w.Advance(4.9);
  EXPECT_FALSE(anim->Enabled());
  w.Advance(0.2);
  EXPECT_TRUE(anim->Enabled());
  EXPECT_TRUE(anim->IsInState("IdleReward"));
}

TEST(UIManagerTest, ANearlyFullBarPulsesTheRewardButtonWithoutRestartingIt) {
  testworld::TestWorld w;
  Content o;
  // With no drain each tap adds a lasting 0.05: 17 taps leave the bar at 0.85, and the eighteenth
  // brings it to the 0.9 that starts the pulse.
  o.decreaseSpeed = 0;
  o.levels = {0};  // a level without tap frames: the game's animated first level never pulses the button
  GameScene s(w, o);
  engine::Animator* anim = RewardAnimator(s);
  ASSERT_TRUE(anim);
  w.Step();
  for (int i = 0; i < 17; ++i) s.Tap();
  EXPECT_FALSE(anim->IsInState("ScaleReward"));
  s.Tap();  // 0.9
  EXPECT_TRUE(anim->IsInState("ScaleReward"));
  // A restart would set the state's time back, so a later time after one more tap shows the same
  // pulse running on.
  const float t = anim->StateTime();
  s.Tap();  // still playing: not restarted
  EXPECT_TRUE(anim->IsInState("ScaleReward"));
  EXPECT_GT(anim->StateTime(), t);
}

TEST(UIManagerTest, TheCountdownShowsTheRewardLengthThenCountsDownAndFades) {
  testworld::TestWorld w;
  Content o;
  o.timeAutoClick = 3;
  GameScene s(w, o);
  w.Step();
  auto* text = s.hud->textAutoClick.Get();
  auto* label = text->GetComponent<engine::ui::Label>();
  auto* group = text->GetComponent<engine::ui::CanvasGroup>();
  EXPECT_EQ(group->GetAlpha(), 0.0f);
  // Raised by hand before the button is hidden, since hiding it is what starts the countdown here.
  RemoteConfig::autoClick = true;
  s.hud->HideButtonAutoClick();
  EXPECT_EQ(label->Text(), "Auto click 3s");
  w.Advance(0.6);
  EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f);
  // 2.8 s have now passed since the start, just beyond 1.75 + 1, so one second has been counted
  // off the 3.
  w.Advance(1.2 + 1.0);  // intro of 1.75 s, then one second
  EXPECT_EQ(label->Text(), "Auto click 2s");
  // At 4.8 s the third count, due at 4.75 s, has brought the text to 0. The flag stays up until
  // the text has faded, so auto click outlasts the zero.
  w.Advance(2.0);
  EXPECT_EQ(label->Text(), "Auto click 0s");
  EXPECT_TRUE(RemoteConfig::autoClick);
  w.Advance(1.6);
  EXPECT_FALSE(RemoteConfig::autoClick);
  EXPECT_EQ(group->GetAlpha(), 0.0f);
  // The text takes the length passed in, not the configured 3, and changes at once without a frame
  // in between.
  text->Show(5);
  EXPECT_EQ(label->Text(), "Auto click 5s");
}

}  // namespace
