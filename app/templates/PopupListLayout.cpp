/*
 * Recomputes the whole stack from zero on each call, so repeated calls don't drift.
 */
#include "app/templates/PopupListLayout.h"

#include "engine/Node.h"
#include "engine/ui/Rect.h"

namespace app {

void PopupListLayout::Arrange() {
  float top = 0;
  for (const auto& child : GetNode()->Children()) {
    if (!child->ActiveSelf() || child->IsDestroying()) continue;
    auto* rect = child->GetComponent<engine::ui::Rect>();
    if (!rect) continue;
    rect->SetAnchors({0.5f, 1}, {0.5f, 1});
    rect->pivot = {0.5f, 1};
    // With 174-high cards and spacing 6, the third lands at -360.
    rect->anchoredPosition = {0, -top};
    top += rect->sizeDelta.y + spacing;
  }
}

}  // namespace app
