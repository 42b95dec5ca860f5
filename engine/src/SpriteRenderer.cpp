/*
 * Turns a node's sprite into one world-space draw command, worked out afresh from the node's
 * transform at each call. Sizes use the absolute scale, while mirroring travels apart from them as
 * flip flags.
 */
#include "engine/SpriteRenderer.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

Vector2 SpriteRenderer::WorldSize() const {
  Vector2 s = sprite.Size();
  Vector3 scale = GetNode() ? GetNode()->LossyScale() : Vector3::One();
  return {s.x * std::fabs(scale.x), s.y * std::fabs(scale.y)};
}

void SpriteRenderer::AddDrawCommands(DrawList& list) const {
  if (sprite.IsEmpty()) return;
  const Node* n = GetNode();
  Vector2 size = sprite.Size();
  Vector3 scale = n->LossyScale();
  // A flip and a negative scale cancel out: flipX with scale.x of -2 gives fx false and a width
  // factor of 2.
  bool fx = flipX != (scale.x < 0);
  bool fy = flipY != (scale.y < 0);
  // The pivot is the node's point; the centre sits away from it, mirrored with the flips.
  Vector2 pivot = sprite.Pivot();
  Vector3 local{(0.5f - pivot.x) * size.x * (flipX ? -1.0f : 1.0f), (0.5f - pivot.y) * size.y * (flipY ? -1.0f : 1.0f),
                0};
  DrawCommand& c = list.Emplace(sprite.DrawKey(), {}, n->GetName());
  c.kind = DrawKind::Sprite;
  c.space = DrawSpace::World;
  c.center = (local.x == 0 && local.y == 0 ? n->Position() : n->TransformPoint(local)).XY();
  c.size = {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
  c.rotation = n->Rotation();
  c.color = color;
  c.uvMin = sprite.UvMin();
  c.uvMax = sprite.UvMax();
  c.flipX = fx;
  c.flipY = fy;
}

}  // namespace engine
