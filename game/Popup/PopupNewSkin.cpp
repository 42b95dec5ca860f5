/*
 * Passes a level index and close callback to the popup and opens it. Init then binds the close
 * button, draws the level's art, records the unlock and plays a sound. IndexInList guards both the
 * drawing and the recording, while the sound plays for a rejected index too.
 */
#include "game/Popup/PopupNewSkin.h"

#include <string>
#include <utility>

#include "framework/DataManager.h"
#include "game/Managers/AudioManager.h"
#include "engine/Log.h"
#include "engine/Node.h"

void PopupNewSkin::Show(std::int32_t index, std::function<void()> onClose) {
  if (!Nubrix::Framework::PopupManager::Instance) return;
  PopupNewSkin* popup = Prepare();
  if (!popup) return;
  // Filled in before Open, because Init reads unlockedIndex. The early returns above drop onClose
  // without calling it.
  popup->onClose = std::move(onClose);
  popup->unlockedIndex = index;
  Open(popup);
}

void PopupNewSkin::Init() {
  BasePopup::Init();
  if (btnClose) {
    btnClose->onClick.RemoveAllListeners();
    btnClose->onClick.AddListener(this, [this] { ButtonClose(); });
  }
  RefreshView();
  // Only a real level goes into the record: a stray index would unlock whatever level later takes that place.
  if (IndexInList()) {
    auto* data = Nubrix::Framework::DataManager::Instance();
    if (data && data->Data().gamePlayPref) data->GetGamePlayPref().SetUnlockSkinIntoList(unlockedIndex);
  } else {
    engine::Log::Warning("PopupNewSkin: level index " + std::to_string(unlockedIndex) +
                         " is not in the level list; it is not recorded as unlocked");
  }
  if (AudioManager::Instance) AudioManager::Instance->PlaySfx(AudioManager::SfxType::UnlockLevel);
}

bool PopupNewSkin::IndexInList() const {
  // With 12 levels, 0 to 11 pass and -1 and 12 fail; without a list no index passes.
  return targetLevelConfig && unlockedIndex >= 0 &&
         unlockedIndex < static_cast<std::int32_t>(targetLevelConfig->levels.size());
}

void PopupNewSkin::RefreshView() {
  if (!imgSkin || !IndexInList()) return;
  imgSkin->sprite = targetLevelConfig->levels[static_cast<std::size_t>(unlockedIndex)].artX1;
  // Hides the image for a level without art and shows it again for one that has some.
  imgSkin->GetNode()->SetActive(static_cast<bool>(imgSkin->sprite));
}
