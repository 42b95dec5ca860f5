#pragma once
// The special-skin offer: watch a rewarded ad to unlock the special skin (level index 11). Opened by the auto-click
// countdown at most once per launch; its close button is held back for 3 s after each opening.
#include <functional>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "framework/Popup/PopupOf.h"

class PopupRewardSkin : public Nubrix::Framework::PopupOf<PopupRewardSkin> {
 public:
  static constexpr int kSpecialSkinIndex = 11;
  static constexpr float kCloseDelaySeconds = 3;

  engine::Ref<engine::ui::Button> btnClose;
  engine::Ref<engine::ui::Button> btnClaim;

  // Show and ButtonClose are PopupOf's; taps stop scoring while the offer is open (the popup service sees to it).
  void Init() override;

  // Unlocks the special skin in the game record and saves the record at once, so a game killed right after the ad
  // keeps the skin the player watched it for.
  static void GrantSpecialSkin();

 private:
  void ButtonClaim();
  engine::Routine HoldCloseButton();

  engine::RoutineHandle closeDelay;
};
