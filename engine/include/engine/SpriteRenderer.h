#pragma once
// Draws a sprite at its node: centred on the node by the sprite's pivot, sized by the sprite and the node's
// scale, turned with the node, tinted by `color`. A negative scale mirrors it like a flip.
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(Sprite s) : sprite(std::move(s)) {}

  // By reference: setting the sprite already shown (an animation's frame, set every frame) shares nothing anew.
  void SetSprite(const Sprite& s) { sprite = s; }
  void SetSprite(Sprite&& s) { sprite = std::move(s); }
  const Sprite& GetSprite() const { return sprite; }
  // The sprite's size in world units, before the node's scale.
  Vector2 Size() const { return sprite.Size(); }
  // The drawn size: the sprite's size times the node's lossy scale (absolute).
  Vector2 WorldSize() const;

  void AddDrawCommands(DrawList& list) const override;

  Sprite sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
};

}  // namespace engine
