/*
 * Runs the score economy: taps and a timed payout both go through AddScore, which updates the
 * label, raises the highest score and saves. The highest score decides the current target level,
 * so spending never takes a level away. The selected skin is kept separately and is checked
 * against the score or the game record before it is accepted. Creation loads the values, then
 * derives the level, then the selection; start passes the results to the HUD and the target.
 */
#include "game/Managers/GameManager.h"

#include "framework/singleton/KeepFirstInstance.h"
#include "framework/DataManager.h"
#include "framework/DataPrefs/LongPrefs.h"
#include "framework/Popup/PopupManager.h"
#include "framework/server/OnOpenPopupsChanged.h"
#include "framework/server/Server.h"
#include "game/Gameplay/AutoClickController.h"
#include "game/Gameplay/PowerSliderController.h"
#include "game/Gameplay/TargetController.h"
#include "game/Managers/AudioManager.h"
#include "game/Managers/Const.h"
#include "game/Managers/ScoreMath.h"
#include "game/Managers/TutorialManager.h"
#include "game/Managers/UIManager.h"
#include "game/Popup/PopupNative.h"
#include "game/Popup/PopupNewSkin.h"
#include "services/Managers/AdmobAdsManager.h"
#include "services/Managers/AdsManager.h"
#include "services/Managers/RemoteConfig.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "services/Managers/AdsManager.h"
#include "services/Managers/RemoteConfig.h"

void GameManager::OnCreate() {
  // A false result ends the setup here, so a component that is not the kept one neither listens
  // for popups nor loads data.
  if (!Nubrix::Framework::KeepFirstInstance(Instance, this)) return;
  // Before anything here can open a screen (a level reached while away).
  Nubrix::Framework::Server::Get<Nubrix::Framework::OnOpenPopupsChanged>().AddListener(
      {this, &GameManager::RefreshCanPlay});
  // The order matters: the level is derived from the loaded highest score, and the selection falls
  // back on that level. False keeps a level earned in an earlier run from playing its sound and
  // opening its popup again.
  LoadData();
  EvaluateTargetLevel(false);
  LoadSelectedTargetIndex();
}

void GameManager::RefreshCanPlay() {
  // A missing popup service or tutorial counts as not blocking, so taps stay on without them.
  const auto* service = Nubrix::Framework::PopupManager::Instance.Get();
  const bool screenOpen = service && service->AnyOpenPausingGameplay();
  const bool guiding = TutorialManager::Instance && TutorialManager::Instance->IsGuiding();
  SetGameplayEnabled(!screenOpen && !guiding);
}

void GameManager::OnStart() {
  // Creation returning early does not remove this component by itself, so start and update each
  // test again that this is the kept instance.
  if (Instance.Get() != this) return;
  if (UIManager::Instance) UIManager::Instance->Init(score, clickPower, scorePerSecond);
  // Repeated here because the target controller may not have existed during OnCreate, in which
  // case EvaluateTargetLevel returned without refreshing it.
  if (TargetController::Instance) TargetController::Instance->RefreshLevel();
  // Once per launch (the flag is reset only when the remote configuration starts), outside test mode: the
  // open-game native popup, and the app-open ad armed for the next return to the foreground.
  if (RemoteConfig::openGame && !AdsManager::Instance()->isTest) {
    // Cleared before the popup is shown, so a later start in the same run does not enter this
    // block again.
    RemoteConfig::openGame = false;
    PopupNative::Show();
    AdmobAdsManager::Instance()->SetActiveForeground();
  }
}

void GameManager::OnUpdate() {
  if (Instance.Get() != this) return;
  HandleEnergyPerSecond();
}

void GameManager::OnRewardAutoClick() {
  if (AutoClickController::Instance && AutoClickController::Instance->IsAutoClicking()) return;
  // The completion runs later, when this object may be gone; a Ref can be tested then, a bare this
  // pointer could not.
  engine::Ref<GameManager> self(this);
  // The reward comes only inside the completion, which runs once the ad has been watched and closed.
  AdsManager::Instance()->ShowReward([self] {
    if (self) self->GrantAutoClick();
  });
}

void GameManager::GrantAutoClick() {
  if (UIManager::Instance) UIManager::Instance->HideButtonAutoClick();
  // Automatic taps must start before the watcher: it checks IsAutoClicking at once and would
  // otherwise end immediately and bring the button back.
  if (AutoClickController::Instance) AutoClickController::Instance->StartAutoClick(-1);
  StartRoutine(WatchAutoClickEnd());
  RemoteConfig::autoClick = true;
}

// The loop also ends if the controller disappears, so the reward button comes back in that case
// too.
engine::Routine GameManager::WatchAutoClickEnd() {
  // Checked at once, then every frame: a period of no length gives the button back in the same frame.
  while (AutoClickController::Instance && AutoClickController::Instance->IsAutoClicking()) co_await engine::NextFrame();
  if (UIManager::Instance) UIManager::Instance->SetRewardButtonVisible(true);
}

void GameManager::LoadData() {
  // The defaults describe a new player: nothing scored, one point per tap and no income. The names
  // used here must stay the same as those behind the key members that SaveScore and SaveStats
  // write through.
  score = LoadLong(Const::TOTAL_SCORE, 0);
  maxScoreReached = LoadLong(Const::MAX_SCORE_REACHED, 0);
  clickPower = LoadLong(Const::SCORE_PER_CLICK, 1);
  scorePerSecond = LoadLong(Const::SCORE_PER_SECOND, 0);
}

std::int64_t GameManager::LoadLong(const char* key, std::int64_t defaultValue) {
  return Nubrix::Framework::LoadLong(key, defaultValue);
}

// Both values are written together, because AddScore may have changed the highest score along with
// the score.
void GameManager::SaveScore() {
  Nubrix::Framework::SaveLong(totalScoreKey_, score);
  Nubrix::Framework::SaveLong(maxScoreKey_, maxScoreReached);
}

// Kept apart from SaveScore because these two values change only on upgrades, while the score
// changes with every tap.
void GameManager::SaveStats() {
  Nubrix::Framework::SaveLong(scorePerClickKey_, clickPower);
  Nubrix::Framework::SaveLong(scorePerSecondKey_, scorePerSecond);
}

// Without a slider the factor is 1, so scores pass through unchanged.
std::int32_t GameManager::CurrentMultiplier() const {
  return PowerSliderController::Instance ? PowerSliderController::Instance->CurrentMultiplier() : 1;
}

void GameManager::HandleEnergyPerSecond() {
  // The timer stands still until there is some income, so the first payout comes a full period
  // after the first upgrade.
  if (scorePerSecond <= 0) return;
  energyTimer += engine::Time::DeltaTime();
  if (energyTimer < kIncomePeriod) return;
  // One payout per frame however long it was; the rest of the time is dropped.
  AddScore(ScoreMath::Multiply(CurrentMultiplier(), scorePerSecond));
  // With the timer at 0.9, a frame of 0.3 seconds reaches 1.2 and pays once; the 0.2 over the
  // period is not carried on.
  energyTimer = 0;
}

void GameManager::OnClick() {
  if (!canPlay) return;
  // The multiplier in force before this tap; the slider step may change it for the next one.
  AddScore(ScoreMath::Multiply(CurrentMultiplier(), clickPower));
  if (PowerSliderController::Instance) PowerSliderController::Instance->AddByClick();
}

// The same product OnClick awards, computed without changing the score or the slider.
std::int64_t GameManager::GetClickScore() const { return ScoreMath::Multiply(CurrentMultiplier(), clickPower); }

void GameManager::AddScore(std::int64_t amount) {
  score = ScoreMath::Add(score, amount);
  if (UIManager::Instance) UIManager::Instance->UpdateScore(score);
  // Only a new record can unlock a level. With a record of 500 and a score of 200 after a
  // purchase, earning 250 gives 450 and skips the evaluation.
  if (score > maxScoreReached) {
    // The record must be raised before the evaluation, which compares the unlock scores with it
    // and not with the score.
    maxScoreReached = score;
    EvaluateTargetLevel(true);
  }
  // Saving comes last, so the stored pair includes a record raised just above.
  SaveScore();
}

void GameManager::Spend(std::int64_t cost) {
  // maxScoreReached is left alone, which keeps unlocked levels unlocked after a purchase.
  score = ScoreMath::Subtract(score, cost);
  if (UIManager::Instance) UIManager::Instance->UpdateScore(score);
  SaveScore();
}

void GameManager::AddClickPower(std::int64_t amount) {
  clickPower = ScoreMath::Add(clickPower, amount);
  if (UIManager::Instance) UIManager::Instance->UpdateScorePerClick(clickPower);
  SaveStats();
}

void GameManager::AddEnergyPerSecond(std::int64_t amount) {
  scorePerSecond = ScoreMath::Add(scorePerSecond, amount);
  if (UIManager::Instance) UIManager::Instance->UpdateScorePerSecond(scorePerSecond);
  SaveStats();
}

void GameManager::SetTouchClickEnabled(bool enabled) {
  if (!touchClick) return;
  // Switches the colliders themselves, independently of canPlay; PopupNative uses this for its
  // countdown.
  for (auto* collider : touchClick->GetNode()->GetComponentsInChildren<engine::Collider2D>(true))
    collider->SetEnabled(enabled);
}

std::int32_t GameManager::LevelCount() const {
  // A missing configuration counts as zero levels. The callers rely on this: their empty or range
  // check returns before targetLevelConfig is dereferenced.
  return targetLevelConfig ? static_cast<std::int32_t>(targetLevelConfig->levels.size()) : 0;
}

bool GameManager::IsUnlockedSkin(std::int32_t index) const {
  auto* data = Nubrix::Framework::DataManager::Instance();
  // A record still being built has no game-play part yet: nothing is unlocked through it.
  return data && data->Data().gamePlayPref && data->Data().gamePlayPref->IsUnlocked(index);
}

void GameManager::EvaluateTargetLevel(bool playUnlockSfx) {
  if (LevelCount() == 0) return;
  // Remembered so that a call which leaves the level unchanged ends without a refresh, sound or
  // popup. If no level qualifies, the old index also stays.
  const std::int32_t old = currentTargetLevelIndex;
  // The last qualifying position wins, so an unsorted list still gives the highest one.
  for (std::int32_t i = 0; i < LevelCount(); ++i)
    if (maxScoreReached >= targetLevelConfig->levels[static_cast<std::size_t>(i)].unlockScore)
      currentTargetLevelIndex = i;
  // The new index is already stored when this returns for lack of a controller; OnStart then does
  // the refresh.
  if (currentTargetLevelIndex == old || !TargetController::Instance) return;
  TargetController::Instance->RefreshLevel();
  if (!playUnlockSfx) return;
  if (AudioManager::Instance) AudioManager::Instance->PlaySfx(AudioManager::SfxType::UnlockLevel);
  PopupNewSkin::Show(currentTargetLevelIndex, nullptr);
}

void GameManager::LoadSelectedTargetIndex() {
  // Set first, so a missing key or an empty level list leaves the current level selected.
  selectedTargetLevelIndex = currentTargetLevelIndex;
  if (LevelCount() == 0 || !engine::Prefs::HasKey(SELECTED_TARGET_KEY)) return;
  std::int32_t value = engine::Prefs::GetInt(SELECTED_TARGET_KEY, currentTargetLevelIndex);
  // A skin the game record unlocked (the special skin) counts as much as one unlocked by score.
  const bool valid = value >= 0 && value < LevelCount() &&
                     (targetLevelConfig->levels[static_cast<std::size_t>(value)].unlockScore <= maxScoreReached ||
                      IsUnlockedSkin(value));
  // Only the value in memory falls back; the stored key keeps its old number until a skin is
  // selected again.
  if (!valid) value = currentTargetLevelIndex;
  selectedTargetLevelIndex = value;
}

void GameManager::RepairSelection() {
  // Checks the range only, not whether the skin is unlocked; that was decided when the index was
  // loaded or set.
  if (selectedTargetLevelIndex < 0 || selectedTargetLevelIndex >= LevelCount())
    selectedTargetLevelIndex = currentTargetLevelIndex;
}

std::int32_t GameManager::GetCurrentTargetLevelIndex() {
  // Zero is returned for an empty list too, so the result alone does not prove that a level
  // exists.
  if (LevelCount() == 0) return 0;
  RepairSelection();
  return selectedTargetLevelIndex;
}

const TargetLevelData* GameManager::GetCurrentTargetLevelData() {
  if (LevelCount() == 0) return nullptr;
  RepairSelection();
  // The repair copies the current level index without checking it, so the range is tested again
  // before it is used for indexing.
  if (selectedTargetLevelIndex < 0 || selectedTargetLevelIndex >= LevelCount()) return nullptr;
  // Points into the shared configuration, so the pointer must not be kept beyond the life of that
  // configuration.
  return &targetLevelConfig->levels[static_cast<std::size_t>(selectedTargetLevelIndex)];
}

void GameManager::SetSelectedTargetLevelIndex(std::int32_t index) {
  if (index < 0 || index >= LevelCount()) return;
  // The same rule as on loading: enough score or an unlock in the game record. A refused index
  // changes nothing and reports nothing.
  if (maxScoreReached < targetLevelConfig->levels[static_cast<std::size_t>(index)].unlockScore &&
      !IsUnlockedSkin(index))
    return;
  selectedTargetLevelIndex = index;
  engine::Prefs::SetInt(SELECTED_TARGET_KEY, index);
  // Saved at once, so the choice does not depend on a later save.
  engine::Prefs::Save();
}
