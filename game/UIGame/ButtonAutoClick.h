#pragma once
// Animates the reward button: rests after it reappears, pulses when the power bar is nearly full.
#include <string>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Routine.h"

class ButtonAutoClick : public engine::Component {
 public:
  static constexpr float kRestSeconds = 5.0f;

  engine::Ref<engine::Animator> anim;

  // Switches the animation off for a while, then back on in its idle state.
  void DisableAnim();
  void SetTriggerAnim(const std::string& animName);

 protected:
  void OnCreate() override;

 private:
  bool IsPlaying(const std::string& animName) const;
  engine::Routine RestAnim();

  engine::RoutineHandle rest;
};
