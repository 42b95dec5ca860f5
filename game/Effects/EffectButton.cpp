#include "game/Effects/EffectButton.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "framework/helper/Helper.h"

void EffectButton::OnCreate() {
  button = GetComponent<engine::ui::Button>();
  originalScale = GetNode()->LocalScale();
}

void EffectButton::OnEnable() { ScaleButton(); }

void EffectButton::OnDisable() {
  // Tweens outlive a deactivation; the next enable starts a fresh pulse.
  if (pulse_) pulse_->Kill();
  pulse_.reset();
  // Deactivation ends the lock's wait before this hook runs; the button must not stay locked for good.
  if (locked_ && button) button->SetInteractable(true);
  locked_ = false;
  cooldownRoutine = {};
}

void EffectButton::ScaleButton() {
  if (typeButton != TypeButton::Type1) return;
  if (pulse_) pulse_->Kill();
  GetNode()->SetLocalScale(originalScale);
  pulse_ = engine::tween::ScaleTo(GetNode(), maxScale, blinkDuration);
  pulse_->SetLoops(-1, engine::tween::LoopType::Yoyo).SetEase(engine::tween::Ease::InOutSine);
}

void EffectButton::OnButtonClicked(float duration) {
  if (cooldownRoutine) return;
  cooldownRoutine = StartRoutine(LockRoutine(duration));
}

engine::Routine EffectButton::LockRoutine(float duration) {
  if (button) button->SetInteractable(false);
  locked_ = true;
  co_await Nubrix::Framework::Helper::Wait(duration);
  if (button) button->SetInteractable(true);
  locked_ = false;
  cooldownRoutine = {};
}

void EffectButton::OnPointerEnter(const engine::ui::PointerEventData&) {
  if (typeButton == TypeButton::Type2) ChangeScale(hoverScale2);
}

void EffectButton::OnPointerExit(const engine::ui::PointerEventData&) {
  if (typeButton == TypeButton::Type2) ChangeScale(originalScale);
}

void EffectButton::ChangeScale(engine::Vector3 target) {
  if (scaleRoutine) StopRoutine(scaleRoutine);
  scaleRoutine = StartRoutine(ScaleRoutine(target));
}

// Per frame: scale = start + (target − start) × clamp(t / scaleDuration); t grows by each frame's scaled time.
engine::Routine EffectButton::ScaleRoutine(engine::Vector3 target) {
  engine::Node* node = GetNode();
  const engine::Vector3 start = node->LocalScale();
  float t = 0;
  while (t < scaleDuration) {
    const float k = std::clamp(t / scaleDuration, 0.0f, 1.0f);
    node->SetLocalScale(start + (target - start) * k);
    co_await engine::NextFrame();
    t += engine::Time::DeltaTime();
  }
  node->SetLocalScale(target);
  scaleRoutine = {};
}
