/*
 * Adds a press and release scale animation to the standard button, whose own handler runs first in
 * each override. OnCreate fixes the two target scales, and ScaleTo keeps one tween at a time.
 */
#include "framework/UIButton.h"

#include "engine/Node.h"

namespace Nubrix::Framework {

void UIButton::OnCreate() {
  engine::ui::Button::OnCreate();
  // Captured once: a scale set later is lost at the next animated release. A default of (2, 2, 2)
  // gives a pressed scale of (1.84, 1.84, 1).
  vec3Default = GetNode()->LocalScale();
  vec3Scale = {vec3Default.x * kPressedFactor, vec3Default.y * kPressedFactor, 1};
  pressedColor = kPressedColor;
}

void UIButton::OnPointerDown(const engine::ui::PointerEventData& data) {
  engine::ui::Button::OnPointerDown(data);
  if (isScale && IsInteractable()) ScaleTo(vec3Scale, duration, engine::tween::kDefaultEase);
  onButtonDown.Invoke();
}

void UIButton::OnPointerUp(const engine::ui::PointerEventData& data) {
  engine::ui::Button::OnPointerUp(data);
  if (isScale && IsInteractable()) ScaleTo(vec3Default, kReleaseDuration, engine::tween::Ease::OutBounce);
}

void UIButton::ScaleTo(engine::Vector3 scale, float seconds, engine::tween::Ease ease) {
  if (tweenScaleToDefault) tweenScaleToDefault->Kill();
  tweenScaleToDefault = engine::tween::ScaleTo(GetNode(), scale, seconds);
  tweenScaleToDefault->SetEase(ease).SetUpdate(true);
}

}  // namespace Nubrix::Framework
