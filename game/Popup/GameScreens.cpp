#include "Popup/GameScreens.h"

#include "Managers/GameManager.h"
#include "Managers/TutorialManager.h"
#include "Popup/PopupNewSkin.h"
#include "Popup/PopupSetting.h"
#include "Popup/PopupShop.h"
#include "Popup/PopupSkin.h"

namespace {

template <class P>
bool IsOpen() {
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
