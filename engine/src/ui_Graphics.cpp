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

namespace {

// How many live CanvasGroups of the engine are not interactable. Buttons ask GroupsAllowInteraction on every
// press, release and tint; with none of these groups about, no walk up the tree can find one.
struct NonInteractableGroups : EngineSystem {
  int count = 0;
};

int& NonInteractableCount() { return Engine::Current().System<NonInteractableGroups>().count; }

}  // namespace

void CanvasGroup::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  Engine::Current().MarkNodesChanged();  // answers of GroupsAllowInteraction kept by nodes version
  if (IsActiveAndEnabled()) NonInteractableCount() += on ? -1 : 1;
}

void CanvasGroup::OnEnable() {
  if (!interactable_) ++NonInteractableCount();
}

void CanvasGroup::OnDisable() {
  if (!interactable_) --NonInteractableCount();
}

bool GroupsAllowInteraction(const Node* node) {
  if (NonInteractableCount() == 0) return true;
  for (const Node* n = node; n; n = n->Parent())
    for (auto& c : n->Components())
      if (auto* g = engine::detail::FastCast<CanvasGroup>(c.get()); g && g->IsActiveAndEnabled() && !g->Interactable())
        return false;
  return true;
}

float GroupAlpha(const Node* node) {
  float a = 1;
  for (const Node* n = node; n; n = n->Parent())
    for (auto& c : n->Components())
      if (auto* g = engine::detail::FastCast<CanvasGroup>(c.get()); g && g->IsActiveAndEnabled()) a *= g->GetAlpha();
  return a;
}

}  // namespace engine::ui
