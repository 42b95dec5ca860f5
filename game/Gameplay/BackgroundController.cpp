/*
 * Switches the background sprite and the music together whenever it is told of a new multiplier.
 */
#include "game/Gameplay/BackgroundController.h"

#include "framework/singleton/KeepFirstInstance.h"
#include "game/Managers/AudioManager.h"
#include "engine/Engine.h"

void BackgroundController::OnCreate() {
  if (!Nubrix::Framework::KeepFirstInstance(Instance, this)) return;
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (spriteRenderer) spriteRenderer->SetSprite(bgNormal);
}

// Only 4 counts as battle. Going from 1 to 2 sets the normal sprite again and asks for the idle
// music, which PlayBgm does not restart.
void BackgroundController::OnMultiplierChanged(std::int32_t multiplier) {
  const bool battle = multiplier == 4;
  if (spriteRenderer) spriteRenderer->SetSprite(battle ? bgX4 : bgNormal);
  if (AudioManager::Instance)
    AudioManager::Instance->PlayBgm(battle ? AudioManager::BgmType::Battle : AudioManager::BgmType::Idle);
}
