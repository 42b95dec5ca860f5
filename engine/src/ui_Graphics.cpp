/*
 * Alpha and fill setters that drop non-finite numbers and clamp the rest to 0..1, and two walks
 * from a node up through its parents that combine the active, enabled canvas groups they meet.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "KindCache.h"
#include "ui_Internal.h"

namespace engine::ui {

void Label::SetAlpha(float alpha) {
  if (detail::CheckNumber(alpha, this, "Label", "alpha")) color.a = detail::Clamp01(alpha);
}

void Image::SetFillAmount(float amount) {
  if (detail::CheckNumber(amount, this, "Image", "fill amount")) fillAmount_ = detail::Clamp01(amount);
}

void Image::SetAlpha(float alpha) {
  if (detail::CheckNumber(alpha, this, "Image", "alpha")) color.a = detail::Clamp01(alpha);
}

void CanvasGroup::SetAlpha(float alpha) {
  if (detail::CheckNumber(alpha, this, "CanvasGroup", "alpha")) alpha_ = detail::Clamp01(alpha);
}

void CanvasGroup::SetInteractable(bool on) {
  // Setting the same value again must not mark the nodes changed, or answers kept by nodes version
  // would be worked out anew for nothing.
  if (interactable_ == on) return;
  interactable_ = on;
  Engine::Current().MarkNodesChanged();  // buttons keep the answer of GroupsAllowInteraction by nodes version
}

bool GroupsAllowInteraction(const Node* node) {
  for (const Node* n = node; n; n = n->Parent())
    for (auto& c : n->Components())
      if (auto* g = engine::detail::FastCast<CanvasGroup>(c.get()); g && g->IsActiveAndEnabled() && !g->Interactable())
        return false;
  return true;
}

// Alphas multiply: a 0.5 group inside another 0.5 group gives 0.25; no group, or a null node,
// gives 1.
float GroupAlpha(const Node* node) {
  float a = 1;
  for (const Node* n = node; n; n = n->Parent())
    for (auto& c : n->Components())
      if (auto* g = engine::detail::FastCast<CanvasGroup>(c.get()); g && g->IsActiveAndEnabled()) a *= g->GetAlpha();
  return a;
}

}  // namespace engine::ui
