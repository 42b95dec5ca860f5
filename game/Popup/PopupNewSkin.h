#pragma once
// Announces a target level that has just been reached, shows its art and records it as unlocked in the game record.
#include <cstdint>
#include <functional>
#include <memory>

#include "game/Data/TargetLevelConfig.h"
#include "framework/Popup/PopupOf.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class PopupNewSkin : public Nubrix::Framework::PopupOf<PopupNewSkin> {
 public:
  engine::Ref<engine::ui::Button> btnClose;                    // optional
  engine::Ref<engine::ui::Image> imgSkin;                      // optional
  std::shared_ptr<const TargetLevelConfig> targetLevelConfig;  // optional
  std::int32_t unlockedIndex = 0;                              // the level index announced

  // Opens the popup for level `index`; taps stop scoring while it is open. Without a popup service it does nothing
  // (the level evaluation calls it wherever it runs).
  static void Show(std::int32_t index, std::function<void()> onClose = {});
  // This popup is only ever closed with its animation.
  static void HidePopup() = delete;
  void Init() override;

 private:
  void RefreshView();
  bool IndexInList() const;
};
