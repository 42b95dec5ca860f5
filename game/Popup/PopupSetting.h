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

  // Opens the settings; taps stop scoring while they are open.
  static void Show(std::function<void()> onClose = {});
  void Init() override;
  void ButtonClose() override;

 private:
  void OnBgmChanged(float value);
  void OnSfxChanged(float value);
};
