#pragma once
// The auto-click reward's tapping: the centre of the screen is tapped every clickInterval seconds through the same
// IClickable path as a finger, for the HUD's reward length. Ticks that fall while play is paused are skipped.
#include <cstdint>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Routine.h"

class AutoClickController : public engine::Component {
 public:
  static inline engine::Ref<AutoClickController> Instance;

  float clickInterval = 0.1f;
  engine::Ref<engine::Camera> mainCamera;  // the scene's main camera when unset

  bool IsAutoClicking() const { return isAutoClicking; }
  // Starts a period of `duration` seconds (zero or less: the HUD's timeAutoClick); nothing while one runs. The first
  // tap is made before it returns.
  void StartAutoClick(std::int32_t duration);
  // How many automatic taps found a tappable target since the scene started (for reports).
  std::int64_t TapCount() const { return tapCount; }

 protected:
  void OnCreate() override;

 private:
  engine::Routine AutoClickRoutine(float total);
  void DoAutoClick();

  bool isAutoClicking = false;
  std::int64_t tapCount = 0;
};
