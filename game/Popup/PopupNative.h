#pragma once
// The open-game native popup: a native ad view over the game once per launch, its exit button hidden behind a
// 3-second countdown while taps on the target are off.
//
// | moment            | what happens                                                                           |
// |-------------------|----------------------------------------------------------------------------------------|
// | Show              | opens (made from "Popups/PopupNative" the first time), then Init: the MREC is hidden,   |
// |                   | taps off, the label counts 3, 2, 1 for one scaled second each, then the exit button   |
// | the exit button   | Dismiss, onClose, RemoteConfig::idNative = 1 (later native views ask for unit 1),     |
// |                   | taps back on                                                                           |
// Unlike the game screens it does not pause gameplay through the popup service: it switches the target's colliders
// itself.
#include <functional>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/Popup/PopupOf.h"

class PopupNative : public Nubrix::Framework::PopupOf<PopupNative> {
 public:
  static constexpr int kCountdownSeconds = 3;

  engine::Ref<engine::ui::Button> buttonExit;
  engine::Ref<engine::ui::Label> textButton;

  PopupNative();
  void Init() override;
  void ButtonClose() override;

 private:
  engine::Routine Countdown();
  engine::RoutineHandle countdown_;
};
