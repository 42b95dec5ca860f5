/*
 * Connects the volume sliders to the audio service. Init binds the controls, and the two handlers
 * pass slider values on unchanged; without an AudioManager a change is dropped.
 */
#include "game/Popup/PopupSetting.h"

#include <utility>

#include "game/Managers/AudioManager.h"

void PopupSetting::Init() {
  BasePopup::Init();
  if (btnClose) {
    // Init runs again on a later opening, so old handlers are removed first; otherwise one click
    // would close twice.
    btnClose->onClick.RemoveAllListeners();
    btnClose->onClick.AddListener(this, [this] { ButtonClose(); });
  }
  if (sliderBgm) {
    sliderBgm->onValueChanged.RemoveAllListeners();
    sliderBgm->onValueChanged.AddListener(this, [this](float v) { OnBgmChanged(v); });
  }
  if (sliderSfx) {
    sliderSfx->onValueChanged.RemoveAllListeners();
    sliderSfx->onValueChanged.AddListener(this, [this](float v) { OnSfxChanged(v); });
  }
}

void PopupSetting::OnBgmChanged(float value) {
  if (AudioManager::Instance) AudioManager::Instance->SetBgmVolume(value);
}

void PopupSetting::OnSfxChanged(float value) {
  if (AudioManager::Instance) AudioManager::Instance->SetSfxVolume(value);
}
