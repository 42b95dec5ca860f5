/*
 * Runs the countdown popup: Init starts a routine that turns the target's colliders off and
 * reveals the exit button at zero, and ButtonClose turns them on again. The two must stay paired,
 * or taps remain off.
 */
#include "game/Popup/PopupNative.h"

#include <string>

#include "game/Managers/GameManager.h"
#include "services/Managers/MaxAdsManager.h"
#include "services/Managers/RemoteConfig.h"

PopupNative::PopupNative() {
  outroDuration = 0.7f;
  animShow = engine::tween::Ease::Linear;
  animHide = engine::tween::Ease::Linear;
  animDuration = 0.75f;
  customScale = {0.25f, 0.25f, 0.25f};
  pausesGameplay = false;  // it switches the target's colliders itself
}

void PopupNative::Init() {
  BasePopup::Init();
  // Opened again while counting: the count starts over.
  if (countdown_) StopRoutine(countdown_);
  // The handle is kept so that the next Init can stop this run.
  countdown_ = StartRoutine(Countdown());
}

engine::Routine PopupNative::Countdown() {
  MaxAdsManager::Instance()->HideMRec();
  if (GameManager::Instance) GameManager::Instance->SetTouchClickEnabled(false);
  int remaining = kCountdownSeconds;
  if (textButton) textButton->GetNode()->SetActive(true);
  if (buttonExit) buttonExit->GetNode()->SetActive(false);
  // Counts 3, 2, 1; the label is tested each round because it may vanish during a wait.
  while (remaining > 0) {
    if (textButton) textButton->SetText(std::to_string(remaining));
    co_await engine::Wait(1.0f);
    --remaining;
  }
  if (textButton) textButton->GetNode()->SetActive(false);
  if (buttonExit) {
    buttonExit->GetNode()->SetActive(true);
    // Cleared first because the countdown can run again on the same popup, and a second listener
    // would close it twice.
    buttonExit->onClick.RemoveAllListeners();
    buttonExit->onClick.AddListener(this, [this] { ButtonClose(); });
  }
}

void PopupNative::ButtonClose() {
  // The base class closes the popup first; the steps below follow it.
  PopupOf::ButtonClose();
  // From now on the native views ask for the second unit.
  RemoteConfig::idNative = 1;
  if (GameManager::Instance) GameManager::Instance->SetTouchClickEnabled(true);
}
