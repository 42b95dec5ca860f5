#include "app/templates/FloatingText.h"

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/ui/UiTweens.h"

namespace app {

void FloatingText::OnCreate() {
  engine::Node* node = GetNode();
  rect_ = GetComponent<engine::ui::Rect>();
  // Instantiation placed the node at the tapped world point; UI nodes are placed by their Rect instead.
  const engine::Vector3 world = node->Position();
  node->SetLocalPosition({});
  engine::Camera* camera = engine::Camera::Main();
  if (!rect_ || !camera) return;
  spawnScreen_ = camera->WorldToScreenPoint(world).XY();
  const engine::ui::UiFrame parent = node->Parent() ? engine::ui::ResolveFrame(node->Parent()) : engine::ui::UiFrame{};
  if (!(parent.unit.x > 0) || !(parent.unit.y > 0)) return;
  // Anchored at the parent's bottom-left corner, so the offset is the screen point in the parent's units.
  rect_->SetAnchors({0, 0}, {0, 0});
  rect_->anchoredPosition = {(spawnScreen_.x - parent.rect.x) / parent.unit.x,
                             (spawnScreen_.y - parent.rect.y) / parent.unit.y};

  const float startY = rect_->anchoredPosition.y;
  engine::tween::ToFloat(
      this, [this, startY] { return rect_ ? rect_->anchoredPosition.y : startY; },
      [this](float y) {
        if (rect_) rect_->anchoredPosition.y = y;
      },
      startY + rise, life);
  if (auto* label = GetNode()->GetComponentInChildren<engine::ui::Label>(true))
    engine::tween::FadeTo(label, 0, life > fadeAfter ? life - fadeAfter : 0.01f)->SetDelay(fadeAfter);
}

}  // namespace app
