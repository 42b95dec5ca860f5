#pragma once
// The score economy: the score, score per tap and per second, the highest score (which unlocks target
// levels), the selected skin, and whether taps count at all.
#include <cstdint>
#include <memory>

#include "game/Data/TargetLevelConfig.h"
#include "game/Managers/Const.h"
#include "engine/Component.h"
#include "engine/Physics2D.h"
#include "engine/Prefs.h"
#include "engine/Routine.h"

class GameManager : public engine::Component {
 public:
  static inline engine::Ref<GameManager> Instance;
  static constexpr const char* SELECTED_TARGET_KEY = "SELECTED_TARGET_INDEX";
  static constexpr float kIncomePeriod = 1.0f;

  std::int64_t score = 0;
  std::int64_t clickPower = 1;
  std::int64_t scorePerSecond = 0;
  engine::Ref<engine::Collider2D> touchClick;
  std::shared_ptr<const TargetLevelConfig> targetLevelConfig;
  std::int64_t maxScoreReached = 0;
  std::int32_t currentTargetLevelIndex = 0;
  std::int32_t selectedTargetLevelIndex = 0;
  float energyTimer = 0;

  bool CanPlay() const { return canPlay; }
  void SetGameplayEnabled(bool enabled) { canPlay = enabled; }
  // The one rule for whether taps score now: no game screen is open and the tutorial is not guiding. Run on every
  // open and close of the popup service and when the tutorial starts or stops guiding.
  void RefreshCanPlay();
  void SetTouchClickEnabled(bool enabled);

  void AddScore(std::int64_t amount);
  bool CanAfford(std::int64_t cost) const { return score >= cost; }
  // Unchecked: callers ask CanAfford first.
  void Spend(std::int64_t cost);
  void OnClick();
  std::int64_t GetClickScore() const;
  std::int64_t GetTotalScore() const { return score; }
  void AddClickPower(std::int64_t amount);
  void AddEnergyPerSecond(std::int64_t amount);

  std::int32_t GetCurrentTargetLevelIndex();
  const TargetLevelData* GetCurrentTargetLevelData();
  void SetSelectedTargetLevelIndex(std::int32_t index);
  bool IsTargetLevelUnlocked(std::int64_t unlockScore) const { return maxScoreReached >= unlockScore; }

  // The HUD's reward button: asks for a rewarded ad; when it has been watched, a period of automatic taps starts
  // and the button hides until the period ends. Nothing while a period runs, nothing when no ad can be shown.
  void OnRewardAutoClick();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void LoadData();
  void SaveScore();
  void SaveStats();
  static std::int64_t LoadLong(const char* key, std::int64_t defaultValue);
  void HandleEnergyPerSecond();
  void EvaluateTargetLevel(bool playUnlockSfx);
  void LoadSelectedTargetIndex();
  std::int32_t CurrentMultiplier() const;
  std::int32_t LevelCount() const;
  bool IsUnlockedSkin(std::int32_t index) const;
  void RepairSelection();
  void GrantAutoClick();
  engine::Routine WatchAutoClickEnd();

  bool canPlay = true;
  // The score is saved on every tap: its keys are looked up once.
  engine::PrefKey totalScoreKey_{Const::TOTAL_SCORE};
  engine::PrefKey maxScoreKey_{Const::MAX_SCORE_REACHED};
  engine::PrefKey scorePerClickKey_{Const::SCORE_PER_CLICK};
  engine::PrefKey scorePerSecondKey_{Const::SCORE_PER_SECOND};
};
