#pragma once
// Makes a UI element breathe: scales it down by `intensity` and back, on the game's time scale.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Node;
}

class EffectUiBlink : public engine::Component {
 public:
  engine::Ref<engine::Node> uiElement;  // its own node, taken at creation
  float intensity = 0.1f;               // fraction by which the scale shrinks
  float duration = 0.5f;                // one half of the blink (seconds)
  std::int32_t loopCount = -1;          // halves; -1 for ever

  // From the element's current scale to that scale × (1 − intensity) and back, loopCount halves.
  void BlinkUI();
  // Kills every tween of the element and sets its scale to (1, 1, 1).
  void StopBlink();

 protected:
  void OnCreate() override;
  void OnStart() override;
};
