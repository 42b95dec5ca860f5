#pragma once
// The settings: music and sound-effect volume sliders. Opening leaves the sliders where they stand; every change
// of a slider goes to the audio service at once, which clamps, applies and stores it.
#include <functional>

#include "framework/Popup/PopupOf.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

class PopupSetting : public Nubrix::Framework::PopupOf<PopupSetting> {
 public:
  engine::Ref<engine::ui::Button> btnClose;
  engine::Ref<engine::ui::Slider> sliderBgm;
  engine::Ref<engine::ui::Slider> sliderSfx;

  // Show and ButtonClose are PopupOf's; taps stop scoring while the settings are open (the popup service sees to it).
  void Init() override;

 private:
  void OnBgmChanged(float value);
  void OnSfxChanged(float value);
};
