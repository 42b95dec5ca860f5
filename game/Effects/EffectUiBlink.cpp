/*
 * Pulses the scale of its own node with a looping tween that OnStart sets going once OnCreate has
 * stored the node.
 */
#include "game/Effects/EffectUiBlink.h"

#include "engine/Node.h"
#include "engine/Tween.h"

void EffectUiBlink::OnCreate() { uiElement = GetNode(); }

void EffectUiBlink::OnStart() { BlinkUI(); }

void EffectUiBlink::BlinkUI() {
  engine::Node* element = uiElement.Get();
  if (!element) return;
  // With intensity 0.1, a scale of 1 shrinks to 0.9 and returns.
  engine::tween::ScaleTo(element, element->LocalScale() * (1 - intensity), duration)
      ->SetLoops(loopCount, engine::tween::LoopType::Yoyo)
      .SetEase(engine::tween::Ease::InOutSine);
}

void EffectUiBlink::StopBlink() {
  engine::Node* element = uiElement.Get();
  if (!element) return;
  engine::tween::KillTweensOf(element);
  element->SetLocalScale(engine::Vector3::One());
}
