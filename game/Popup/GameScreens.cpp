/*
 * Switches tap scoring off when a game screen opens, and back on only when the last one has closed
 * and the tutorial is not guiding. The open state is read from the popups' own Instance
 * references, so there is no counter to keep in step.
 */
#include "game/Popup/GameScreens.h"

#include "game/Managers/GameManager.h"
#include "game/Managers/TutorialManager.h"
#include "game/Popup/PopupNewSkin.h"
#include "game/Popup/PopupSetting.h"
#include "game/Popup/PopupShop.h"
#include "game/Popup/PopupSkin.h"

namespace {

template <class P>
bool IsOpen() {
  // A popup already being destroyed counts as closed.
  return P::Instance && !P::Instance->IsDestroying();
}

}  // namespace

void GameScreens::Opened() {
  if (GameManager::Instance) GameManager::Instance->SetGameplayEnabled(false);
}

void GameScreens::Closed() {
  if (!GameManager::Instance || AnyOpen()) return;
  // The tutorial's guided steps keep taps off until it finishes.
  if (TutorialManager::Instance && TutorialManager::Instance->IsGuiding()) return;
  GameManager::Instance->SetGameplayEnabled(true);
}

bool GameScreens::AnyOpen() {
  return IsOpen<PopupShop>() || IsOpen<PopupSkin>() || IsOpen<PopupNewSkin>() || IsOpen<PopupSetting>();
}
