/*
 * Chooses the outro delay: a positive outro_TimeDelay, else the tween's own delay, or 0 without a
 * tween.
 */
#include "game/Popup/UIAnimationConfig.h"

float UIAnimationConfig::OutroDelay() const {
  if (outro_TimeDelay > 0) return outro_TimeDelay;
  const engine::TweenAnimation* anim = tweenAnimation.Get();
  return anim ? anim->Delay() : 0.0f;
}
