#pragma once
// The power bar: taps fill it, time drains it, and its fill picks the multiplier (×1, ×2, ×4) that
// every tap and every per-second payout uses.
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

class PowerSliderController : public engine::Component {
 public:
  static inline engine::Ref<PowerSliderController> Instance;

  // Ordinary levels, fill f after clamping:
  // | f >= 0.9 | ×4 |   | 0.6 <= f < 0.9 | ×2 |   | f < 0.6 | ×1 |
  static constexpr float kX4Fill = 0.9f;
  static constexpr float kX2Fill = 0.6f;

  engine::Ref<engine::ui::Image> fillImage;  // its fill amount is the slider's value
  engine::Ref<engine::ui::Label> multiplierText;
  float increasePerClick = 0.05f;
  float decreaseSpeed = 0.1f;

  std::int32_t CurrentMultiplier() const { return currentMultiplier; }
  void AddByClick();

  // The multiplier of a fill on ordinary levels.
  static std::int32_t MultiplierForFill(float fill);
  // The animated level: click state (0..7) and multiplier of a fill.
  static void ClickStateForFill(float fill, std::int32_t& clickState, std::int32_t& multiplier);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  float Fill() const { return fillImage ? fillImage->FillAmount() : 0.0f; }
  void SetFill(float value);
  void DecreaseOverTime();
  void UpdateMultiplier(bool force);
  void UpdateMultiplierText();
  void UpdateTweenEffect();

  std::int32_t currentMultiplier = 1;
  engine::Vector3 originalScale = engine::Vector3::One();
  std::shared_ptr<engine::tween::Tween> scaleTween;
};
