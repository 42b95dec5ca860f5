#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/Gameplay/PowerSliderController.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/UIManager.h"
#include "app/tests/GameWorld.h"
#include "game/Popup/PopupNewSkin.h"
#include "game/Popup/PopupSetting.h"
#include "game/Popup/PopupShop.h"
#include "game/Popup/PopupSkin.h"
#include "app/content/GameContent.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/DrawSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"
#include "app/scenes/SceneNames.h"
#include "sdk/Mediation.h"

namespace names = app::names;
using apptest::Assets;
using apptest::Count;
using apptest::GameWorld;
using engine::DrawCommand;

namespace {

// The drawn texts' command, which must exist.
const DrawCommand& Text(GameWorld& w, const std::string& text) {
  const DrawCommand* c = w.Engine().System<engine::DrawSystem>().List().FindText(text);
  if (!c) {
    ADD_FAILURE() << "\"" << text << "\" is not drawn";
    static const DrawCommand none;
    return none;
  }
  return *c;
}

bool InsideScreen(const DrawCommand& c) {
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  return c.center.x - c.size.x / 2 >= 0 && c.center.x + c.size.x / 2 <= w && c.center.y - c.size.y / 2 >= 0 &&
         c.center.y + c.size.y / 2 <= h;
}

bool Overlap(const engine::ui::PixelRect& a, const engine::ui::PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A player this far along has long finished the first-purchase tutorial.
engine::PrefMap Seasoned(std::int64_t score, std::int64_t perSecond = 0) {
  return {{"TotalScore", std::to_string(score)},
          {"MaxScoreReached", std::to_string(score)},
          {"ScorePerSecond", std::to_string(perSecond)},
          {"TUTORIAL_DONE", 1}};
}

// A HUD button may have opened a game screen over the others; its close button gives the HUD back.
void CloseOpenScreen(GameWorld& w) {
  engine::ui::Button* close = PopupShop::Instance      ? PopupShop::Instance->btnClose.Get()
                              : PopupSetting::Instance ? PopupSetting::Instance->btnClose.Get()
                              : PopupSkin::Instance    ? PopupSkin::Instance->btnClose.Get()
                                                       : nullptr;
  if (!close) return;
  w.ClickButton(close->GetNode());
  w.Advance(1.0);
}

}  // namespace

TEST(GameSceneTest, AFreshStartShowsTheHudTargetAndBarInAPortraitLayout) {
  GameWorld w;
  // No ad ever fills here, so the reward button's click is only a click (the reward flow has its own tests).
  auto noFill = sdk::MediationClient::Current().Settings();
  noFill.rewarded.fillRate = 0;
  sdk::MediationClient::Current().Configure(noFill);
  EXPECT_TRUE(w.World().Log().Texts(engine::LogLevel::Error).empty());

  // The HUD of an empty store, as drawn.
  const DrawCommand& score = Text(w, "0");
  const DrawCommand& perClick = Text(w, "  SPC: + 1");
  const DrawCommand& perSecond = Text(w, "  SPS: + 0");
  const DrawCommand& multiplier = Text(w, "x1");
  for (const DrawCommand* c : {&score, &perClick, &perSecond, &multiplier}) {
    EXPECT_EQ(c->space, engine::DrawSpace::Canvas);
    EXPECT_GT(c->color.a, 0.99f);
    EXPECT_TRUE(InsideScreen(*c)) << c->text;
  }
  EXPECT_GT(score.fontSize, 1.5f * perClick.fontSize);
  // The countdown waits, invisible, for a reward.
  for (const auto& t : w.DrawnTexts()) EXPECT_EQ(t.find("Auto click"), std::string::npos) << t;

  // The world: the background fills the view, the animated first level sits on it at rest scale.
  const DrawCommand* bg = w.FindDrawn(names::kBackground);
  const DrawCommand* target = w.FindDrawn(names::kTarget);
  ASSERT_TRUE(bg && target);
  EXPECT_EQ(bg->sprite, "sprites/bg_normal.svg");
  EXPECT_EQ(target->sprite, "sprites/target_L1_click0.svg");
  EXPECT_LT(bg - w.Engine().System<engine::DrawSystem>().List().Commands().data(),
            target - w.Engine().System<engine::DrawSystem>().List().Commands().data());
  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_TRUE(camera);
  EXPECT_GE(bg->size.y, 2 * camera->orthographicSize);
  EXPECT_GE(bg->size.x, 2 * camera->orthographicSize * camera->Aspect());
  EXPECT_GT(target->size.x, 1.0f);
  EXPECT_NEAR(w.Find(names::kTarget)->LocalScale().x, 0.35f, 1e-6f);
  const engine::Vector2 targetOnScreen = w.TargetScreenPoint();

  // The bar: frame and an empty fill under the target, the multiplier label between them.
  const DrawCommand* bar = w.FindDrawn(names::kPowerBar);
  const DrawCommand* fill = w.FindDrawn(names::kPowerFill);
  ASSERT_TRUE(bar && fill);
  EXPECT_EQ(fill->fill, 0.0f);
  EXPECT_TRUE(InsideScreen(*bar));

  // Portrait, top to bottom: score, score per tap, per second, target, multiplier, bar.
  EXPECT_GT(score.center.y, perClick.center.y);
  EXPECT_GT(perClick.center.y, perSecond.center.y);
  EXPECT_GT(perSecond.center.y - perSecond.size.y / 2, targetOnScreen.y);
  EXPECT_GT(targetOnScreen.y, multiplier.center.y);
  EXPECT_GT(multiplier.center.y, bar->center.y);
  EXPECT_NEAR(targetOnScreen.x, engine::Screen::Width() / 2.0f, 1.0f);

  // Four buttons, on screen, apart from each other and from the target, each taking its own click.
  const char* buttons[] = {names::kBtnShop, names::kBtnSetting, names::kBtnSkin, names::kBtnReward};
  std::vector<engine::ui::PixelRect> rects;
  const float targetRadiusPx = target->size.x / (2 * camera->orthographicSize) * engine::Screen::Height() / 2;
  for (const char* name : buttons) {
    SCOPED_TRACE(name);
    engine::Node* node = w.Find(std::string(names::kHud) + "/" + name);
    ASSERT_TRUE(node);
    // The reward button's art is on its face, which its animation moves.
    const DrawCommand* drawn = w.FindDrawn(name == names::kBtnReward ? names::kBtnRewardFace : name);
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(InsideScreen(*drawn));
    const engine::ui::PixelRect r = engine::ui::ScreenRectOf(node);
    for (const auto& other : rects) EXPECT_FALSE(Overlap(r, other));
    rects.push_back(r);
    const engine::Vector2 d = r.Center() - targetOnScreen;
    EXPECT_GT(d.Magnitude(), targetRadiusPx + std::min(r.width, r.height) / 2);

    int clicks = 0;
    node->GetComponent<engine::ui::Button>()->onClick.AddListener([&clicks] { ++clicks; });
    w.ClickButton(node);
    EXPECT_EQ(clicks, 1);
    CloseOpenScreen(w);
  }
  // Button clicks are not taps on the target.
  EXPECT_EQ(GameManager::Instance->score, 0);

  // A tap fills the bar a step.
  w.TapTarget();
  EXPECT_EQ(GameManager::Instance->score, 1);
  // One step, less the drain of the frames since.
  EXPECT_NEAR(w.FindDrawn(names::kPowerFill)->fill, 0.05f, 0.005f);
  EXPECT_EQ(Count(w.DrawnTexts(), "1"), 1);
}

TEST(GameSceneTest, WithoutDrainThe12thTapReachesX2ShowingItsValueAndThe18thX4) {
  GameWorld w;
  PowerSliderController::Instance->decreaseSpeed = 0;
  for (int tap = 1; tap <= 11; ++tap) w.TapTarget();
  EXPECT_EQ(PowerSliderController::Instance->CurrentMultiplier(), 1);

  // The 12th tap scores ×1 and lifts the bar into ×2, so its floating text already shows the ×2 worth.
  auto& input = w.Engine().System<engine::InputSystem>();
  const engine::Vector2 at = w.TargetScreenPoint();
  input.FingerDown(0, at);
  w.Step();
  EXPECT_EQ(GameManager::Instance->score, 12);
  EXPECT_EQ(PowerSliderController::Instance->CurrentMultiplier(), 2);
  EXPECT_EQ(Count(w.DrawnTexts(), "+2"), 1);
  EXPECT_EQ(Count(w.DrawnTexts(), "+1"), 11);
  // It appears where the finger tapped, on the canvas.
  const DrawCommand& floating = Text(w, "+2");
  EXPECT_EQ(floating.space, engine::DrawSpace::Canvas);
  EXPECT_NEAR(floating.center.x, at.x, 1.0f);
  EXPECT_NEAR(floating.center.y, at.y, 1.0f);
  input.FingerUp(0, at);
  w.Step();
  EXPECT_EQ(Count(w.DrawnTexts(), "x2"), 1);
  EXPECT_EQ(w.FindDrawn(names::kTarget)->sprite, "sprites/target_L1_click4.svg");
  // The floating text rises.
  EXPECT_GT(Text(w, "+2").center.y, at.y);

  for (int tap = 13; tap <= 17; ++tap) w.TapTarget();
  EXPECT_EQ(PowerSliderController::Instance->CurrentMultiplier(), 2);
  w.TapTarget();
  EXPECT_EQ(PowerSliderController::Instance->CurrentMultiplier(), 4);
  EXPECT_EQ(GameManager::Instance->score, 12 + 6 * 2);
  EXPECT_EQ(Count(w.DrawnTexts(), "x4"), 1);
  EXPECT_EQ(w.FindDrawn(names::kTarget)->sprite, "sprites/target_L1_click7.svg");
  EXPECT_EQ(w.FindDrawn(names::kBackground)->sprite, "sprites/bg_x4.svg");
}

// The animated first level never pops the reward button; an ordinary level does once the bar is nearly full.
TEST(GameSceneTest, OnAnOrdinaryLevelANearlyFullBarPopsTheRewardButton) {
  std::string error;
  auto content = app::LoadGameContent(apptest::GameAssetDir(), &error);
  ASSERT_TRUE(content) << error;
  for (bool animated : {true, false}) {
    SCOPED_TRACE(animated ? "animated first level" : "second level");
    // With nothing selected yet, the target shows the last level unlocked.
    GameWorld w(Assets::Game, {.stored = Seasoned(animated ? 0 : content->levels.levels[1].unlockScore)});
    PowerSliderController::Instance->decreaseSpeed = 0;
    const engine::Node* reward = w.Find(std::string(names::kHud) + "/" + names::kBtnReward);
    ASSERT_TRUE(reward);
    const auto* anim = reward->GetComponentInChildren<engine::Animator>(true);
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->CurrentStateName(), "IdleReward");
    const float restSize = w.FindDrawn(names::kBtnRewardFace)->size.x;

    for (int tap = 0; tap < 18; ++tap) w.TapTarget();
    ASSERT_EQ(PowerSliderController::Instance->CurrentMultiplier(), 4);
    EXPECT_EQ(w.FindDrawn(names::kTarget)->sprite,
              animated ? "sprites/target_L1_click7.svg" : content->levels.levels[1].artX4);
    w.Advance(0.1);
    EXPECT_EQ(anim->CurrentStateName(), animated ? "IdleReward" : "ScaleReward");
    if (!animated) {
      EXPECT_GT(w.FindDrawn(names::kBtnRewardFace)->size.x, restSize * 1.1f);
    }
  }
}

TEST(GameSceneTest, ATapSquashesTheTargetSparksAndFloatsTextThatAllGoAgain) {
  GameWorld w;
  const float rest = w.FindDrawn(names::kTarget)->size.x;
  auto& input = w.Engine().System<engine::InputSystem>();
  const engine::Vector2 at = w.TargetScreenPoint();
  input.FingerDown(0, at);
  w.Step();
  EXPECT_NEAR(w.FindDrawn(names::kTarget)->size.x, rest * 0.75f, 1e-4f);
  const auto sparks = w.AllDrawn(names::kClickCfx);
  ASSERT_FALSE(sparks.empty());
  EXPECT_EQ(sparks.front().sprite, "sprites/tap_effect.svg");
  EXPECT_EQ(sparks.front().space, engine::DrawSpace::World);
  const engine::Vector3 targetAt = w.Find(names::kTarget)->Position();
  EXPECT_NEAR(sparks.front().center.x, targetAt.x, 0.2f);
  EXPECT_NEAR(sparks.front().center.y, targetAt.y, 0.2f);
  input.FingerUp(0, at);

  // Back at rest once 0.05 s have passed since the tap.
  w.Advance(0.04);
  EXPECT_NEAR(w.FindDrawn(names::kTarget)->size.x, rest * 0.75f, 1e-4f);
  w.Advance(0.02);
  EXPECT_NEAR(w.FindDrawn(names::kTarget)->size.x, rest, 1e-4f);
  EXPECT_NEAR(w.Find(names::kTarget)->LocalScale().x, 0.35f, 1e-6f);

  // The text fades and goes after 0.7 s, the sparks after their burst and longest life.
  w.Advance(0.5);
  ASSERT_TRUE(w.FindDrawn(names::kTextScore));
  EXPECT_LT(w.FindDrawn(names::kTextScore)->color.a, 0.6f);
  w.Advance(0.2);
  EXPECT_FALSE(w.Find(std::string(names::kHud) + "/" + names::kFloatingTexts + "/" + names::kTextScore));
  EXPECT_FALSE(w.FindDrawn(names::kTextScore));
  w.Advance(0.3);
  EXPECT_FALSE(w.Find(names::kClickCfx));
  EXPECT_FALSE(w.FindDrawn(names::kClickCfx));
}

TEST(GameSceneTest, IncomeReachingTheNextUnlockScorePlaysTheUnlockSound) {
  // The first threshold of the game's own list, one short.
  std::string error;
  auto content = app::LoadGameContent(apptest::GameAssetDir(), &error);
  ASSERT_TRUE(content) << error;
  const std::int64_t unlock = content->levels.levels[1].unlockScore;
  GameWorld w(Assets::DataAndSounds, {.stored = Seasoned(unlock - 1, 1)});
  EXPECT_EQ(Count(w.DrawnTexts(), UIManager::FormatWithDots(unlock - 1)), 1);
  EXPECT_EQ(Count(w.DrawnTexts(), "  SPS: + 1"), 1);

  w.Advance(0.95);
  EXPECT_TRUE(w.EffectsPlayed().empty());
  EXPECT_EQ(GameManager::Instance->currentTargetLevelIndex, 0);
  w.Advance(0.1);
  EXPECT_EQ(GameManager::Instance->maxScoreReached, unlock);
  EXPECT_EQ(GameManager::Instance->currentTargetLevelIndex, 1);
  // Once for the level, once more as the new-skin popup opens.
  EXPECT_EQ(w.EffectsPlayed(), (std::vector<std::string>{"sfx_unlock", "sfx_unlock"}));
  EXPECT_TRUE(PopupNewSkin::Instance);
  EXPECT_EQ(Count(w.DrawnTexts(), UIManager::FormatWithDots(unlock)), 1);
  // The target keeps the skin the player chose.
  EXPECT_EQ(w.FindDrawn(names::kTarget)->sprite, "sprites/target_L1_click0.svg");
}

TEST(GameSceneTest, MusicSwitchesToBattleAtX4AndBackToIdleWithTheBackground) {
  GameWorld w(Assets::DataAndSounds);
  EXPECT_EQ(w.MusicStarts(), std::vector<std::string>{"bgm_idle"});
  for (int tap = 0; tap < 40 && PowerSliderController::Instance->CurrentMultiplier() < 4; ++tap) w.TapTarget();
  ASSERT_EQ(PowerSliderController::Instance->CurrentMultiplier(), 4);
  EXPECT_EQ(w.MusicStarts(), (std::vector<std::string>{"bgm_idle", "bgm_battle"}));
  EXPECT_EQ(w.FindDrawn(names::kBackground)->sprite, "sprites/bg_x4.svg");

  // Idle: the bar drains below ×4 within a second and the calm track starts again.
  w.Advance(1.0);
  EXPECT_EQ(PowerSliderController::Instance->CurrentMultiplier(), 2);
  EXPECT_EQ(w.MusicStarts(), (std::vector<std::string>{"bgm_idle", "bgm_battle", "bgm_idle"}));
  EXPECT_EQ(w.FindDrawn(names::kBackground)->sprite, "sprites/bg_normal.svg");
  w.Advance(4.0);
  EXPECT_EQ(PowerSliderController::Instance->CurrentMultiplier(), 1);
  EXPECT_EQ(w.MusicStarts().size(), 3u);
}

TEST(GameSceneTest, ProgressSurvivesARestartOnceThePauseNotificationSavedIt) {
  for (bool paused : {true, false}) {
    SCOPED_TRACE(paused ? "paused before the end" : "killed without a pause");
    GameWorld w;
    for (int tap = 0; tap < 5; ++tap) w.TapTarget();
    ASSERT_EQ(GameManager::Instance->score, 5);
    if (paused) w.Engine().SendAppPause(true);
    w.Restart();
    const std::int64_t expected = paused ? 5 : 0;
    EXPECT_EQ(GameManager::Instance->score, expected);
    EXPECT_EQ(GameManager::Instance->maxScoreReached, expected);
    EXPECT_EQ(Count(w.DrawnTexts(), std::to_string(expected)), 1);
    // The game record went with the same save.
    EXPECT_EQ(w.World().Storage().Stored().count("dataKey"), paused ? 1u : 0u);
  }
}

TEST(GameSceneTest, WithoutArtOrSoundTheGameWarnsOnceForEachFileAndPlays) {
  GameWorld w(Assets::DataOnly);
  auto& log = w.World().Log();
  for (int tap = 0; tap < 25; ++tap) w.TapTarget();
  w.Advance(3.0);

  EXPECT_GT(GameManager::Instance->score, 25);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
  for (const char* file :
       {"sprites/target_L1_click0.svg", "sprites/target_L1_click7.svg", "sprites/bg_x4.svg", "sprites/tap_effect.svg",
        "sprites/ui_button_round.svg", "sounds/bgm_idle.wav", "sounds/sfx_unlock.wav"})
    EXPECT_EQ(log.Count(std::string("'") + file + "'"), 1) << file;
  EXPECT_TRUE(w.MusicStarts().empty());
  // The art keeps its designed size, so the layout and the tap area are as they would be.
  const DrawCommand* target = w.FindDrawn(names::kTarget);
  ASSERT_TRUE(target);
  EXPECT_NEAR(target->size.x, 5.12f * 0.35f, 1e-4f);
  EXPECT_TRUE(w.FindDrawn(names::kBtnShop));
}
