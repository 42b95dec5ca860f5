/*
 * Offers the special skin for watching an ad. Init binds the buttons and starts the routine that
 * hides the close button for a while; a claim goes through the ad service, whose reward callback
 * grants the skin, shows the notice and closes the popup.
 */
#include "game/Popup/PopupRewardSkin.h"

#include "engine/Node.h"
#include "framework/DataManager.h"
#include "game/UIGame/ShowNotification.h"
#include "services/Managers/AdsManager.h"

void PopupRewardSkin::Init() {
  BasePopup::Init();
  if (btnClose) {
    btnClose->onClick.RemoveAllListeners();
    btnClose->onClick.AddListener(this, [this] { ButtonClose(); });
  }
  if (btnClaim) {
    btnClaim->onClick.RemoveAllListeners();
    btnClaim->onClick.AddListener(this, [this] { ButtonClaim(); });
  }
  // A wait left from an earlier opening would show the button too soon: reopened after 2 s, it
  // would appear 1 s later instead of 3.
  if (closeDelay) StopRoutine(closeDelay);
  closeDelay = StartRoutine(HoldCloseButton());
}

engine::Routine PopupRewardSkin::HoldCloseButton() {
  if (!btnClose) co_return;
  btnClose->GetNode()->SetActive(false);
  co_await engine::Wait(kCloseDelaySeconds);
  if (btnClose) btnClose->GetNode()->SetActive(true);
}

void PopupRewardSkin::GrantSpecialSkin() {
  auto* data = Nubrix::Framework::DataManager::Instance();
  if (!data || !data->Data().gamePlayPref) return;
  data->GetGamePlayPref().SetUnlockSkinIntoList(kSpecialSkinIndex);
  data->GetGamePlayPref().SetUnlockSpecialSkin();
  data->OnSaveData();
}

void PopupRewardSkin::ButtonClaim() {
  // The grant is static and needs no popup; self is tested because the popup may be gone when the
  // ad ends.
  engine::Ref<PopupRewardSkin> self(this);
  AdsManager::Instance()->ShowReward([self] {
    GrantSpecialSkin();
    if (ShowNotification::Instance) ShowNotification::Instance->ClaimSkin();
    if (self) self->ButtonClose();
  });
}
