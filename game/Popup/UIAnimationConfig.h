#pragma once
// One entry of a popup's intro or outro list: a tween set up in the scene and how it plays when the popup closes.
#include "framework/Popup/UIAnimationConfigBase.h"
#include "engine/Object.h"
#include "engine/TweenAnimation.h"

class UIAnimationConfig : public Nubrix::Framework::UIAnimationConfigBase {
 public:
  engine::Ref<engine::TweenAnimation> tweenAnimation;
  // On close: play backwards after a delay (true) or restart (false).
  bool isPlayBackwards = true;
  // Delay before playing backwards; when not above 0 the tween's own start delay is used.
  float outro_TimeDelay = 0;

  engine::TweenAnimation* Animation() const override { return tweenAnimation.Get(); }
  bool PlaysBackwardsOnClose() const override { return isPlayBackwards; }
  float OutroDelay() const override;
};
