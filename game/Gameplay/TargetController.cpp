/*
 * Chooses the sprite shown on the target from three pieces of state: a copy of the current level
 * record, the multiplier and the click state. RefreshLevel replaces the record, while
 * SetMultiplier and SetClickState feed in the power bar's results. A level 1 record with click
 * frames is drawn by click state, and other records by multiplier.
 */
#include "game/Gameplay/TargetController.h"

#include <algorithm>

#include "framework/singleton/KeepFirstInstance.h"
#include "game/Managers/GameManager.h"
#include "engine/Engine.h"
#include "engine/Node.h"

void TargetController::OnCreate() {
  if (!Nubrix::Framework::KeepFirstInstance(Instance, this)) return;
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void TargetController::OnStart() {
  if (Instance.Get() != this) return;
  RefreshLevel();
  RefreshArt();
}

// Call it when the selected level changes, because the copy does not follow GameManager by itself.
// If there is no record, the copy is cleared and RefreshArt returns early, leaving the last sprite
// in place.
void TargetController::RefreshLevel() {
  const TargetLevelData* record = GameManager::Instance ? GameManager::Instance->GetCurrentTargetLevelData() : nullptr;
  if (record)
    currentLevelData = *record;
  else
    currentLevelData.reset();
  clickStateIndex = 0;
  RefreshArt();
}

void TargetController::SetMultiplier(std::int32_t multiplier) {
  if (multiplier == currentMultiplier) return;
  currentMultiplier = multiplier;
  clickStateIndex = 0;
  RefreshArt();
}

bool TargetController::UsesClickSprites() const {
  // The check for an empty list also protects the callers, which clamp to size - 1 and would
  // otherwise get an upper bound of -1.
  return currentLevelData && currentLevelData->level == 1 && !currentLevelData->clickSprites.empty();
}

void TargetController::SetClickState(std::int32_t index) {
  engine::SpriteRenderer* renderer = spriteRenderer.Get();
  if (!currentLevelData || !renderer) return;
  if (UsesClickSprites()) {
    const auto last = static_cast<std::int32_t>(currentLevelData->clickSprites.size()) - 1;
    // With 8 frames, an index of 9 becomes 7 and a negative one becomes 0.
    clickStateIndex = std::clamp(index, 0, last);
    // The slider sets the frame every frame while it drains, nearly always the one already shown.
    renderer->SetSprite(currentLevelData->clickSprites[static_cast<std::size_t>(clickStateIndex)]);
  } else {
    // Here the index is ignored and not stored; the multiplier alone picks the art.
    RefreshArt();
  }
}

void TargetController::RefreshArt() {
  if (!currentLevelData || !spriteRenderer) return;
  if (UsesClickSprites()) {
    const auto last = static_cast<std::int32_t>(currentLevelData->clickSprites.size()) - 1;
    clickStateIndex = std::clamp(clickStateIndex, 0, last);
    spriteRenderer->SetSprite(currentLevelData->clickSprites[static_cast<std::size_t>(clickStateIndex)]);
    return;
  }
  switch (currentMultiplier) {
    case 2:
      spriteRenderer->SetSprite(currentLevelData->artX2);
      break;
    case 4:
      spriteRenderer->SetSprite(currentLevelData->artX4);
      break;
    default:
      spriteRenderer->SetSprite(currentLevelData->artX1);
      break;
  }
}
