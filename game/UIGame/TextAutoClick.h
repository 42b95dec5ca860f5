#pragma once
// The auto-click countdown label: fades in, pops, then counts down once a second and fades out.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

class TextAutoClick : public engine::Component {
 public:
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  engine::Ref<engine::ui::Label> textComponent;

  // Starts the display for `duration` seconds; zero or less means the HUD's reward length.
  void Show(std::int32_t duration);
  bool IsCountingDown() const { return countdownCoroutine.IsRunning(); }

 protected:
  void OnCreate() override;

 private:
  engine::Routine Countdown(std::int32_t duration);
  void UpdateText(std::int32_t time);
  void SetAlpha(float alpha);
  float Alpha() const { return canvasGroup ? canvasGroup->GetAlpha() : 0.0f; }

  engine::RoutineHandle countdownCoroutine;
};
