/*
 * Pages through the target levels and lets the player wear an unlocked one. Init starts on the
 * game's current level, and the arrows move currentIndex; both end in RefreshView, which works out
 * the page's state, draws it through Setup and rebinds the select button. Selecting goes through
 * GameManager, then the target and the page are redrawn.
 */
#include "game/Popup/PopupSkin.h"

#include <string>
#include <utility>

#include "framework/DataManager.h"
#include "game/Gameplay/TargetController.h"
#include "game/Managers/AudioManager.h"
#include "game/Managers/GameManager.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace {

void PlayClick() {
  if (AudioManager::Instance) AudioManager::Instance->PlaySfx(AudioManager::SfxType::Click);
}

}  // namespace

void PopupSkin::Init() {
  BasePopup::Init();
  if (btnClose) {
    btnClose->onClick.RemoveAllListeners();
    btnClose->onClick.AddListener(this, [this] { ButtonClose(); });
  }
  if (btnLeft) {
    btnLeft->onClick.RemoveAllListeners();
    btnLeft->onClick.AddListener(this, [this] { PrevSkin(); });
  }
  if (btnRight) {
    btnRight->onClick.RemoveAllListeners();
    btnRight->onClick.AddListener(this, [this] { NextSkin(); });
  }
  currentIndex = GameManager::Instance ? GameManager::Instance->GetCurrentTargetLevelIndex() : 0;
  RefreshView();
}

std::int32_t PopupSkin::LevelCount() const {
  // A missing list counts as empty, so callers need one test for both cases.
  return targetLevelConfig ? static_cast<std::int32_t>(targetLevelConfig->levels.size()) : 0;
}

bool PopupSkin::InUnlockedList(std::int32_t index) {
  auto* data = Nubrix::Framework::DataManager::Instance();
  // Without a loaded record nothing counts as unlocked here; RefreshView can still unlock a level
  // by score.
  return data && data->Data().gamePlayPref && data->Data().gamePlayPref->IsUnlocked(index);
}

void PopupSkin::RefreshView() {
  if (LevelCount() == 0) {
    engine::Log::Error("PopupSkin: the level list is empty; there is no skin to show");
    return;
  }
  // A selection repaired elsewhere may leave the page outside the list.
  if (currentIndex < 0 || currentIndex >= LevelCount()) currentIndex = 0;
  const TargetLevelData& item = targetLevelConfig->levels[static_cast<std::size_t>(currentIndex)];
  GameManager* game = GameManager::Instance.Get();
  // Either source is enough: the record keeps levels granted outright, such as the special skin,
  // whose unlockScore may not be reached yet.
  const bool unlocked = InUnlockedList(currentIndex) || (game && game->IsTargetLevelUnlocked(item.unlockScore));
  // Compares addresses, not contents, so targetLevelConfig must be the very list GameManager uses;
  // with a copy no page would show as selected.
  const bool selected = game && game->GetCurrentTargetLevelData() == &item;
  Setup(item, unlocked, selected);
  if (btnSelect) {
    btnSelect->onClick.RemoveAllListeners();
    const std::int32_t shown = currentIndex;  // the page as drawn, not as it is at click time
    btnSelect->onClick.AddListener(this, [this, shown] { ButtonSelectSkin(shown); });
  }
}

void PopupSkin::Setup(const TargetLevelData& data, bool unlocked, bool selected) {
  if (skinImage) skinImage->sprite = data.artX1;
  if (lockedGroup) lockedGroup->SetActive(!unlocked);
  if (unlockedGroup) unlockedGroup->SetActive(unlocked);
  if (txtName) txtName->SetText("Level " + std::to_string(data.level));
  if (btnSelect) btnSelect->GetNode()->SetActive(unlocked);
  if (unlocked) {
    // Overrides the value set above: for an unlocked skin this group marks the selected one, so an
    // unlocked but unselected skin shows neither group.
    if (unlockedGroup) unlockedGroup->SetActive(selected);
  } else if (lockedGroup) {
    lockedGroup->SetActive(true);
  }
}

void PopupSkin::PrevSkin() {
  PlayClick();
  if (LevelCount() == 0) return;
  // Wraps around: with 12 levels, going back from 0 gives 11.
  currentIndex = currentIndex - 1 < 0 ? LevelCount() - 1 : currentIndex - 1;
  RefreshView();
}

void PopupSkin::NextSkin() {
  PlayClick();
  if (LevelCount() == 0) return;
  // Wraps the other way: with 12 levels, 11 + 1 reaches the count and gives 0.
  currentIndex = currentIndex + 1 >= LevelCount() ? 0 : currentIndex + 1;
  RefreshView();
}

void PopupSkin::ButtonSelectSkin(std::int32_t id) {
  engine::Log::Error("******Show id skin*****" + std::to_string(id));
  PlayClick();
  // The selection must be stored before the two redraws below, since RefreshView reads it back
  // from GameManager.
  if (GameManager::Instance) GameManager::Instance->SetSelectedTargetLevelIndex(id);
  if (TargetController::Instance) TargetController::Instance->RefreshLevel();
  RefreshView();
}
