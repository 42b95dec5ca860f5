/*
 * Checks the score economy in a game scene: taps, income per second, spending, level unlocks and
 * the choice of the target's skin. Changes go from the manager to the HUD labels and the in-memory
 * preferences, while the storage behind them keeps its old values until a flush. The tests put
 * saved values into the world first, then build the scene, and take one Step before they look at
 * results.
 */
#include <gtest/gtest.h>

#include <limits>

#include "framework/DataManager.h"
#include "app/tests/SceneFixture.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Label.h"
#include "game/Data/TargetLevelConfig.h"
#include "game/Gameplay/PowerSliderController.h"
#include "game/Managers/GameManager.h"

using scenetest::Content;
using scenetest::GameScene;
using scenetest::UnlockSounds;

namespace {

// Sums and products of scores must stop at these two limits, since signed overflow is undefined in
// C++.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Saved scores are kept as text. The maximum is not derived from the score, so a caller has to
// pass a pair that fits together.
engine::PrefMap Scores(std::int64_t score, std::int64_t max, std::int64_t perClick = 1, std::int64_t perSecond = 0) {
  return {{"TotalScore", std::to_string(score)},
          {"MaxScoreReached", std::to_string(max)},
          {"ScorePerClick", std::to_string(perClick)},
          {"ScorePerSecond", std::to_string(perSecond)}};
}

TEST(GameManagerTest, AnEmptyStoreStartsAtZeroWithOnePerTap) {
  testworld::TestWorld w;
  GameScene s(w);
  w.Step();
  EXPECT_EQ(s.scoreText->Text(), "0");
  EXPECT_EQ(s.perClickText->Text(), "  SPC: + 1");
  EXPECT_EQ(s.perSecondText->Text(), "  SPS: + 0");
  EXPECT_EQ(s.multiplierText->Text(), "x1");
  w.Advance(3);
  EXPECT_EQ(s.game->energyTimer, 0.0f);  // no income, no gathered time
}

TEST(GameManagerTest, EveryChangeIsStoredInMemoryAndShownWithoutFlushing) {
  testworld::TestWorld w({.stored = Scores(2500, 2500)});
  GameScene s(w);
  w.Step();
  EXPECT_EQ(s.scoreText->Text(), "2.500");
  s.game->AddClickPower(4);
  s.game->AddEnergyPerSecond(2500);
  // Spend does not ask whether the player can pay: 2500 - 3000 leaves -500.
  s.game->Spend(3000);
  EXPECT_EQ(s.scoreText->Text(), "-500");
  EXPECT_EQ(s.perClickText->Text(), "  SPC: + 5");
  EXPECT_EQ(s.perSecondText->Text(), "  SPS: + 2.500");
  EXPECT_EQ(engine::Prefs::GetString("TotalScore"), "-500");
  EXPECT_EQ(engine::Prefs::GetString("MaxScoreReached"), "2500");  // spending never lowers it
  EXPECT_EQ(engine::Prefs::GetString("ScorePerClick"), "5");
  EXPECT_EQ(engine::Prefs::GetString("ScorePerSecond"), "2500");
  EXPECT_EQ(std::get<std::string>(w.Storage().Stored().at("TotalScore")), "2500");
  // The test is score >= price, so at -500 even a price of 0 is out of reach while -500 is just
  // met.
  EXPECT_FALSE(s.game->CanAfford(0));
  EXPECT_TRUE(s.game->CanAfford(-500));
}

TEST(GameManagerTest, ALongFramePaysOnceAtTheCurrentMultiplier) {
  testworld::TestWorld w;
  Content o;
  o.decreaseSpeed = 0;
  GameScene s(w, o);
  w.Step();
  for (int i = 0; i < 12; ++i) s.Tap();
  ASSERT_EQ(s.Multiplier(), 2);
  const std::int64_t before = s.game->GetTotalScore();
  s.game->AddEnergyPerSecond(10);
  // One frame of 2.5 s pays 10 × 2 = 20 once, and the 1.5 s left over is dropped, not carried on.
  // The next payment therefore needs a full second: nothing after 0.95 s, 20 more after 1.05 s.
  w.Step(2.5);
  EXPECT_EQ(s.game->GetTotalScore(), before + 20);
  EXPECT_EQ(s.game->energyTimer, 0.0f);
  w.Advance(0.95);
  EXPECT_EQ(s.game->GetTotalScore(), before + 20);
  w.Advance(0.1);
  EXPECT_EQ(s.game->GetTotalScore(), before + 40);
}

TEST(GameManagerTest, ScoreArithmeticStopsAtTheLimits) {
  testworld::TestWorld w({.stored = Scores(kMax - 1, kMax - 1, kMax / 2 + 1)});
  GameScene s(w);
  w.Step();
  s.Tap();  // a tap worth (max / 2 + 1) on a score one below max
  EXPECT_EQ(s.game->GetTotalScore(), kMax);
  EXPECT_EQ(s.game->maxScoreReached, kMax);
  s.game->AddScore(kMax);
  EXPECT_EQ(s.game->GetTotalScore(), kMax);
  EXPECT_EQ(engine::Prefs::GetString("TotalScore"), "9223372036854775807");

  s.game->Spend(kMax);
  s.game->Spend(kMax);
  // The three calls lead from the maximum to 0, then to one above the minimum, and the last stops
  // at the minimum.
  s.game->Spend(kMax);
  EXPECT_EQ(s.game->GetTotalScore(), kMin);
  // The minimum has no positive counterpart in 64 bits, so formatting it by negating first would
  // overflow.
  EXPECT_EQ(s.scoreText->Text(), "-9.223.372.036.854.775.808");
  EXPECT_EQ(s.game->maxScoreReached, kMax);

  s.game->AddClickPower(kMax);
  EXPECT_EQ(s.game->clickPower, kMax);
  s.game->AddEnergyPerSecond(kMin);
  s.game->AddEnergyPerSecond(kMin);
  EXPECT_EQ(s.game->scorePerSecond, kMin);
}

TEST(GameManagerTest, TheClickScoreSaturatesUnderTheMultiplier) {
  testworld::TestWorld w({.stored = Scores(0, 0, kMax / 3)});
  Content o;
  o.decreaseSpeed = 0;
  o.levels = {0};  // no level to unlock: a new-skin screen would stop the taps
  GameScene s(w, o);
  w.Step();
  for (int i = 0; i < 18; ++i) s.Tap();
  ASSERT_EQ(s.Multiplier(), 4);
  // A third of the maximum times 4 does not fit, so the product must be limited before it is added
  // to the score.
  EXPECT_EQ(s.game->GetClickScore(), kMax);
  EXPECT_EQ(s.game->GetTotalScore(), kMax);
}

TEST(GameManagerTest, ANewMaximumUnlocksALevelWhileTheTargetKeepsTheSelectedSkin) {
  testworld::TestWorld w({.stored = Scores(999, 999)});
  Content o;
  o.levels = {0, 1000, 5000};
  GameScene s(w, o);
  w.Step();
  EXPECT_EQ(s.game->currentTargetLevelIndex, 0);
  s.Tap();
  EXPECT_EQ(s.game->currentTargetLevelIndex, 1);
  EXPECT_EQ(UnlockSounds(s), 2);  // the level's, and the new-skin screen's as it opens
  // Two different indices: the field follows the best score, while the getter gives the skin on
  // show, which an unlock leaves alone.
  EXPECT_EQ(s.game->GetCurrentTargetLevelIndex(), 0);
  EXPECT_EQ(s.targetRenderer->GetSprite().Path(), "sprites/lvl0_x1.svg");

  // Spending and earning back up to the old maximum announces nothing.
  s.game->Spend(500);
  // The score is back at 1000, equal to the old maximum and not above it, so the unlock check has
  // nothing new.
  s.game->AddScore(500);
  EXPECT_EQ(UnlockSounds(s), 2);
}

TEST(GameManagerTest, IncomeReachingANewMaximumUnlocksLikeATap) {
  testworld::TestWorld w({.stored = Scores(0, 0, 1, 2500)});
  Content o;
  o.levels = {0, 1000, 5000};
  GameScene s(w, o);
  w.Step();
  // Just past one second gives one payment of 2500, which passes 1000 but not 5000.
  w.Advance(1.05);
  EXPECT_EQ(s.game->currentTargetLevelIndex, 1);
  EXPECT_EQ(UnlockSounds(s), 2);  // the level's, and the new-skin screen's as it opens
  w.Advance(1.0);                 // 5000 reached: only the higher level is announced, once
  EXPECT_EQ(s.game->currentTargetLevelIndex, 2);
  EXPECT_EQ(UnlockSounds(s), 4);
}

TEST(GameManagerTest, TheLastQualifyingPositionWinsInAnUnsortedList) {
  testworld::TestWorld w({.stored = Scores(200, 200)});
  Content o;
  // At 200 the threshold of 100 is reached and 500 is not. A scan that stopped at the first
  // unreached level would give 0 instead of 2.
  o.levels = {0, 500, 100};
  GameScene s(w, o);
  w.Step();
  EXPECT_EQ(s.game->currentTargetLevelIndex, 2);
  EXPECT_EQ(s.game->GetCurrentTargetLevelIndex(), 2);
  EXPECT_EQ(s.targetRenderer->GetSprite().Path(), "sprites/lvl2_x1.svg");
}

TEST(GameManagerTest, AStoredSelectionIsRestoredWhenUnlockedByScoreOrByTheGameRecord) {
  struct Case {
    const char* name;
    bool stored;
    std::int32_t selection;
    std::vector<std::int32_t> unlockedSkins;
    std::int32_t expected;
  };
  // A maximum of 25 opens positions 0 to 2 of the thresholds 0, 10, 20 and 1000, so 2 is the
  // fallback. Position 3 needs an entry in the record, and an entry does not help an index outside
  // the list.
  const Case cases[] = {
      {"no stored key", false, 0, {}, 2},
      {"unlocked by score", true, 1, {}, 1},
      {"locked", true, 3, {}, 2},
      {"special skin from the record", true, 3, {3}, 3},
      {"record lists another skin", true, 3, {1}, 2},
      {"negative", true, -1, {-1}, 2},
      {"past the end", true, 4, {4}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::PrefMap stored = Scores(25, 25);
    if (c.stored) stored["SELECTED_TARGET_INDEX"] = c.selection;
    testworld::TestWorld w({.stored = stored});
    auto* data = Nubrix::Framework::DataManager::Instance();
    // The record is filled before the scene is built, so the stored selection is judged with these
    // skins already in it.
    for (auto id : c.unlockedSkins) data->GetGamePlayPref().SetUnlockSkinIntoList(id);
    Content o;
    o.levels = {0, 10, 20, 1000};
    GameScene s(w, o);
    w.Step();
    EXPECT_EQ(s.game->GetCurrentTargetLevelIndex(), c.expected);
    EXPECT_EQ(s.targetRenderer->GetSprite().Path(), "sprites/lvl" + std::to_string(c.expected) + "_x1.svg");
  }
}

TEST(GameManagerTest, SelectingASkinNeedsAnUnlockAndFlushesTheChoice) {
  testworld::TestWorld w({.stored = Scores(25, 25)});
  Nubrix::Framework::DataManager::Instance()->GetGamePlayPref().SetUnlockSkinIntoList(3);
  Content o;
  // Positions 2 and 3 have the same unreached threshold; only 3 is in the record, so the record
  // alone makes the difference.
  o.levels = {0, 10, 1000, 1000};
  GameScene s(w, o);
  w.Step();
  for (std::int32_t ignored : {2, -1, 4}) {
    s.game->SetSelectedTargetLevelIndex(ignored);
    EXPECT_EQ(s.game->GetCurrentTargetLevelIndex(), 1);
  }
  EXPECT_EQ(w.Storage().Stored().count("SELECTED_TARGET_INDEX"), 0u);
  s.game->SetSelectedTargetLevelIndex(0);
  // Read from the storage with no Save in the test, so the selection itself must have flushed.
  EXPECT_EQ(std::get<std::int32_t>(w.Storage().Stored().at("SELECTED_TARGET_INDEX")), 0);
  s.game->SetSelectedTargetLevelIndex(3);
  EXPECT_EQ(s.game->GetCurrentTargetLevelIndex(), 3);
  EXPECT_EQ(std::get<std::int32_t>(w.Storage().Stored().at("SELECTED_TARGET_INDEX")), 3);
}

TEST(GameManagerTest, WithoutLevelsTheTargetKeepsItsSpriteAndSelectionsAreIgnored) {
  testworld::TestWorld w({.stored = Scores(50, 50)});
  GameScene s(w);
  // Content always has levels; the economy still copes with a scene whose list was never given.
  s.game->targetLevelConfig = nullptr;
  const engine::Sprite placeholder = engine::Sprite::FromAsset("sprites/placeholder.svg", 100, 100);
  s.targetRenderer->SetSprite(placeholder);
  w.Step();
  s.Tap();
  EXPECT_EQ(s.game->GetCurrentTargetLevelIndex(), 0);
  EXPECT_EQ(s.game->GetCurrentTargetLevelData(), nullptr);
  // Index 0 is refused too when there is no list, and nothing is stored for it.
  s.game->SetSelectedTargetLevelIndex(0);
  EXPECT_FALSE(engine::Prefs::HasKey("SELECTED_TARGET_INDEX"));
  EXPECT_EQ(s.targetRenderer->GetSprite(), placeholder);
}

TEST(GameManagerTest, ASecondGameManagerIsDestroyedAndTheFirstKeepsItsValues) {
  testworld::TestWorld w;
  GameScene s(w);
  w.Step();
  // A score of 1 tells the first manager from a newly made one.
  s.Tap();
  engine::Node* extra = engine::Node::Create("SecondManager");
  auto* second = extra->AddComponent<GameManager>();
  // The extra manager is gone after this step, so its pointer must not be followed any more.
  w.Step();
  EXPECT_EQ(GameManager::Instance.Get(), s.game);
  EXPECT_EQ(s.game->GetTotalScore(), 1);
  (void)second;
  bool found = false;
  // Looks for the node by name: the whole node has to go, not just the component on it.
  for (auto& root : w.Engine().ActiveScene().Roots()) found |= root->GetName() == "SecondManager";
  EXPECT_FALSE(found);
}

}  // namespace
