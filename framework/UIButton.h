#pragma once
// A button that shrinks while pressed and bounces back on release, on real time so it works while the game is
// paused. Everything else is the standard button's.
//
// | pointer | isScale and interactable                              | otherwise        |
// |---------|-------------------------------------------------------|------------------|
// | down    | from the current scale to vec3Scale in `duration`     | no animation     |
// |         | (default curve), then onButtonDown                    | onButtonDown     |
// | up      | from the current scale to vec3Default in 0.5 s,       | no animation     |
// |         | out-bounce                                            |                  |
//
// A new press or release replaces the tween in progress, so it always starts from the scale reached.
#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Event.h"

namespace Nubrix::Framework {

class UIButton : public engine::ui::Button {
 public:
  bool isScale = true;
  engine::Vector3 vec3Default;                  // scale at creation
  engine::Vector3 vec3Scale;                    // pressed: x and y of vec3Default × 0.92, z always 1
  float duration = 0.1f;                        // of the press (real seconds)
  engine::tween::TweenPtr tweenScaleToDefault;  // the press or release in progress
  engine::ui::Event<> onButtonDown;             // on every press, interactable or not

  static constexpr float kPressedFactor = 0.92f;
  static constexpr float kReleaseDuration = 0.5f;
  static constexpr engine::Color kPressedColor{0.57f, 0.57f, 0.57f, 1};

  void OnPointerDown(const engine::ui::PointerEventData& data) override;
  void OnPointerUp(const engine::ui::PointerEventData& data) override;

 protected:
  void OnCreate() override;

 private:
  void ScaleTo(engine::Vector3 scale, float seconds, engine::tween::Ease ease);
};

}  // namespace Nubrix::Framework
