#pragma once
// Opacity and input switches for a node and its whole subtree. Alphas of nested groups multiply; a group at alpha
// 0 draws nothing below it. interactable off makes every button and slider below it ignore the pointer;
// blocksRaycasts off lets the pointer pass through the subtree to whatever lies beneath. Only an enabled group on
// an active node has any effect.
#include "engine/Component.h"
#include "engine/TweenAnimation.h"

namespace engine {
class Node;
}

namespace engine::ui {

class CanvasGroup : public Component, public AlphaTarget {
 public:
  float GetAlpha() const override { return alpha_; }
  // Clamped to 0..1; a value that is not a number is refused with an error line.
  void SetAlpha(float alpha) override;
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
};

// False when a live CanvasGroup on `node` or above it is not interactable.
bool GroupsAllowInteraction(const Node* node);
// The product of the alphas of the live CanvasGroups on `node` and above it.
float GroupAlpha(const Node* node);

}  // namespace engine::ui
